#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Faktury": the window exists from start-up; its controls and handlers come with its screen.
class TForm12 : public Form {
    Q_OBJECT
public:
    TForm12(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString CarRegistration;

private:
    Database& db;
    Windows& windows;
};
