#pragma once
#include <QDate>
#include <QString>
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
// A foreign trip's country, "(kurs wstępny)" beside it until the settlement fixes the rate; empty
// for a domestic trip (a statement over "Delegacje").
QString abroad();

// A trip as the new-trip and edit windows write it (numbers as the windows hold them).
struct Trip {
    QString number, car;          // the car by its registration
    QString advance;              // "100.00"
    QDate from, to;
    QString days, town, hotel;    // the hotel's key
    QString perDiem;              // "45.00"
};
// The trip's row as stored (every column).
void openTrip(DataSet& row, qint64 trip);
// Whether another trip has exactly this number ("%" and "_" are plain characters here).
bool numberTaken(Database& db, const QString& number);
// Adds the employee's trip, not settled; its key.
qint64 add(Database& db, qint64 employee, const Trip& trip);
// Writes the trip while it is as read (`where`: its stale-save condition); rows written.
int save(Database& db, const Trip& trip, const QString& where);
// Deletes the trip with its legs (its invoices and its per diem, foreign and private-car parts have
// their own modules).
void remove(Database& db, qint64 trip);
// One trip's balance.
Money balanceOf(Database& db, qint64 trip);
// The trip's number with the employee's first name and surname, when the trip is the employee's.
void openWithEmployee(DataSet& row, qint64 trip, qint64 employee);
// The employee's trips not yet settled: key, number, first and last day, by first day.
void openUnsettledOf(DataSet& list, qint64 employee);
// The currencies of those of them that go abroad: trip key, currency (every stage's).
void openUnsettledCurrenciesOf(DataSet& list, qint64 employee);
}
