#pragma once
#include <QList>
#include <QString>
#include <optional>
#include "formats/EInvoice.h"

class Database;
class QDateEdit;
class QLineEdit;
class QWidget;

// The seller of an e-invoice in the company dictionary `Firmy`, found by its tax number.
namespace Sellers {
// The companies' tax numbers, read once for many files.
class Directory {
public:
    explicit Directory(Database& db);
    // The company with the seller's tax number (compared as digits), the one of the file's name
    // first where several share it; nothing when none.
    std::optional<qint64> find(const EInvoice& invoice) const;
    // The name of a company found.
    QString name(qint64 key) const;
private:
    struct Company { qint64 key; QString nip, name; };
    QList<Company> companies_;
};
// The same for one file.
std::optional<qint64> find(Database& db, const EInvoice& invoice);
// Adds the seller (name, street, postcode and town from the address); its key.
qint64 add(Database& db, const EInvoice& invoice);
// The seller found, or added when the user agrees; nothing otherwise.
std::optional<qint64> findOrAsk(Database& db, const EInvoice& invoice);
// Reads the e-invoice file the user picks and puts what every invoice window has into its boxes:
// number, date and seller (found, added when the user agrees, or none: a declined seller never
// leaves the previous company). Nothing when no file was picked. `currency`: one accepted besides złoty.
std::optional<EInvoice> fillFromFile(QWidget* parent, Database& db, QLineEdit* number, QDateEdit* date, qint64& sellerId,
                                     QLineEdit* sellerName, const QStringList& currencies = {});
}
