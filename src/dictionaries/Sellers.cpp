#include "dictionaries/Sellers.h"
#include "dictionaries/Slow_Firm.h"
#include "formats/EInvoice.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/Messages.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>

namespace Sellers {
QString find(Database& db, const EInvoice& invoice)
{
    if (invoice.sellerNip.isEmpty()) return QString();
    DataSet companies(db);
    companies.open(QStringLiteral("Select \"ID_F\",\"Nip\" from \"Firmy\" where \"Nip\" is not null order by \"ID_F\""));
    for (int r = 0; r < companies.recordCount(); ++r)
        if (EInvoice::digits(companies.value(r, 1).asString()) == invoice.sellerNip) return companies.value(r, 0).asString();
    return QString();
}

QString add(Database& db, const EInvoice& invoice)
{
    static const QRegularExpression postcode(QStringLiteral("^(\\d{2}-\\d{3})\\s+(.*)$"));
    const auto m = postcode.match(invoice.sellerAddress2.trimmed());
    const QString code = m.hasMatch() ? m.captured(1) : QString();
    const QString town = m.hasMatch() ? m.captured(2) : invoice.sellerAddress2.trimmed();
    const qint64 key = db.action([&] {
        return insertWithNextKey(db, QStringLiteral("Firmy"), QStringLiteral("ID_F"), [&](qint64 k) {
            Statement(db).exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"telefon\") "
                                              "VALUES ('%1','%2','%3','%4','%5','%6','')")
                                   .arg(k)
                                   .arg(Sql::quote(invoice.sellerName.left(200)), Sql::quote(invoice.sellerAddress1.left(100)), Sql::quote(town.left(100)),
                                        Sql::quote(code), Sql::quote(invoice.sellerNip)));
        });
    });
    return QString::number(key);
}

QString findOrAsk(Database& db, const EInvoice& invoice)
{
    const QString found = find(db, invoice);
    if (!found.isEmpty() || invoice.sellerName.isEmpty()) return found;
    if (!Messages::ask(QStringLiteral("Sprzedawcy %1 (NIP %2) nie ma w słowniku firm. Dodać go?").arg(invoice.sellerName, invoice.sellerNip),
                       QStringLiteral("E-faktura")))
        return QString();
    return add(db, invoice);
}

bool alreadyBooked(Database& db, const QString& table, const QString& number, const QString& seller)
{
    Statement st(db);
    st.exec(QStringLiteral("Select Count(*) from \"%1\" where (\"Nr_Fv\" = '").arg(table) + Sql::quote(number)
            + QStringLiteral("' and \"Wystawil\"='") + Sql::quote(seller) + QStringLiteral("');"));
    if (st.asInteger() != 0) return true;
    // Booked in the other table (a trip invoice as an operating cost, or the other way round): the
    // database keeps one register of both.
    st.exec(QStringLiteral("Select count(*) from \"NumeryFaktur\" where \"Wystawca\"=\"WYSTAWCA\"('%1') and \"Nr_Fv\"=TRIM('%2')")
                .arg(Sql::quote(seller), Sql::quote(number)));
    return st.asInteger() != 0;
}

bool ksefBooked(Database& db, const QString& ksefNumber)
{
    Statement st(db);
    st.exec(QStringLiteral("Select count(*) from \"FakturyKSeF\" where \"NrKSeF\"='%1'").arg(Sql::quote(ksefNumber)));
    return st.asInteger() != 0;
}

void keepKsefNumber(Database& db, const QString& ksefNumber, const QString& table, qint64 key)
{
    Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyKSeF\" (\"NrKSeF\",\"Tabela\",\"ID\") VALUES ('%1','%2',%3)")
                           .arg(Sql::quote(ksefNumber), Sql::quote(table))
                           .arg(key));
}

std::optional<EInvoice> fillFromFile(QWidget* parent, Database& db, QLineEdit* number, QDateEdit* date, QString& sellerId,
                                     QLineEdit* sellerName, const QStringList& currencies)
{
    std::optional<EInvoice> invoice = EInvoice::choose(parent, currencies);
    if (!invoice) return std::nullopt;
    const QString seller = findOrAsk(db, *invoice);
    number->setText(invoice->number);
    if (invoice->date.isValid()) date->setDate(invoice->date);
    sellerId = seller;
    sellerName->setText(seller.isEmpty() ? QString() : TFirmy::nameOf(db, seller));
    return invoice;
}
}
