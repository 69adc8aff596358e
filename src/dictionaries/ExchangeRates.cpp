#include "dictionaries/ExchangeRates.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Settings.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace ExchangeRates {
namespace {
const QString DayKey = QStringLiteral("KursWalutyDzien");
const QString AdvanceDayValue = QStringLiteral("dzien_zaliczki");
}

QString Used::describe() const
{
    QString text = table.isEmpty() ? QStringLiteral("%1 zł (wpisany ręcznie, z %2)").arg(rate.text(), date.toString(Qt::ISODate))
                                   : QStringLiteral("%1 zł (tabela %2 z %3)").arg(rate.text(), table, date.toString(Qt::ISODate));
    if (date != asked) text += QStringLiteral("; brak kursu z %1, użyto ostatniego wcześniejszego").arg(asked.toString(Qt::ISODate));
    return text;
}

std::optional<Used> find(Database& db, const QString& currency, const QDate& day)
{
    DataSet q(db);
    q.open(QStringLiteral("Select first 1 \"Data\",\"Tabela\",cast(\"Kurs\" as varchar(24)) from \"KursyWalut\" "
                          "where \"Waluta\"='%1' and \"Data\"<='%2' order by \"Data\" desc")
               .arg(Sql::quote(currency), day.toString(Qt::ISODate)));
    if (q.recordCount() == 0) return std::nullopt;
    const auto rate = CurrencyRate::fromDecimal(q.value(0, 2).asString());
    if (!rate) return std::nullopt;
    return Used{currency, day, q.value(0, 0).value().toDate(), q.value(0, 1).asString().trimmed(), *rate};
}

int store(Database& db, const QList<CentralBankRates::Rate>& rates)
{
    db.action([&] {
        Statement st(db);
        for (const auto& r : rates)
            st.exec(QStringLiteral("MERGE INTO \"KursyWalut\" k USING (select cast('%1' as date) d, cast('%2' as char(3)) w from rdb$database) s "
                                   "ON k.\"Data\"=s.d and k.\"Waluta\"=s.w "
                                   "WHEN MATCHED THEN UPDATE SET \"Kurs\"=%3, \"Tabela\"='%4' "
                                   "WHEN NOT MATCHED THEN INSERT (\"ID_KW\",\"Data\",\"Waluta\",\"Kurs\",\"Tabela\") "
                                   "VALUES ((select coalesce(max(\"ID_KW\"),0)+1 from \"KursyWalut\"),s.d,s.w,%3,'%4')")
                        .arg(r.date.toString(Qt::ISODate), Sql::quote(r.currency), r.rate.text(), Sql::quote(r.table)));
    });
    return int(rates.size());
}

Day day(Database& db) { return Settings::value(db, DayKey) == AdvanceDayValue ? Day::AdvancePaid : Day::BeforeSettlement; }

void setDay(Database& db, Day d)
{
    db.action([&] { Settings::store(db, DayKey, d == Day::AdvancePaid ? AdvanceDayValue : QString()); });
}
}
