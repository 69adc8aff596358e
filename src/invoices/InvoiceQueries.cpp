/*
 * Builds and runs the SQL for invoices and their side rows: "Faktury" holds each invoice under
 * ID_F with its trip (ID_D) and employee (ID_P), "FakturyWaluta" holds the currency and currency
 * amount under the same key, and "Produkt" holds the product allocation, linked both ways through
 * Faktury.ID_PROD and Produkt.ID_FV. List functions open a caller's DataSet; the others run single
 * statements and often return the affected row count, which lets callers see that a conditional
 * update matched nothing. Deleting an invoice or a trip's invoices also clears the Produkt and
 * FakturyWaluta rows, and the currency column and join come from ForeignTrip.
 */
#include "invoices/InvoiceQueries.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "trips/ForeignTrip.h"

namespace InvoiceQueries {
// Department ids 0, 1 and 2 map to names; any other id, or NULL, gives NULL in the DZIAL column.
QString departmentName()
{
    return QStringLiteral("CASE WHEN \"ID_DZIAL\"=0 THEN 'Administracja' WHEN \"ID_DZIAL\"=1 THEN 'KORA' WHEN \"ID_DZIAL\"=2 THEN "
                          "'TEMAR' END as DZIAL");
}

using ForeignTrip::currencyColumn;
using ForeignTrip::currencyJoin;

// Every variant binds trip then employee to ID_D and ID_P inside the join condition; the entry
// lists add Roz='0' there (unsettled only), while Shown and Deletable list all, Shown also turning
// a missing ID_PROD into 0.
void openList(DataSet& list, List which, qint64 trip, qint64 employee)
{
    const QString common = QStringLiteral("\"Faktury\".\"ID_F\",\"Nr_Fv\",\"Firmy\".\"Nazwa\",\"Towar\",\"Kwota\",\"Data\",cast(\"Paliwo\" as "
                                          "numeric(18,2)) as Paliwo, ");
    // The amount in the currency goes last: the windows read the columns before it by position.
    const QString currency = QStringLiteral(",") + currencyColumn();
    const QString join = QStringLiteral(" from \"Faktury\" JOIN \"Firmy\" ON (\"Firmy\".\"ID_F\" = \"Faktury\".\"Wystawil\" and \"ID_D\"=? and \"ID_P\"=?");
    QString sql;
    switch (which) {
    case List::NewInvoice:
        sql = QStringLiteral("Select ") + common + departmentName() + QStringLiteral(",\"ID_PROD\",\"ID_DZIAL\"") + currency + join
              + QStringLiteral(" and \"Roz\"='0')") + currencyJoin() + QStringLiteral(" Order by \"Faktury\".\"ID_F\";");
        break;
    case List::EditInvoice:
        sql = QStringLiteral("Select ") + common + QStringLiteral("\"Wystawil\", ") + departmentName()
              + QStringLiteral(",\"ID_PROD\",\"ID_DZIAL\",\"Firmy\".\"ID_F\"") + currency + join + QStringLiteral(" and \"Roz\"='0')") + currencyJoin() + QStringLiteral(" Order by \"Faktury\".\"ID_F\";");
        break;
    case List::Shown:
        sql = QStringLiteral("Select ") + common + departmentName() + QStringLiteral(",coalesce(\"ID_PROD\",0),\"ID_DZIAL\"") + currency + join
              + QStringLiteral(")") + currencyJoin() + QStringLiteral(" Order by \"Faktury\".\"ID_F\";");
        break;
    case List::Deletable:
        sql = QStringLiteral("Select \"Faktury\".\"ID_F\",\"Nr_Fv\",\"Firmy\".\"Nazwa\",\"Towar\",\"Kwota\",\"Data\", \"Firmy\".\"ID_F\"") + currency + join
              + QStringLiteral(")") + currencyJoin() + QStringLiteral(" Order by \"Faktury\".\"ID_F\";");
        break;
    }
    list.open(sql, {trip, employee});
}

qint64 insert(Database& db, const NewInvoice& i)
{
    // An empty code counts as złoty; for 200.00 EUR, Faktury.Kwota gets an empty Money and
    // FakturyWaluta gets EUR with 200.00.
    const bool inCurrency = !i.currency.isEmpty() && i.currency != QLatin1String("PLN");
    // Both statements use the key insertWithNextKey hands to the lambda; the invoice starts
    // unsettled (Roz '0'), with no department and ID_PROD 0.
    return insertWithNextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Towar\",\"Kwota\",\"Nr_Fv\",\"Data\","
                                          "\"Paliwo\",\"ID_DZIAL\",\"ID_PROD\") VALUES(?,?,?,'0',?,?,?,?,?,?,null,0)"),
                           {key, i.employee, i.trip, i.company, i.goods, Sql::bind(inCurrency ? Money() : i.amount), i.number, Sql::date(i.date),
                            Sql::bind(i.fuel)});
        // A currency left by an invoice deleted under this key (before it was removed with it) is not this one's.
        Statement(db).exec(QStringLiteral("Delete from \"FakturyWaluta\" where \"ID_F\"=?"), {key});
        // Nocleg is stored as 1 or 0, and Noclegi only for a lodging invoice with a positive night
        // count, otherwise NULL.
        if (inCurrency)
            Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyWaluta\" (\"ID_F\",\"Waluta\",\"Kwota_Waluta\",\"Nocleg\",\"Noclegi\") VALUES (?,?,?,?,?)"),
                               {key, i.currency, Sql::bind(i.amount), i.lodging ? 1 : 0,
                                i.lodging && i.nights > 0 ? QVariant(i.nights) : QVariant()});
    });
}

