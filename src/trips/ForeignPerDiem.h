#pragma once
#include "platform/Money.h"
#include <QDateTime>
#include <QStringList>

// The statutory allowances of a trip abroad, in the destination country's currency, from the
// country's per diem a doba and its hotel limit a night. The time abroad runs from crossing the
// border on the way out to crossing it on the way back (by air: the take-off from the last Polish
// airport to the landing at the first).
namespace ForeignPerDiem {
struct Meals {
    int breakfasts = 0, lunches = 0, dinners = 0;
};
struct Result {
    Money amount;
    int startedDays = 0;    // full dobas and a started rest: what the local transport lump sum counts
    QStringList breakdown;  // the lines of the computation, as the window and the printout show them
};
// Each full doba the full per diem; of a started rest up to 8 h a third, over 8 h up to 12 h a half,
// over 12 h the full per diem. Each provided breakfast takes 15 %, lunch 30 %, dinner 30 % of the
// doba's per diem; the meals of the full dobas first, and those of the started rest never take more
// than its part. Free full board leaves 25 % of the per diem due, the meals not counted.
Result perDiem(const QDateTime& borderOut, const QDateTime& borderBack, Money rate, Meals meals, const QString& currency, bool fullBoard = false);
// The started dobas abroad: no more provided meals of one kind than these.
int startedDays(const QDateTime& borderOut, const QDateTime& borderBack);
// A night without a hotel invoice: 25 % of the country's limit a night (not due where lodging was
// provided: the caller counts only the nights that were not).
Money hotelLumpSum(Money limit, int nights);
// A hotel invoice for `nights` is refunded up to the limit a night; above it only with the employer's consent.
Money hotelRefund(Money invoices, Money limit, int nights, bool consentAboveLimit);
// Local transport: 10 % of the per diem for each started doba abroad.
Money localTransport(Money rate, int startedDays);
// To and from the station or airport: one per diem for both ways together, in the destination and
// in each other town with a night.
Money stationTransfers(Money rate, int towns);
}
