#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// What the order of a business trip says besides its dates and place (kept beside the trip, in
// "DelegacjePolecenie": the trip's own columns stay as older copies read them): its purpose, who
// ordered it, and how the employee travels.
namespace TripOrder {
enum class Transport { CompanyCar, PrivateCar, Train, Bus, Plane, Other };
struct Order {
    QString purpose;                  // "Cel podróży"
    QString orderedBy, orderedByPosition;
    Transport transport = Transport::CompanyCar;
    QString travelClass;              // of a train or plane, where it matters
};
QList<Transport> transports();
// "samochód służbowy", "kolej"…, as the window and the printout name it.
QString name(Transport transport);
// The means of transport a stored code ("kolej") names; none for an empty or unknown one.
std::optional<Transport> fromCode(const QString& code);
// Only a company car is chosen from the company's cars, and only it is checked for insurance and inspection.
inline bool needsCompanyCar(Transport t) { return t == Transport::CompanyCar; }
// Travel by a ticket (public transport, other): no car at all.
inline bool byTicket(Transport t) { return t != Transport::CompanyCar && t != Transport::PrivateCar; }

// The trip's order; none for a trip entered before the program kept it.
std::optional<Order> load(Database& db, qint64 trip);
// Stores the order of a trip; inside the trip's action.
void store(Database& db, qint64 trip, const Order& order);
void remove(Database& db, qint64 trip);
}
