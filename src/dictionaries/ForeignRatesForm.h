#pragma once
#include "platform/ui/TableEditForm.h"

// "Diety zagraniczne": each country's per diem a doba and hotel limit a night in its currency, as
// delivered with the statutory table, corrected here when the regulation changes.
class TForeignRatesForm : public TableEditForm {
    Q_OBJECT
public:
    TForeignRatesForm(Database& db, QWidget* parent = nullptr);
};
