#pragma once
#include "platform/ui/TableEditForm.h"

class QDateEdit;
class QLineEdit;
class QRadioButton;

// "Pobierz z NBP": the range of days and the service's address.
class TRateDownloadForm : public Form {
    Q_OBJECT
public:
    explicit TRateDownloadForm(QWidget* parent = nullptr);
    QDateEdit* Od;
    QDateEdit* Do;
    QLineEdit* Adres;
    QPushButton* OkBtn;
    QPushButton* AnulujBtn;
};

// "Kursy walut": the central bank's average rates, typed in place or read from the bank's files
// ("Wczytaj plik NBP…") or fetched from its web service ("Pobierz z NBP…"), and which day's rate a
// settlement converts with. Listed by day, the newest first.
class TExchangeRatesForm : public TableEditForm {
    Q_OBJECT
public:
    TExchangeRatesForm(Database& db, QWidget* parent = nullptr);

    QPushButton* Wczytaj;          // "Wczytaj plik NBP…"
    QPushButton* Pobierz;          // "Pobierz z NBP…"
    TRateDownloadForm* PobierzForm;
    QRadioButton* DzienPrzed;      // the day before the settlement
    QRadioButton* DzienZaliczki;   // the day the advance was paid

    void FormShow() override;
    void WczytajClick();
    void PobierzClick();
    void DayClick();
};
