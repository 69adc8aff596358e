/*
 * Keeps the order of a business trip in "DelegacjePolecenie", one row a trip matched on "ID_D",
 * and translates between Transport values, the codes stored in "Srodek" and the names shown to the
 * user. load reads the row back, store writes it with UPDATE OR INSERT and remove deletes it;
 * fromCode and code are inverses over the list that transports() gives.
 */
#include "trips/TripOrder.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"

namespace TripOrder {
namespace {
// The codes stored in "Srodek".
QString code(Transport t)
{
    // Each enumerator has its own code, so fromCode can find any of them again; the empty string
    // after the switch is reached only for a value outside the enum.
    switch (t) {
    case Transport::CompanyCar: return QStringLiteral("sluzbowy");
    case Transport::PrivateCar: return QStringLiteral("prywatny");
    case Transport::Train: return QStringLiteral("kolej");
    case Transport::Bus: return QStringLiteral("autobus");
    case Transport::Plane: return QStringLiteral("samolot");
    case Transport::Other: return QStringLiteral("inny");
    }
    return QString();
}
}

std::optional<Transport> fromCode(const QString& stored)
{
    // The stored value is trimmed before comparing, so a code padded with spaces, e.g. "kolej   ",
    // still gives Transport::Train.
    for (const Transport t : transports())
        if (code(t) == stored.trimmed()) return t;
    return std::nullopt;
}

QList<Transport> transports()
{
    // fromCode searches only this list, so a new enumerator left out of it could be stored but
    // never read back.
    return {Transport::CompanyCar, Transport::PrivateCar, Transport::Train, Transport::Bus, Transport::Plane, Transport::Other};
}

QString name(Transport t)
{
    switch (t) {
    case Transport::CompanyCar: return QStringLiteral("samochód służbowy");
    case Transport::PrivateCar: return QStringLiteral("samochód prywatny");
    case Transport::Train: return QStringLiteral("kolej");
    case Transport::Bus: return QStringLiteral("autobus");
    case Transport::Plane: return QStringLiteral("samolot");
    case Transport::Other: return QStringLiteral("inny");
    }
    return QString();
}

std::optional<Order> load(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select \"Cel\",\"Polecil\",\"Polecil_Stanowisko\",\"Srodek\",\"Klasa\" from \"DelegacjePolecenie\" where \"ID_D\"=?"), {trip});
    // No row means the trip has no order, which callers tell apart from an order whose fields are
    // empty.
    if (q.recordCount() == 0) return std::nullopt;
    Order o;
    o.purpose = q.value(0, 0).asString().trimmed();
    o.orderedBy = q.value(0, 1).asString().trimmed();
    o.orderedByPosition = q.value(0, 2).asString().trimmed();
    // An empty or unknown code falls back to a company car instead of failing the load.
    o.transport = fromCode(q.value(0, 3).asString()).value_or(Transport::CompanyCar);
    o.travelClass = q.value(0, 4).asString().trimmed();
    return o;
}

void store(Database& db, qint64 trip, const Order& o)
{
    // A trip without an order row that still says nothing beyond its car keeps none (a correction of
    // an older trip leaves no empty row behind it).
    const bool saysNothing = o.purpose.isEmpty() && o.orderedBy.isEmpty() && o.orderedByPosition.isEmpty() && o.travelClass.isEmpty()
                             && !byTicket(o.transport);
    // An order that says nothing is still written when a row already exists, so clearing the boxes
    // of an order empties its stored row instead of leaving the old values.
    if (saysNothing && !load(db, trip)) return;
    // MATCHING on "ID_D" updates the trip's row when there is one and inserts it otherwise, so
    // calling store twice leaves a single row.
    Statement(db).exec(QStringLiteral("UPDATE OR INSERT INTO \"DelegacjePolecenie\" (\"ID_D\",\"Cel\",\"Polecil\",\"Polecil_Stanowisko\",\"Srodek\",\"Klasa\") "
                                      "VALUES (?,?,?,?,?,?) MATCHING (\"ID_D\")"),
                       {trip, o.purpose, o.orderedBy, o.orderedByPosition, code(o.transport), o.travelClass});
}

// Deleting a trip with no order row affects nothing and is not an error.
void remove(Database& db, qint64 trip) { Statement(db).exec(QStringLiteral("DELETE FROM \"DelegacjePolecenie\" where \"ID_D\"=?"), {trip}); }
}
