#pragma once
#include "dictionaries/ExchangeRates.h"
#include "platform/Money.h"
#include "trips/ForeignPerDiem.h"
#include "trips/PerDiem.h"
#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

class Database;

// The part abroad of a foreign trip, kept beside the trip ("DelegacjeZagraniczne"), and its
// settlement in złoty. The trip's own per diem and advance (what the lists, the balance and the
// printouts read) hold the złoty sums: the domestic part plus the part abroad converted at the
// central bank's rate; its invoices in a currency hold their converted amounts.
namespace ForeignTrip {
struct Data {
    qint64 countryId = 0;
    QString country, currency;      // as the trip was entered
    Money perDiemRate, hotelLimit;  // the country's, kept with the trip: a later change of the table
                                    // does not change a trip already entered
    QDateTime departure, arrival;   // leaving home and coming back
    QDateTime borderOut, borderBack;
    ForeignPerDiem::Meals meals;
    int invoiceNights = 0;          // nights with a hotel invoice (the limit counts them)
    int lumpSumNights = 0;          // nights without an invoice and without lodging provided
    bool consentAboveLimit = false; // the employer agreed to a hotel above the limit
    bool localTransport = false;    // the local transport lump sum was asked for (not with a company car)
    int stationTowns = 0;           // towns with the station / airport lump sum
    Money advance;                  // paid in the currency
    QDate advanceDate;
    Money domesticPerDiem;          // the journey in Poland, in złoty (the domestic rules over the
                                    // time from home to the border and back)
    Money domesticAdvance;          // an advance paid in złoty
};

struct Figures {
    ForeignPerDiem::Result perDiem;                 // in the currency
    Money hotelLumpSum, localTransport, stations;   // in the currency
    Money hotelInvoices, hotelExcess;               // hotel invoices and what of them is above the limit
    Money allowances;                               // per diem + lump sums − excess, in the currency
    std::optional<ExchangeRates::Used> rate;
    bool final = false;                             // converted at the settlement's rate
    Money allowancesZl, advanceZl;                  // converted
    // The computation line by line, each amount in the currency and (once there is a rate) in złoty.
    QStringList lines(const Data& data) const;
};

// The figures in the currency (no rate yet).
Figures compute(const Data& data, Money hotelInvoices);
// The journey in Poland (home to the border and back) by the domestic rules at the doba rate `rate`.
PerDiem::Result domestic(const Data& data, Money rate);

std::optional<Data> load(Database& db, qint64 trip);
// Stores (or, given none, removes) the trip's part abroad; inside the trip's action.
void store(Database& db, qint64 trip, const std::optional<Data>& data);

// The day whose rate converts the trip: the advance's day when the settings say so and it has one,
// else the day before the settlement (or before today while the trip is not settled).
QDate rateDay(Database& db, const Data& data, const QDate& settlement);

// Converts the trip's part abroad at the rate of `rateDay` and writes the złoty sums into the trip
// and its currency invoices; `final` when the trip is being settled. Inside the caller's action.
// Nothing for a trip without a part abroad. Throws AppError in Polish when no rate of the currency
// is known for that day or before it.
std::optional<Figures> convert(Database& db, qint64 trip, const QDate& settlement, bool final);
// Figures as stored (after the last conversion), for the settlement window and printout.
std::optional<Figures> stored(Database& db, qint64 trip, Data* data = nullptr);
}
