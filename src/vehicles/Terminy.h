#pragma once
#include "platform/ui/Widgets.h"
#include <QDate>

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPushButton;
class CarRecords;

// "Terminy": every active car whose insurance or inspection ends within the next 30 days, or has
// ended with no later period, soonest first, overdue ones in red. Opening a row opens that car's
// insurance or inspection window.
class TTerminyForm : public Form {
    Q_OBJECT
public:
    TTerminyForm(Database& db, CarRecords& insurance, CarRecords& inspections, QWidget* parent = nullptr);
    // Opens the list for employee `employee` (the windows opened from it add rows for them).
    void open(qint64 employee);

    qint64 EmployeeId = 0; // in: the current employee (for the windows opened from here)
    QDate Today;          // the day the deadlines count from (today when not set)
    QLabel* Label1;
    DataGrid* DBGrid1;
    DataSet* IBQuery1;
    QPushButton* Otworz_btn;
    QPushButton* Koniec_btn;

    void FormShow() override;
    // Reads the list; whether anything is due.
    bool Pokaz();
    void Otworz_btnClick();
    // Shows the window at the start of the day's work: only when something is due, at most once a
    // day (the day is remembered in the user's settings).
    void showOncePerDay(qint64 employee);

private:
    Database& db;
    CarRecords& insurance;
    CarRecords& inspections;
};
