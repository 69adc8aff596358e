/*
 * Towns and foreign places, looked up for the trip screens. Both list queries give a "Nazwa"
 * column and an "ID" column, so one list can show either.
 */
#include "dictionaries/Towns.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

namespace Towns {
void openMatching(DataSet& list, const QString& pattern)
{
    // The pattern goes to LIKE unchanged, so the caller supplies its own wildcards. Both sides are
    // upper-cased, so case is ignored.
    list.open(QStringLiteral("Select \"Nazwa\",\"ID\" from \"JST\" Where (UPPER(\"Nazwa\") Like UPPER(?)) order by \"Nazwa\";"), {pattern});
}

void openAbroad(DataSet& list, const QString& country, const QString& pattern)
{
    // The places come from earlier trips to the country, with empty names left out and repeats
    // merged. "ID" is an empty string cast to match the towns' column.
    list.open(QStringLiteral("Select distinct d.\"Miasto\" as \"Nazwa\", cast('' as varchar(10)) as \"ID\" from \"Delegacje\" d "
                             "join \"DelegacjeZagraniczne\" z on z.\"ID_D\"=d.\"ID_D\" where z.\"Panstwo\"=? and d.\"Miasto\"<>'' "
                             "and UPPER(d.\"Miasto\") like UPPER(?) order by 1"),
              {country, pattern});
}

QString firstStartingWith(Database& db, const QString& prefix)
{
    Statement st(db);
    // Unlike openMatching, this adds the trailing % itself: "Kra" becomes "Kra%".
    st.exec(QStringLiteral("Select \"Nazwa\" from \"JST\" where UPPER(\"Nazwa\") like UPPER(?)"), {prefix + QLatin1Char('%')});
    return st.asString();
}
}
