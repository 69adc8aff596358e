#pragma once
#include "platform/ui/Widgets.h"
#include <QDate>

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPushButton;
class Windows;

// "Terminy": every active car whose insurance or inspection ends within the next 30 days, or has
// ended with no later period, soonest first, overdue ones in red. Opening a row opens that car's
// insurance or inspection window.
class TTerminyForm : public Form {
    Q_OBJECT
public:
    TTerminyForm(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;   // in: the current employee (for the windows opened from here)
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
    void showOncePerDay();

private:
    Database& db;
    Windows& windows;
};
