#include "dictionaries/Towns.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

namespace Towns {
void openMatching(DataSet& list, const QString& pattern)
{
    list.open(QStringLiteral("Select \"Nazwa\",\"ID\" from \"JST\" Where (UPPER(\"Nazwa\") Like UPPER(?)) order by \"Nazwa\";"), {pattern});
}

QString firstStartingWith(Database& db, const QString& prefix)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from \"JST\" where UPPER(\"Nazwa\") like UPPER(?)"), {prefix + QLatin1Char('%')});
    return st.asString();
}
}
