/*
 * Keeps the company name as the NazwaFirmy setting and builds the window caption from it, with a
 * fixed caption when the name is empty.
 */
#include "core/Company.h"
#include "platform/db/Database.h"
#include "platform/db/Settings.h"

namespace {
const QString Key = QStringLiteral("NazwaFirmy");
}

namespace Company {
QString name(Database& db) { return Settings::value(db, Key); }

void setName(Database& db, const QString& name)
{
    const QString text = name.trimmed().left(MaxLength);
    db.action([&] { Settings::store(db, Key, text); });
}

QString caption(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("Delegacje dla Kelvaro SP. z o.o.") : QStringLiteral("Delegacje dla ") + name;
}
}
