#pragma once
#include <QDate>
#include <QStringList>
#include <QString>
#include <optional>

class Database;
class DataSet;
class ReadRow;

// The company cars ("Samochody"): every statement that reads or writes them.
namespace Cars {
struct Car {
    QString maker, model, engine, year, registration;
};

// The window's list: every car in key order.
void openList(DataSet& list);
// The choosers' list: make, registration, key.
void openChoice(DataSet& list);
// The trip windows' list: make, registration, key (and status, when ordered).
enum class Order { Stored, ByStatus, ByKey };
void openForTrip(DataSet& list, Order order);
// The key of the car with this registration; nothing when none.
std::optional<qint64> keyOf(Database& db, const QString& registration);
enum class Cover { Insurance, Inspection };
// The days of `from`..`to` no policy (no inspection) of the car covers, their first and last day
// counted, as "2026-03-01" or "2026-03-01 – 2026-03-05" ranges; empty when every day is covered.
QStringList uncoveredDays(Database& db, Cover cover, qint64 car, const QDate& from, const QDate& to);
// The refusal of a trip whose car is not covered: which days, and where to add the policy; empty
// when covered.
QString coverRefusal(Database& db, Cover cover, qint64 car, const QString& registration, const QDate& from, const QDate& to);
// The mileage record's list: the cars with a record first, then by registration.
void openWithRecordsFirst(DataSet& list);
// Adds an active car; returns its key.
qint64 add(Database& db, const Car& car);
// Writes the car read into `read` while nobody changed it since; a new registration is carried to
// the car's trips (they name it by registration). Cars written (0: changed or deleted elsewhere)
// and trips moved.
struct Saved {
    int cars = 0;
    int tripsMoved = 0;
};
Saved save(Database& db, const ReadRow& read, const Car& car);
// "delegacje (3), przeglądy (1)": what still refers to the car; empty when nothing.
QString uses(Database& db, qint64 car);
// Rows deleted (0: already gone).
int remove(Database& db, qint64 car);
// Switches between "aktywny" and "nieaktywny".
QString status(Database& db, qint64 car);
void setStatus(Database& db, qint64 car, const QString& status);
// The insurance or inspection row added empty for the user to fill in; its key from the trigger.
void addRecord(Database& db, const QString& table, const QString& keyField, qint64 employee, qint64 car);
// Insurances and inspections that end within `daysAhead` days of `today`, ended, or are missing.
void openDeadlines(DataSet& list, const QDate& today, int daysAhead, const QString& insuranceWord);
}
