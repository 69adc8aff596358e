#include "trips/ForeignTrip.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace ForeignTrip {
namespace {
const QString Columns = QStringLiteral(
    "\"Wyjazd\",\"Powrot\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\",\"Granica_Wyjazd\",\"Granica_Powrot\",\"Sniadania\",\"Obiady\","
    "\"Kolacje\",\"Noclegi_Faktura\",\"Noclegi_Ryczalt\",\"Zgoda_Limit\",\"Komunikacja\",\"Dojazdy\",\"Zaliczka_Waluta\","
    "\"Data_Zaliczki\",\"Dieta_Krajowa\",\"Zaliczka_PLN\",cast(\"Kurs\" as varchar(24)),\"Kurs_Tabela\",\"Kurs_Data\",\"Kurs_Ostateczny\"");
const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString timestamp(const QDateTime& t) { return t.isValid() ? QLatin1Char('\'') + t.toString(TimeFormat) + QLatin1Char('\'') : QStringLiteral("NULL"); }
QString date(const QDate& d) { return d.isValid() ? QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'') : QStringLiteral("NULL"); }

// The trip's hotel invoices in its currency.
Money hotelInvoices(Database& db, qint64 trip, const QString& currency)
{
    Statement st(db);
    st.exec(QStringLiteral("Select sum(w.\"Kwota_Waluta\") from \"FakturyWaluta\" w join \"Faktury\" f on f.\"ID_F\"=w.\"ID_F\" "
                           "where f.\"ID_D\"=%1 and w.\"Nocleg\"=1 and w.\"Waluta\"='%2'")
                .arg(trip)
                .arg(Sql::quote(currency)));
    return st.asMoney();
}
}

PerDiem::Result domestic(const Data& d, Money rate)
{
    // Both stretches in Poland count together, as one journey of their summed length.
    const qint64 seconds = std::max<qint64>(0, d.departure.secsTo(d.borderOut)) + std::max<qint64>(0, d.borderBack.secsTo(d.arrival));
    return PerDiem::statutory(d.departure, d.departure.addSecs(seconds), rate, 0, 0, 0);
}

Figures compute(const Data& d, Money invoices)
{
    Figures f;
    f.perDiem = ForeignPerDiem::perDiem(d.borderOut, d.borderBack, d.perDiemRate, d.meals, d.currency);
    f.hotelLumpSum = ForeignPerDiem::hotelLumpSum(d.hotelLimit, d.lumpSumNights);
    f.localTransport = d.localTransport ? ForeignPerDiem::localTransport(d.perDiemRate, f.perDiem.startedDays) : Money();
    f.stations = ForeignPerDiem::stationTransfers(d.perDiemRate, d.stationTowns);
    f.hotelInvoices = invoices;
    f.hotelExcess = invoices - ForeignPerDiem::hotelRefund(invoices, d.hotelLimit, d.invoiceNights, d.consentAboveLimit);
    f.allowances = f.perDiem.amount + f.hotelLumpSum + f.localTransport + f.stations - f.hotelExcess;
    return f;
}

QStringList Figures::lines(const Data& d) const
{
    auto both = [&](Money m) {
        return rate ? QStringLiteral("%1 %2 = %3 zł").arg(m.text(), d.currency, rate->rate.toZloty(m).text())
                    : QStringLiteral("%1 %2").arg(m.text(), d.currency);
    };
    QStringList out;
    out << QStringLiteral("Podróż zagraniczna: %1, dieta %2 %4 za dobę, limit noclegu %3 %4")
               .arg(d.country, d.perDiemRate.text(), d.hotelLimit.text(), d.currency);
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    out << QStringLiteral("Wyjazd %1, granica %2; granica %3, powrót %4")
               .arg(d.departure.toString(format), d.borderOut.toString(format), d.borderBack.toString(format), d.arrival.toString(format));
    out << QStringLiteral("Część krajowa podróży: %1 zł").arg(d.domesticPerDiem.text());
    out << perDiem.breakdown;
    if (hotelLumpSum > Money()) out << QStringLiteral("Ryczałt za nocleg (%1 × 25% limitu): %2").arg(d.lumpSumNights).arg(both(hotelLumpSum));
    if (localTransport > Money()) out << QStringLiteral("Ryczałt na komunikację miejscową (%1 × 10% diety): %2").arg(perDiem.startedDays).arg(both(localTransport));
    if (stations > Money()) out << QStringLiteral("Ryczałt na dojazdy (%1 × dieta): %2").arg(d.stationTowns).arg(both(stations));
    if (hotelInvoices > Money()) out << QStringLiteral("Hotel wg faktur: %1").arg(both(hotelInvoices));
    if (hotelExcess > Money()) out << QStringLiteral("Ponad limit noclegu (%1 × %2): −%3").arg(d.invoiceNights).arg(d.hotelLimit.text(), both(hotelExcess));
    out << QStringLiteral("Należności za granicą: %1").arg(both(allowances));
    if (d.advance > Money()) out << QStringLiteral("Zaliczka w walucie (%1): %2").arg(d.advanceDate.toString(Qt::ISODate), both(d.advance));
    if (rate)
        out << QStringLiteral("Kurs %1 %2%3").arg(d.currency, rate->describe(), final ? QString() : QStringLiteral(" — kurs wstępny, ostateczny przy rozliczeniu"));
    else
        out << QStringLiteral("Kurs %1: jeszcze nieustalony").arg(d.currency);
    return out;
}

