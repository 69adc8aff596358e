#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Wybór bazy danych": the window exists from start-up; its controls and handlers come with its screen.
class TChangeDB : public Form {
    Q_OBJECT
public:
    TChangeDB(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
