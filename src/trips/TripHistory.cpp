/*
 * Builds one readable line from the database's change trail for a trip:
 * ChangeTrail::openAfterSettlement fills a DataSet, each record becomes "time user: what", and the
 * records are joined with "; ".
 */
#include "trips/TripHistory.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/ChangeTrail.h"
#include <QDateTime>
#include <QStringList>

namespace TripHistory {
QString changesAfterSettlement(Database& db, qint64 trip)
{
    DataSet later(db);
    ChangeTrail::openAfterSettlement(later, trip);
    QStringList lines;
    for (int r = 0; r < later.recordCount(); ++r) {
        // Field 5 names a changed column; when it is set, fields 6 and 7 are shown as before →
        // after, otherwise field 4 describes the change.
        const QString column = later.value(r, 5).asString();
        QString what = later.value(r, 2).asString() + QStringLiteral(" ") + later.value(r, 3).asString();
        if (!column.isEmpty())
            what += QStringLiteral(", %1 %2 → %3").arg(column, later.value(r, 6).asString().trimmed(), later.value(r, 7).asString().trimmed());
        else
            what += QStringLiteral(" ") + later.value(r, 4).asString();
        lines << QStringLiteral("%1 %2: %3")
                     .arg(later.value(r, 0).value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), later.value(r, 1).asString(), what);
    }
    // No records give an empty list and so an empty string.
    return lines.join(QStringLiteral("; "));
}
}
