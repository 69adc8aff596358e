/*
 * Statements on the car table "Samochody" and the records that hang off cars: lists in several
 * orders, a key lookup by registration, adding, saving and removing a car, its status, the
 * insurance and inspection cover of a trip's days, and upcoming deadlines. Trips refer to a car by
 * its registration ("Delegacje"."Samochod" holds "Nr_rej"), while insurance, inspection and cost
 * invoices use ID_S. For that reason save carries a registration change over to the trips, and
 * uses counts trips through the registration.
 */
#include "vehicles/Cars.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/ReadRow.h"
#include "platform/db/Statement.h"
#include "platform/db/Usage.h"
#include "platform/Text.h"
#include <algorithm>

namespace Cars {
void openList(DataSet& list) { list.open(QStringLiteral("Select * from \"Samochody\" Order by \"ID_S\";")); }

void openChoice(DataSet& list) { list.open(QStringLiteral("Select \"Marka\",\"Nr_rej\",\"ID_S\" from \"Samochody\"")); }

void openForTrip(DataSet& list, Order order)
{
    switch (order) {
    case Order::Stored:  // table order, without the status
        list.open(QStringLiteral("Select \"Marka\",\"Nr_rej\",\"ID_S\" from \"Samochody\""));
        break;
    case Order::ByStatus:
        // Orders by the status text as stored, so cars with equal status come in no fixed order.
        list.open(QStringLiteral("Select \"Marka\",\"Nr_rej\",\"ID_S\",\"Status\" from \"Samochody\" order by \"Status\""));
        break;
    case Order::ByKey:
        list.open(QStringLiteral("Select \"Marka\",\"Nr_rej\",\"ID_S\",\"Status\" from \"Samochody\" order by \"ID_S\""));
        break;
    }
}

std::optional<qint64> keyOf(Database& db, const QString& registration)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"ID_S\" from \"Samochody\" where \"Nr_rej\"=?"), {registration});
    // Nothing when the value read is null; otherwise the car's ID_S.
    if (st.value().isNull()) return std::nullopt;
    return st.asInteger();
}

// Example: trip days 1 to 6 and one period covering days 3 to 4. Day 1 opens a gap, day 3 closes
// it at day 2, day 5 opens another, and the final close ends it at day 6, giving two ranges "1 –
// 2" and "5 – 6" written as ISO dates.
QStringList uncoveredDays(Database& db, Cover cover, qint64 car, const QDate& from, const QDate& to)
{
    // The periods that reach into the trip, both their ends counted; the days none of them holds.
    const bool insurance = cover == Cover::Insurance;
    const QString table = insurance ? QStringLiteral("Ubezpieczenia") : QStringLiteral("Przeglady");
    const QString start = Catalog::identifier(insurance ? QStringLiteral("DataOD") : QStringLiteral("Data_Od"));
    const QString end = Catalog::identifier(insurance ? QStringLiteral("DataDO") : QStringLiteral("Data_Do"));
    // The ends may come in either order; the range is always walked from the earlier day.
    const QDate first = std::min(from, to), last = std::max(from, to);
    DataSet periods(db);
    // A period overlaps the trip when it starts on or before the last day and ends on or after the
    // first; only those can hold a trip day.
    periods.open(QStringLiteral("Select %1,%2 from %3 where \"ID_S\"=? and %1<=? and %2>=?").arg(start, end, Catalog::identifier(table)),
                 {car, last, first});
    QList<QPair<QDate, QDate>> held;
    for (int r = 0; r < periods.recordCount(); ++r) held << qMakePair(periods.value(r, 0).value().toDate(), periods.value(r, 1).value().toDate());
    QStringList gaps;
    QDate gapStart;
    // Ends an open gap at `day`. A one-day gap is written as a single date, a longer one as "start
    // – end" with spaces around the dash.
    auto close = [&](const QDate& day) {
        if (!gapStart.isValid()) return;
        gaps << (gapStart == day ? gapStart.toString(Qt::ISODate)
                                 : QStringLiteral("%1 – %2").arg(gapStart.toString(Qt::ISODate), day.toString(Qt::ISODate)));
        gapStart = QDate();
    };
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        const bool isHeld = std::any_of(held.begin(), held.end(), [&](const auto& p) { return p.first <= d && d <= p.second; });
        if (!isHeld && !gapStart.isValid()) gapStart = d;
        // A held day ends any gap on the day before it; a gap never includes a held day.
        if (isHeld) close(d.addDays(-1));
    }
    // A gap still open at the end runs to the trip's last day.
    close(last);
    return gaps;
}

