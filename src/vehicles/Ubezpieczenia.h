#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Ubezpieczenia": the window exists from start-up; its controls and handlers come with its screen.
class TUbez_Form : public Form {
    Q_OBJECT
public:
    TUbez_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;

private:
    Database& db;
    Windows& windows;
};
