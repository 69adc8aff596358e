#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Rozliczenie": the window exists from start-up; its controls and handlers come with its screen.
class TForm4 : public Form {
    Q_OBJECT
public:
    TForm4(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;
    QString TripNumber;
    QString TripCity;
    qint64 EmployeeId = 0;
    QString EmployeeName;

private:
    Database& db;
    Windows& windows;
};
