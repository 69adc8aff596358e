/*
 * Finds the closed part of a car's VAT mileage record, asks the user before a change reaches into
 * it, opens it for one transaction, and builds the change-trail condition for a car's record. Both
 * lookups share one query whose car condition is spliced in as text, so its '?' values are bound
 * in order: the car's value first, then the trip. A caller asks with confirmChange before its
 * action and calls open inside it, so the flag lasts only for that transaction.
 */
#include "vehicles/MileagePeriods.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"

namespace MileagePeriods {
namespace {
// The closed part of the record of the car `registration` names (an expression over its '?' values).
std::optional<Closed> closed(Database& db, const QString& registration, const QVariant& value, qint64 trip)
{
    // The closing day is the latest of the car's odometer reading days and the end days of its
    // records. The private-trip check removes every row when the trip is marked private, so such a
    // trip yields nothing.
    DataSet q(db);
    q.open(QStringLiteral("Select s.\"ID_S\", s.\"Nr_rej\", (Select max(x.d) from (Select \"Data\" d from \"StanyLicznika\" l where l.\"ID_S\"=s.\"ID_S\" "
                          "union all Select \"Data_Do\" from \"EwidencjaPrzebiegu\" e where e.\"ID_S\"=s.\"ID_S\") x) "
                          "from \"Samochody\" s where s.\"Nr_rej\"=%1 "
                          "and not exists (Select 1 from \"DelegacjePrywatne\" v where v.\"ID_D\"=?) order by s.\"ID_S\"")
               .arg(registration),
           {value, trip});
    // No row (no car with that registration, or a private trip) or no reading and no ended record
    // gives nothing. With several cars under one registration, the lowest key wins.
    if (q.recordCount() == 0 || q.value(0, 2).isNull()) return std::nullopt;
    return Closed{q.value(0, 0).asInteger(), q.value(0, 1).asString().trimmed(), q.value(0, 2).asDate()};
}
}

std::optional<Closed> ofCar(Database& db, const QString& registration, qint64 trip)
{
    // The registration itself is bound to the spliced '?'.
    return closed(db, QStringLiteral("?"), registration, trip);
}

std::optional<Closed> ofTrip(Database& db, qint64 trip)
{
    // The car comes from the trip's own row, so the trip key fills both '?'.
    return closed(db, QStringLiteral("(Select \"Samochod\" from \"Delegacje\" where \"ID_D\"=?)"), trip, trip);
}

bool confirmChange(const std::optional<Closed>& closed, const QList<QDate>& days)
{
    if (!closed) return true;
    // Keeps the last day of `days`, in list order, that falls on or before the closing day;
    // invalid dates are skipped. For a period closed on 31 March and days {15 March, 2 April}, the
    // question names 15 March.
    QDate inside;
    for (const QDate& d : days)
        if (d.isValid() && d <= closed->until) inside = d;
    if (!inside.isValid()) return true;
    return Messages::ask(QStringLiteral("Ewidencja przebiegu (VAT) samochodu %1 jest zamknięta stanem licznika z dnia %2 (okresy są "
                                        "wydrukowane i potwierdzone). Zmiana z dnia %3 zmieni wpisy, ich numery i kilometry zamkniętego okresu. "
                                        "Otworzyć okres i zapisać zmianę?")
                             .arg(closed->registration, Text::date(closed->until), Text::date(inside)));
}

void open(Database& db, const std::optional<Closed>& closed)
{
    if (!closed) return;
    // For car 12 the flag is "DELEGACJE_OKRES_12", set with transaction scope only.
    db.setFlag(Database::FlagScope::Transaction, QLatin1String(ContextPrefix) + QString::number(closed->carId));
}

ChangeTrail::Lines history(qint64 car)
{
    // Binds three values: the car's key for its periods, "<key>/" as the prefix of reading keys
    // (e.g. "12/"), and the key again for the legs of trips whose registration matches the car's.
    return {QStringLiteral("(h.\"Tabela\"='EwidencjaPrzebiegu' and h.\"Klucz\" in (select cast(e.\"ID_EP\" as varchar(20)) "
                           "from \"EwidencjaPrzebiegu\" e where e.\"ID_S\"=?)) or (h.\"Tabela\"='StanyLicznika' and h.\"Klucz\" starting with ?) "
                           "or (h.\"Tabela\"='Kilometrowka' and h.\"ID_D\" in (select d.\"ID_D\" from \"Delegacje\" d join \"Samochody\" s "
                           "on s.\"Nr_rej\"=d.\"Samochod\" where s.\"ID_S\"=?))"),
            {car, QString::number(car) + QLatin1Char('/'), car}};
}
}