namespace {
// The stored row: the part abroad and the rate of its last conversion.
struct Row {
    Data data;
    std::optional<ExchangeRates::Used> rate;
    bool final = false;
};

std::optional<Row> readRow(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select %1 from \"DelegacjeZagraniczne\" where \"ID_D\"=%2").arg(Columns).arg(trip));
    if (q.recordCount() == 0) return std::nullopt;
    // The columns after the two home times, counted from 0.
    auto n = [&](int c) { return int(q.value(0, c + 2).asInteger()); };
    auto v = [&](int c) { return q.value(0, c + 2); };
    Data d;
    d.departure = q.value(0, 0).value().toDateTime();
    d.arrival = q.value(0, 1).value().toDateTime();
    d.countryId = v(0).asInteger();
    d.country = v(1).asString().trimmed();
    d.currency = v(2).asString().trimmed();
    d.perDiemRate = v(3).asMoney();
    d.hotelLimit = v(4).asMoney();
    d.borderOut = v(5).value().toDateTime();
    d.borderBack = v(6).value().toDateTime();
    d.meals = {n(7), n(8), n(9)};
    d.invoiceNights = n(10);
    d.lumpSumNights = n(11);
    d.consentAboveLimit = n(12) != 0;
    d.localTransport = n(13) != 0;
    d.stationTowns = n(14);
    d.advance = v(15).asMoney();
    d.advanceDate = v(16).value().toDate();
    d.domesticPerDiem = v(17).asMoney();
    d.domesticAdvance = v(18).asMoney();
    Row row{d, std::nullopt, n(22) != 0};
    if (const auto rate = CurrencyRate::fromDecimal(v(19).asString())) {
        const QDate date = v(21).value().toDate();
        row.rate = ExchangeRates::Used{d.currency, date, date, v(20).asString().trimmed(), *rate};
    }
    return row;
}

// The złoty side of the figures at `rate`.
void applyRate(Figures& f, const Data& d, const ExchangeRates::Used& rate, bool final)
{
    f.rate = rate;
    f.final = final;
    f.allowancesZl = rate.rate.toZloty(f.allowances);
    f.advanceZl = rate.rate.toZloty(d.advance);
}
}

std::optional<Data> load(Database& db, qint64 trip)
{
    const auto row = readRow(db, trip);
    if (!row) return std::nullopt;
    return row->data;
}

