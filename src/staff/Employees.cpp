/*
 * The statements on "Pracownicy" and on "PracownicyAdresy", which keeps at most one address per
 * employee under the same ID_P. add writes no address; callers follow it with setAddress. remove
 * deletes the address as well. The open functions fill a DataSet that the caller shows or reads.
 */
#include "staff/Employees.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"
#include "platform/db/Usage.h"

namespace Employees {
void openByKey(DataSet& list)
{
    // The left join keeps employees who have no address; their "Adres" is null.
    list.open(QStringLiteral("select p.\"Imie\", p.\"Nazwisko\", p.\"Stanowisko\", p.\"ID_P\", a.\"Adres\" from \"Pracownicy\" p "
                             "left join \"PracownicyAdresy\" a on a.\"ID_P\"=p.\"ID_P\" Order by p.\"ID_P\";"));
}

void openAll(DataSet& list) { list.open(QStringLiteral("select \"Imie\", \"Nazwisko\", \"Stanowisko\", \"ID_P\" from \"Pracownicy\";")); }

void openNames(DataSet& list)
{
    // The surname and the first name are each trimmed and joined, and the list is sorted by that
    // joined text.
    list.open(QStringLiteral("Select \"ID_P\",trim(\"Nazwisko\") || ' ' || trim(\"Imie\") from \"Pracownicy\" order by 2"));
}

void openName(DataSet& row, qint64 employee)
{
    row.open(QStringLiteral("Select \"Imie\",\"Nazwisko\" from \"Pracownicy\" where \"Pracownicy\".\"ID_P\"=?"), {employee});
}

qint64 add(Database& db, const QString& firstName, const QString& lastName, const QString& position)
{
    // insertWithNextKey supplies the key given to the insert, and add returns that key so the
    // caller can store the address under it.
    return insertWithNextKey(db, QStringLiteral("Pracownicy"), QStringLiteral("ID_P"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("INSERT INTO \"Pracownicy\" (\"ID_P\",\"Imie\",\"Nazwisko\",\"Stanowisko\") Values (?,?,?,?)"),
                           {key, firstName, lastName, position});
    });
}

QString address(Database& db, qint64 employee)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Adres\" from \"PracownicyAdresy\" where \"ID_P\"=?"), {employee});
    return st.asString().trimmed();
}

void setAddress(Database& db, qint64 employee, const QString& text)
{
    // simplified trims the text and collapses inner runs of spaces: "  ul.  Długa 5 " is kept as
    // "ul. Długa 5", and a text of blanks only deletes the row.
    const QString kept = text.simplified();
    if (kept.isEmpty())
        Statement(db).exec(QStringLiteral("DELETE FROM \"PracownicyAdresy\" where \"ID_P\"=?"), {employee});
    else
        Statement(db).exec(QStringLiteral("UPDATE OR INSERT INTO \"PracownicyAdresy\" (\"ID_P\",\"Adres\") VALUES (?,?) MATCHING (\"ID_P\")"),
                           {employee, kept});
}

QString uses(Database& db, qint64 employee)
{
    // Counts the employee's rows in the trips, invoices and cost invoices tables.
    return describeUses(db,
                        {{QStringLiteral("delegacje"), QStringLiteral("Select count(*) from \"Delegacje\" where \"ID_P\"=?")},
                         {QStringLiteral("faktury"), QStringLiteral("Select count(*) from \"Faktury\" where \"ID_P\"=?")},
                         {QStringLiteral("faktury kosztowe"), QStringLiteral("Select count(*) from \"FakturyEksp\" where \"ID_P\"=?")}},
                        employee);
}

int remove(Database& db, qint64 employee)
{
    Statement st(db);
    st.exec(QStringLiteral("Delete from \"Pracownicy\" where \"ID_P\"=?"), {employee});
    // The count is taken before the address delete, so it covers the "Pracownicy" row alone; the
    // address is cleared even when nothing was deleted.
    const int deleted = st.rowsAffected();
    setAddress(db, employee, QString());
    return deleted;
}

void probeCollation(Database& db)
{
    // The row is fetched and thrown away; only the sort by "Nazwisko" matters.
    Statement(db).exec(QStringLiteral("Select first 1 \"Nazwisko\" from \"Pracownicy\" order by \"Nazwisko\""));
}
}
