#pragma once
#include "platform/Money.h"
#include <QList>
#include <QString>
#include <optional>

class Database;

// An employee's own vehicle on a business trip ("samochód prywatny"): refunded a kilometre at the
// statutory rate of its kind, kept in "Stawki" (the rates change). The trip keeps the rate it was
// entered with, so a rate changed later applies to new trips only. The refund is each leg's
// kilometres times the rate, summed; it is kept in the trip's row ("Zwrot_Km") and counted in its
// balance.
namespace PrivateCar {
enum class Kind { SmallCar, LargeCar, Motorcycle, Moped };
QList<Kind> kinds();
// The rate's code in "Stawki" ("km900", "km901", "kmmoto", "kmmoped") and the kind in words.
QString code(Kind kind);
QString name(Kind kind);
std::optional<Kind> fromCode(const QString& code);
// A car by its engine capacity: up to 900 cm³ the lower rate.
Kind carOf(int capacity);
// The statutory rate a kilometre of the kind (as delivered); a higher rate the employer pays is
// taxable income of the employee beyond it.
Money statutoryRate(Kind kind);
// The kind's name from the code column `column` of a statement ("motocykl", "samochód osobowy o
// pojemności do 900 cm³"…), for printouts that list legs.
QString kindNameTerm(const QString& column);
// Whether the kind is a car, whose rate follows its engine capacity.
bool byCapacity(Kind kind);
// The current rate of a kind; throws AppError in Polish when "Stawki" has none.
Money currentRate(Database& db, Kind kind);

struct Car {
    QString registration;
    int capacity = 0;  // cm³
    Kind kind = Kind::LargeCar;
    Money rate;        // a kilometre, as the trip was entered
    Money refund;      // as last computed from the trip's legs
    // "WE 12345, samochód osobowy o pojemności powyżej 900 cm³ (1598 cm³), 1.15 zł/km"
    QString describe() const;
};
std::optional<Car> load(Database& db, qint64 trip);
// Stores (or, given none, removes) the trip's private car and computes its refund; inside the
// trip's action.
void store(Database& db, qint64 trip, const std::optional<Car>& car);
// The refund of the trip's legs at `rate`: the rate times their kilometres (each to the hundredth), rounded once to the grosz.
Money refundOf(Database& db, qint64 trip, Money rate);
// The kilometres of the trip's legs, to the hundredth.
double kilometres(Database& db, qint64 trip);
// "WE 12345, samochód osobowy … (1598 cm³), 1.15 zł/km: 320 km = 368.00 zł", as the settlement
// shows it; empty for a trip without a private car.
QString settlementLine(Database& db, qint64 trip);
// Computes the refund again after its legs changed; nothing for a trip without a private car.
void refresh(Database& db, qint64 trip);
// The refund of the trip of the current "Delegacje" row, 0 without a private car: a term of its balance.
QString refundTerm();

// Adds the statutory rates a kilometre that "Stawki" lacks, as current rates (the ladder).
void deliverRates(Database& db);
}
