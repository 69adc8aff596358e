/*
 * SQL for the trip list ("Delegacje") and the rows around it: shared SQL fragments (invoice sum,
 * balance, countries abroad), readers that open a DataSet, and writers that add, update, settle or
 * delete trips and their invoices. invoicesSum and balance are correlated subqueries over the
 * outer "Delegacje" row, so they are only valid inside a query whose FROM includes that table. The
 * main-list builders return SQL text with the employee, trip and dates written into it, while the
 * other readers bind their values as parameters. Settling sets "Roz" to '1', and the unsettled
 * lists filter on "Roz" being '0'.
 */
#include "trips/TripQueries.h"
#include <algorithm>
#include "trips/ForeignTrip.h"
#include "trips/Legs.h"
#include "trips/TripOrder.h"
#include "platform/db/Sql.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"
#include "platform/db/DataSet.h"
#include "trips/PrivateCar.h"

QString TripQueries::invoicesSum()
{
    // coalesce turns a trip without invoices into 0 instead of NULL, which would otherwise make
    // the whole balance NULL.
    return QStringLiteral("coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\".\"ID_D\"),0)");
}

// Balance = invoices + per diem − advance (plus the private car refund when asked), cast to two
// decimals; e.g. invoices 250.00, per diem 120.00 and advance 300.00 give 70.00, so the employee
// is owed that, while a negative balance means the employee owes money back.
QString TripQueries::balance(bool privateCars)
{
    // A private car's refund a kilometre is owed to the employee as the per diem is.
    return QStringLiteral("cast((") + invoicesSum() + QStringLiteral("+\"Diety\"-\"Zaliczka\"")
           + (privateCars ? QLatin1Char('+') + PrivateCar::refundTerm() : QString()) + QStringLiteral(")as numeric(18,2))");
}

// Gives e.g. "A, B, C" for destination A with later stages in B and C, with " (kurs wstępny)"
// appended while "Kurs_Ostateczny" is not 1; a stage in the destination's own country is left out,
// and a domestic trip gives ''.
QString TripQueries::abroad()
{
    // The destination's country, then the other countries of the later stages as they come (as a
    // text, not the aggregate's blob: a blob would be fetched apart for every row of the list).
    return QStringLiteral("coalesce((Select trim(trim(z.\"Panstwo\") || coalesce((Select ', ' || cast(list(trim(e.\"Panstwo\"), ', ') as varchar(1000)) from \"DelegacjeEtapy\" e "
                          "where e.\"ID_D\"=z.\"ID_D\" and e.\"Panstwo\"<>z.\"Panstwo\"),'') "
                          "|| case when z.\"Kurs_Ostateczny\"=1 then '' else ' (kurs wstępny)' end) "
                          "from \"DelegacjeZagraniczne\" z where z.\"ID_D\"=\"Delegacje\".\"ID_D\"),'')");
}

// Uses balance() without the private-car refund term, so the result is invoices + per diem −
// advance for that one trip.
Money TripQueries::balanceOf(Database& db, qint64 trip)
{
    Statement st(db);
    st.exec(QStringLiteral("Select ") + balance() + QStringLiteral(" from \"Delegacje\" where \"ID_D\"=?"), {trip});
    return st.asMoney();
}

// The join also requires the trip's employee to be the given one, so a trip id belonging to
// someone else opens an empty row.
void TripQueries::openWithEmployee(DataSet& row, qint64 trip, qint64 employee)
{
    row.open(QStringLiteral("Select \"Nr_Del\",\"Imie\",\"Nazwisko\" from \"Delegacje\" Join \"Pracownicy\" ON "
                            "(\"Delegacje\".\"ID_P\"=\"Pracownicy\".\"ID_P\") where \"ID_D\"=? and \"Pracownicy\".\"ID_P\"=?"),
             {trip, employee});
}

