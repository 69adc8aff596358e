#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Slownik Firm": the window exists from start-up; its controls and handlers come with its screen.
class TFirmy : public Form {
    Q_OBJECT
public:
    TFirmy(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
