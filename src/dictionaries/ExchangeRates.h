#pragma once
#include "formats/CentralBankRates.h"
#include "platform/Money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// "Kursy walut": the central bank's average rates the program converts with, typed by the user or
// read from the bank's files.
namespace ExchangeRates {
// The rate used for a day: the day's own, or (no table that day: a holiday, a weekend) the last
// earlier one.
struct Used {
    QString currency;
    QDate asked;
    QDate date;
    QString table;
    CurrencyRate rate;
    // "4.3215 zł, kurs z tabeli 123/A/NBP/2026 z dnia 2026-06-26", and when the day had none:
    // "… (brak tabeli z dnia 2026-06-27)"
    QString describe() const;
};
std::optional<Used> find(Database& db, const QString& currency, const QDate& day);
// A table older than this before the wanted day is not taken: the tables between are missing.
constexpr int MaxAgeDays = 7;
// The rate a conversion takes for `day`: the day's own or the nearest earlier one at most
// MaxAgeDays before it. Throws AppError in Polish saying which tables to load when there is none
// (`which` names the day's purpose in the message).
Used forConversion(Database& db, const QString& currency, const QDate& day, const QString& which);
// Stores the rates of a batch of files in one action, whole or not at all. A rate stored before is
// never replaced: the same rate again is passed over; a different one for the same day and currency
// refuses the whole batch (AppError naming the currencies and both values), as does a batch that
// holds one day's rate of a currency twice.
struct Loaded {
    int stored = 0;       // new rates
    int alreadyThere = 0; // the same as stored before
};
Loaded store(Database& db, const QList<CentralBankRates::Rate>& rates);

// Which day's rate a settlement converts with: the day before the settlement (the default, as costs
// are converted at the rate of the last working day before them) or the day the advance was paid.
enum class Day { BeforeSettlement, AdvancePaid };
Day day(Database& db);
void setDay(Database& db, Day day);
}
