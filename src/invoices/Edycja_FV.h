#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Edycja Faktury": the window exists from start-up; its controls and handlers come with its screen.
class TForm6 : public Form {
    Q_OBJECT
public:
    TForm6(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString TripNumber;
    QString CarRegistration;

private:
    Database& db;
    Windows& windows;
};
