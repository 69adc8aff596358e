#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Szukanie Faktur": the window exists from start-up; its controls and handlers come with its screen.
class TSzukajFvForm : public Form {
    Q_OBJECT
public:
    TSzukajFvForm(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString EmployeeName;
    qint64 FoundTripId = 0;     // out: 0 when nothing was picked
    QString FoundTripRoz;

private:
    Database& db;
    Windows& windows;
};
