#include "invoices/InvoiceQueries.h"
#include "platform/db/Sql.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"

QString InvoiceQueries::departmentName()
{
    return QStringLiteral("CASE WHEN \"ID_DZIAL\"=0 THEN 'Administracja' WHEN \"ID_DZIAL\"=1 THEN 'KORA' WHEN \"ID_DZIAL\"=2 THEN "
                          "'TEMAR' END as DZIAL");
}

void InvoiceQueries::deleteAllocations(Statement& st, const QString& invoiceCondition)
{
    st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_PROD\" in (Select \"ID_PROD\" from \"Faktury\" where ") + invoiceCondition
            + QStringLiteral(") or \"ID_FV\" in (Select \"ID_F\" from \"Faktury\" where ") + invoiceCondition + QStringLiteral(")"));
}

qint64 InvoiceQueries::insert(Database& db, const NewInvoice& given)
{
    NewInvoice i = given;
    const bool inCurrency = !i.currency.isEmpty() && i.currency != QLatin1String("PLN");
    if (inCurrency) i.amount = QStringLiteral("0");
    return insertWithNextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Towar\",\"Kwota\",\"Nr_Fv\",\"Data\",\"Paliwo\",\"ID_DZIAL\",\"ID_PROD\") VALUES('") + QString::number(key) + QStringLiteral("','") + Sql::quote(i.employee)
                           + QStringLiteral("','") + Sql::quote(i.trip) + QStringLiteral("','0','") + Sql::quote(i.company) + QStringLiteral("','")
                           + Sql::quote(i.goods) + QStringLiteral("','") + i.amount + QStringLiteral("','") + Sql::quote(i.number)
                           + QStringLiteral("','") + Sql::date(i.date) + QStringLiteral("','") + i.fuel + QStringLiteral("',null,0) ;"));
        // A currency left by an invoice deleted under this key (before it was removed with it) is not this one's.
        Statement(db).exec(QStringLiteral("Delete from \"FakturyWaluta\" where \"ID_F\"=%1").arg(key));
        if (inCurrency)
            Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyWaluta\" (\"ID_F\",\"Waluta\",\"Kwota_Waluta\",\"Nocleg\") VALUES (%1,'%2',%3,%4)")
                                   .arg(key)
                                   .arg(Sql::quote(i.currency), given.amount)
                                   .arg(i.lodging ? 1 : 0));
    });
}
