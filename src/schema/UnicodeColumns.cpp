/*
 * Finds the text columns of the user tables that are not yet UTF8, or are Polish-sorted names
 * without the PL_PL collation, and rewrites each of them in place. pending reads the database's
 * default character set and the column catalog into a Plan. convert then switches the default,
 * creates PL_PL when it is missing, and passes each planned column to convertColumn while
 * DatabaseRules::AsTool is held. convertColumn copies the converted texts into a work column,
 * drops the original and the indexes on it, renames and repositions the work column, and then
 * recreates the indexes. These steps run in three separate db.action calls.
 */
#include "schema/UnicodeColumns.h"
#include "schema/DatabaseRules.h"
#include "platform/Error.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace UnicodeColumns {
namespace {
// Character set ids as the catalog reports them in RDB$CHARACTER_SET_ID, compared in pending and
// convertColumn; columns of Octets hold binary data and are never planned.
constexpr int Utf8 = 4;
constexpr int None = 0;
constexpr int Octets = 1;

// The names people look up and sort; the delivered database orders them the Polish way.
const struct { const char* table; const char* column; } PolishNames[] = {
    {"Pracownicy", "Imie"}, {"Pracownicy", "Nazwisko"}, {"Firmy", "Nazwa"},
    {"Hotel", "Nazwa"},     {"JST", "Nazwa"},           {"DietyZagraniczne", "Panstwo"},
};

// Exact, case-sensitive match on both names: ("Firmy", "Nazwa") is a Polish name, while ("Firmy",
// "NAZWA") and ("Hotel", "Adres") are not.
bool isPolishName(const QString& table, const QString& column)
{
    for (const auto& n : PolishNames)
        if (table == QLatin1String(n.table) && column == QLatin1String(n.column)) return true;
    return false;
}

void exec(Database& db, const QString& sql) { Statement(db).exec(sql); }


// The column that receives the converted texts while the original still holds them.
QString workColumn(const Column& c) { return c.name.left(26) + QStringLiteral("__PL"); }

// A column of character set NONE holds bytes in whatever encoding its writer used: UTF-8 when every
// text of it is valid UTF-8 (the engine refuses the cast otherwise), else the Windows code page.
QString encodingOfBytes(Database& db, const Column& c)
{
    // The count itself is discarded; only whether the statement throws decides. Any AppError,
    // including one that has nothing to do with invalid UTF-8, leads to WIN1250.
    try {
        Statement(db).exec(QStringLiteral("Select count(*) from %1 where cast(cast(%2 as varchar(%3) character set octets) "
                                          "as varchar(%3) character set utf8) is not null")
                               .arg(Catalog::identifier(c.table), Catalog::identifier(c.name))
                               .arg(c.length));
        return QStringLiteral("UTF8");
    } catch (const AppError&) {
        return QStringLiteral("WIN1250");
    }
}

// Enough of an index to create it again after the swap: its name, its flags and its columns,
// already quoted, in segment order.
struct Index {
    QString name;
    bool unique = false, descending = false;
    QStringList columns;
};

// Lists every index of the column's table that has the column among its segments, including
// indexes on several columns, ordered by name.
QList<Index> indexesOn(Database& db, const Column& c)
{
    DataSet found(db);
    found.open(QStringLiteral("Select trim(i.RDB$INDEX_NAME), coalesce(i.RDB$UNIQUE_FLAG,0), coalesce(i.RDB$INDEX_TYPE,0) from RDB$INDICES i "
                              "where i.RDB$RELATION_NAME='%1' and exists (select 1 from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME=i.RDB$INDEX_NAME "
                              "and s.RDB$FIELD_NAME='%2') order by 1")
                   .arg(Sql::quote(c.table), Sql::quote(c.name)));
    QList<Index> out;
    for (int r = 0; r < found.recordCount(); ++r) {
        // A flag or type the catalog leaves null is read as 0, so the index is treated as not
        // unique and ascending.
        Index ix{found.value(r, 0).asString(), found.value(r, 1).asInteger() == 1, found.value(r, 2).asInteger() == 1, {}};
        DataSet segments(db);
        segments.open(QStringLiteral("Select trim(RDB$FIELD_NAME) from RDB$INDEX_SEGMENTS where RDB$INDEX_NAME='%1' order by RDB$FIELD_POSITION")
                          .arg(Sql::quote(ix.name)));
        for (int s = 0; s < segments.recordCount(); ++s) ix.columns << Catalog::identifier(segments.value(s, 0).asString());
        out << ix;
    }
    return out;
}

void convertColumn(Database& db, const Column& c)
{
    const QString table = Catalog::identifier(c.table), work = Catalog::identifier(workColumn(c));
    // A start cut off while this column was being copied left its work column: begin it again.
    if (Catalog::columnExists(db, c.table, workColumn(c))) exec(db, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, work));
    // The work column keeps the kind (CHAR or VARCHAR) and the length, and gets PL_PL only for the
    // names in PolishNames. The default text is appended as it stands, for example " DEFAULT 'M'".
    // No NOT NULL is added, because required columns are never planned.
    exec(db, QStringLiteral("ALTER TABLE %1 ADD %2 %3(%4) CHARACTER SET UTF8%5%6")
                 .arg(table, work, c.fixed ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
                 .arg(c.length)
                 .arg(c.polishName ? QStringLiteral(" COLLATE PL_PL") : QString(),
                      c.defaultSource.isEmpty() ? QString() : QLatin1Char(' ') + c.defaultSource));
    // For a NONE column, the cast to octets and then to the chosen set makes the engine read the
    // stored bytes as that encoding. A declared set is instead transcoded by the engine itself.
    const QString source = c.charset == None ? QStringLiteral("cast(cast(%1 as varchar(%2) character set octets) as varchar(%2) character set %3)")
                                                   .arg(Catalog::identifier(c.name))
                                                   .arg(c.length)
                                                   .arg(encodingOfBytes(db, c))
                                             : Catalog::identifier(c.name);  // the engine knows the declared encoding
    // The engine sees a new column's data only once its definition is committed: copy, then swap.
    db.action([&] { exec(db, QStringLiteral("UPDATE %1 SET %2=%3").arg(table, work, source)); });
    // The indexes are read before the swap, while they still exist; inside the next action they
    // are dropped before the column they cover.
    const QList<Index> indexes = indexesOn(db, c);
    db.action([&] {
        for (const Index& ix : indexes) exec(db, QStringLiteral("DROP INDEX %1").arg(Catalog::identifier(ix.name)));
        exec(db, QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, Catalog::identifier(c.name)));
        exec(db, QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(table, work, Catalog::identifier(c.name)));
        // The position is 0-based and ALTER POSITION counts from 1, so a column that was third
        // (position 2) goes back to POSITION 3.
        exec(db, QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(table, Catalog::identifier(c.name)).arg(c.position + 1));
    });
    // The indexes come back only after the rename has gone through, under their old names and
    // flags and with the same column list, so an index on several columns covers the renamed
    // column again.
    db.action([&] {
        for (const Index& ix : indexes)
            exec(db, QStringLiteral("CREATE %1%2INDEX %3 ON %4 (%5)")
                         .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.descending ? QStringLiteral("DESCENDING ") : QString(),
                              Catalog::identifier(ix.name), table, ix.columns.join(QLatin1Char(','))));
    });
}
}

