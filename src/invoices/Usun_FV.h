#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QPushButton;

// "Usuń Fakturę": deletes an invoice of the trip together with its product allocation.
class TForm9 : public Form {
    Q_OBJECT
public:
    TForm9(Database& db, QWidget* parent = nullptr);

    // Opens on the invoices of trip `trip` of employee `employee`.
    void open(qint64 trip, qint64 employee);
    qint64 TripId = 0;
    qint64 EmployeeId = 0;

    DataGrid* DBGrid1;
    QPushButton* BitBtn1;   // "Usuń"
    QPushButton* BitBtn3;   // "Koniec"
    DataSet* IBQuery1;

    void FormShow() override { Pokaz(); }
    void BitBtn1Click();
    void BitBtn3Click() { reject(); }

private:
    void Pokaz();
    Database& db;
};