void store(Database& db, qint64 trip, const std::optional<Data>& data)
{
    Statement st(db);
    if (!data) {
        st.exec(QStringLiteral("DELETE FROM \"DelegacjeZagraniczne\" where \"ID_D\"=%1").arg(trip));
        return;
    }
    const Data& d = *data;
    // The conversion columns stay as the last conversion left them (UPDATE OR INSERT names only these).
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"DelegacjeZagraniczne\" (\"ID_D\",\"Wyjazd\",\"Powrot\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\","
                           "\"Granica_Wyjazd\",\"Granica_Powrot\",\"Sniadania\",\"Obiady\",\"Kolacje\",\"Noclegi_Faktura\",\"Noclegi_Ryczalt\","
                           "\"Zgoda_Limit\",\"Komunikacja\",\"Dojazdy\",\"Zaliczka_Waluta\",\"Data_Zaliczki\",\"Dieta_Krajowa\",\"Zaliczka_PLN\") "
                           "VALUES (%1,%21,%22,%2,'%3','%4',%5,%6,%7,%8,%9,%10,%11,%12,%13,%14,%15,%16,%17,%18,%19,%20) MATCHING (\"ID_D\")")
                .arg(trip)
                .arg(d.countryId)
                .arg(Sql::quote(d.country), Sql::quote(d.currency), d.perDiemRate.text(), d.hotelLimit.text(), timestamp(d.borderOut),
                     timestamp(d.borderBack))
                .arg(d.meals.breakfasts)
                .arg(d.meals.lunches)
                .arg(d.meals.dinners)
                .arg(d.invoiceNights)
                .arg(d.lumpSumNights)
                .arg(d.consentAboveLimit ? 1 : 0)
                .arg(d.localTransport ? 1 : 0)
                .arg(d.stationTowns)
                .arg(d.advance.text(), date(d.advanceDate), d.domesticPerDiem.text(), d.domesticAdvance.text(), timestamp(d.departure),
                     timestamp(d.arrival)));
}

QDate rateDay(Database& db, const Data& data, const QDate& settlement)
{
    if (ExchangeRates::day(db) == ExchangeRates::Day::AdvancePaid && data.advanceDate.isValid()) return data.advanceDate;
    return (settlement.isValid() ? settlement : QDate::currentDate()).addDays(-1);
}

std::optional<Figures> convert(Database& db, qint64 trip, const QDate& settlement, bool final)
{
    const auto data = load(db, trip);
    if (!data) return std::nullopt;  // a domestic trip: nothing to convert
    const QDate day = rateDay(db, *data, settlement);
    Figures f = compute(*data, hotelInvoices(db, trip, data->currency));
    const auto used = ExchangeRates::find(db, data->currency, day);
    if (!used)
        throw AppError(QStringLiteral("Brak kursu %1 z dnia %2 ani z dnia wcześniejszego. Wczytaj kursy NBP w menu Słowniki > Kursy walut.")
                           .arg(data->currency, day.toString(Qt::ISODate)));
    applyRate(f, *data, *used, final);
    const CurrencyRate rate = used->rate;
    Statement st(db);
    st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Diety\"=%1, \"Zaliczka\"=%2 WHERE \"ID_D\"=%3")
                .arg((data->domesticPerDiem + f.allowancesZl).text(), (data->domesticAdvance + f.advanceZl).text())
                .arg(trip));
    // Each invoice in the currency is converted on its own, as it is listed.
    DataSet invoices(db);
    invoices.open(QStringLiteral("Select w.\"ID_F\",w.\"Kwota_Waluta\" from \"FakturyWaluta\" w join \"Faktury\" f on f.\"ID_F\"=w.\"ID_F\" "
                                 "where f.\"ID_D\"=%1 and w.\"Waluta\"='%2'")
                      .arg(trip)
                      .arg(Sql::quote(data->currency)));
    for (int r = 0; r < invoices.recordCount(); ++r)
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Kwota\"=%1 WHERE \"ID_F\"=%2")
                    .arg(rate.toZloty(invoices.value(r, 1).asMoney()).text())
                    .arg(invoices.value(r, 0).asInteger()));
    st.exec(QStringLiteral("UPDATE \"DelegacjeZagraniczne\" SET \"Kurs\"=%1, \"Kurs_Tabela\"='%2', \"Kurs_Data\"='%3', \"Kurs_Ostateczny\"=%4 "
                           "WHERE \"ID_D\"=%5")
                .arg(rate.text(), Sql::quote(f.rate->table), f.rate->date.toString(Qt::ISODate))
                .arg(final ? 1 : 0)
                .arg(trip));
    return f;
}

std::optional<Figures> stored(Database& db, qint64 trip, Data* out)
{
    const auto row = readRow(db, trip);
    if (!row) return std::nullopt;
    if (out) *out = row->data;
    Figures f = compute(row->data, hotelInvoices(db, trip, row->data.currency));
    if (row->rate) applyRate(f, row->data, *row->rate, row->final);
    return f;
}
}
