#pragma once
#include <QDate>
#include <QString>
#include <optional>
#include "platform/Money.h"

class Database;
class DataSet;
#include <QString>

// Statements about trips that several windows share, so the list, the search and the
// settlement always show the same figures.
namespace TripQueries {
// The sum of a trip's invoices (every invoice booked on it), in a statement over "Delegacje".
QString invoicesSum();
// The trip balance: invoices + per diem - advance + a private car's refund, to the cent (a foreign
// trip's in złoty). `privateCars` false: a database before its private-car table (read before the
// ladder brings it up to date), where there is no refund.
QString balance(bool privateCars = true);
// A foreign trip's countries ("Niemcy, Austria"), "(kurs wstępny)" beside them until the settlement
// fixes the rate; empty for a domestic trip (a statement over "Delegacje").
QString abroad();

// A trip as the new-trip and edit windows write it (numbers as the windows hold them).
struct Trip {
    QString number, car;          // the car by its registration
    Money advance;
    QDate from, to;
    QString days, town;
    qint64 hotel = 0;
    Money perDiem;
};
// The trip's row as stored (every column).
void openTrip(DataSet& row, qint64 trip);
// Whether another trip has exactly this number ("%" and "_" are plain characters here).
bool numberTaken(Database& db, const QString& number);
// Adds the employee's trip, not settled; its key.
qint64 add(Database& db, qint64 employee, const Trip& trip);
// Writes the trip while it is as read (`where`: its stale-save condition); rows written.
int save(Database& db, const Trip& trip, const QString& where);
// The sum of the trip's invoices; nothing when it has none.
std::optional<Money> invoicesTotal(Database& db, qint64 trip);
// The settlement window: the trip's row with its sums, balance, hotel and dates; its invoices
// (also those whose company is gone), with an amount in a currency beside the złoty one.
void openForSettlement(DataSet& row, qint64 trip, qint64 employee);
void openInvoicesForSettlement(DataSet& list, qint64 trip);
// Settles the employee's trip on `day`; trips changed (0: not there any more). Its invoices are
// settled with it, in the same action.
int settle(Database& db, qint64 trip, qint64 employee, const QDate& day);
void settleInvoices(Database& db, qint64 trip);
// Records the hand-over to accounting on `day`; trips changed.
int handOver(Database& db, qint64 trip, qint64 employee, const QDate& day);
// A trip's invoices: key, number, amount, day; and the employee's unsettled trips to move one to.
void openInvoicesOf(DataSet& list, qint64 trip);
void openOpenTripsOf(DataSet& list, qint64 employee);
// The currency of an invoice ("" for złoty), and the move of an invoice to another trip.
QString invoiceCurrency(Database& db, qint64 invoice);
void moveInvoice(Database& db, qint64 invoice, qint64 toTrip);
// "Szukaj Delegacji": the employee's trips whose fields start with what was typed.
struct Search {
    QString town, car, perDiem, advance, days, number;
    qint64 hotel = 0;        // 0: any
    QString settled;         // "0", "1", "%": both
    std::optional<QDate> from, to;
};
void openSearch(DataSet& list, qint64 employee, const Search& search);
// Deletes the trip with its legs (its invoices and its per diem, foreign and private-car parts have
// their own modules).
void remove(Database& db, qint64 trip);
// The main window's statements, word for word (their text is what the list and balance tests and the
// benchmark compare). `newTables`: whether the tables of the part abroad and of private cars exist
// (an older database read before the ladder brought it up to date has neither).
struct MainList {
    qint64 employee = 0;
    bool settled = false;
    qint64 onlyTrip = 0;                 // a search's result alone; 0: every trip
    std::optional<QDate> from, to;       // the balance's range; none: every trip
    bool newTables = true;
};
QString mainListSql(const MainList& list);
// The sum of the balances of the listed unsettled trips.
QString mainBalanceSql(const MainList& list);
// The employee's trips, settled or not, counted.
QString mainCountSql(qint64 employee, bool settled);
// One trip's balance.
Money balanceOf(Database& db, qint64 trip);
// The trip's number with the employee's first name and surname, when the trip is the employee's.
void openWithEmployee(DataSet& row, qint64 trip, qint64 employee);
// The employee's trips not yet settled (every employee's for 0): key, number, first and last day,
// the kilometres of its legs, the litres of its invoices, the employee's key and name, the car, by
// first day.
void openUnsettledOf(DataSet& list, qint64 employee);
// The currencies of those of them that go abroad: trip key, currency (every stage's).
void openUnsettledCurrenciesOf(DataSet& list, qint64 employee);
}
