#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Znajdź Fakturę": the window exists from start-up; its controls and handlers come with its screen.
class TFind_FV_Eksp_Form : public Form {
    Q_OBJECT
public:
    TFind_FV_Eksp_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeId;

private:
    Database& db;
    Windows& windows;
};
