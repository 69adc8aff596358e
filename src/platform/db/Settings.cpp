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
    Statement st(db);
    if (value.isEmpty())
        st.exec(QStringLiteral("Delete from \"Ustawienia\" where \"Klucz\"='%1'").arg(Sql::quote(key)));
    else
        st.exec(QStringLiteral("UPDATE OR INSERT INTO \"Ustawienia\" (\"Klucz\",\"Wartosc\") VALUES ('%1','%2') MATCHING (\"Klucz\")")
                    .arg(Sql::quote(key), Sql::quote(value)));
}
}