// Makes two reads and changes nothing: the database default first, then every stored column of
// every user table that is not a view.
Plan pending(Database& db)
{
    Plan plan;
    Statement charset(db);
    charset.exec(QStringLiteral("Select trim(coalesce(RDB$CHARACTER_SET_NAME,'NONE')) from RDB$DATABASE"));
    // A null default counts as NONE, so defaultCharset is set for anything except exactly UTF8.
    plan.defaultCharset = charset.asString() != QLatin1String("UTF8");

    // Text columns of the user tables, in table order; those in a key, or required, stay as they are
    // (the program's keys are numbers, its required texts are its own, made in UTF8).
    DataSet columns(db);
    columns.open(QStringLiteral(
        "Select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH), "
        "coalesce(f.RDB$CHARACTER_SET_ID, 0), "
        "(select count(*) from RDB$COLLATIONS c where c.RDB$COLLATION_NAME='PL_PL' and c.RDB$CHARACTER_SET_ID=4 "
        "  and c.RDB$COLLATION_ID=coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0)), "
        "rf.RDB$DEFAULT_SOURCE, coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), iif(f.RDB$COMPUTED_BLR is null, 0, 1), "
        "(select count(*) from RDB$RELATION_CONSTRAINTS k join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME=k.RDB$INDEX_NAME "
        "  where k.RDB$RELATION_NAME=rf.RDB$RELATION_NAME and s.RDB$FIELD_NAME=rf.RDB$FIELD_NAME) "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE "
        "join RDB$RELATIONS r on r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME "
        "where r.RDB$SYSTEM_FLAG=0 and r.RDB$VIEW_BLR is null order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"));
    QString table;
    int position = 0;
    for (int r = 0; r < columns.recordCount(); ++r) {
        const QString t = columns.value(r, 0).asString();
        if (t != table) table = t, position = 0;
        Column c;
        c.table = t;
        c.name = columns.value(r, 1).asString();
        // The position is counted before the type filter, so it is the column's place among all
        // fields of its table, number and date columns included.
        c.position = position++;
        const int type = int(columns.value(r, 2).asInteger());
        if (type != 14 && type != 37) continue;  // CHAR, VARCHAR
        c.fixed = type == 14;
        c.length = int(columns.value(r, 3).asInteger());
        c.charset = int(columns.value(r, 4).asInteger());
        c.polishName = isPolishName(c.table, c.name);
        c.defaultSource = columns.value(r, 6).asString().trimmed();
        const bool required = columns.value(r, 7).asInteger() != 0, computed = columns.value(r, 8).asInteger() != 0;
        const bool inKey = columns.value(r, 9).asInteger() != 0;
        // Binary, required, computed and key columns are passed over whatever their character set
        // is.
        if (c.charset == Octets || required || computed || inKey) continue;
        // The subquery counts 1 only when the column's collation id, or its domain's, is the PL_PL
        // collation of UTF8.
        const bool polishOrder = columns.value(r, 5).asInteger() != 0;
        // A UTF8 column is rewritten only when it is a Polish name without PL_PL, for example a
        // UTF8 "Pracownicy"."Nazwisko" in the default order. Every non-UTF8 text column is
        // rewritten.
        if (c.charset != Utf8 || (c.polishName && !polishOrder)) plan.columns << c;
    }
    return plan;
}

