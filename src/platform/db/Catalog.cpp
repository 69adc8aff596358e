/*
 * Answers whether a table, column, index or generator exists by counting matching rows in the
 * engine's system tables. Each check builds one query with the name passed through Sql::quote
 * inside a string literal and reads the single count through a Statement. identifier builds a
 * quoted identifier from a name instead.
 */
#include "platform/db/Catalog.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace Catalog {
namespace {
// Reads the statement's first value as an integer and is true when it is nonzero, so each query
// given here must return exactly one count.
bool any(Database& db, const QString& sql)
{
    Statement st(db);
    st.exec(sql);
    return st.asInteger() != 0;
}
}

bool tableExists(Database& db, const QString& table)
{
    // The version ladder's own words for it.
    return any(db, QStringLiteral("Select COUNT(\"RDB$RELATION_NAME\") from \"RDB$RELATIONS\" where \"RDB$RELATION_NAME\"='") + Sql::quote(table)
                       + QStringLiteral("';"));
}

bool columnExists(Database& db, const QString& table, const QString& column)
{
    return any(db, QStringLiteral("Select COUNT(*) from \"RDB$RELATION_FIELDS\" where \"RDB$RELATION_NAME\"='") + Sql::quote(table)
                       + QStringLiteral("' and \"RDB$FIELD_NAME\"='") + Sql::quote(column) + QStringLiteral("';"));
}

bool indexExists(Database& db, const QString& index)
{
    return any(db, QStringLiteral("Select COUNT(*) from RDB$INDICES where RDB$INDEX_NAME='%1'").arg(Sql::quote(index)));
}

bool generatorExists(Database& db, const QString& generator)
{
    return any(db, QStringLiteral("Select COUNT(*) from RDB$GENERATORS where RDB$GENERATOR_NAME='%1'").arg(Sql::quote(generator)));
}

// Each double quote inside the name is doubled before the whole name is wrapped: a"b becomes
// "a""b".
QString identifier(const QString& name) { return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); }
}
