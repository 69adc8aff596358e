#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Zmiana Pracownika": the window exists from start-up; its controls and handlers come with its screen.
class TForm8 : public Form {
    Q_OBJECT
public:
    TForm8(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 EmployeeId = 0;       // in and out: the chosen employee
    QString EmployeeName;

private:
    Database& db;
    Windows& windows;
};
