#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Refakturowanie": the window exists from start-up; its controls and handlers come with its screen.
class TZmDel_Form : public Form {
    Q_OBJECT
public:
    TZmDel_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString TripId;
    QString EmployeeId;

private:
    Database& db;
    Windows& windows;
};
