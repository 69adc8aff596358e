/*
 * Maps each private vehicle kind to its rate code, Polish name and statutory rate through one
 * table, and keeps a trip's own-car row and its refund. store writes the car row with the rate the
 * trip was entered at, then recomputes the refund from the trip's kilometre legs into the trip's
 * own row. refresh repeats only that recomputation after the legs change. settlementLine and
 * refundTerm read the stored refund rather than computing it, so it is current only after store or
 * refresh ran since the last change.
 */
#include "trips/PrivateCar.h"
#include "staff/Rates.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <cmath>

namespace PrivateCar {
namespace {
struct Known {
    Kind kind;
    const char* code;
    const char* name;
    qint64 statutoryGrosze;  // since 17 January 2023
};
const Known Table[] = {
    {Kind::SmallCar, "km900", "samochód osobowy o pojemności do 900 cm³", 89},
    {Kind::LargeCar, "km901", "samochód osobowy o pojemności powyżej 900 cm³", 115},
    {Kind::Motorcycle, "kmmoto", "motocykl", 69},
    {Kind::Moped, "kmmoped", "motorower", 42},
};
const Known& known(Kind kind)
{
    for (const Known& k : Table)
        if (k.kind == kind) return k;
    // A kind with no table entry falls back to the second entry, the larger car.
    return Table[1];
}
}

QList<Kind> kinds() { return {Kind::SmallCar, Kind::LargeCar, Kind::Motorcycle, Kind::Moped}; }
QString code(Kind kind) { return QLatin1String(known(kind).code); }
QString name(Kind kind) { return QString::fromUtf8(known(kind).name); }

std::optional<Kind> fromCode(const QString& text)
{
    // The text is trimmed first, so a code padded by a fixed-width column still matches; an
    // unknown code gives none.
    for (const Known& k : Table)
        if (text.trimmed() == QLatin1String(k.code)) return k.kind;
    return std::nullopt;
}

// Exactly 900 cm³ still counts as the smaller car.
Kind carOf(int capacity) { return capacity <= 900 ? Kind::SmallCar : Kind::LargeCar; }

Money statutoryRate(Kind kind) { return Money::grosze(known(kind).statutoryGrosze); }

QString kindNameTerm(const QString& column)
{
    QString term = QStringLiteral("case trim(%1)").arg(column);
    // Builds e.g. case trim(p.Rodzaj) when 'km900' then '…' … end. A code missing from the table
    // yields NULL, since the CASE has no ELSE.
    for (const Known& k : Table) term += QStringLiteral(" when '%1' then '%2'").arg(QLatin1String(k.code), QString::fromUtf8(k.name));
    return term + QStringLiteral(" end");
}
bool byCapacity(Kind kind) { return kind == Kind::SmallCar || kind == Kind::LargeCar; }

Money currentRate(Database& db, Kind kind)
{
    const std::optional<Money> rate = Rates::current(db, code(kind));
    if (!rate)
        throw AppError(QStringLiteral("Brak aktualnej stawki za kilometr (%1: %2). Uzupełnij ją w menu Słowniki > Stawki.")
                           .arg(code(kind), name(kind)));
    return *rate;
}

QString Car::describe() const
{
    const QString size = byCapacity(kind) ? QStringLiteral(" (%1 cm³)").arg(capacity) : QString();
    return QStringLiteral("%1, %2%3, %4 zł/km").arg(registration, name(kind), size, rate.text());
}

std::optional<Car> load(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select p.\"Nr_rej\",p.\"Pojemnosc\",p.\"Rodzaj\",p.\"Stawka\",d.\"Zwrot_Km\" from \"DelegacjePrywatne\" p "
                          "join \"Delegacje\" d on d.\"ID_D\"=p.\"ID_D\" where p.\"ID_D\"=?"),
           {trip});
    if (q.recordCount() == 0) return std::nullopt;
    Car car;
    car.registration = q.value(0, 0).asString().trimmed();
    car.capacity = int(q.value(0, 1).asInteger());
    // An unknown or empty kind code reads as the larger car, the same as the Car default.
    car.kind = fromCode(q.value(0, 2).asString()).value_or(Kind::LargeCar);
    car.rate = q.value(0, 3).asMoney();
    car.refund = q.value(0, 4).asMoney();
    return car;
}

