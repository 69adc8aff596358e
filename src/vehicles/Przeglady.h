#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Przeglądy": the window exists from start-up; its controls and handlers come with its screen.
class TPrzeglad_Form : public Form {
    Q_OBJECT
public:
    TPrzeglad_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;

private:
    Database& db;
    Windows& windows;
};
