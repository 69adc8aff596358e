/*
 * Reads and writes single values in the "Conf" table through one Statement per call: row 1's "Ver"
 * as the schema version text, and row 2's "Ver" as a 0/1 switch.
 */
#include "platform/db/Conf.h"
#include "platform/db/Statement.h"

namespace Conf {
std::optional<QString> version(Database& db)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=1"));
    if (st.value().isNull()) return std::nullopt;
    // The column is a number: 4.0 reads as "4", said as the version is written.
    const QString text = st.asString();
    return text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0");
}

bool updateCheck(Database& db)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=2"));
    // Only a stored 1 switches the check on; any other value reads as off.
    return st.asInteger() == 1;
}

void setUpdateCheck(Database& db, bool on)
{
    Statement(db).exec(QStringLiteral("Update \"Conf\" SET \"Ver\"=? where \"ID_C\"=2"), {on ? 1 : 0});
}
}
