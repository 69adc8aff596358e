#pragma once
#include "platform/ui/Widgets.h"

class Database;
class QPushButton;
class Windows;

// "Slownik Firm": the window exists from start-up; its controls and handlers come with its screen.
class TFirmy : public Form {
    Q_OBJECT
public:
    TFirmy(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString SelectedCompanyId;
    QPushButton* Wybierz_btn;

private:
    Database& db;
    Windows& windows;
};
