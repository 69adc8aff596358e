#include "platform/db/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace Settings {
QString value(Database& db, const QString& key)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Wartosc\" from \"Ustawienia\" where \"Klucz\"=?"), {key});
    return st.asString().trimmed();
}

void store(Database& db, const QString& key, const QString& value)
{
    // An empty setting is kept as none (NULL), not deleted: an ordinary user deletes no settings.
    Statement st(db);
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"Ustawienia\" (\"Klucz\",\"Wartosc\") VALUES (?,?) MATCHING (\"Klucz\")"),
            {key, value.isEmpty() ? QVariant() : QVariant(value)});
}
}
