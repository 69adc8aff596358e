#pragma once
#include "platform/ui/TableEditForm.h"

class QRadioButton;

// "Kursy walut": the central bank's average rates, typed in place or read from the bank's files
// ("Wczytaj plik NBP…"), and which day's rate a settlement converts with.
class TExchangeRatesForm : public TableEditForm {
    Q_OBJECT
public:
    TExchangeRatesForm(Database& db, QWidget* parent = nullptr);

    QPushButton* Wczytaj;          // "Wczytaj plik NBP…"
    QRadioButton* DzienPrzed;      // the day before the settlement
    QRadioButton* DzienZaliczki;   // the day the advance was paid

    void FormShow() override;
    void WczytajClick();
    void DayClick();
};
