#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Usuń Fakturę": the window exists from start-up; its controls and handlers come with its screen.
class TForm9 : public Form {
    Q_OBJECT
public:
    TForm9(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;
    qint64 EmployeeId = 0;

private:
    Database& db;
    Windows& windows;
};
