/*
 * Keeps the rate service's address as a database setting and fetches table A over a range of days.
 * `fetch` cuts the range into windows of at most MaxDaysPerRequest days, sends one GET per window,
 * parses each answer with CentralBankRates::parse and appends the rates. Any failed window throws,
 * and the rates gathered so far are then not returned.
 */
#include "dictionaries/RateDownload.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "platform/db/Settings.h"
#include "platform/net/HttpClient.h"

namespace RateDownload {
namespace {
const QString AddressKey = QStringLiteral("KursyNbpAdres");
}

QString address(Database& db)
{
    const QString stored = Settings::value(db, AddressKey).trimmed();
    // An empty or blank setting means the default address.
    return stored.isEmpty() ? DefaultAddress : stored;
}

void setAddress(Database& db, const QString& value)
{
    // The default is stored as an empty value, so the setting keeps following DefaultAddress.
    const QString kept = value.trimmed() == DefaultAddress ? QString() : value.trimmed();
    db.action([&] { Settings::store(db, AddressKey, kept); });
}

int requests(const QDate& from, const QDate& to)
{
    if (!from.isValid() || !to.isValid() || to < from) return 0;
    // 1 to 93 days take one request: daysTo 92 gives (92 + 93) / 93 = 1, and daysTo 93 gives 186 /
    // 93 = 2. An invalid or reversed range gives 0.
    return int((from.daysTo(to) + MaxDaysPerRequest) / MaxDaysPerRequest);
}

QList<CentralBankRates::Rate> fetch(const QString& base, const QDate& from, const QDate& to, const std::atomic_bool& cancelled,
                                    const std::function<void(int, int)>& progress, int timeLimitSeconds)
{
    if (!from.isValid() || !to.isValid() || to < from)
        throw AppError(QStringLiteral("Zakres dni: dzień „od” nie może być po dniu „do”."));
    const int total = requests(from, to);
    QString root = base.trimmed();
    while (root.endsWith(QLatin1Char('/'))) root.chop(1);
    QList<CentralBankRates::Rate> rates;
    int done = 0;
    for (QDate first = from; first <= to; first = first.addDays(MaxDaysPerRequest)) {
        // Each window covers 93 days inclusive (first + 92), and the last window is cut at `to`.
        const QDate last = std::min(to, first.addDays(MaxDaysPerRequest - 1));
        const QString days = QStringLiteral("%1 – %2").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate));
        const QString url = QStringLiteral("%1/exchangerates/tables/A/%2/%3/?format=json")
                                .arg(root, first.toString(Qt::ISODate), last.toString(Qt::ISODate));
        const Http::Answer answer = Http::get(url, timeLimitSeconds, &cancelled);
        // No table in those days (holidays, a weekend): the service says 404 "Brak danych".
        if (answer.status == 200) {
            try {
                rates += CentralBankRates::parse(answer.body, QStringLiteral("(odpowiedź serwisu NBP, dni %1)").arg(days));
            } catch (const AppError& e) {
                throw AppError(QStringLiteral("Serwis kursów NBP przysłał odpowiedź, której nie można odczytać: %1").arg(e.text()));
            }
        } else if (answer.status != 404) {
            // At most the first 300 bytes of the answer are quoted in the error message.
            const QString said = QString::fromUtf8(answer.body.left(300)).simplified();
            throw AppError(QStringLiteral("Serwis kursów NBP (%1) odpowiedział błędem %2 dla dni %3%4. Nie zapisano żadnego kursu.")
                               .arg(root)
                               .arg(answer.status)
                               .arg(days, said.isEmpty() ? QString() : QStringLiteral(": ") + said));
        }
        // Windows answered 404 also count, so `done` reaches `total` once the loop ends.
        if (progress) progress(++done, total);
    }
    return rates;
}
}
