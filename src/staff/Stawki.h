#pragma once
#include "platform/ui/TableEditForm.h"

// "Stawki": the per-diem rates, edited in place.
class TStawki_Form : public TableEditForm {
    Q_OBJECT
public:
    TStawki_Form(Database& db, QWidget* parent = nullptr);
};
