#include "trips/TripHistory.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/ChangeHistoryForm.h"
#include <QDateTime>
#include <QStringList>

namespace TripHistory {
QString condition(qint64 trip) { return QStringLiteral("h.\"ID_D\"=%1").arg(trip); }

QString changesAfterSettlement(Database& db, qint64 trip)
{
    // The settlement is the transaction that set the trip's flag; what came later, in other transactions, is a correction.
    DataSet later(db);
    later.open(QStringLiteral("select %1 from \"HistoriaZmian\" h where h.\"ID_D\"=%2 and h.\"Zmiana\"<>'I' and h.\"ID_HZ\" > "
                              "(select max(s.\"ID_HZ\") from \"HistoriaZmian\" s where s.\"ID_D\"=%2 and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' "
                              "and s.\"Nowa\"='1') and h.\"Transakcja\" <> (select max(s.\"Transakcja\") from \"HistoriaZmian\" s where s.\"ID_D\"=%2 "
                              "and s.\"Tabela\"='Delegacje' and s.\"Kolumna\"='Roz' and s.\"Nowa\"='1') order by h.\"ID_HZ\"")
                   .arg(TChangeHistoryForm::describedColumns())
                   .arg(trip));
    QStringList lines;
    for (int r = 0; r < later.recordCount(); ++r) {
        const QString column = later.value(r, 5).asString();
        QString what = later.value(r, 2).asString() + QStringLiteral(" ") + later.value(r, 3).asString();
        if (!column.isEmpty())
            what += QStringLiteral(", %1 %2 → %3").arg(column, later.value(r, 6).asString().trimmed(), later.value(r, 7).asString().trimmed());
        else
            what += QStringLiteral(" ") + later.value(r, 4).asString();
        lines << QStringLiteral("%1 %2: %3")
                     .arg(later.value(r, 0).value().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), later.value(r, 1).asString(), what);
    }
    return lines.join(QStringLiteral("; "));
}
}
