#pragma once
#include <optional>
#include "dictionaries/AddressDictionary.h"

// "Slownik Firm": the companies that issue invoices; the chooser of an invoice's issuer.
class TFirmy : public AddressDictionary {
    Q_OBJECT
public:
    explicit TFirmy(Database& db, QWidget* parent = nullptr);

    QString SelectedCompanyId;   // in/out: the chosen company's ID_F as text
    QAction* Usu1;               // "Usuń"

    void FormShow() override;
    // Opens as the chooser of an issuer, on `current`; returns the company on screen when the window
    // closes (closing without moving hands back `current`), nothing when the list is empty.
    std::optional<QString> choose(const QString& current);
    void Usu1Click() { deleteCurrent(); }
    qint64 EditedCompanyId() const { return EditedId; }
    // The company's name as every caller reads it (empty when there is no such company).
    static QString nameOf(Database& db, const QString& companyId);

protected:
    AddressBook::Book book() const override { return AddressBook::Book::Companies; }
    QString usedBy(qint64 key) override;
    QString deleteQuestion() const override;
    QString defaultRowText() const override;
    void FormClose() override;
};
