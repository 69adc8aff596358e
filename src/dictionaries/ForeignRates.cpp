/*
 * Reads the per-diem and hotel-limit table built into the program's resources, seeds the database
 * table "DietyZagraniczne" with it once, and reads countries back. `delivered` parses the resource
 * file and `deliver` copies its result into the empty table. `find` and `all` select with the
 * shared column list and turn records into Country values through `rows`.
 */
#include "dictionaries/ForeignRates.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include <QFile>

namespace ForeignRates {
namespace {
// `rows` reads by this order (0 key … 5 certainty), and `deliver` binds its six placeholders in it
// too, so all three change together.
const QString Columns = QStringLiteral("\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Dieta\",\"Limit_Noclegu\",\"Pewnosc\"");

QList<Country> rows(DataSet& q)
{
    QList<Country> countries;
    // Names and currencies are trimmed, and the certainty is narrowed to int.
    for (int r = 0; r < q.recordCount(); ++r)
        countries << Country{q.value(r, 0).asInteger(), q.value(r, 1).asString().trimmed(), q.value(r, 2).asString().trimmed(),
                             q.value(r, 3).asMoney(), q.value(r, 4).asMoney(), int(q.value(r, 5).asInteger())};
    return countries;
}
}

QList<Country> delivered()
{
    QFile file(QStringLiteral(":/dictionaries/diety-zagraniczne.csv"));
    if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Brak wbudowanej tabeli diet zagranicznych."));
    QList<Country> countries;
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Line i of the file is reported as row i + 1, so the first data line (i = 1) is row 2,
    // counting the header.
    for (int i = 1; i < lines.size(); ++i) {  // the first line names the columns
        const QString line = QString::fromUtf8(lines[i]).trimmed();
        if (line.isEmpty()) continue;
        const QStringList f = line.split(QLatin1Char(';'));
        // A line without exactly six fields, or with an amount Money::fromDecimal rejects, stops
        // the whole read, so no partial table is returned.
        const auto perDiem = f.size() == 6 ? Money::fromDecimal(f[3]) : std::nullopt;
        const auto limit = f.size() == 6 ? Money::fromDecimal(f[4]) : std::nullopt;
        if (!perDiem || !limit) throw AppError(QStringLiteral("Wbudowana tabela diet zagranicznych, wiersz %1: „%2”.").arg(i + 1).arg(line));
        // The table's own numbers repeat (a country's cities share its number): the keys are the rows'.
        countries << Country{countries.size() + 1, f[1], f[2], *perDiem, *limit, f[5].toInt()};
    }
    return countries;
}

void deliver(Database& db)
{
    Statement st(db);
    st.exec(QStringLiteral("Select count(*) from \"DietyZagraniczne\""));
    // Even one row, delivered or typed, leaves the table as it is, so the user's corrections are
    // never replaced.
    if (st.asInteger() > 0) return;
    for (const Country& c : delivered())
        st.exec(QStringLiteral("INSERT INTO \"DietyZagraniczne\" (%1) VALUES (?,?,?,?,?,?)").arg(Columns),
                {c.id, c.name, c.currency, c.perDiem.text(), c.hotelLimit.text(), c.certainty});
}

std::optional<Country> find(Database& db, qint64 id)
{
    DataSet q(db);
    q.open(QStringLiteral("Select %1 from \"DietyZagraniczne\" where \"ID_DZ\"=?").arg(Columns), {id});
    const QList<Country> found = rows(q);
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QList<Country> all(Database& db)
{
    DataSet q(db);
    q.open(QStringLiteral("Select %1 from \"DietyZagraniczne\" order by \"Panstwo\"").arg(Columns));
    return rows(q);
}
}
