// Where a trip keeps its per diem decided by the regulation ("DietyPrzepisy").
#include "trips/PerDiem.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

namespace PerDiem {
std::optional<Decision> load(Database& db, qint64 trip)
{
    DataSet row(db);
    row.open(QStringLiteral("Select \"Wyjazd\",\"Powrot\",\"Sniadania\",\"Obiady\",\"Kolacje\",\"Noclegi_Ryczalt\",\"Komunikacja\" "
                            "from \"DietyPrzepisy\" where \"ID_D\"=?"),
             {trip});
    // A trip without a row here has its per diem from the rates, so it gets no decision.
    if (row.recordCount() == 0) return std::nullopt;
    Decision d;
    d.departure = row.field(0).value().toDateTime();
    d.arrival = row.field(1).value().toDateTime();
    d.breakfasts = int(row.field(2).asInteger());
    d.lunches = int(row.field(3).asInteger());
    d.dinners = int(row.field(4).asInteger());
    d.lumpSumNights = int(row.field(5).asInteger());
    // Any non-zero value reads as true; store writes only 1 or 0.
    d.localTransport = row.field(6).asInteger() != 0;
    return d;
}

void store(Database& db, qint64 trip, const std::optional<Decision>& decision)
{
    Statement st(db);
    // Deleting before inserting keeps at most one decision row per trip, and passing none just
    // leaves the row deleted.
    st.exec(QStringLiteral("DELETE FROM \"DietyPrzepisy\" where \"ID_D\"=?"), {trip});
    if (!decision) return;
    // Times are written as text to the second, so a stored decision reads back with the times as
    // entered.
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    st.exec(QStringLiteral("INSERT INTO \"DietyPrzepisy\" (\"ID_D\",\"Wyjazd\",\"Powrot\",\"Sniadania\",\"Obiady\",\"Kolacje\","
                           "\"Noclegi_Ryczalt\",\"Komunikacja\") VALUES (?,?,?,?,?,?,?,?)"),
            {trip, decision->departure.toString(format), decision->arrival.toString(format), decision->breakfasts, decision->lunches,
             decision->dinners, decision->lumpSumNights, decision->localTransport ? 1 : 0});
}
}
