#pragma once
#include "platform/ui/Widgets.h"

class Database;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

// "Wybierz Dzial": the department a trip invoice is charged to.
class TDzialForm : public Form {
    Q_OBJECT
public:
    TDzialForm(Database& db, QWidget* parent = nullptr);

    // Opens on the department of invoice `invoice` (ID_F); "Zapisz" writes the choice.
    void open(qint64 invoice);
    qint64 InvoiceId = 0;           // in: the invoice's ID_F

    QGroupBox* RadioGroup1;         // "Koszt Działu"
    QButtonGroup* Choices;          // 0 "Administracja", 1 "KORA", 2 "TEMAR"
    QPushButton* BitBtnZapisz;

    void FormShow() override;
    void BitBtnZapiszClick();
    int ItemIndex() const;

private:
    Database& db;
    QString departmentRead_;        // the department as read on show ("" for none): written over only while unchanged
};
