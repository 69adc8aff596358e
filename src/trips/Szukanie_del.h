#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Szukanie Delegacji": the window exists from start-up; its controls and handlers come with its screen.
class TSzukaj_DEL : public Form {
    Q_OBJECT
public:
    TSzukaj_DEL(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