// Passing 0 as employee lists the unsettled trips of every employee, because the second
// placeholder makes "?=0" true; each row carries the summed kilometres, the summed fuel of its
// invoices, the employee id, "surname name" and the car.
void TripQueries::openUnsettledOf(DataSet& list, qint64 employee)
{
    // Only trips not yet settled: a settled trip has been handed to accounting.
    list.open(QStringLiteral("Select d.\"ID_D\",d.\"Nr_Del\",d.\"Data_Od\",d.\"Data_Do\","
                             "(Select coalesce(sum(k.\"Kilometry\"),0) from \"Kilometrowka\" k where k.\"ID_D\"=d.\"ID_D\"),"
                             "(Select coalesce(sum(f.\"Paliwo\"),0) from \"Faktury\" f where f.\"ID_D\"=d.\"ID_D\"),"
                             "d.\"ID_P\",trim(p.\"Nazwisko\") || ' ' || trim(p.\"Imie\"),trim(d.\"Samochod\") "
                             "from \"Delegacje\" d left join \"Pracownicy\" p on p.\"ID_P\"=d.\"ID_P\" "
                             "where (d.\"ID_P\"=? or ?=0) and d.\"Roz\"='0' order by d.\"Data_Od\""),
              {employee, employee});
}

// The currencies of unsettled trips, from both the foreign part and its stages; UNION drops
// duplicates, so a currency used in both tables for one trip appears once. Each half binds
// employee twice, hence four parameters.
void TripQueries::openUnsettledCurrenciesOf(DataSet& list, qint64 employee)
{
    list.open(QStringLiteral("Select z.\"ID_D\",z.\"Waluta\" from \"DelegacjeZagraniczne\" z join \"Delegacje\" d on d.\"ID_D\"=z.\"ID_D\" "
                             "where (d.\"ID_P\"=? or ?=0) and d.\"Roz\"='0' union "
                             "Select e.\"ID_D\",e.\"Waluta\" from \"DelegacjeEtapy\" e join \"Delegacje\" d on d.\"ID_D\"=e.\"ID_D\" "
                             "where (d.\"ID_P\"=? or ?=0) and d.\"Roz\"='0'"),
              {employee, employee, employee, employee});
}

// Removes the trip row first, then its legs and its order row; nothing here wraps the three in a
// transaction, so callers that need them to succeed together must provide one.
void TripQueries::remove(Database& db, qint64 trip)
{
    Statement st(db);
    st.exec(QStringLiteral("Delete from \"Delegacje\" where \"ID_D\"=?"), {trip});
    Legs::removeOfTrip(db, trip);
    TripOrder::remove(db, trip);
}

void TripQueries::openTrip(DataSet& row, qint64 trip)
{
    row.open(QStringLiteral("Select * from \"Delegacje\" where \"ID_D\"=?"), {trip});
}

bool TripQueries::numberTaken(Database& db, const QString& number)
{
    Statement st(db);
    // Sql::likeLiteral escapes LIKE wildcards in the number and the escape clause declares the
    // escape character, so a number containing % or _ matches only itself.
    st.exec(QStringLiteral("Select Count(\"ID_D\") from \"Delegacje\" where \"Nr_Del\" like ?") + QLatin1String(Sql::likeEscapeClause()),
            {Sql::likeLiteral(number)});
    return st.asInteger() != 0;
}

// insertWithNextKey supplies the key passed to the lambda; the new row starts unsettled
// ("Roz"='0'), and add returns what insertWithNextKey returns.
qint64 TripQueries::add(Database& db, qint64 employee, const Trip& t)
{
    return insertWithNextKey(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), [&](qint64 key) {
        Statement(db).exec(QStringLiteral("Insert INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Samochod\",\"Zaliczka\",\"Data_Od\",\"Data_Do\","
                                          "\"Ilosc_dni\",\"Roz\",\"Miasto\",\"Hotel\",\"Diety\") VALUES(?,?,?,?,?,?,?,?,'0',?,?,?)"),
                           {key, employee, t.number, t.car, Sql::bind(t.advance), Sql::date(t.from), Sql::date(t.to), t.days, t.town, t.hotel,
                            Sql::bind(t.perDiem)});
    });
}

// The caller's where text is appended as is, and the nine parameters bind only the SET values, so
// where must contain no placeholders; the returned count is 0 when no row matched.
int TripQueries::save(Database& db, const Trip& t, const QString& where)
{
    Statement st(db);
    st.exec(QStringLiteral("Update \"Delegacje\" Set \"Nr_Del\"=?,\"Zaliczka\"=?,\"Data_Od\"=?,\"Data_Do\"=?,\"Ilosc_dni\"=?,\"Diety\"=?,"
                           "\"Hotel\"=?,\"Miasto\"=?,\"Samochod\"=? Where ")
                + where,
            {t.number, Sql::bind(t.advance), Sql::date(t.from), Sql::date(t.to), t.days, Sql::bind(t.perDiem), t.hotel, t.town, t.car});
    return st.rowsAffected();
}

