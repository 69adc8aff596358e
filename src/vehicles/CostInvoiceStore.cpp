/*
 * Builds and runs the SQL for operating-cost invoices and their items, through DataSet for lists
 * and Statement for single reads and writes. The list queries share column snippets (payment and
 * car in words) and a common search head, so every list joins the seller and filters by employee.
 * An invoice is inserted with its items in one call, and updateTotal writes the items' sum back as
 * its text amount. settle and remove only touch rows of the given employee. saveItem takes a
 * stale-save condition so a row changed elsewhere is not overwritten.
 */
#include "vehicles/CostInvoiceStore.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace CostInvoiceStore {
// '1' reads as transfer and '0' as cash; any other stored value gives NULL.
QString paymentWords()
{
    return QStringLiteral("CASE \"Platnosc\" WHEN '1' THEN 'Przelew' WHEN '0' THEN 'Gotówka' END \"Platnosc2\"");
}

// A car key of '0' shows "Nie"; any other key is looked up for its registration in "Samochody".
QString carWords()
{
    return QStringLiteral("CASE \"FakturyEksp\".\"ID_S\" WHEN '0' THEN 'Nie' ELSE (Select \"Nr_rej\" from \"Samochody\" where "
                          "\"ID_S\"=\"FakturyEksp\".\"ID_S\") END \"Samochod\"");
}

// The employee and unsettled filters sit in the inner join's ON clause, so they drop rows just as
// a WHERE would; sellers missing from "Firmy" also drop the invoice.
void openUnsettled(DataSet& list, qint64 employee)
{
    list.open(QStringLiteral("Select \"ID_FE\",\"Nr_Fv\",\"Firmy\".\"Nazwa\",\"Towar\",\"Kwota\",\"Data\",\"ID_S\",\"Przebieg\",\"Roz\",")
                  + paymentWords()
                  + QStringLiteral(",(Select \"Nr_rej\" from \"Samochody\" where (\"Samochody\".\"ID_S\"=\"FakturyEksp\".\"ID_S\")) as "
                                   "\"Samochod\" from \"FakturyEksp\" JOIN \"Firmy\" ON (\"Firmy\".\"ID_F\" = \"FakturyEksp\".\"Wystawil\" "
                                   "and \"ID_P\"=? and \"Roz\"='0')  Order by \"ID_FE\";"),
              {employee});
}

// No employee filter: the sum covers all unsettled invoices. With no such rows SUM gives NULL,
// reported as nullopt.
std::optional<Money> unsettledTotal(Database& db)
{
    // "Kwota" is text: it is summed as an exact number.
    Statement st(db);
    st.exec(QStringLiteral("Select SUM(cast(\"Kwota\" as numeric(18,2))) from \"FakturyEksp\" Where (\"Roz\"=0);"));
    if (st.value().isNull()) return std::nullopt;
    return st.asMoney();
}

Money unsettledCashBalance(Database& db)
{
    // "Kwota" is text: cast it to sum it; a missing total or advance counts as 0.
    Statement st(db);
    // Only unsettled cash invoices ("Platnosc"='0'). Example: amounts 100.00 and 50.00 with
    // advances 30.00 and none give 150.00 − 30.00 = 120.00.
    st.exec(QStringLiteral("Select coalesce(SUM(cast(\"FakturyEksp\".\"Kwota\" as numeric(18,2))),0)-coalesce(SUM(cast(\"FakturyEksp\".\"Zaliczka\" as numeric(18,2))),0) "
                           "as SUMA from \"FakturyEksp\" where (\"Roz\"='0' and \"Platnosc\"='0')"));
    return st.asMoney();
}

qint64 add(Database& db, const Invoice& invoice, const QList<QPair<QString, Money>>& items)
{
    // The key is chosen and the row inserted inside insertWithNextKey; the invoice starts
    // unsettled ('0'), and payment and car are stored as text.
    const qint64 invoiceKey = insertWithNextKey(db, QStringLiteral("FakturyEksp"), QStringLiteral("ID_FE"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEksp\"(\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Data\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Zaliczka\","
                                          "\"ID_S\",\"Przebieg\") VALUES(?,?,?,?,'0',?,?,?,?,?)"),
                           {key, invoice.employee, invoice.number, Sql::date(invoice.date), QString::number(invoice.payment), invoice.seller,
                            Sql::bind(invoice.advance), QString::number(invoice.car), invoice.mileage});
    });
    // The items need the new invoice key, so they go in only after the invoice row exists.
    for (const auto& item : items) addItem(db, invoiceKey, item.first, item.second);
    // Without items nothing is summed, so the amount stays as the insert left it.
    if (!items.isEmpty()) updateTotal(db, invoiceKey);
    return invoiceKey;
}

void updateTotal(Database& db, qint64 invoice)
{
    Statement st(db);
    // Each item's amount is cast from text, a NULL counting as 0, so the sum is exact to the
    // grosz.
    st.exec(QStringLiteral("Select SUM(coalesce((cast(\"Kwota\" as numeric(18,2))),0)) from \"FakturyEkspPoz\" Where (\"ID_FE\"=?)"), {invoice});
    const Money sum = st.asMoney();
    st.exec(QStringLiteral("UPDATE \"FakturyEksp\" SET \"Kwota\"=? where (ID_FE=?)"), {sum.text(), invoice});
}

