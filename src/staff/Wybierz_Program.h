#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Wybierz Program": the window exists from start-up; its controls and handlers come with its screen.
class TProgramForm : public Form {
    Q_OBJECT
public:
    TProgramForm(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
