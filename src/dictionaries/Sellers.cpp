/*
 * Matches an e-invoice's seller with the companies dictionary, adding the seller on request, and
 * fills an invoice form from a chosen e-invoice file. Directory reads every company's key, tax
 * number and name once, so repeated lookups need no further query; the free `find` builds a new
 * Directory on each call. `fillFromFile` chains the file choice, `findOrAsk` and the form fields.
 */
#include "dictionaries/Sellers.h"
#include "dictionaries/AddressBook.h"
#include "dictionaries/Slow_Firm.h"
#include "formats/EInvoice.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>

namespace Sellers {
Directory::Directory(Database& db)
{
    DataSet companies(db);
    AddressBook::openTaxNumbers(companies);
    for (int r = 0; r < companies.recordCount(); ++r)
        companies_ << Company{companies.value(r, 0).asInteger(), EInvoice::digits(companies.value(r, 1).asString()),
                              companies.value(r, 2).asString().trimmed()};
}

std::optional<qint64> Directory::find(const EInvoice& invoice) const
{
    // An invoice without a tax number never matches, even a company with an empty number.
    if (invoice.sellerNip.isEmpty()) return std::nullopt;
    // Several companies may share a tax number (a chain's branches): the one of the file's name first.
    std::optional<qint64> first;
    for (const Company& c : companies_) {
        if (c.nip != invoice.sellerNip) continue;
        // Example: two companies with this number, and the second's name equals the invoice's
        // apart from letter case: the second's key is returned; with no name equal, the first one
        // loaded is returned.
        if (c.name.compare(invoice.sellerName.trimmed(), Qt::CaseInsensitive) == 0) return c.key;
        if (!first) first = c.key;
    }
    return first;
}

QString Directory::name(qint64 key) const
{
    // An unknown key gives an empty name.
    for (const Company& c : companies_)
        if (c.key == key) return c.name;
    return QString();
}

std::optional<qint64> find(Database& db, const EInvoice& invoice)
{
    if (invoice.sellerNip.isEmpty()) return std::nullopt;
    return Directory(db).find(invoice);
}

qint64 add(Database& db, const EInvoice& invoice)
{
    // Example: "00-950 Warszawa" gives code "00-950" and town "Warszawa"; a line without a leading
    // postcode becomes the town whole, with an empty code.
    static const QRegularExpression postcode(QStringLiteral("^(\\d{2}-\\d{3})\\s+(.*)$"));
    const auto m = postcode.match(invoice.sellerAddress2.trimmed());
    const QString code = m.hasMatch() ? m.captured(1) : QString();
    const QString town = m.hasMatch() ? m.captured(2) : invoice.sellerAddress2.trimmed();
    // The name is cut to 200 characters, and the street and town to 100 each.
    const AddressBook::Entry seller{invoice.sellerName.left(200), invoice.sellerAddress1.left(100), town.left(100), code, invoice.sellerNip,
                                    QString(), QString()};
    return db.action([&] { return AddressBook::add(db, AddressBook::Book::Companies, seller); });
}

std::optional<qint64> findOrAsk(Database& db, const EInvoice& invoice)
{
    const std::optional<qint64> found = find(db, invoice);
    // A seller without a name is not offered for adding.
    if (found || invoice.sellerName.isEmpty()) return found;
    if (!Messages::ask(QStringLiteral("Sprzedawcy %1 (NIP %2) nie ma w słowniku firm. Dodać go?").arg(invoice.sellerName, invoice.sellerNip),
                       QStringLiteral("E-faktura")))
        return std::nullopt;
    return add(db, invoice);
}

std::optional<EInvoice> fillFromFile(QWidget* parent, Database& db, QLineEdit* number, QDateEdit* date, qint64& sellerId,
                                     QLineEdit* sellerName, const QStringList& currencies)
{
    std::optional<EInvoice> invoice = EInvoice::choose(parent, currencies);
    if (!invoice) return std::nullopt;
    const std::optional<qint64> seller = findOrAsk(db, *invoice);
    number->setText(invoice->number);
    // An invoice without a valid date leaves the date field as it was.
    if (invoice->date.isValid()) date->setDate(invoice->date);
    // With no seller found or added, the key becomes 0 and the name field is cleared, but the
    // invoice is still returned to the caller.
    sellerId = seller.value_or(0);
    sellerName->setText(seller ? TFirmy::nameOf(db, *seller) : QString());
    return invoice;
}
}