QString coverRefusal(Database& db, Cover cover, qint64 car, const QString& registration, const QDate& from, const QDate& to)
{
    const QStringList gaps = uncoveredDays(db, cover, car, from, to);
    if (gaps.isEmpty()) return QString();
    const bool insurance = cover == Cover::Insurance;
    return QStringLiteral("%1 samochodu %2 nie obejmuje %3 %4. Dodaj %5 w menu Samochody > %6 albo wybierz inny samochód.")
        .arg(insurance ? QStringLiteral("Ubezpieczenie") : QStringLiteral("Przegląd"), registration,
             gaps.size() == 1 && !gaps.first().contains(QLatin1Char(' ')) ? QStringLiteral("dnia") : QStringLiteral("dni"), gaps.join(QStringLiteral(", ")),
             insurance ? QStringLiteral("polisę") : QStringLiteral("przegląd"), insurance ? QStringLiteral("Ubezpieczenie") : QStringLiteral("Przeglady"));
}

void openWithRecordsFirst(DataSet& list)
{
    // Cars with mileage records come first, then the rest, each group by registration.
    list.open(QStringLiteral("Select s.\"ID_S\",s.\"Producent\",s.\"Marka\",s.\"Nr_rej\" from \"Samochody\" s order by "
                             "case when exists (Select 1 from \"EwidencjaPrzebiegu\" e where e.\"ID_S\"=s.\"ID_S\") then 0 else 1 end,s.\"Nr_rej\""));
}

qint64 add(Database& db, const Car& car)
{
    return insertWithNextKey(db, QStringLiteral("Samochody"), QStringLiteral("ID_S"), [&](qint64 key) {
        // Each new car starts with the status 'aktywny'.
        Statement(db).exec(QStringLiteral("INSERT INTO \"Samochody\" (\"ID_S\",\"Producent\",\"Marka\",\"Pojemnosc\",\"Rok\",\"Nr_rej\",\"Status\") "
                                          "Values (?,?,?,?,?,?,'aktywny')"),
                           {key, car.maker, car.model, car.engine, car.year, car.registration});
    });
}

Saved save(Database& db, const ReadRow& read, const Car& car)
{
    Saved saved;
    Statement st(db);
    // The registration before the update, needed to find the trips that still name it.
    st.exec(QStringLiteral("Select \"Nr_rej\" from \"Samochody\" where \"ID_S\"=?"), {read.key()});
    const QString before = st.asString();
    // read.unchanged() adds the stale-save condition, so a car changed by someone else since it
    // was read gets 0 rows and is not overwritten.
    st.exec(QStringLiteral("Update \"Samochody\" SET \"Producent\"=?,\"Marka\"=?,\"Pojemnosc\"=?,\"Rok\"=?,\"Nr_rej\"=? where \"ID_S\"=? and ")
                + read.unchanged(),
            {car.maker, car.model, car.engine, car.year, car.registration, read.key()});
    saved.cars = st.rowsAffected();
    // Trips are re-pointed only when the car row was written, it had a registration, and the
    // registration changed; otherwise they keep theirs.
    if (saved.cars > 0 && !before.isEmpty() && before != car.registration) {
        st.exec(QStringLiteral("Update \"Delegacje\" SET \"Samochod\"=? where \"Samochod\"=?"), {car.registration, before});
        // Clamped at 0, so a negative row count never shows up as moved trips.
        saved.tripsMoved = std::max(0, st.rowsAffected());
    }
    return saved;
}

