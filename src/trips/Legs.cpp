/*
 * Reads and writes the legs in "Kilometrowka", each tied to a trip ("ID_D") and an employee
 * ("ID_P"), and builds the queries for fuel consumption and for the log printout. Each function
 * runs its statements on the database or data set the caller passes in. save adds the caller's
 * condition to its update and returns the rows written, so a leg that no longer matches writes
 * none. Each openConsumption and openPrintout pair differs only in taking one trip or the trips
 * whose days fall within a date range.
 */
#include "trips/Legs.h"
#include "trips/PrivateCar.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace Legs {
void openOfTrip(DataSet& list, qint64 trip, qint64 employee)
{
    // Legs on the same day are ordered by key, so the grid order is the same every time.
    list.open(QStringLiteral("Select \"ID_K\",\"Data\",\"Skad\",\"Dokad\",\"Kilometry\" from \"Kilometrowka\" where \"ID_D\"=? and \"ID_P\"=? "
                             "Order by \"Data\",\"ID_K\";"),
              {trip, employee});
}

qint64 add(Database& db, qint64 trip, qint64 employee, const Leg& leg)
{
    // The insert runs inside the callback with the key it is given, so the row and the key drawn
    // for "ID_K" go together.
    return insertWithNextKey(db, QStringLiteral("Kilometrowka"), QStringLiteral("ID_K"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("Insert INTO \"Kilometrowka\" (\"ID_K\",\"Data\",\"Skad\",\"Dokad\",\"Kilometry\",\"ID_D\",\"ID_P\") "
                                          "Values (?,?,?,?,?,?,?)"),
                           {key, Sql::date(leg.date), leg.from, leg.to, leg.kilometres, trip, employee});
    });
}

int save(Database& db, qint64 leg, const Leg& v, const QString& unchanged)
{
    Statement st(db);
    // `unchanged` is placed after a trailing "and", so it must be a non-empty condition with no
    // placeholders, because only these five values are bound.
    st.exec(QStringLiteral("Update \"Kilometrowka\" SET \"Data\"=?,\"Skad\"=?,\"Dokad\"=?,\"Kilometry\"=? where \"ID_K\"=? and ") + unchanged,
            {Sql::date(v.date), v.from, v.to, v.kilometres, leg});
    return st.rowsAffected();
}

// Deletes by key alone, whatever trip or employee the leg belongs to.
void remove(Database& db, qint64 leg) { Statement(db).exec(QStringLiteral("Delete from \"Kilometrowka\" where \"ID_K\"=?"), {leg}); }

void removeOfTrip(Database& db, qint64 trip)
{
    // Deletes every leg of the trip, for all employees.
    Statement(db).exec(QStringLiteral("Delete from \"Kilometrowka\" where \"ID_D\"=?"), {trip});
}

std::pair<QDate, QDate> tripDays(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select \"Data_Od\",\"Data_Do\" from \"Delegacje\" where \"ID_D\"=?"), {trip});
    // A missing trip yields two invalid dates.
    if (q.recordCount() == 0) return {};
    const QDate a = q.value(0, 0).asDate(), b = q.value(0, 1).asDate();
    // A trip typed as the 10th to the 5th comes back as the 5th to the 10th.
    return {std::min(a, b), std::max(a, b)};
}

QDate firstDay(Database& db, qint64 trip)
{
    Statement first(db);
    first.exec(QStringLiteral("Select min(\"Data\") from \"Kilometrowka\" where \"ID_D\"=?"), {trip});
    // min over no rows is NULL, which converts to an invalid QDate.
    return first.value().toDate();
}

QString distance(Database& db, Distance which, const QString& from, const QString& to)
{
    Statement st(db);
    // Binding from, to, to, from matches legs driven either way, and UPPER ignores case, so
    // "Lodz"→"Radom" also matches "RADOM"→"lodz". Without a match, coalesce gives 0.
    st.exec(QStringLiteral("Select coalesce((%1(\"Kilometry\")),0) from \"Kilometrowka\" where ((UPPER(\"Skad\")=UPPER(?) and "
                           "UPPER(\"Dokad\")=UPPER(?)) or (UPPER(\"Skad\")=UPPER(?) and UPPER(\"Dokad\")=UPPER(?)))")
                .arg(which == Distance::Longest ? QStringLiteral("MAX") : QStringLiteral("MIN")),
            {from, to, to, from});
    return st.asString();
}

void openConsumption(DataSet& row, qint64 trip, qint64 employee)
{
    // Litres and kilometres are summed to the hundredth, so 14.6 l over 200 km gives 7.30.
    row.open(QStringLiteral("Select \"Nr_Del\",cast(coalesce((select SUM(\"Paliwo\") from \"Faktury\" where \"ID_D\"=? and "
                            "\"ID_P\"=?),0) as numeric (18,2)) ,cast(coalesce((select SUM(\"Kilometry\") from \"Kilometrowka\" "
                            "where \"ID_D\"=? and \"ID_P\"=?),0) as numeric (18,2)) from \"Delegacje\" where "
                            "\"Delegacje\".\"ID_D\"=? and \"Delegacje\".\"ID_P\"=?"),
             {trip, employee, trip, employee, trip, employee});
}

