#pragma once
#include "platform/ui/Widgets.h"

class Database;
class QPushButton;
class Windows;

// "Słownik Hoteli": the window exists from start-up; its controls and handlers come with its screen.
class THotel : public Form {
    Q_OBJECT
public:
    THotel(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString SelectedHotelId;
    int SingleHotelMode = 0;
    QPushButton* Wybierz_btn;

private:
    Database& db;
    Windows& windows;
};
