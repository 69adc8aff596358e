#include "platform/db/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace Settings {
QString value(Database& db, const QString& key)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Wartosc\" from \"Ustawienia\" where \"Klucz\"='%1'").arg(Sql::quote(key)));
    return st.asString().trimmed();
}

void store(Database& db, const QString& key, const QString& value)
{
    // An empty setting is kept as none (NULL), not deleted: an ordinary user deletes no settings.
    Statement st(db);
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"Ustawienia\" (\"Klucz\",\"Wartosc\") VALUES ('%1',%2) MATCHING (\"Klucz\")")
                .arg(Sql::quote(key), value.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + Sql::quote(value) + QLatin1Char('\'')));
}
}
