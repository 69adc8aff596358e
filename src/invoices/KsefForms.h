#pragma once
#include "invoices/Ksef.h"
#include "platform/ui/Widgets.h"

class Database;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// "Pobierz z KSeF": the days to fetch (the last month unless changed) and the KSeF token, typed for
// this fetch only (never kept: not in a file, not in the database, not in a message). "Pobierz"
// fetches with a progress bar and "Anuluj"; the files are then the e-invoice import's.
class TKsefFetchForm : public Form {
    Q_OBJECT
public:
    TKsefFetchForm(Database& db, QWidget* parent = nullptr);
    QDateEdit* Od;
    QDateEdit* Do;
    QLineEdit* Token;
    QLabel* Gdzie;          // the environment and tax number the fetch goes to
    QPushButton* Pobierz;
    QPushButton* Anuluj;
    // The files fetched, when the window was accepted.
    QStringList Files;
    // The folder the invoices are kept in ("ksef" in the working folder).
    static QString folder();
    void PobierzClick();
    void FormShow() override;

private:
    Database& db;
};

// "KSeF": the environment (test, demo, produkcja), its address and the company's tax number.
class TKsefSettingsForm : public Form {
    Q_OBJECT
public:
    TKsefSettingsForm(Database& db, QWidget* parent = nullptr);
    QComboBox* Srodowisko;
    QLineEdit* Adres;
    QLineEdit* Nip;
    QPushButton* Zapisz;
    void ZapiszClick();
    void FormShow() override;

private:
    Database& db;
};
