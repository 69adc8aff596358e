/*
 * Builds the SQL statements behind the statistics charts and turns their grouped results into
 * per-month arrays, per-car series and ranked lists. Each public pair works the same way: a
 * *Statements function returns the statement texts for a year and an employee, and the matching
 * reader opens each text in a DataSet and places the sums the engine already computed. ofYear
 * supplies the shared where clause, where employee 0 adds no employee filter. byMonth turns
 * (month, sum) rows into a twelve-slot array indexed by month minus one. Only the ranking of
 * places combines two result sets in the program, adding invoice sums to per-diem sums by place
 * name before sorting and cutting to the limit.
 */
#include "statistics/ChartData.h"
#include "platform/db/DataSet.h"
#include <QHash>
#include <QMap>
#include <algorithm>

namespace ChartData {
namespace {

// Rows whose date falls within the year (a range the engine can use an index for) and, unless
// `employee` is 0, of that employee.
QString ofYear(const QString& dateColumn, const QString& employeeColumn, int year, qint64 employee)
{
    // Both %2 markers take the same year, so 2024 on "Data" gives "Data" between '2024-01-01' and
    // '2024-12-31'.
    const QString range = QStringLiteral("%1 between '%2-01-01' and '%2-12-31'").arg(dateColumn).arg(year);
    // Employee 7 appends and "ID_P"=7; employee 0 leaves only the date range, which is how all
    // employees are read.
    return employee ? range + QStringLiteral(" and %1=%2").arg(employeeColumn).arg(employee) : range;
}
// Rows of (month, amount) into twelve sums.
void byMonth(Database& db, const QString& sql, std::array<Money, 12>& into)
{
    DataSet q(db);
    q.open(sql);
    // A month with no row keeps what `into` held; the MonthlyCosts arrays start value-initialised,
    // so such a month stays zero.
    for (int r = 0; r < q.recordCount(); ++r) {
        const int month = int(q.value(r, 0).asInteger());
        // The range check keeps any month value outside 1..12 from indexing past the array.
        if (month >= 1 && month <= 12) into[size_t(month - 1)] = q.value(r, 1).asMoney();
    }
}
}

QStringList monthlyCostsStatements(int year, qint64 employee)
{
    // Both invoice tables are filtered on the same "Data" and "ID_P" columns, so one clause serves
    // the second and third statements.
    const QString invoices = ofYear(QStringLiteral("\"Data\""), QStringLiteral("\"ID_P\""), year, employee);
    // The order is relied on: monthlyCosts reads item 0 into perDiem, 1 into tripInvoices and 2
    // into operating. "group by 1" groups by the month expression.
    return {QStringLiteral("Select extract(month from \"Data_Od\"),sum(\"Diety\") from \"Delegacje\" where %1 group by 1")
                .arg(ofYear(QStringLiteral("\"Data_Od\""), QStringLiteral("\"ID_P\""), year, employee)),
            QStringLiteral("Select extract(month from \"Data\"),sum(\"Kwota\") from \"Faktury\" where %1 group by 1").arg(invoices),
            QStringLiteral("Select extract(month from \"Data\"),sum(cast(\"Kwota\" as numeric(18,2))) from \"FakturyEksp\" where %1 group by 1")
                .arg(invoices)};
}

MonthlyCosts monthlyCosts(Database& db, int year, qint64 employee)
{
    const QStringList sql = monthlyCostsStatements(year, employee);
    MonthlyCosts c;
    byMonth(db, sql[0], c.perDiem);
    byMonth(db, sql[1], c.tripInvoices);
    byMonth(db, sql[2], c.operating);
    return c;
}

QStringList fuelStatements(int year, qint64 employee)
{
    const QString trips = ofYear(QStringLiteral("d.\"Data_Od\""), QStringLiteral("d.\"ID_P\""), year, employee);
    // The year's trips first (by their date's index), then their invoices and legs (by the trip's):
    // an outer join keeps the engine to that order.
    return {QStringLiteral("Select trim(d.\"Samochod\"),extract(month from d.\"Data_Od\"),sum(f.\"Paliwo\") from \"Delegacje\" d "
                           "left join \"Faktury\" f on f.\"ID_D\"=d.\"ID_D\" where %1 group by 1,2")
                .arg(trips),
            QStringLiteral("Select trim(d.\"Samochod\"),extract(month from d.\"Data_Od\"),sum(k.\"Kilometry\") from \"Delegacje\" d "
                           "left join \"Kilometrowka\" k on k.\"ID_D\"=d.\"ID_D\" where %1 group by 1,2")
                .arg(trips)};
}

QList<CarFuel> fuelByCar(Database& db, int year, qint64 employee)
{
    const QStringList sql = fuelStatements(year, employee);
    // Both maps are keyed by trimmed car name; each holds twelve monthly sums per car.
    QMap<QString, std::array<double, 12>> litres, km;
    for (int which = 0; which < 2; ++which) {
        DataSet q(db);
        q.open(sql[which]);
        // Pass 0 reads the litres statement and pass 1 the kilometres statement; both return rows
        // of (car, month, sum).
        auto& into = which == 0 ? litres : km;
        for (int r = 0; r < q.recordCount(); ++r) {
            const int month = int(q.value(r, 1).asInteger());
            if (month < 1 || month > 12) continue;
            auto it = into.find(q.value(r, 0).asString());
            // A car's first row creates its zeroed twelve-month array.
            if (it == into.end()) it = into.insert(q.value(r, 0).asString(), std::array<double, 12>{});
            (*it)[size_t(month - 1)] = q.value(r, 2).asFloat();
        }
    }
    // A car appears if it has rows in either map; duplicates are removed and the names sorted, so
    // output is alphabetical.
    QStringList cars = litres.keys() + km.keys();
    cars.removeDuplicates();
    std::sort(cars.begin(), cars.end());
    QList<CarFuel> out;
    for (const QString& name : cars) {
        // Rows whose trimmed car name is empty are dropped.
        if (name.isEmpty()) continue;
        // QMap::value gives a zeroed array for a car missing from one map, so a car with litres
        // but no kilometres gets zero km.
        CarFuel car{name, {}, litres.value(name), km.value(name)};
        bool any = false;
        for (size_t m = 0; m < 12; ++m) {
            any = any || car.litres[m] > 0;
            // For example 42 l over 600 km gives 42 / 600 * 100 = 7.0; a month with zero litres or
            // zero km keeps no figure.
            if (car.km[m] > 0 && car.litres[m] > 0) car.per100km[m] = car.litres[m] / car.km[m] * 100;
        }
        // A car with no litres in any month is left out, even when it has kilometres.
        if (any) out << car;
    }
    return out;
}

QStringList rankingStatements(int year, qint64 employee, Subject subject, Measure measure, int limit)
{
    // For companies the engine does the whole ranking: "first %1" caps the rows, ordering is by
    // column 2 (count) or 3 (sum) descending, then by name; coalesce names invoices whose issuer
    // row is absent.
    const QString trips = ofYear(QStringLiteral("d.\"Data_Od\""), QStringLiteral("d.\"ID_P\""), year, employee);
    if (subject == Subject::Companies) {
        return {QStringLiteral("Select first %1 trim(coalesce(c.\"Nazwa\",'(firma usunięta)')),count(*),sum(f.\"Kwota\") from \"Delegacje\" d "
                               "join \"Faktury\" f on f.\"ID_D\"=d.\"ID_D\" left join \"Firmy\" c on c.\"ID_F\"=f.\"Wystawil\" "
                               "where %2 group by 1 order by %3 desc,1")
                    .arg(limit)
                    .arg(trips, measure == Measure::Count ? QStringLiteral("2") : QStringLiteral("3"))};
    }
    // A trip's costs: its per diem, its private car's refund and its invoices; summed by place in two
    // statements, joined and ordered here (there are few places).
    Q_UNUSED(measure);
    Q_UNUSED(limit);
    // For places the first statement gives count and per diem plus the car refund (a null refund
    // counts as 0), the second the invoice sums per place.
    return {QStringLiteral("Select trim(d.\"Miasto\"),count(*),sum(d.\"Diety\"+coalesce(d.\"Zwrot_Km\",0)) from \"Delegacje\" d where %1 group by 1")
                .arg(trips),
            QStringLiteral("Select trim(d.\"Miasto\"),sum(f.\"Kwota\") from \"Delegacje\" d left join \"Faktury\" f on f.\"ID_D\"=d.\"ID_D\" "
                           "where %1 group by 1")
                .arg(trips)};
}

QList<Ranked> ranking(Database& db, int year, qint64 employee, Subject subject, Measure measure, int limit)
{
    const QStringList sql = rankingStatements(year, employee, subject, measure, limit);
    QList<Ranked> out;
    DataSet q(db);
    q.open(sql.first());
    // Columns are name, count and costs; for companies the costs are the invoice sum.
    for (int r = 0; r < q.recordCount(); ++r) out << Ranked{q.value(r, 0).asString(), q.value(r, 1).asInteger(), q.value(r, 2).asMoney()};
    // Companies come back already ordered and limited by the engine.
    if (subject == Subject::Companies) return out;
    DataSet invoices(db);
    invoices.open(sql[1]);
    QHash<QString, Money> byCity;
    for (int r = 0; r < invoices.recordCount(); ++r) byCity.insert(invoices.value(r, 0).asString(), invoices.value(r, 1).asMoney());
    for (Ranked& city : out) city.costs += byCity.value(city.name);
    // Sorts by the chosen measure descending, ties by name ascending: counts 5, 5, 3 put the two
    // fives in alphabetical order first.
    std::sort(out.begin(), out.end(), [&](const Ranked& a, const Ranked& b) {
        if (measure == Measure::Count ? a.count != b.count : a.costs != b.costs)
            return measure == Measure::Count ? a.count > b.count : a.costs > b.costs;
        return a.name < b.name;
    });
    // The limit is applied only after sorting, so the top `limit` places are kept.
    if (out.size() > limit) out.resize(limit);
    return out;
}
}
