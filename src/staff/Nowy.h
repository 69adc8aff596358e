#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Dodaj/Usuń Pracownika": the window exists from start-up; its controls and handlers come with its screen.
class TForm10 : public Form {
    Q_OBJECT
public:
    TForm10(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 EmployeeId = 0;

private:
    Database& db;
    Windows& windows;
};
