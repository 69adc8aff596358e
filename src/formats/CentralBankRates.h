#pragma once
#include "platform/Money.h"
#include <QDate>
#include <QList>
#include <QString>

// A file of the central bank's average exchange rates (table A), in any of the forms it publishes:
// the web service's JSON (a list of tables, one table, or one currency's series) and XML
// (ArrayOfExchangeRatesTable / ExchangeRatesTable, or one currency's ExchangeRatesSeries), and the
// archive's XML (tabela_kursow, decimal commas, rates per 100 units where its przelicznik says so).
namespace CentralBankRates {
struct Rate {
    QDate date;          // the table's effective date
    QString table;       // its number, "123/A/NBP/2026"
    QString currency;    // "EUR"
    CurrencyRate rate;   // złoty for one unit
};
// Every rate of the file; throws AppError in Polish naming the file and what is wrong with it (the
// element, its value), so that a broken file is refused whole.
QList<Rate> read(const QString& path);
QList<Rate> parse(const QByteArray& bytes, const QString& fileName);
}