void openConsumption(DataSet& row, qint64 trip, qint64 employee, const QDate& from, const QDate& to)
{
    // Selects the trips that lie wholly within the range, both first and last day included. The
    // fuel sum and the kilometre sum use the same subselect.
    const QString range = QStringLiteral("\"ID_D\" in (Select \"ID_D\" from \"Delegacje\" where \"Data_Od\">=? and \"Data_Do\"<=?)");
    // Binds from, to and employee for the fuel sum, the same three for the kilometres, then the
    // trip and employee for the heading row. No row comes back when the trip is not the
    // employee's.
    row.open(QStringLiteral("Select \"Nr_Del\",cast(coalesce((select SUM(\"Paliwo\") from \"Faktury\" where %1 and \"ID_P\"=?),0) "
                            "as numeric (18,2)) ,cast(coalesce((select SUM(\"Kilometry\") from \"Kilometrowka\" where %1 and "
                            "\"ID_P\"=?),0) as numeric (18,2)) from \"Delegacje\" where \"Delegacje\".\"ID_D\"=? and "
                            "\"Delegacje\".\"ID_P\"=?")
                 .arg(range),
             {Sql::date(from), Sql::date(to), employee, Sql::date(from), Sql::date(to), employee, trip, employee});
}

namespace {
QString printoutHead()
{
    // A company car is joined only when the trip has no private-car record. Capacity falls back to
    // the private car's value, with 0 treated as none. For example, at rate 0.8357, legs of 10 and
    // 15 km reach 8.36 and 20.89, so the second leg refunds 12.53.
    return QStringLiteral("Select \"ID_K\",\"Kilometrowka\".\"Data\",\"Skad\",\"Dokad\",\"Kilometry\",\"Nr_Del\",\"Delegacje\".\"Miasto\","
                          "\"Samochod\",\"Imie\",\"Nazwisko\",coalesce(\"Samochody\".\"Marka\",'') as \"Marka\","
                          // the employee's address and the trip's purpose, as a private car's record names them
                          "(Select a.\"Adres\" from \"PracownicyAdresy\" a where a.\"ID_P\"=\"Pracownicy\".\"ID_P\") as \"Adres\","
                          "(Select o.\"Cel\" from \"DelegacjePolecenie\" o where o.\"ID_D\"=\"Delegacje\".\"ID_D\") as \"CelPodrozy\","
                          "coalesce(\"Samochody\".\"Producent\",'') as \"Producent\","
                          "coalesce(\"Samochody\".\"Pojemnosc\",cast(nullif(p.\"Pojemnosc\",0) as varchar(12))) as \"Pojemnosc\",p.\"Stawka\",p.\"Nr_rej\" as \"Prywatny\",")
           + PrivateCar::kindNameTerm(QStringLiteral("p.\"Rodzaj\"")) + QStringLiteral(" as \"RodzajPojazdu\","
                          // A leg's refund is the growth of its trip's refund rounded once on the kilometres so far:
                          // the legs of a trip add up to exactly what its settlement refunds.
                          "cast(sum(cast(\"Kilometry\" as numeric(18,2))) over (partition by \"Kilometrowka\".\"ID_D\" "
                          "order by \"Kilometrowka\".\"Data\",\"ID_K\") * p.\"Stawka\" as numeric(18,2)) - "
                          "cast((sum(cast(\"Kilometry\" as numeric(18,2))) over (partition by \"Kilometrowka\".\"ID_D\" "
                          "order by \"Kilometrowka\".\"Data\",\"ID_K\") - cast(\"Kilometry\" as numeric(18,2))) * p.\"Stawka\" "
                          "as numeric(18,2)) as \"Zwrot\" "
                          "from \"Kilometrowka\" JOIN \"Delegacje\" ON (\"Kilometrowka\".\"ID_D\"=\"Delegacje\".\"ID_D\") "
                          "JOIN \"Pracownicy\" ON (\"Delegacje\".\"ID_P\"=\"Pracownicy\".\"ID_P\") "
                          "LEFT JOIN \"DelegacjePrywatne\" p ON (p.\"ID_D\"=\"Delegacje\".\"ID_D\") "
                          "LEFT JOIN \"Samochody\" ON (\"Samochody\".\"Nr_rej\"=\"Delegacje\".\"Samochod\" and p.\"ID_D\" is null) where\n");
}
// Closes the parenthesis each caller opens around its selection and binds the employee last.
// Ordering by car first groups each vehicle's legs together.
const char* const PrintoutTail = "and \"Delegacje\".\"ID_P\"=\"Kilometrowka\".\"ID_P\" and \"Delegacje\".\"ID_P\"=? ) "
                                 "Order by \"Samochod\",\"Kilometrowka\".\"Data\",\"ID_K\";";
}

void openPrintout(DataSet& list, qint64 employee, qint64 trip)
{
    // Placeholders bind the trip, then the employee.
    list.open(printoutHead() + QStringLiteral("(\"Delegacje\".\"ID_D\"=? \n") + QLatin1String(PrintoutTail), {trip, employee});
}

void openPrintout(DataSet& list, qint64 employee, const QDate& from, const QDate& to)
{
    // Only trips whose first and last days both lie within from..to are printed.
    list.open(printoutHead() + QStringLiteral("(\"Data_Od\">=? and \"Data_Do\"<=? \n") + QLatin1String(PrintoutTail),
              {Sql::date(from), Sql::date(to), employee});
}
}