Money refundOf(Database& db, qint64 trip, Money rate)
{
    DataSet legs(db);
    legs.open(QStringLiteral("Select \"Kilometry\" from \"Kilometrowka\" where \"ID_D\"=?"), {trip});
    // The rate times the trip's kilometres (each leg to the hundredth of a kilometre), rounded once:
    // the settlement, its printout and the log's printout show the same refund.
    qint64 hundredths = 0;
    // Example: legs of 120.004 and 200 km give 12000 + 20000 = 32000 hundredths, which at 1.15 zł
    // rounds once to 368.00.
    for (int r = 0; r < legs.recordCount(); ++r) hundredths += std::llround(legs.value(r, 0).asFloat() * 100);
    return rate.share(hundredths, 100);
}

namespace {
// The refund sits in the trip's own row, so its balance costs the trip lists nothing more.
void storeRefund(Database& db, qint64 trip, Money rate)
{
    Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zwrot_Km\"=? where \"ID_D\"=?"), {Sql::bind(refundOf(db, trip, rate)), trip});
}
}

void store(Database& db, qint64 trip, const std::optional<Car>& car)
{
    Statement st(db);
    if (!car) {
        st.exec(QStringLiteral("DELETE FROM \"DelegacjePrywatne\" where \"ID_D\"=?"), {trip});
        // Clearing the refund stops the trip balance from counting it; the condition skips the
        // write when it is already NULL.
        st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zwrot_Km\"=NULL where \"ID_D\"=? and \"Zwrot_Km\" is not null"), {trip});
        return;
    }
    // Matching on the trip keeps one car row per trip, replacing an earlier car and rate.
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"DelegacjePrywatne\" (\"ID_D\",\"Nr_rej\",\"Pojemnosc\",\"Rodzaj\",\"Stawka\") "
                           "VALUES (?,?,?,?,?) MATCHING (\"ID_D\")"),
            {trip, car->registration.trimmed(), car->capacity, code(car->kind), Sql::bind(car->rate)});
    // The refund is recomputed right away at the newly stored rate, so a changed rate changes the
    // stored refund too.
    storeRefund(db, trip, car->rate);
}

double kilometres(Database& db, qint64 trip)
{
    Statement st(db);
    // coalesce gives 0 for a trip without legs, and the cast to two decimals lets the sum be read
    // as money before it becomes a double.
    st.exec(QStringLiteral("Select cast(coalesce(sum(\"Kilometry\"),0) as numeric(18,2)) from \"Kilometrowka\" where \"ID_D\"=?"), {trip});
    return st.asMoney().toDouble();
}

QString settlementLine(Database& db, qint64 trip)
{
    const auto car = load(db, trip);
    if (!car) return QString();
    // Shows the refund stored with the trip; nothing is recomputed here.
    return QStringLiteral("%1: %2 km = %3 zł").arg(car->describe(), Text::number(kilometres(db, trip)), car->refund.text());
}

void refresh(Database& db, qint64 trip)
{
    // Only the refund changes with the legs; the car and its rate stay as stored.
    if (const auto car = load(db, trip)) storeRefund(db, trip, car->rate);
}

QString refundTerm() { return QStringLiteral("coalesce(\"Delegacje\".\"Zwrot_Km\",0)"); }

void deliverRates(Database& db)
{
    for (const Known& k : Table) {
        // Codes Stawki already knows are skipped, so an existing or changed rate stays and
        // repeated calls add nothing.
        if (Rates::known(db, QLatin1String(k.code))) continue;
        Rates::add(db, QLatin1String(k.code), Money::grosze(k.statutoryGrosze), QStringLiteral("za 1 km: %1").arg(QString::fromUtf8(k.name)));
    }
}
}

