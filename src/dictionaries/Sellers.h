#pragma once
#include <QString>
#include <optional>
#include "formats/EInvoice.h"

class Database;
class QDateEdit;
class QLineEdit;
class QWidget;

// The seller of an e-invoice in the company dictionary `Firmy`, found by its tax number.
namespace Sellers {
// The company with the seller's tax number (compared as digits); nothing when none.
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
