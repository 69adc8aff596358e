#pragma once
#include "dictionaries/ExchangeRates.h"
#include "platform/Money.h"
#include "trips/ForeignPerDiem.h"
#include "trips/PerDiem.h"
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QStringList>
#include <optional>

class Database;

// The part abroad of a foreign trip, kept beside the trip ("DelegacjeZagraniczne"), and its
// settlement in złoty. The trip's own per diem and advance (what the lists, the balance and the
// printouts read) hold the złoty sums: the domestic part plus the part abroad converted at the
// central bank's rate; its invoices in a currency hold their converted amounts.
namespace ForeignTrip {
// One country of the trip: from crossing into it (the first: the Polish border on the way out) to
// crossing into the next (the last: the Polish border on the way back). Its per diem, limit and
// lump sums are its own, in its currency.
struct Stage {
    QDateTime from;
    qint64 countryId = 0;
    QString country, currency;      // as the trip was entered
    Money perDiemRate, hotelLimit;  // the country's, kept with the trip: a later change of the table
                                    // does not change a trip already entered
    ForeignPerDiem::Meals meals;
    bool fullBoard = false;         // free full board: a quarter of the per diem, meals not counted
    int invoiceNights = 0;          // nights with a hotel invoice (the limit of invoices that do not say their nights)
    int lumpSumNights = 0;          // nights without an invoice and without lodging provided
    int stationTowns = 0;           // towns with the station / airport lump sum
};

struct Data {
    // The destination: the first (or only) country.
    qint64 countryId = 0;
    QString country, currency;
    Money perDiemRate, hotelLimit;
    QDateTime departure, arrival;   // leaving home and coming back
    QDateTime borderOut, borderBack;
    ForeignPerDiem::Meals meals;
    bool fullBoard = false;
    int invoiceNights = 0;
    int lumpSumNights = 0;
    bool consentAboveLimit = false; // the employer agreed to a hotel above the limit
    bool localTransport = false;    // the local transport lump sum was asked for (not with a company car)
    int stationTowns = 0;
    QList<Stage> later;             // the countries after the first, in the order they were entered
    Money advance;                  // in the destination's currency
    QDate advanceDate;
    bool advanceInZloty = false;    // the currency advance was paid out in złoty at its day's rate
    Money domesticPerDiem;          // the journey in Poland, in złoty (the domestic rules over the
                                    // time from home to the border and back)
    Money domesticAdvance;          // an advance paid in złoty

    // Every stage, the destination's first.
    QList<Stage> stages() const;
    void setStages(const QList<Stage>& stages);
    // The currencies of the stages, each once, the destination's first.
    QStringList currencies() const;
};

struct StageFigures {
    Stage stage;
    QDateTime until;
    ForeignPerDiem::Result perDiem;                 // in the stage's currency
    Money hotelLumpSum, localTransport, stations;
};

// A hotel invoice of the trip in a currency.
struct HotelInvoice {
    qint64 id = 0;
    QString currency;
    Money amount;
    int nights = 0;  // the nights it pays for; 0: not said (older invoices: the stage's invoiced nights count)
    QDate date;
};

// What is due in one currency, and its złoty side once there is a rate.
struct CurrencyFigures {
    QString currency;
    Money hotelInvoices, hotelRefund, hotelExcess;  // the hotel invoices, what of them is refunded, what is above the limit
    Money allowances;                               // per diem + lump sums (never less than nothing)
    std::optional<ExchangeRates::Used> rate;
    Money allowancesZl;
};

struct Figures {
    QList<StageFigures> stages;
    QMap<qint64, Money> hotelRefunds;               // each hotel invoice's refunded part, in its currency
    QList<CurrencyFigures> currencies;              // the destination's first
    std::optional<ExchangeRates::Used> advanceRate; // the advance paid in złoty: its own day's rate
    bool final = false;                             // converted at the settlement's rate
    Money allowancesZl, advanceZl;                  // converted
    bool converted() const { return !currencies.isEmpty() && currencies.first().rate.has_value(); }
    // "180.00 EUR + 45.00 CHF"
    QString allowancesText() const;
    // The computation line by line, each amount in the currency and (once there is a rate) in złoty;
    // the rates last, unless `rates` is false.
    QStringList lines(const Data& data, bool rates = true) const;
};

// The figures in the currencies (no rate yet), given the trip's hotel invoices. The limit is a limit
// a night: an invoice is refunded up to its country's limit times its nights (the country of the
// stage its date falls in), unless the employer agreed to more; what is above it is a cost the
// employee bears, never taken from the per diem.
Figures compute(const Data& data, const QList<HotelInvoice>& hotelInvoices = {});
// The journey in Poland (home to the border and back) by the domestic rules at the doba rate `rate`.
PerDiem::Result domestic(const Data& data, Money rate);
// The order of times a trip abroad must keep; a Polish refusal naming what is out of order, or nothing.
QString orderProblem(const Data& data);

// An invoice's amount in its own currency ("200.00 EUR", empty for złoty) as the column "Waluta" of the
// invoice lists, and the join after "Faktury" it needs.
QString currencyColumn();
QString currencyJoin();

std::optional<Data> load(Database& db, qint64 trip);
// Stores (or, given none, removes) the trip's part abroad; inside the trip's action.
void store(Database& db, qint64 trip, const std::optional<Data>& data);

// The day whose rate converts the trip: the advance's day when the settings say so and it has one,
// else the day before the settlement (or before today while the trip is not settled).
QDate rateDay(Database& db, const Data& data, const QDate& settlement);

// Converts the trip's part abroad at the rates of `rateDay` and writes the złoty sums into the trip
// and its currency invoices; `final` when the trip is being settled. Inside the caller's action.
// Nothing for a trip without a part abroad. Throws AppError in Polish when no rate of a currency
// is known for that day or before it.
std::optional<Figures> convert(Database& db, qint64 trip, const QDate& settlement, bool final);
// Figures as stored (after the last conversion), for the settlement window and printout.
std::optional<Figures> stored(Database& db, qint64 trip, Data* data = nullptr);
}