// The hotel is an inner join and carries the trip and employee conditions, so a trip whose hotel
// row is missing gives no row at all, while the employee and the order are left joins and come out
// NULL when absent.
void TripQueries::openForSettlement(DataSet& row, qint64 trip, qint64 employee)
{
    // "Polecil" joins who ordered the trip and their position: for a name with an empty or NULL
    // position the nullif/coalesce pair yields just the name, without a trailing ", ".
    // "Zalacznikow" counts the trip's invoices.
    row.open(QStringLiteral("Select  \"Delegacje\".\"ID_D\",\"Nr_Del\",\"Delegacje\".\"ID_P\",\"Delegacje\".\"Miasto\",\"Samochod\",\"Data_Od\",\"Data_Do\", \"Ilosc_dni\","
                            "\"Hotel\",\"Zaliczka\", ") + invoicesSum() + QStringLiteral(" ,") + balance()
                 + QStringLiteral(" as F_2 ,\"Diety\",\"Roz\",") + PrivateCar::refundTerm() + QStringLiteral(" as \"ZwrotKm\","
                                  "\"Hotel\".\"ID_H\",\"Hotel\".\"Nazwa\" as Hotele, \"Delegacje\".\"Data_R\", \"Delegacje\".\"Data_P\", "
                                  // the employee and the order, as the settlement form names them; its attachments
                                  "p.\"Imie\" || ' ' || p.\"Nazwisko\" as \"Pracownik\", p.\"Stanowisko\", o.\"Cel\", "
                                  "trim(o.\"Polecil\" || coalesce(', ' || nullif(o.\"Polecil_Stanowisko\",''),'')) as \"Polecil\", "
                                  "o.\"Srodek\" as \"SrodekKod\", o.\"Klasa\", "
                                  "(Select count(*) from \"Faktury\" f where f.\"ID_D\"=\"Delegacje\".\"ID_D\") as \"Zalacznikow\" from "
                                  "\"Delegacje\" JOIN \"Hotel\" ON (\"Hotel\".\"ID_H\"=\"Delegacje\".\"Hotel\" and \"Delegacje\".\"ID_D\"=? "
                                  "and \"Delegacje\".\"ID_P\"=?) LEFT JOIN \"Pracownicy\" p ON p.\"ID_P\"=\"Delegacje\".\"ID_P\" "
                                  "LEFT JOIN \"DelegacjePolecenie\" o ON o.\"ID_D\"=\"Delegacje\".\"ID_D\" Order by \"Data_Od\";"),
             {trip, employee});
}

// Invoices whose issuing firm was deleted still appear, with "(firma usunięta)" in place of the
// name, because of the left join.
void TripQueries::openInvoicesForSettlement(DataSet& list, qint64 trip)
{
    list.open(QStringLiteral("Select \"Faktury\".\"ID_F\",\"Nr_Fv\",coalesce(\"Firmy\".\"Nazwa\",'(firma usunięta)') as \"Nazwa\","
                             "\"Towar\",\"Kwota\",\"Data\",") + ForeignTrip::currencyColumn()
                  + QStringLiteral(" from \"Faktury\" LEFT JOIN \"Firmy\" ON (\"Firmy\".\"ID_F\" = \"Faktury\".\"Wystawil\")") + ForeignTrip::currencyJoin()
                  + QStringLiteral("where \"Faktury\".\"ID_D\"=? Order by \"Faktury\".\"ID_F\";"),
              {trip});
}

// Marks the trip settled on the given day only when it belongs to the employee; a negative count
// from the statement is reported as 0, so callers can treat the result as the number of settled
// rows.
int TripQueries::settle(Database& db, qint64 trip, qint64 employee, const QDate& day)
{
    Statement st(db);
    st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Roz\"='1', \"Data_R\"=? where (\"ID_D\"=? and \"ID_P\"=?)"), {Sql::date(day), trip, employee});
    return std::max(0, st.rowsAffected());
}

void TripQueries::settleInvoices(Database& db, qint64 trip)
{
    // Marks every invoice of the trip settled; it does not check whether the trip itself was
    // settled.
    Statement(db).exec(QStringLiteral("UPDATE \"Faktury\" SET \"Roz\"='1' where (\"ID_D\"=?)"), {trip});
}

