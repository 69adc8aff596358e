#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Kilometrówka": the window exists from start-up; its controls and handlers come with its screen.
class TKilom_Form : public Form {
    Q_OBJECT
public:
    TKilom_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;
    QString TripId;

private:
    Database& db;
    Windows& windows;
};
