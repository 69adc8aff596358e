#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include "platform/db/ChangeTrail.h"

class Database;

// A period of a car's VAT mileage record closed by an odometer reading keeps its entries. The
// database refuses a leg added, changed or deleted on or before the last reading, and a trip with
// such legs deleted or given another car, unless the transaction opened the car's record; a window
// asks first (outside its action) and opens it inside.
namespace MileagePeriods {
// The name of the transaction's flag that opens one car's record ("…" followed by its key).
constexpr const char* ContextPrefix = "DELEGACJE_OKRES_";

struct Closed {
    qint64 carId = 0;
    QString registration;
    QDate until;  // the last reading's day
};
// The closed part of the record of the car named `registration`; nothing when it has none (or the
// trip `trip`, when given, went in the employee's own car).
std::optional<Closed> ofCar(Database& db, const QString& registration, qint64 trip = 0);
// The closed part of the record of the trip's car.
std::optional<Closed> ofTrip(Database& db, qint64 trip);
// Asks whether to open the period when any of `days` is on or before its last reading; true when none
// is, or the user said "Tak". Call outside an action.
bool confirmChange(const std::optional<Closed>& closed, const QList<QDate>& days);
// Inside the action: lets it change the closed periods of the car.
void open(Database& db, const std::optional<Closed>& closed);
// The trail of a car's record: its periods, its readings and the legs of the trips made in it.
ChangeTrail::Lines history(qint64 car);
}
