#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Edycja Faktury": the window exists from start-up; its controls and handlers come with its screen.
class TForm6 : public Form {
    Q_OBJECT
public:
    TForm6(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
