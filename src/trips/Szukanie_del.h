#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Szukanie Delegacji": the window exists from start-up; its controls and handlers come with its screen.
class TSzukaj_DEL : public Form {
    Q_OBJECT
public:
    TSzukaj_DEL(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 EmployeeId = 0;
    QString EmployeeName;
    qint64 FoundTripId = 0;     // out: 0 when nothing was picked
    QString FoundTripRoz;

private:
    Database& db;
    Windows& windows;
};
