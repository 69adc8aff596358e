#pragma once
#include "platform/ui/Widgets.h"
#include "staff/Employee.h"

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPushButton;

// "Zmiana Pracownika": picks another employee to work as.
class TForm8 : public Form {
    Q_OBJECT
public:
    TForm8(Database& db, QWidget* parent = nullptr);

    qint64 EmployeeId = 0;       // in and out: the chosen employee
    QString EmployeeName;        // in and out: first name, carriage return, surname

    QLabel* Label1;
    DataGrid* DBGrid1;
    QPushButton* BitBtn2;        // "Wybierz"
    DataSet* IBQuery1;

    // Opens on `current`; the employee chosen, or `current` when the window closed without a choice.
    Employee choose(const Employee& current);
    void FormShow() override;
    void BitBtn2Click();
};
