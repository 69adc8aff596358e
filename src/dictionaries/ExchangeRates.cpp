/*
 * Reads and stores the rates in "KursyWalut" and keeps which day a settlement converts with. find
 * takes the latest table on or before a day. forConversion turns a missing or too old table into
 * an AppError that names the days to load. store checks a whole batch against itself and against
 * what is already stored before it inserts anything. day and setDay keep the choice of day in
 * Settings.
 */
#include "dictionaries/ExchangeRates.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Settings.h"
#include "platform/db/Statement.h"
#include "platform/Error.h"
#include <QMap>
#include <QSet>

namespace ExchangeRates {
namespace {
// The only value stored under this key is AdvanceDayValue. Any other value, including none, reads
// as BeforeSettlement.
const QString DayKey = QStringLiteral("KursWalutyDzien");
const QString AdvanceDayValue = QStringLiteral("dzien_zaliczki");
}

QString Used::describe() const
{
    // An empty table name marks a rate typed by hand.
    QString text = table.isEmpty() ? QStringLiteral("%1 zł, kurs wpisany ręcznie z dnia %2").arg(rate.text(), date.toString(Qt::ISODate))
                                   : QStringLiteral("%1 zł, kurs z tabeli %2 z dnia %3").arg(rate.text(), table, date.toString(Qt::ISODate));
    if (date != asked) text += QStringLiteral(" (brak tabeli z dnia %1)").arg(asked.toString(Qt::ISODate));
    return text;
}

std::optional<Used> find(Database& db, const QString& currency, const QDate& day)
{
    DataSet q(db);
    // "Data"<=? ordered descending with "first 1" gives the newest table on or before the day. The
    // rate is cast to text so that it reaches CurrencyRate::fromDecimal as a decimal string.
    q.open(QStringLiteral("Select first 1 \"Data\",\"Tabela\",cast(\"Kurs\" as varchar(24)) from \"KursyWalut\" "
                          "where \"Waluta\"=? and \"Data\"<=? order by \"Data\" desc"),
           {currency, day});
    if (q.recordCount() == 0) return std::nullopt;
    const auto rate = CurrencyRate::fromDecimal(q.value(0, 2).asString());
    // A stored rate that does not parse is treated as if there were no rate.
    if (!rate) return std::nullopt;
    return Used{currency, day, q.value(0, 0).value().toDate(), q.value(0, 1).asString().trimmed(), *rate};
}

Used forConversion(Database& db, const QString& currency, const QDate& day, const QString& which)
{
    const auto used = find(db, currency, day);
    // The suggested range starts the day after the table found, or MaxAgeDays before the day when
    // there is none. With a table 10 days back, the range runs from 9 days back to the day itself.
    const QString load = QStringLiteral("Wczytaj tabele A NBP z dni od %1 do %2 (Słowniki > Kursy walut > Pobierz z NBP…).")
                             .arg((used ? used->date.addDays(1) : day.addDays(-MaxAgeDays)).toString(Qt::ISODate), day.toString(Qt::ISODate));
    if (!used)
        throw AppError(QStringLiteral("Brak kursu %1 z dnia %2%3 ani z dnia wcześniejszego. %4").arg(currency, day.toString(Qt::ISODate), which, load));
    // Strictly older: a table exactly 7 days before the day is still used, while one 8 days before
    // is refused.
    if (used->date < day.addDays(-MaxAgeDays))
        throw AppError(QStringLiteral("Brak kursu %1 z dnia %2%3: najbliższa wcześniejsza tabela jest z dnia %4, ponad %5 dni wcześniej, "
                                      "więc nie nadaje się do przeliczenia. %6")
                           .arg(currency, day.toString(Qt::ISODate), which, used->date.toString(Qt::ISODate))
                           .arg(MaxAgeDays)
                           .arg(load));
    return *used;
}

Loaded store(Database& db, const QList<CentralBankRates::Rate>& rates)
{
    // The batch itself: one rate a day and currency.
    QMap<QPair<QDate, QString>, CentralBankRates::Rate> batch;
    for (const auto& r : rates) {
        const auto key = qMakePair(r.date, r.currency);
        // The same day and currency twice refuses the batch even when both files give the same
        // rate. Nothing has been stored yet at this point.
        if (const auto twice = batch.constFind(key); twice != batch.cend())
            throw AppError(QStringLiteral("Kurs %1 z dnia %2 jest w plikach dwa razy (tabela %3: %4, tabela %5: %6). Nie wczytano żadnego kursu.")
                               .arg(r.currency, r.date.toString(Qt::ISODate), twice->table, twice->rate.text(), r.table, r.rate.text()));
        batch.insert(key, r);
    }
    // What is stored for those days: the same rate again changes nothing, another one is refused.
    QSet<QDate> days;
    // One query per distinct day in the batch, not one per rate.
    for (const auto& r : rates) days.insert(r.date);
    QMap<QPair<QDate, QString>, QPair<QString, QString>> stored;  // rate text, table
    for (const QDate& d : days) {
        DataSet q(db);
        q.open(QStringLiteral("Select \"Waluta\", cast(\"Kurs\" as varchar(24)), \"Tabela\" from \"KursyWalut\" where \"Data\"=?"), {d});
        for (int r = 0; r < q.recordCount(); ++r) {
            const auto rate = CurrencyRate::fromDecimal(q.value(r, 1).asString());
            // Currency codes are trimmed so they compare with the file's codes. A parsable stored
            // rate is rewritten through CurrencyRate::text, so the comparison below uses the same
            // text form on both sides. An unparsable one is kept raw.
            stored.insert(qMakePair(d, q.value(r, 0).asString().trimmed()),
                          qMakePair(rate ? rate->text() : q.value(r, 1).asString(), q.value(r, 2).asString().trimmed()));
        }
    }
    QStringList differ;
    Loaded loaded;
    QList<CentralBankRates::Rate> fresh;
    // Walks the de-duplicated batch. Each rate is either new, equal to the stored one and only
    // counted, or different and collected for the error.
    for (const auto& r : std::as_const(batch)) {
        const auto before = stored.constFind(qMakePair(r.date, r.currency));
        if (before == stored.cend()) {
            fresh << r;
        } else if (before->first == r.rate.text()) {
            ++loaded.alreadyThere;
        } else {
            differ << QStringLiteral("%1 z %2: zapisany %3 (%4), w pliku %5 (%6)")
                          .arg(r.currency, r.date.toString(Qt::ISODate), before->first,
                               before->second.isEmpty() ? QStringLiteral("wpisany ręcznie") : QStringLiteral("tabela ") + before->second, r.rate.text(),
                               QStringLiteral("tabela ") + r.table);
        }
    }
    // One difference refuses everything, so the batch is stored whole or not at all.
    if (!differ.isEmpty())
        throw AppError(QStringLiteral("Kursy tych dni są już zapisane i różnią się od kursów w pliku: %1. Zapisanego kursu nie zmienia "
                                      "się wczytaniem pliku; nie wczytano żadnego kursu.")
                           .arg(differ.join(QStringLiteral("; "))));
    db.action([&] {
        Statement st(db);
        // The key comes from the GEN_KURSY generator, one per inserted row.
        for (const auto& r : fresh)
            st.exec(QStringLiteral("INSERT INTO \"KursyWalut\" (\"ID_KW\",\"Data\",\"Waluta\",\"Kurs\",\"Tabela\") "
                                   "VALUES (gen_id(GEN_KURSY, 1),?,?,?,?)"),
                    {r.date, r.currency, r.rate.text(), r.table});
    });
    loaded.stored = int(fresh.size());
    return loaded;
}

Day day(Database& db) { return Settings::value(db, DayKey) == AdvanceDayValue ? Day::AdvancePaid : Day::BeforeSettlement; }

void setDay(Database& db, Day d)
{
    // BeforeSettlement is stored as an empty value.
    db.action([&] { Settings::store(db, DayKey, d == Day::AdvancePaid ? AdvanceDayValue : QString()); });
}
}
