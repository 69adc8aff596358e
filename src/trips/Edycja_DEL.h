#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Edycja Delegacji": the window exists from start-up; its controls and handlers come with its screen.
class TForm3 : public Form {
    Q_OBJECT
public:
    TForm3(Database& db, Windows& windows, QWidget* parent = nullptr);

    qint64 TripId = 0;

private:
    Database& db;
    Windows& windows;
};
