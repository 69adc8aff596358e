#include "core/Company.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace {
const char* const Key = "NazwaFirmy";
}

namespace Company {
QString name(Database& db)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Wartosc\" from \"Ustawienia\" where \"Klucz\"='%1'").arg(QLatin1String(Key)));
    return st.asString().trimmed();
}

void setName(Database& db, const QString& name)
{
    const QString text = name.trimmed().left(MaxLength);
    db.action([&] {
        Statement st(db);
        if (text.isEmpty())
            st.exec(QStringLiteral("Delete from \"Ustawienia\" where \"Klucz\"='%1'").arg(QLatin1String(Key)));
        else
            st.exec(QStringLiteral("UPDATE OR INSERT INTO \"Ustawienia\" (\"Klucz\",\"Wartosc\") VALUES ('%1','%2') MATCHING (\"Klucz\")")
                        .arg(QLatin1String(Key), Sql::quote(text)));
    });
}

QString caption(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Delegacje dla Kelvaro SP. z o.o.") : QStringLiteral("Delegacje dla ") + name;
}
}