// Values are bound in the order of the placeholders, the złoty amount only when given; `where` is
// appended as text with no values bound for it, so it must carry its values inline, and 0 rows
// affected means nothing matched it.
int save(Database& db, const Edited& i, const QString& where)
{
    // An amount in a currency is the currency's; the złoty one follows from the trip's conversion.
    QVariantList params{i.seller, i.goods};
    if (i.zloty) params << Sql::bind(*i.zloty);
    params << i.number << Sql::date(i.date) << Sql::bind(i.fuel);
    Statement st(db);
    st.exec(QStringLiteral("Update \"Faktury\" Set \"Wystawil\"=?,\"Towar\"=?%1,\"Nr_Fv\"=?,\"Data\"=?,\"Paliwo\"=? where ")
                    .arg(i.zloty ? QStringLiteral(",\"Kwota\"=?") : QString())
                + where,
            params);
    return st.rowsAffected();
}

std::optional<InCurrency> currencyOf(Database& db, qint64 invoice)
{
    DataSet currency(db);
    currency.open(QStringLiteral("Select \"Waluta\",\"Kwota_Waluta\" from \"FakturyWaluta\" where \"ID_F\"=?"), {invoice});
    if (currency.recordCount() == 0) return std::nullopt;
    // The code is trimmed before the blank check, so a row with a blank code reads as a złoty
    // invoice, the same as no row.
    const QString code = currency.value(0, 0).asString().trimmed();
    if (code.isEmpty()) return std::nullopt;
    return InCurrency{code, currency.value(0, 1).asMoney()};
}

void setCurrencyAmount(Database& db, qint64 invoice, Money amount)
{
    Statement(db).exec(QStringLiteral("Update \"FakturyWaluta\" Set \"Kwota_Waluta\"=? where \"ID_F\"=?"), {Sql::bind(amount), invoice});
}

qint64 tripOf(Database& db, qint64 invoice)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"ID_D\" from \"Faktury\" where \"ID_F\"=?"), {invoice});
    return st.asInteger();
}

