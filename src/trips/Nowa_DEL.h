#pragma once
#include "platform/Edition.h"
#include "trips/TripForm.h"

// "Nowa Delegacja": records a trip of the current employee after checking its number and the
// car's insurance and inspection.
class TForm2 : public TripForm {
    Q_OBJECT
public:
    TForm2(Database& db, TForm13& cities, THotel& hotels, Edition edition, QWidget* parent = nullptr);

    // Opens to record a trip of employee `employee`.
    void open(qint64 employee, const QString& name);
    qint64 EmployeeId = 0;
    QString EmployeeName;

    QLineEdit* Edit6;   // "Pracownik"

    void FormShow() override;
    void BitBtn2Click() override;   // "Dodaj"
    void BitBtn3Click() override;   // "Koniec"

private:
    Edition edition_;
};
