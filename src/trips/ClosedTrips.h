#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// A settled trip is closed: its money changes only after the user has said so. The database
// refuses any change to a settled trip (its row, invoices, legs, foreign part, private car) that its
// transaction did not open; a window asks first (outside its action) and opens the trips inside it.
namespace ClosedTrips {
// The name of the transaction's flag that opens one trip ("…" followed by its key).
constexpr const char* ContextPrefix = "DELEGACJE_KOREKTA_";

struct Settled {
    qint64 id = 0;
    QString number;
    QDate day;  // of the settlement
};
// The trip when it is settled; nothing when it is not (or no longer exists).
std::optional<Settled> settled(Database& db, qint64 trip);
// Asks, for each settled trip among these, whether to change it ("Nie" is the default); true when
// none is settled or every question was answered "Tak". Call outside an action.
bool confirmChange(Database& db, const QList<qint64>& trips);
// Inside the action: lets it change these trips.
void open(Database& db, const QList<qint64>& trips);
}
