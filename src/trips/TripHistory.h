#pragma once
#include <QString>

class Database;

// The trail the database keeps of a trip and what belongs to it (invoices, legs, foreign part,
// stages, private car).
namespace TripHistory {
// Every change made after the trip was settled, in other transactions than the settlement's own,
// as one line for the settlement printout ("2026-12-13 12:05 anna: Delegacja 6, Zaliczka 100.00 →
// 80.00; …"); empty when there is none.
QString changesAfterSettlement(Database& db, qint64 trip);
}
