#pragma once
#include <QMap>
#include <QStringList>
#include <memory>
#include "platform/ui/Widgets.h"
#include "trips/ForeignTrip.h"
#include "trips/TripContext.h"

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QLineEdit;
class QPushButton;
class Report;

// "Rozliczenie": hands a trip over to accounting, settles it with its invoices, prints its settlement.
class TForm4 : public Form {
    Q_OBJECT
public:
    TForm4(Database& db, QWidget* parent = nullptr);
    ~TForm4() override;

    // Opens on the trip in `context`.
    void open(const TripContext& context);
    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString TripNumber;
    QString TripCity;
    int DesignClicks = 0;

    DataGrid* DBGrid1;       // the trip's invoices
    QLineEdit* Edit2;        // "Nr. Delegacji"
    QLineEdit* Edit3;        // "Miasto"
    QLineEdit* Data_P;       // "Data przekazania"
    QLineEdit* Data_R;       // "Data rozliczenia"
    QLineEdit* Edit4;        // "Suma Faktur"
    QLineEdit* Edit1;        // the employee
    QLabel* Zagranica;       // the part abroad of a foreign trip, in its currency and in złoty
    QLabel* Prywatny;        // the employee's own car: its kilometres and their refund
    QPushButton* BitBtn4;    // "Przekaż"
    QPushButton* BitBtn2;    // "Rozlicz"
    QPushButton* BitBtn3;    // "Dukuj"
    QPushButton* BitBtn1;    // "Koniec"
    DataSet* IBQuery1;       // invoices (report data set "frxFaktury")
    DataSet* IBQuery2;       // the trip summary (report data set "frxDelegacje")
    std::unique_ptr<Report> frxReport1;

    void FormShow() override;
    void FormClick() override { ++DesignClicks; }
    void BitBtn4Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn1Click() { reject(); }

private:
    QStringList abroadLines_;  // the part abroad, as the window and the printout show it
    QString privateLine_;      // the private car's refund, as the window and the printout show it
    QMap<QString, QString> form_;  // the settlement form's values beside the trip row (transport, hours, how the per diem came about…)
    // `abroad` and `figures`: the part abroad as stored (none for a domestic trip).
    void fillForm(const ForeignTrip::Data* abroad, const std::optional<ForeignTrip::Figures>& figures);
    void openInvoices();
    void openTrip();  // the trip row the printout shows, with its dates and balance
    QString tripCondition() const;
    Database& db;
};
