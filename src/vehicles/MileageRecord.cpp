/*
 * Reads and writes a car's VAT mileage record and splits it into settlement periods. The form
 * loads the record, fetches its entries and the stored readings, and passes them with a date range
 * to periods, which looks up each period's start and end reading by day in the readings map.
 * Readings are stored under period end days, so a period's start reading is the one stored for the
 * day before it begins. readingProblem checks typed readings over the stored ones before
 * storeReading writes them inside the caller's action.
 */
#include "vehicles/MileageRecord.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <cmath>

namespace MileageRecord {
namespace {
// Roman quarter titles, indexed 0–3 by (month − 1) / 3.
const char* const Quarters[] = {"I", "II", "III", "IV"};
}

std::optional<qint64> PeriodFigures::difference() const
{
    // Readings are whole kilometres and km is hundredths. Start 10 000, end 10 250 and entries of
    // 249.5 km (24 950) give 25 000 − 24 950 = 50, i.e. 0.5 km.
    if (!startReading || !endReading) return std::nullopt;
    return (*endReading - *startReading) * 100 - km;
}

QDate periodStart(Period period, const QDate& day)
{
    // For a quarter, August (8) gives (8 − 1) / 3 * 3 + 1 = 7, so the period starts on 1 July.
    const int month = period == Period::Month ? day.month() : (day.month() - 1) / 3 * 3 + 1;
    return QDate(day.year(), month, 1);
}

QDate periodEnd(Period period, const QDate& day)
{
    // One or three months after the start, less a day: August in a quarter gives 1 July + 3 months
    // − 1 day = 30 September.
    return periodStart(period, day).addMonths(period == Period::Month ? 1 : 3).addDays(-1);
}

QString periodTitle(Period period, const QDate& day)
{
    if (period == Period::Month) return QStringLiteral("%1 %2").arg(Text::monthName(day.month())).arg(day.year());
    // For a day in August the index is (8 − 1) / 3 = 2, giving "III kwartał" and the year.
    return QStringLiteral("%1 kwartał %2").arg(QLatin1String(Quarters[(day.month() - 1) / 3])).arg(day.year());
}

// 1250 hundredths print as 12.5.
QString km(qint64 hundredths) { return Text::number(double(hundredths) / 100); }

std::optional<Record> load(Database& db, qint64 car)
{
    DataSet q(db);
    // The latest record by start day; a car's earlier, ended records stay in the table untouched.
    q.open(QStringLiteral("Select first 1 \"Data_Od\",\"Stan_Od\",\"Data_Do\",\"Stan_Do\",\"Okres\",\"ID_EP\" from \"EwidencjaPrzebiegu\" "
                          "where \"ID_S\"=? order by \"Data_Od\" desc"),
           {car});
    if (q.recordCount() == 0) return std::nullopt;
    Record r;
    r.carId = car;
    r.started = q.value(0, 0).asDate();
    r.startReading = q.value(0, 1).asInteger();
    // A null end day becomes an invalid date, which the rest of the code reads as a record still
    // going on.
    r.ended = q.value(0, 2).isNull() ? QDate() : q.value(0, 2).asDate();
    if (!q.value(0, 3).isNull()) r.endReading = q.value(0, 3).asInteger();
    // Any stored value other than "K" reads as monthly.
    r.period = q.value(0, 4).asString().trimmed() == QLatin1String("K") ? Period::Quarter : Period::Month;
    r.id = q.value(0, 5).asInteger();
    return r;
}

qint64 store(Database& db, const Record& r)
{
    // A missing end reading is stored as null.
    const QVariant end = r.endReading ? QVariant(*r.endReading) : QVariant();
    const QString period = r.period == Period::Quarter ? QStringLiteral("K") : QStringLiteral("M");
    // A stored record is updated under its own key, and that key is returned unchanged.
    if (r.id != 0) {
        Statement(db).exec(QStringLiteral("UPDATE \"EwidencjaPrzebiegu\" SET \"Data_Od\"=?,\"Stan_Od\"=?,\"Data_Do\"=?,\"Stan_Do\"=?,\"Okres\"=? "
                                          "WHERE \"ID_EP\"=?"),
                           {Sql::bind(r.started), r.startReading, Sql::bind(r.ended), end, period, r.id});
        return r.id;
    }
    Statement key(db);
    // The new key is drawn from the generator before the insert, and the same value is returned to
    // the caller.
    key.exec(QStringLiteral("select gen_id(GEN_EWIDENCJA, 1) from rdb$database"));
    Statement(db).exec(QStringLiteral("INSERT INTO \"EwidencjaPrzebiegu\" (\"ID_EP\",\"ID_S\",\"Data_Od\",\"Stan_Od\",\"Data_Do\",\"Stan_Do\",\"Okres\") "
                                      "VALUES (?,?,?,?,?,?,?)"),
                       {key.asInteger(), r.carId, Sql::bind(r.started), r.startReading, Sql::bind(r.ended), end, period});
    return key.asInteger();
}

QMap<QDate, qint64> readings(Database& db, qint64 car)
{
    DataSet q(db);
    // QMap keeps the readings sorted by day, which the walk in readingProblem relies on.
    q.open(QStringLiteral("Select \"Data\",\"Stan\" from \"StanyLicznika\" where \"ID_S\"=?"), {car});
    QMap<QDate, qint64> out;
    for (int r = 0; r < q.recordCount(); ++r) out.insert(q.value(r, 0).asDate(), q.value(r, 1).asInteger());
    return out;
}

QString readingProblem(const Record& r, QMap<QDate, qint64> readings, const QList<std::pair<QDate, std::optional<qint64>>>& typed)
{
    // The map is a by-value copy, so typed values (and removals for a typed nothing) never reach
    // the caller's map.
    for (const auto& [day, reading] : typed) {
        if (reading) readings.insert(day, *reading);
        else readings.remove(day);
    }
    const QString day = QStringLiteral("yyyy-MM-dd");
    qint64 previous = r.startReading;
    QString previousSaid = QStringLiteral("stan na rozpoczęcie ewidencji %1 (%2 km)").arg(r.started.toString(day)).arg(r.startReading);
    // Start 10 000, 31 January 10 500 and 28 February 10 400 give a refusal naming 28 February and
    // the January reading.
    for (auto it = readings.cbegin(); it != readings.cend(); ++it) {
        // Readings outside the record's days belong to other records and are skipped.
        if (it.key() < r.started || (r.ended.isValid() && it.key() > r.ended)) continue;
        if (it.value() < previous)
            return QStringLiteral("Stan licznika z dnia %1 (%2 km) jest mniejszy niż %3: licznik nie cofa się. Popraw stan.")
                .arg(it.key().toString(day))
                .arg(it.value())
                .arg(previousSaid);
        previous = it.value();
        previousSaid = QStringLiteral("stan z dnia %1, poprzedniego okresu (%2 km)").arg(it.key().toString(day)).arg(it.value());
    }
    // The end reading is compared with the last reading inside the record, or with the start
    // reading when there is none.
    if (r.endReading && *r.endReading < previous)
        return QStringLiteral("Stan licznika na zakończenie ewidencji (%1 km) jest mniejszy niż %2: licznik nie cofa się. Popraw stan.")
            .arg(*r.endReading)
            .arg(previousSaid);
    // An empty string means every reading goes forward.
    return QString();
}

void storeReading(Database& db, qint64 car, const QDate& periodEnd, std::optional<qint64> reading)
{
    // No reading deletes the stored one for that car and day.
    if (!reading) {
        Statement(db).exec(QStringLiteral("DELETE FROM \"StanyLicznika\" where \"ID_S\"=? and \"Data\"=?"), {car, Sql::bind(periodEnd)});
        return;
    }
    // Matched on car and day, so saving a period again replaces its reading instead of adding a
    // second one.
    Statement(db).exec(QStringLiteral("UPDATE OR INSERT INTO \"StanyLicznika\" (\"ID_S\",\"Data\",\"Stan\") VALUES (?,?,?) MATCHING (\"ID_S\",\"Data\")"),
                       {car, Sql::bind(periodEnd), *reading});
}

std::optional<std::pair<qint64, QDate>> invoiceReading(Database& db, qint64 car, const QDate& day)
{
    // The readings are typed as numbers with the invoice ("Przebieg"); 0 is the box's empty value.
    DataSet q(db);
    // The latest invoice on or before the day; on a tie of dates the higher invoice key wins. Rows
    // with 0 (an empty box) are skipped.
    q.open(QStringLiteral("Select first 1 \"Przebieg\",\"Data\" from \"FakturyEksp\" where \"ID_S\"=? and \"Data\"<=? and \"Przebieg\">0 "
                          "order by \"Data\" desc,\"ID_FE\" desc"),
           {car, Sql::date(day)});
    if (q.recordCount() == 0) return std::nullopt;
    // The stored figure is read as a float and rounded to the nearest whole kilometre.
    return std::pair{qint64(std::llround(q.value(0, 0).asFloat())), q.value(0, 1).asDate()};
}

QList<Entry> entries(Database& db, const Record& r)
{
    DataSet q(db);
    // Kilometres are turned into hundredths in the query. Legs are matched to the car by
    // registration, and private trips are left out. A null end binds null, so the upper limit
    // drops and the record runs open.
    q.open(QStringLiteral("Select k.\"Data\",d.\"Nr_Del\",d.\"Miasto\",k.\"Skad\",k.\"Dokad\",cast(k.\"Kilometry\"*100 as bigint),"
                          "trim(p.\"Imie\") || ' ' || trim(p.\"Nazwisko\"),o.\"Cel\" "
                          "from \"Kilometrowka\" k join \"Delegacje\" d on d.\"ID_D\"=k.\"ID_D\" "
                          "left join \"DelegacjePolecenie\" o on o.\"ID_D\"=d.\"ID_D\" "
                          "join \"Samochody\" s on s.\"Nr_rej\"=d.\"Samochod\" "
                          "left join \"Pracownicy\" p on p.\"ID_P\"=d.\"ID_P\" "
                          "where s.\"ID_S\"=? and k.\"Data\">=? and (cast(? as date) is null or k.\"Data\"<=?) "
                          "and not exists (Select 1 from \"DelegacjePrywatne\" v where v.\"ID_D\"=d.\"ID_D\") "
                          "order by k.\"Data\",k.\"ID_K\""),
           {r.carId, Sql::bind(r.started), Sql::bind(r.ended), Sql::bind(r.ended)});
    QList<Entry> out;
    for (int row = 0; row < q.recordCount(); ++row) {
        Entry e;
        // Numbers follow the query's order (date, then leg key) across the whole record, so they
        // run on from one period to the next.
        e.number = row + 1;
        e.date = q.value(row, 0).asDate();
        const QString city = q.value(row, 2).asString().trimmed();
        const QString trip = QStringLiteral("delegacja %1").arg(q.value(row, 1).asString().trimmed());
        const QString purpose = q.value(row, 7).asString().trimmed();
        e.from = q.value(row, 3).asString().trimmed();
        e.to = q.value(row, 4).asString().trimmed();
        // The purpose is the trip's, as its order says; a trip without one is named with its place
        // only where the leg goes to or from it.
        const bool toThePlace = !city.isEmpty() && (e.to.compare(city, Qt::CaseInsensitive) == 0 || e.from.compare(city, Qt::CaseInsensitive) == 0);
        // With purpose "Szkolenie" and trip 7: "Szkolenie (delegacja 7)". Without a purpose, a leg
        // to or from the trip's city "Kraków" gives "delegacja 7 – Kraków", and any other leg
        // gives "delegacja 7".
        e.purpose = !purpose.isEmpty() ? QStringLiteral("%1 (%2)").arg(purpose, trip) : toThePlace ? trip + QStringLiteral(" – ") + city : trip;
        e.km = q.value(row, 5).asInteger();
        e.driver = q.value(row, 6).asString().trimmed();
        out << e;
    }
    return out;
}

QList<PeriodFigures> periods(const Record& r, const QList<Entry>& all, const QMap<QDate, qint64>& readings, const QDate& from, const QDate& to)
{
    QList<PeriodFigures> out;
    // A far-off day stands for the end of a record that goes on.
    const QDate recordEnd = r.ended.isValid() ? r.ended : QDate(9999, 12, 31);
    // Starts at the period holding the later of `from` and the record's start, and steps to the
    // day after each period's end. A monthly record begun on 10 February, asked from 1 January,
    // starts with February, first 10 February, last 28 February.
    for (QDate start = periodStart(r.period, std::max(from, r.started)); start <= to && start <= recordEnd;
         start = periodEnd(r.period, start).addDays(1)) {
        PeriodFigures p;
        p.first = std::max(start, r.started);
        p.last = std::min(periodEnd(r.period, start), recordEnd);
        p.title = periodTitle(r.period, start);
        // Only the period holding the end day ends the record.
        p.endsRecord = r.ended.isValid() && p.last == r.ended;
        for (const Entry& e : all) {
            // Counts every entry up to the period's last day, including entries before `from`.
            if (e.date <= p.last) p.kmSinceStart += e.km;
            if (e.date >= p.first && e.date <= p.last) {
                p.entries << e;
                p.km += e.km;
            }
        }
        // The period begins where the record began or where the one before it ended.
        if (p.first == r.started)
            p.startReading = r.startReading;
        else if (const auto it = readings.find(p.first.addDays(-1)); it != readings.end())
            p.startReading = *it;
        // The record's own end reading wins for its last period; otherwise the reading stored for
        // the period's last day is used.
        if (p.endsRecord && r.endReading)
            p.endReading = r.endReading;
        else if (const auto it = readings.find(p.last); it != readings.end())
            p.endReading = *it;
        out << p;
    }
    return out;
}
}