// The Produkt rows go first because the subquery reads Faktury.ID_PROD, which is gone once the
// invoice is deleted; the count is taken before the currency delete, so it reports invoices only.
int remove(Database& db, qint64 invoice)
{
    Statement st(db);
    st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_PROD\" in (Select \"ID_PROD\" from \"Faktury\" where \"ID_F\"=?) or \"ID_FV\"=?"),
            {invoice, invoice});
    st.exec(QStringLiteral("Delete from \"Faktury\" where \"ID_F\"=?"), {invoice});
    const int deleted = st.rowsAffected();
    st.exec(QStringLiteral("Delete from \"FakturyWaluta\" where \"ID_F\"=?"), {invoice});
    return deleted;
}

// Both side tables are cleared before "Faktury", as their subqueries select the trip's invoices
// from it.
void removeOfTrip(Database& db, qint64 trip)
{
    Statement st(db);
    st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_PROD\" in (Select \"ID_PROD\" from \"Faktury\" where \"ID_D\"=?) "
                           "or \"ID_FV\" in (Select \"ID_F\" from \"Faktury\" where \"ID_D\"=?)"),
            {trip, trip});
    st.exec(QStringLiteral("Delete from \"FakturyWaluta\" where \"ID_F\" in (select \"ID_F\" from \"Faktury\" where \"ID_D\"=?)"), {trip});
    st.exec(QStringLiteral("Delete from \"Faktury\" where \"ID_D\"=?"), {trip});
}

// Answers std::nullopt when the invoice no longer exists.
std::optional<QString> department(Database& db, qint64 invoice)
{
    DataSet row(db);
    row.open(QStringLiteral("Select \"ID_DZIAL\" from \"Faktury\" where (\"ID_F\"=?)"), {invoice});
    if (row.recordCount() == 0) return std::nullopt;
    return row.field(0).asString();
}

// Updates only while the department still equals `read` (an empty `read` means NULL), so 0 rows
// affected tells the caller it was changed or deleted since it was read.
int setDepartment(Database& db, qint64 invoice, int department, const QString& read)
{
    Statement st(db);
    if (read.isEmpty())
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_DZIAL\"=? where (\"ID_F\"=?) and \"ID_DZIAL\" IS NULL"), {department, invoice});
    else
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_DZIAL\"=? where (\"ID_F\"=?) and \"ID_DZIAL\"=?"), {department, invoice, read});
    return st.rowsAffected();
}

void openAllocation(DataSet& row, qint64 product)
{
    row.open(QStringLiteral("Select * from \"Produkt\" Where (\"ID_PROD\"=?)"), {product});
}

namespace {
// Gives ProduktA for 0, ProduktB for 1, and so on.
QString productColumn(int i) { return Catalog::identifier(QStringLiteral("Produkt") + QChar(QLatin1Char('A').unicode() + i)); }
}

// Sets one Produkt column per entry of a.products; `unchanged` is appended as text with no values
// bound, and 0 rows affected means it no longer held.
int saveAllocation(Database& db, qint64 product, const Allocation& a, const QString& unchanged)
{
    QString sets;
    QVariantList params;
    for (int i = 0; i < a.products.size(); ++i) {
        sets += productColumn(i) + QStringLiteral("=?,");
        params << a.products[i];
    }
    params << a.general << a.other << product;
    Statement st(db);
    st.exec(QStringLiteral("UPDATE \"Produkt\" SET ") + sets + QStringLiteral("\"Ogolne\"=?,\"Inne\"=? where (\"ID_PROD\"=?) and ") + unchanged, params);
    return st.rowsAffected();
}

qint64 allocationOf(Database& db, qint64 invoice)
{
    Statement st(db);
    st.exec(QStringLiteral("Select coalesce(\"ID_PROD\",0) from \"Faktury\" where \"ID_F\"=?"), {invoice});
    return st.asInteger();
}