QString uses(Database& db, qint64 car)
{
    return describeUses(db,
                        {{QStringLiteral("delegacje"), QStringLiteral("Select count(*) from \"Delegacje\" where \"Samochod\"=(Select \"Nr_rej\" from "
                                                                      "\"Samochody\" where \"ID_S\"=?)")},
                         {QStringLiteral("ubezpieczenia"), QStringLiteral("Select count(*) from \"Ubezpieczenia\" where \"ID_S\"=?")},
                         {QStringLiteral("przeglądy"), QStringLiteral("Select count(*) from \"Przeglady\" where \"ID_S\"=?")},
                         {QStringLiteral("faktury kosztowe"), QStringLiteral("Select count(*) from \"FakturyEksp\" where \"ID_S\"=?")}},
                        car);
}

int remove(Database& db, qint64 car)
{
    Statement st(db);
    // Rows deleted; 0 when the car was already gone.
    st.exec(QStringLiteral("Delete from \"Samochody\" where \"ID_S\"=?"), {car});
    return st.rowsAffected();
}

QString status(Database& db, qint64 car)
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Status\" from \"Samochody\" where \"ID_S\"=?"), {car});
    return Text::unpadded(st.asString());
}

void setStatus(Database& db, qint64 car, const QString& status)
{
    Statement(db).exec(QStringLiteral("Update \"Samochody\" SET \"Status\"=? where \"ID_S\"=?"), {status, car});
}

void addRecord(Database& db, const QString& table, const QString& keyField, qint64 employee, qint64 car)
{
    // The trigger gives the row its key; the user fills in the rest.
    Statement(db).exec(QStringLiteral("INSERT INTO %1 (%2,\"ID_P\",\"ID_S\") VALUES (0,?,?)")
                           .arg(Catalog::identifier(table), Catalog::identifier(keyField)),
                       {employee, car});
}

void openDeadlines(DataSet& list, const QDate& today, int daysAhead, const QString& insuranceWord)
{
    // The last period of each kind per car: an earlier one that ended does not count when a later one
    // follows. A car with none of a kind is listed too ("brak …"): a new trip with it would be refused.
    list.open(QStringLiteral(
                  "select k.\"Marka\", k.\"Nr_rej\", case when k.\"Koniec\" is null then k.\"Brak\" else k.\"Rodzaj\" end as \"Rodzaj\", "
                  "k.\"Koniec\", datediff(day from cast(? as date) to k.\"Koniec\") as \"Dni\", k.\"ID_S\", k.\"Rodzaj\" as \"Okres\" from ("
                  "select s.\"Marka\", s.\"Nr_rej\", s.\"ID_S\", s.\"Status\", cast(? as varchar(30)) as \"Rodzaj\", "
                  "cast('brak ubezpieczenia' as varchar(30)) as \"Brak\", "
                  "(select max(u.\"DataDO\") from \"Ubezpieczenia\" u where u.\"ID_S\" = s.\"ID_S\") as \"Koniec\" from \"Samochody\" s "
                  "union all select s.\"Marka\", s.\"Nr_rej\", s.\"ID_S\", s.\"Status\", 'Przegląd', 'brak przeglądu', "
                  "(select max(p.\"Data_Do\") from \"Przeglady\" p where p.\"ID_S\" = s.\"ID_S\") from \"Samochody\" s) k "
                  "where coalesce(k.\"Status\", 'aktywny') <> 'nieaktywny' and (k.\"Koniec\" is null or k.\"Koniec\" <= dateadd(? day to cast(? as date))) "
                  "order by k.\"Koniec\" nulls first, k.\"ID_S\", k.\"Rodzaj\" desc"),
              {today, insuranceWord, daysAhead, today});
}
}
