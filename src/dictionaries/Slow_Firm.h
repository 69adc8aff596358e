#pragma once
#include <optional>
#include "dictionaries/AddressDictionary.h"

// "Slownik Firm": the companies that issue invoices; the chooser of an invoice's issuer.
class TFirmy : public AddressDictionary {
    Q_OBJECT
public:
    explicit TFirmy(Database& db, QWidget* parent = nullptr);

    qint64 SelectedCompanyId = 0;  // in/out: the chosen company's key (0: none)
    QAction* Usu1;               // "Usuń"

    void FormShow() override;
    // Opens as the chooser of an issuer, on `current`; returns the company on screen when the window
    // closes (closing without moving hands back `current`), nothing when the list is empty.
    std::optional<qint64> choose(qint64 current);
    void Usu1Click() { deleteCurrent(); }
    qint64 EditedCompanyId() const { return EditedId; }
    // The company's name as every caller reads it (empty when there is no such company).
    static QString nameOf(Database& db, qint64 companyId);

protected:
    AddressBook::Book book() const override { return AddressBook::Book::Companies; }
    QString usedBy(qint64 key) override;
    QString deleteQuestion() const override;
    QString defaultRowText() const override;
    void FormClose() override;
};
