#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Wybierz Dzial": the window exists from start-up; its controls and handlers come with its screen.
class TDzialForm : public Form {
    Q_OBJECT
public:
    TDzialForm(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