namespace {
// Ends inside an open ON parenthesis after "ID_P"=?; each caller appends its conditions and the
// closing ")" itself.
QString searchHead()
{
    return QStringLiteral("Select \"ID_FE\",\"Nr_Fv\",\"Firmy\".\"Nazwa\",\"Kwota\",\"Data\",") + carWords()
           + QStringLiteral(",CASE \"Roz\" WHEN '1' THEN 'Rozliczona' WHEN '0' THEN 'Nie rozliczona' END \"Roz2\",") + paymentWords()
           + QStringLiteral(",\"Roz\" from \"FakturyEksp\" JOIN \"Firmy\" ON (\"Firmy\".\"ID_F\" = \"FakturyEksp\".\"Wystawil\" and \"ID_P\"=? and ");
}
}

// Parameters are appended in the same order as their placeholders: employee, then the settled
// flag, then each filled box. Example: settled 0 and number "12" bind employee, "0", "%12%".
void openSearch(DataSet& list, qint64 employee, const Search& search)
{
    QStringList lines;
    QVariantList params{employee};
    lines << searchHead();
    // 2 matches either flag with like '%'; 0 or 1 is bound as the text the column stores.
    if (search.settled == 2) {
        lines << QStringLiteral("\"Roz\" like '%' ");
    } else {
        lines << QStringLiteral("\"Roz\"=? ");
        params << QString::number(search.settled);
    }
    // The boxes that are filled in narrow the search further.
    QString more;
    auto narrow = [&](const QString& condition, const QVariant& value) {
        more += condition;
        params << value;
    };
    // The number matches anywhere within it; amount and mileage match only as a prefix, so "12"
    // finds "125.00".
    if (!search.number.isEmpty()) narrow(QStringLiteral("and \"Nr_Fv\" like ? "), QLatin1Char('%') + search.number + QLatin1Char('%'));
    if (!search.amount.isEmpty()) narrow(QStringLiteral("and \"Kwota\" like ? "), search.amount + QLatin1Char('%'));
    if (!search.mileage.isEmpty()) narrow(QStringLiteral("and \"Przebieg\" like ? "), search.mileage + QLatin1Char('%'));
    if (search.seller != 0) narrow(QStringLiteral("and \"Wystawil\"=? "), search.seller);
    if (!more.isEmpty()) lines << more;
    // Closes the ON parenthesis opened in searchHead.
    lines << QStringLiteral(") Order by \"ID_FE\";");
    list.open(lines.join(QLatin1Char('\n')), params);
}

void openAllOf(DataSet& list, qint64 employee)
{
    list.open(searchHead() + QStringLiteral("\"Roz\" like '%')  Order by \"ID_FE\";"), {employee});
}

int settle(Database& db, qint64 invoice, qint64 employee)
{
    Statement st(db);
    st.exec(QStringLiteral("UPDATE \"FakturyEksp\" SET \"Roz\"='1' where (\"ID_FE\"=? and \"ID_P\"=?)"), {invoice, employee});
    // 0 when the invoice is gone or belongs to another employee.
    return st.rowsAffected();
}

int remove(Database& db, qint64 invoice, qint64 employee)
{
    // Only this employee's invoice: a row from an older list never deletes another employee's.
    Statement st(db);
    st.exec(QStringLiteral("Delete from \"FakturyEksp\" where \"ID_FE\"=? and \"ID_P\"=?"), {invoice, employee});
    const int invoices = st.rowsAffected();
    if (invoices <= 0) return 0;
    // The items are deleted only once their invoice was, so a refused delete leaves them in place.
    st.exec(QStringLiteral("Delete from \"FakturyEkspPoz\" where \"ID_FE\"=?"), {invoice});
    return invoices;
}

void openItems(DataSet& list, qint64 invoice)
{
    list.open(QStringLiteral("Select * from \"FakturyEkspPoz\" where \"ID_FE\"=?"), {invoice});
}

QString number(Database& db, qint64 invoice)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nr_Fv\" from \"FakturyEksp\" where (\"ID_FE\"=?)"), {invoice});
    return st.asString();
}

// A prefix match over every invoice's items; the first row returned is the suggestion.
QString itemNameStartingWith(Database& db, const QString& start)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from \"FakturyEkspPoz\" where \"Nazwa\" like ?"), {start + QLatin1Char('%')});
    return st.asString();
}

qint64 addItem(Database& db, qint64 invoice, const QString& name, Money amount)
{
    return insertWithNextKey(db, QStringLiteral("FakturyEkspPoz"), QStringLiteral("ID_Poz"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEkspPoz\" (\"ID_Poz\",\"ID_FE\",\"Nazwa\",\"Kwota\") VALUES (?,?,?,?)"),
                           {key, invoice, name, amount.text()});
    });
}

// `unchanged` is appended to the WHERE clause, so a row altered since it was read matches nothing
// and 0 is returned.
int saveItem(Database& db, qint64 item, const QString& name, Money amount, const QString& unchanged)
{
    Statement st(db);
    st.exec(QStringLiteral("Update \"FakturyEkspPoz\" SET \"Nazwa\"=?, \"Kwota\"=? where \"ID_Poz\"=? and ") + unchanged,
            {name, amount.text(), item});
    return st.rowsAffected();
}

void removeItem(Database& db, qint64 item)
{
    Statement(db).exec(QStringLiteral("Delete From \"FakturyEkspPoz\" where \"ID_Poz\"=?"), {item});
}
}