// Records the day the trip was handed over ("Data_P") and returns the rows changed, 0 for a trip
// and employee that do not match.
int TripQueries::handOver(Database& db, qint64 trip, qint64 employee, const QDate& day)
{
    Statement st(db);
    st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Data_P\"=? where (\"ID_D\"=? and \"ID_P\"=?)"), {Sql::date(day), trip, employee});
    return st.rowsAffected();
}

void TripQueries::openInvoicesOf(DataSet& list, qint64 trip)
{
    list.open(QStringLiteral("Select \"Faktury\".\"ID_F\",\"Nr_Fv\",\"Kwota\",") + ForeignTrip::currencyColumn() + QStringLiteral(",\"Data\" from \"Faktury\"")
                  + ForeignTrip::currencyJoin() + QStringLiteral("where \"ID_D\"=?"),
              {trip});
}

void TripQueries::openOpenTripsOf(DataSet& list, qint64 employee)
{
    // Compares "Roz" with the number 0, unlike the other queries, which compare it with the text
    // '0'.
    list.open(QStringLiteral("Select \"ID_D\",\"Nr_Del\",\"Miasto\",\"Data_Od\",\"Data_Do\" from \"Delegacje\" where \"ID_P\"=? and \"Roz\"=0"), {employee});
}

// Gives the invoice's currency from "FakturyWaluta", trimmed of padding.
QString TripQueries::invoiceCurrency(Database& db, qint64 invoice)
{
    Statement currency(db);
    currency.exec(QStringLiteral("Select \"Waluta\" from \"FakturyWaluta\" where \"ID_F\"=?"), {invoice});
    return currency.asString().trimmed();
}

void TripQueries::moveInvoice(Database& db, qint64 invoice, qint64 toTrip)
{
    Statement(db).exec(QStringLiteral("Update \"Faktury\" Set \"ID_D\"=? where \"ID_F\"=?"), {toTrip, invoice});
}

// SUM over no rows is NULL, so a trip without invoices gives none, while invoices that add up to 0
// give 0.
std::optional<Money> TripQueries::invoicesTotal(Database& db, qint64 trip)
{
    Statement total(db);
    total.exec(QStringLiteral("Select SUM(\"Kwota\") from \"Faktury\" Where (\"ID_D\"=?)"), {trip});
    if (total.value().isNull()) return std::nullopt;
    return total.asMoney();
}

// Every text filter is a prefix match, since "%" is appended to it; e.g. town "Kra" becomes "Kra%"
// and is compared in upper case. A hotel of 0 means any hotel, and dates restrict the list only
// when both are given.
void TripQueries::openSearch(DataSet& list, qint64 employee, const Search& s)
{
    const QString any = QStringLiteral("%");
    QStringList lines;
    // Parameters are appended in the order of their placeholders: employee, then the hotel only
    // when it is not 0, town, settled flag, the two dates only when both exist, then car, per
    // diem, advance, days and number.
    QVariantList params{employee};
    lines << QStringLiteral("Select  \"ID_D\",\"Nr_Del\",\"ID_P\",\"Delegacje\".\"Miasto\",\"Samochod\",\"Data_Od\",\"Data_Do\", \"Ilosc_dni\","
                            "\"Hotel\",\"Zaliczka\",\"Diety\",\"Roz\",") + invoicesSum() + QStringLiteral(" ,")
                     + balance() + QStringLiteral(" as F_2 ,\"Hotel\".\"ID_H\",\"Hotel\".\"Nazwa\" as Hotele from \"Delegacje\" JOIN \"Hotel\" ON "
                            "(\"Hotel\".\"ID_H\"=\"Delegacje\".\"Hotel\" and \"ID_P\"=?)  where (\"ID_H\" ")
                 + (s.hotel == 0 ? QStringLiteral("like '%'") : QStringLiteral("=?"))
                 + QStringLiteral(" and UPPER(\"Delegacje\".\"Miasto\") Like UPPER(?) and \"Delegacje\".\"Roz\" like ? and ");
    // The hotel is bound only when the SQL above has "=?" for it; binding it for 0 would shift
    // every later parameter.
    if (s.hotel != 0) params << s.hotel;
    params << s.town + any << s.settled;
    if (s.from && s.to) {
        lines << QStringLiteral("\"Data_Od\">=? and \"Data_Do\"<=? ");
        params << Sql::date(*s.from) << Sql::date(*s.to);
    } else {
        lines << QStringLiteral("\"Data_Od\" like '%' and \"Data_Do\" like '%'");
    }
    lines << QStringLiteral(" and \"Samochod\" like ? and \"Diety\" like ? and \"Zaliczka\" like ? and \"Ilosc_dni\" like ? and \"Nr_Del\" like ?) "
                            "Order by \"Data_Od\";");
    params << s.car + any << s.perDiem + any << s.advance + any << s.days + any << s.number + any;
    list.open(lines.join(QLatin1Char('\n')), params);
}

