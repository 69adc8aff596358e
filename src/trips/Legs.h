#pragma once
#include <QDate>
#include <QString>
#include <utility>

class Database;
class DataSet;

// The legs of trips ("Kilometrowka"): the mileage log each trip keeps.
namespace Legs {
struct Leg {
    QDate date;
    QString from, to;
    QString kilometres;  // as typed and checked ("120", "12.5")
};
// The trip's legs of the employee: key, day, from, to, kilometres, by day.
void openOfTrip(DataSet& list, qint64 trip, qint64 employee);
qint64 add(Database& db, qint64 trip, qint64 employee, const Leg& leg);
// Rows written; `unchanged` is the stale-save condition of the leg read.
int save(Database& db, qint64 leg, const Leg& values, const QString& unchanged);
void remove(Database& db, qint64 leg);
void removeOfTrip(Database& db, qint64 trip);
// The trip's first and last day (in either order as typed: the earlier first); invalid when it is gone.
std::pair<QDate, QDate> tripDays(Database& db, qint64 trip);
// The day of the trip's first leg; invalid when it has none.
QDate firstDay(Database& db, qint64 trip);
// The longest (or shortest) distance driven between two places, either way ("0" when never).
enum class Distance { Longest, Shortest };
QString distance(Database& db, Distance which, const QString& from, const QString& to);
// The trip's number, litres of fuel and kilometres: of the trip, or of the employee's trips within
// `from`..`to` (the trip's number still heads it).
void openConsumption(DataSet& row, qint64 trip, qint64 employee);
void openConsumption(DataSet& row, qint64 trip, qint64 employee, const QDate& from, const QDate& to);
// The log printout: the legs of the trip, or of the employee's trips within the days, with the car
// (the company's or the employee's own with its rate and each leg's refund).
void openPrintout(DataSet& list, qint64 employee, qint64 trip);
void openPrintout(DataSet& list, qint64 employee, const QDate& from, const QDate& to);
}
