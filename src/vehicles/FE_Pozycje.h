#pragma once
#include "platform/ui/Widgets.h"

class Database;
class Windows;

// "Pozycje Faktury": the window exists from start-up; its controls and handlers come with its screen.
class TFE_Pozycje_Form : public Form {
    Q_OBJECT
public:
    TFE_Pozycje_Form(Database& db, Windows& windows, QWidget* parent = nullptr);

private:
    Database& db;
    Windows& windows;
};
