#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Faktury Obce": the window exists from start-up; its controls and handlers come with its screen.
class TFakturyE_Form : public Form {
    Q_OBJECT
public:
    TFakturyE_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;
    QString EmployeeName;

private:
    Database& db;
    Windows& windows;
};
