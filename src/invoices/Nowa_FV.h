#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "-": the window exists from start-up; its controls and handlers come with its screen.
class TForm5 : public Form {
    Q_OBJECT
public:
    TForm5(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString TripNumber;
    QString CarRegistration;

private:
    Database& db;
    Windows& windows;
};
