#pragma once
#include "formats/CentralBankRates.h"
#include <QDate>
#include <QList>
#include <QString>
#include <atomic>
#include <functional>

class Database;

// The central bank's table A fetched from its public web service: the tables published in a range of
// days, in requests of at most the 93 days the service answers at once.
namespace RateDownload {
inline const QString DefaultAddress = QStringLiteral("https://api.nbp.pl/api");
constexpr int MaxDaysPerRequest = 93;
constexpr int TimeLimitSeconds = 30;  // each request
// The service's address: a setting, the bank's documented one until it is changed.
QString address(Database& db);
void setAddress(Database& db, const QString& address);
// The number of requests the range takes.
int requests(const QDate& from, const QDate& to);
// Every rate of the tables of days `from`..`to` (a range without a table gives nothing). Reports each
// finished request; throws AppError in Polish when the service cannot be reached, answers with an
// error or sends what is not a table, and Http::Error (an AppError) when cancelled.
QList<CentralBankRates::Rate> fetch(const QString& address, const QDate& from, const QDate& to, const std::atomic_bool& cancelled,
                                    const std::function<void(int done, int total)>& progress = {}, int timeLimitSeconds = TimeLimitSeconds);
}
