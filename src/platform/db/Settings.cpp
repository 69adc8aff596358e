#include "platform/db/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace Settings {
QString value(Database& db, const QString& key)
{
    // Read once a connection: the company's name, addresses and switches change rarely, and a
    // workstation sees another's change at its next start. Inside an action the value is read as
    // the action sees it and not kept (it may yet be rolled back).
    const auto known = db.knownSettings().constFind(key);
    if (known != db.knownSettings().cend() && !db.inAction()) return known.value();
    Statement st(db);
    st.exec(QStringLiteral("Select \"Wartosc\" from \"Ustawienia\" where \"Klucz\"=?"), {key});
    const QString value = st.asString().trimmed();
    if (!db.inAction()) db.knownSettings().insert(key, value);
    return value;
}

void store(Database& db, const QString& key, const QString& value)
{
    // An empty setting is kept as none (NULL), not deleted: an ordinary user deletes no settings.
    db.knownSettings().remove(key);  // read again after the change (or its rollback)
    Statement st(db);
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"Ustawienia\" (\"Klucz\",\"Wartosc\") VALUES (?,?) MATCHING (\"Klucz\")"),
            {key, value.isEmpty() ? QVariant() : QVariant(value)});
}
}
