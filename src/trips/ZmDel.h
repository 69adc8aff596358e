#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPushButton;

// "Refakturowanie": moves an invoice booked against the wrong trip to an unsettled trip of the employee.
class TZmDel_Form : public Form {
    Q_OBJECT
public:
    TZmDel_Form(Database& db, QWidget* parent = nullptr);

    // Opens on the invoices of trip `trip` (0: none chosen) of employee `employee`.
    void open(qint64 trip, qint64 employee);
    qint64 TripId = 0;           // the trip whose invoices are offered
    qint64 EmployeeId = 0;

    QLabel* Faktura_Text;
    DataGrid* DBGrid1;           // the trip's invoices
    QLabel* Delegacja_Text;
    DataGrid* DBGrid2;           // the employee's unsettled trips
    QPushButton* BitBtn_Wykonaj;
    QPushButton* BitBtn_Anuluj;
    DataSet* IBQuery1;
    DataSet* IBQuery2;

    void FormShow() override;
    void BitBtn_WykonajClick();
    void BitBtn_AnulujClick() { reject(); }

private:
    Database& db;
};