namespace {
// The dates go into the text as quoted literals because the main-list SQL is returned as a string
// and not opened with parameters; without both dates the condition matches every row.
QString rangeCondition(const TripQueries::MainList& l)
{
    if (l.from && l.to)
        return QStringLiteral("\"Data_Od\">='") + Sql::date(*l.from) + QStringLiteral("' and \"Data_Do\"<='") + Sql::date(*l.to) + QStringLiteral("' ");
    return QStringLiteral("\"Data_Od\" like '%' and \"Data_Do\" like '%'");
}
}

// newTables switches on the columns that exist only in newer databases: the countries abroad, the
// 'prywatny' brand for a trip with a private car refund, and that refund in the balance. Without
// them "Zagranica" is '' and an unknown car is 'brak'.
QString TripQueries::mainListSql(const MainList& l)
{
    // An employee's own car is in no list of company cars: the list says so instead of "brak".
    const QString privateCarBrand = l.newTables ? QStringLiteral("trim(case when \"Delegacje\".\"Zwrot_Km\" is null then 'brak' else 'prywatny' end)")
                                                : QStringLiteral("'brak'");
    QStringList lines;
    lines << QStringLiteral(
                 "Select  \"ID_D\",\"Nr_Del\",\"ID_P\",\"Delegacje\".\"Miasto\",\"Samochod\" as \"Nr_rejestracyjny\", "
                 "coalesce((Select \"Marka\" from \"Samochody\" where \"Nr_rej\"=\"Delegacje\".\"Samochod\"),")
                 + privateCarBrand + QStringLiteral(") as "
                 "\"Marka\",\"Data_Od\",\"Data_Do\", \"Ilosc_dni\",\"Hotel\",\"Zaliczka\", ")
                 + (l.newTables ? abroad() : QStringLiteral("''")) + QStringLiteral(" as \"Zagranica\", ")
                 + invoicesSum() + QStringLiteral(" ,") + balance(l.newTables)
                 + QStringLiteral(" as F_2 ,\"Diety\",\"Roz\",\"Hotel\".\"ID_H\",\"Hotel\".\"Nazwa\" as Hotele  from \"Delegacje\" "
                                  "JOIN \"Hotel\" ON (\"Hotel\".\"ID_H\"=\"Delegacje\".\"Hotel\" and \"ID_P\"='")
                 + QString::number(l.employee)
                 + (l.settled ? QStringLiteral("' and \"Roz\"='1' and ") : QStringLiteral("' and \"Roz\"='0' and "));
    // A non-zero onlyTrip narrows the list to that one trip, still within the employee and the
    // settled flag.
    if (l.onlyTrip != 0) lines << QStringLiteral("\"ID_D\"='") + QString::number(l.onlyTrip) + QStringLiteral("' and ");
    lines << rangeCondition(l);
    lines << QStringLiteral(") Order by \"Data_Od\";");
    return lines.join(QLatin1Char('\n'));
}

// Sums the balances of the employee's unsettled trips in the range, whatever l.settled says, so it
// gives what is still open.
QString TripQueries::mainBalanceSql(const MainList& l)
{
    return QStringList{QStringLiteral("Select SUM(") + balance(l.newTables) + QStringLiteral(") from \"Delegacje\" where ("), rangeCondition(l),
                       QStringLiteral("and \"ID_P\"='") + QString::number(l.employee) + QStringLiteral("' and \"Roz\"='0');")}
        .join(QLatin1Char('\n'));
}

// coalesce yields 0 if the count is NULL; the settled flag picks trips with "Roz" '1' or '0'.
QString TripQueries::mainCountSql(qint64 employee, bool settled)
{
    return QStringLiteral("Select coalesce((Count(\"Nr_Del\")),0) from \"Delegacje\" where \"ID_P\"='") + QString::number(employee)
           + QStringLiteral("' and \"Roz\"='") + (settled ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral("';");
}
