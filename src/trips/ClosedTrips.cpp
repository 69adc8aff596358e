/*
 * Uses the Delegacje row's Roz=1 mark to tell a settled trip. Before a change it asks the user
 * about each settled trip, then sets one transaction-scoped flag per trip inside the action.
 * confirmChange therefore comes before db.action and open comes within it.
 */
#include "trips/ClosedTrips.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/ui/Messages.h"

namespace ClosedTrips {
std::optional<Settled> settled(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select \"Nr_Del\", \"Data_R\" from \"Delegacje\" where \"ID_D\"=? and \"Roz\"=1"), {trip});
    // A missing row and an unsettled one both give nothing.
    if (q.recordCount() == 0) return std::nullopt;
    return Settled{trip, q.field(0).asString().trimmed(), q.field(1).asDate()};
}

bool confirmChange(Database& db, const QList<qint64>& trips)
{
    for (qint64 trip : trips) {
        const auto s = settled(db, trip);
        if (!s) continue;
        // An invalid settlement day leaves the date part out of the question.
        const QString when = s->day.isValid() ? QStringLiteral(" (%1)").arg(Sql::date(s->day)) : QString();
        if (!Messages::ask(QStringLiteral("Delegacja %1 jest rozliczona%2. Zmienić rozliczoną delegację?").arg(s->number, when)))
            return false;
    }
    return true;
}

void open(Database& db, const QList<qint64>& trips)
{
    for (qint64 trip : trips) db.setFlag(Database::FlagScope::Transaction, QLatin1String(ContextPrefix) + QString::number(trip));
}
}
