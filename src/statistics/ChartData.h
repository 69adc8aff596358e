#pragma once
#include "platform/Money.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;

// The figures of "Zestawienia", each read with a few grouped statements (the engine sums, the
// program only places the sums). An employee of 0 means all employees.
namespace ChartData {
// Costs by month of a year: the trips' per diem (by the month the trip began), the trip invoices and
// the operating-cost invoices (by their dates).
struct MonthlyCosts {
    std::array<Money, 12> perDiem{}, tripInvoices{}, operating{};
    Money total(int month) const { return perDiem[month] + tripInvoices[month] + operating[month]; }
};
QStringList monthlyCostsStatements(int year, qint64 employee);
MonthlyCosts monthlyCosts(Database& db, int year, qint64 employee);

// Fuel consumption of each car by month, in litres per 100 km: the fuel on the invoices of the
// trips made in it that began in the month, over the kilometres of their legs (as the mileage log
// computes a trip's). No kilometres: no figure (its litres are still given).
struct CarFuel {
    QString car;
    std::array<std::optional<double>, 12> per100km{};
    std::array<double, 12> litres{}, km{};  // what each month's figure is made of
};
QStringList fuelStatements(int year, qint64 employee);
QList<CarFuel> fuelByCar(Database& db, int year, qint64 employee);

// The places (or companies) with the most trips (or invoices) or the highest costs in a year: the
// trips begun in the year, with all their invoices, for places and companies alike.
enum class Subject { Cities, Companies };
enum class Measure { Count, Costs };
struct Ranked {
    QString name;
    qint64 count = 0;
    Money costs;
};
QStringList rankingStatements(int year, qint64 employee, Subject subject, Measure measure, int limit);
QList<Ranked> ranking(Database& db, int year, qint64 employee, Subject subject, Measure measure, int limit = 10);
}
