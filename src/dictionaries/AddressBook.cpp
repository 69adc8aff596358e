/*
 * Holds every SQL statement for the two address tables, choosing the table by Book. table,
 * keyField and phoneField give the plain names, which callers use for lookups by name. t, k and p
 * pass those names through Catalog::identifier for use inside statement text. Reads open a
 * caller's DataSet, while writes and single values go through a Statement. A hotel's "Uwagi"
 * column is always handled last, both in the column lists and in the parameter lists built by
 * values.
 */
#include "dictionaries/AddressBook.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"

namespace AddressBook {
// Any Book other than Companies maps to the hotel table, as do the two functions below.
QString table(Book book) { return book == Book::Companies ? QStringLiteral("Firmy") : QStringLiteral("Hotel"); }
QString keyField(Book book) { return book == Book::Companies ? QStringLiteral("ID_F") : QStringLiteral("ID_H"); }
// The telephone column differs between the two tables only in the case of its first letter.
QString phoneField(Book book) { return book == Book::Companies ? QStringLiteral("telefon") : QStringLiteral("Telefon"); }

namespace {
// "Firmy", "ID_F", "telefon" as they stand in statements.
QString t(Book book) { return Catalog::identifier(table(book)); }
QString k(Book book) { return Catalog::identifier(keyField(book)); }
QString p(Book book) { return Catalog::identifier(phoneField(book)); }
bool hotels(Book book) { return book == Book::Hotels; }
}

void openAll(DataSet& list, Book book) { list.open(QStringLiteral("Select * from %1 order by %2;").arg(t(book), k(book))); }

void openSearch(DataSet& list, Book book, const Entry& start)
{
    // "%" appended to each box makes the search a prefix match. An empty box becomes "%", which
    // matches any non-null value of that column.
    const QString any = QStringLiteral("%");
    QVariantList params{start.name + any, start.street + any, start.city + any, start.postcode + any, start.nip + any, start.phone + any};
    // Name, street and town are compared in upper case on both sides. Postcode, tax number and
    // phone are compared as typed. The parameter order above follows these placeholders.
    QString sql = QStringLiteral("Select * from %1 where (UPPER(\"Nazwa\") Like UPPER(?) and UPPER(\"Ulica\") Like UPPER(?) and UPPER(\"Miasto\") "
                                 "Like UPPER(?) and \"Kod\" Like ? and \"Nip\" Like ? and %2 like ? ")
                      .arg(t(book), p(book));
    // The remarks condition is added inside the still-open parenthesis, which is closed below.
    if (hotels(book)) {
        sql += QStringLiteral("and UPPER(\"Uwagi\") like UPPER(?) ");
        params << start.remarks + any;
    }
    list.open(sql + QStringLiteral(") order by %1;").arg(k(book)), params);
}

void openOne(DataSet& list, Book book, qint64 key)
{
    list.open(QStringLiteral("Select * from %1 where %2=? Order by %2;").arg(t(book), k(book)), {key});
}

void openTaxNumbers(DataSet& list)
{
    // Companies whose "Nip" is null are left out.
    list.open(QStringLiteral("Select \"ID_F\",\"Nip\",\"Nazwa\" from \"Firmy\" where \"Nip\" is not null order by \"ID_F\""));
}

void openAddress(DataSet& row, qint64 company)
{
    row.open(QStringLiteral("Select \"Nazwa\",\"Ulica\",\"Kod\",\"Miasto\",\"Nip\" from \"Firmy\" where \"ID_F\"=?"), {company});
}

QString nameOf(Database& db, Book book, qint64 key)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from %1 Where (%2=?)").arg(t(book), k(book)), {key});
    return st.asString();
}

namespace {
QVariantList values(Book book, const Entry& e)
{
    // The order (name, street, town, postcode, tax number, phone, then remarks) matches the column
    // order of both the insert and the update below.
    QVariantList v{e.name, e.street, e.city, e.postcode, e.nip, e.phone};
    if (hotels(book)) v << e.remarks;
    return v;
}
}

qint64 add(Database& db, Book book, const Entry& entry)
{
    const QString columns = hotels(book) ? QStringLiteral(",\"Uwagi\"") : QString();
    // insertWithNextKey supplies the key, which is bound first. A company therefore binds 7 values
    // and a hotel 8.
    return insertWithNextKey(db, table(book), keyField(book), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("Insert INTO %1 (%2,\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",%3%4) Values(?,?,?,?,?,?,?%5)")
                               .arg(t(book), k(book), p(book), columns, hotels(book) ? QStringLiteral(",?") : QString()),
                           QVariantList{key} + values(book, entry));
    });
}

int save(Database& db, Book book, qint64 key, const Entry& entry, const QString& unchanged)
{
    Statement st(db);
    // The caller's `unchanged` condition is appended after "and ". The parameter list ends with
    // the key, so that condition cannot contain "?" placeholders of its own.
    st.exec(QStringLiteral("Update %1 SET \"Nazwa\"=?,\"Ulica\"=?,\"Miasto\"=?, \"Kod\"=?,\"Nip\"=?,%2=?%3 where %4=? and ")
                    .arg(t(book), p(book), hotels(book) ? QStringLiteral(",\"Uwagi\"=?") : QString(), k(book))
                + unchanged,
            values(book, entry) << key);
    // 0 when the row is gone or the `unchanged` condition no longer holds.
    return st.rowsAffected();
}

void remove(Database& db, Book book, qint64 key)
{
    Statement(db).exec(QStringLiteral("Delete from %1 where %2=?").arg(t(book), k(book)), {key});
}

qint64 uses(Database& db, Book book, qint64 key)
{
    Statement count(db);
    // For a company, both invoice tables are counted. RDB$DATABASE, Firebird's one-row system
    // table, makes the sum come back as a single row.
    if (hotels(book))
        count.exec(QStringLiteral("Select count(*) from \"Delegacje\" where \"Hotel\"=?"), {key});
    else
        count.exec(QStringLiteral("Select (Select count(*) from \"Faktury\" where \"Wystawil\"=?)"
                                  "+(Select count(*) from \"FakturyEksp\" where \"Wystawil\"=?) from RDB$DATABASE"),
                   {key, key});
    return count.asInteger();
}
}
