#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Wybór bazy danych": the window exists from start-up; its controls and handlers come with its screen.
class TChangeDB : public Form {
    Q_OBJECT
public:
    TChangeDB(Database& db, Windows& windows, QWidget* parent = nullptr);

    int DatabaseChanged = 0;     // out: 1 when another database was chosen

private:
    Database& db;
    Windows& windows;
};