// The check is by collation name alone. When the creation fails, the engine's own message is kept
// after the Polish instruction.
void ensurePolishCollation(Database& db)
{
    Statement st(db);
    st.exec(QStringLiteral("Select count(*) from RDB$COLLATIONS where RDB$COLLATION_NAME='PL_PL'"));
    if (st.asInteger() > 0) return;
    try {
        exec(db, QStringLiteral("CREATE COLLATION PL_PL FOR UTF8 FROM UNICODE 'LOCALE=pl_PL'"));
    } catch (const AppError& e) {
        throw AppError(QStringLiteral("Silnik bazy danych nie może utworzyć polskiego porządku nazw (biblioteka ICU). "
                                      "Zainstaluj pakiet libicu zgodny z silnikiem Firebird i uruchom program ponownie.\n\n")
                       + e.text());
    }
}

void convert(Database& db, const Plan& plan)
{
    // New columns of later steps are UTF8 too.
    if (plan.defaultCharset) exec(db, QStringLiteral("ALTER DATABASE SET DEFAULT CHARACTER SET UTF8"));
    // The default character set is changed even when no column needs rewriting; PL_PL is created
    // only when some column does.
    if (plan.columns.isEmpty()) return;
    ensurePolishCollation(db);
    // The copies rewrite every row: not a change of anyone's data, so no rule or trail applies.
    const DatabaseRules::AsTool rewriting(db);
    // The columns are handled in plan order. When one fails, the earlier ones are already
    // converted, and pending no longer lists them on the next start.
    for (const Column& c : plan.columns) convertColumn(db, c);
}
}