// The new row's key is not given in the insert, so it is found again by ID_FV; clearing old rows
// first leaves exactly one to find. With two products the insert names ProduktA, ProduktB, Ogolne,
// Inne and ID_FV with five marks.
qint64 addAllocation(Database& db, qint64 invoice, const Allocation& a)
{
    Statement st(db);
    // Rows left behind by an earlier invoice with the same key are not this invoice's allocation.
    st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_FV\"=?"), {invoice});
    QStringList columns, marks;
    QVariantList params;
    for (int i = 0; i < a.products.size(); ++i) {
        columns << productColumn(i);
        marks << QStringLiteral("?");
        params << a.products[i];
    }
    params << a.general << a.other << invoice;
    st.exec(QStringLiteral("INSERT INTO \"Produkt\"(%1,\"Ogolne\",\"Inne\",\"ID_FV\") VALUES (%2,?,?,?)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            params);
    st.exec(QStringLiteral("Select \"ID_PROD\" from \"Produkt\" where (\"ID_FV\"=?)"), {invoice});
    const qint64 key = st.asInteger();
    st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_PROD\"=? where (\"ID_F\"=?)"), {key, invoice});
    return key;
}

// Group by gives each goods name of the seller once.
void openGoodsOf(DataSet& list, qint64 seller)
{
    list.open(QStringLiteral("Select \"Towar\" From \"Faktury\" where (\"Wystawil\" = ?) Group by \"Towar\""), {seller});
}

// The text is used as a LIKE prefix, so any % or _ in it act as wildcards; returns the first
// matching name.
QString goodsStartingWith(Database& db, const QString& start)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Towar\" from \"Faktury\" where \"Towar\" like ?"), {start + QLatin1Char('%')});
    return st.asString();
}

// The invoice and trip numbers match anywhere, goods, amount and town by prefix, and the amount is
// bound twice for the złoty and currency columns. Seller 0 means any seller, settled 2 means both
// states, and dates filter only when both bounds are set, inclusive. Values are appended in the
// order their conditions are, all inside the JOIN's ON clause that ");" closes.
void openSearch(DataSet& list, const Search& s)
{
    const QString any = QStringLiteral("%");
    QStringList lines;
    // An amount is found in złoty or in the invoice's own currency ("200" finds 200.00 EUR).
    QVariantList params{any + s.number + any, s.goods + any, s.amount + any, s.amount + any, any + s.tripNumber + any, s.town + any};
    lines << QStringLiteral("Select \"Nr_Fv\",\"Faktury\".\"ID_D\",(Select \"Delegacje\".\"Nr_Del\" from \"Delegacje\" where \"Delegacje\".\"ID_D\"="
                            "\"Faktury\".\"ID_D\") as \"DEL\",(Select \"Delegacje\".\"Miasto\" from \"Delegacje\" where "
                            "\"Delegacje\".\"ID_D\"=\"Faktury\".\"ID_D\") as \"Miasto\",\"Faktury\".\"Roz\",\"Kwota\",") + currencyColumn()
                     + QStringLiteral(",\"Wystawil\",\"Towar\",\"Data\" from \"Faktury\"") + currencyJoin() + QStringLiteral(" JOIN \"Delegacje\"")
          << QStringLiteral(" ON (")
          << QStringLiteral(" \"Delegacje\".\"ID_D\"=\"Faktury\".\"ID_D\" and \"Nr_Fv\" like ?  and \"Towar\" like ?  and (\"Kwota\" like ? or w.\"Kwota_Waluta\" like ?)  "
                            "and \"Nr_Del\" like ? ")
          << QStringLiteral(" and \"Delegacje\".\"Miasto\" like ? ");
    if (s.seller != 0) {
        lines << QStringLiteral(" and \"Wystawil\"=? ");
        params << s.seller;
    }
    if (s.settled != 2) {
        lines << QStringLiteral(" and \"Faktury\".\"Roz\"=? ");
        params << QString::number(s.settled);
    }
    if (s.from && s.to) {
        lines << QStringLiteral(" and \"Faktury\".\"Data\">=? and \"Faktury\".\"Data\"<=? ");
        params << Sql::date(*s.from) << Sql::date(*s.to);
    }
    lines << QStringLiteral(");");
    list.open(lines.join(QLatin1Char('\n')), params);
}
}
