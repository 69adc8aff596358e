#pragma once
#include "platform/ui/Widgets.h"

class Database;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class Windows;

// "Wybierz Dzial": the department a trip invoice is charged to.
class TDzialForm : public Form {
    Q_OBJECT
public:
    TDzialForm(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString InvoiceId;              // in: the invoice's ID_F

    QGroupBox* RadioGroup1;         // "Koszt Działu"
    QButtonGroup* Choices;          // 0 "Administracja", 1 "KORA", 2 "TEMAR"
    QPushButton* BitBtnZapisz;

    void FormShow() override;
    void BitBtnZapiszClick();
    int ItemIndex() const;

private:
    Database& db;
};
