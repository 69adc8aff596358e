#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Nowa Delegacja": the window exists from start-up; its controls and handlers come with its screen.
class TForm2 : public Form {
    Q_OBJECT
public:
    TForm2(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 EmployeeId = 0;
    QString EmployeeName;

private:
    Database& db;
    Windows& windows;
};
