/*
 * Keeps a trip's part abroad in DelegacjeZagraniczne and its later country stages in
 * DelegacjeEtapy. It computes each stage's allowances and each currency's hotel refunds, then
 * converts them to złoty. load and stored only read, and store rewrites the plan while leaving the
 * conversion columns alone. convert reads the plan and stored rates, fetches missing rates, and
 * writes złoty totals to Delegacje, refunded invoice amounts to Faktury and the rates used back to
 * both trip tables. A trip whose last conversion was final keeps its stored rates. Data holds the
 * first stage in its own fields and further stages in later, which stages() joins.
 */
#include "trips/ForeignTrip.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

namespace ForeignTrip {
namespace {
// readRow's v and n offsets count on these positions, so a column inserted or moved shifts every
// read after it. The rates are cast to text so they are parsed from their decimal form.
const QString Columns = QStringLiteral(
    "\"Wyjazd\",\"Powrot\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\",\"Granica_Wyjazd\",\"Granica_Powrot\",\"Sniadania\",\"Obiady\","
    "\"Kolacje\",\"Noclegi_Faktura\",\"Noclegi_Ryczalt\",\"Zgoda_Limit\",\"Komunikacja\",\"Dojazdy\",\"Zaliczka_Waluta\","
    "\"Data_Zaliczki\",\"Dieta_Krajowa\",\"Zaliczka_PLN\",cast(\"Kurs\" as varchar(24)),\"Kurs_Tabela\",\"Kurs_Data\",\"Kurs_Ostateczny\","
    "\"Zaliczka_W_Zl\",cast(\"Zaliczka_Kurs\" as varchar(24)),\"Zaliczka_Kurs_Tabela\",\"Zaliczka_Kurs_Data\",\"Pelne_Wyzywienie\",\"Kurs_Dzien\"");
// Read by position in readRow's stage loop, so its order must match the indexes used there.
const QString StageColumns = QStringLiteral(
    "\"Od\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\",\"Sniadania\",\"Obiady\",\"Kolacje\",\"Noclegi_Faktura\","
    "\"Noclegi_Ryczalt\",\"Dojazdy\",cast(\"Kurs\" as varchar(24)),\"Kurs_Tabela\",\"Kurs_Data\",\"Pelne_Wyzywienie\",\"Kurs_Dzien\"");

// The trip's hotel invoices in a currency.
QList<HotelInvoice> hotelInvoices(Database& db, qint64 trip)
{
    DataSet q(db);
    // Only rows marked as lodging are taken, ordered by invoice key; that order decides how
    // invoices without nights use up the pooled limit in compute. A null night count reads as 0.
    q.open(QStringLiteral("Select w.\"ID_F\",w.\"Waluta\",w.\"Kwota_Waluta\",coalesce(w.\"Noclegi\",0),f.\"Data\" from \"FakturyWaluta\" w "
                          "join \"Faktury\" f on f.\"ID_F\"=w.\"ID_F\" where f.\"ID_D\"=? and w.\"Nocleg\"=1 order by w.\"ID_F\""),
           {trip});
    QList<HotelInvoice> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << HotelInvoice{q.value(r, 0).asInteger(), q.value(r, 1).asString().trimmed(), q.value(r, 2).asMoney(), int(q.value(r, 3).asInteger()),
                            q.value(r, 4).value().toDate()};
    return out;
}

// A stored rate: its text, table and date columns; nothing where the trip was not converted yet.
std::optional<ExchangeRates::Used> storedRate(const QString& currency, const Field& rate, const Field& table, const Field& day, const QDate& asked)
{
    // A null rate, or one that does not parse, means the currency was never converted.
    const auto value = CurrencyRate::fromDecimal(rate.asString());
    if (!value) return std::nullopt;
    const QDate d = day.value().toDate();
    // The asked day falls back to the rate's own date when none was stored.
    return ExchangeRates::Used{currency, asked.isValid() ? asked : d, d, table.asString().trimmed(), *value};
}
}

QList<Stage> Data::stages() const
{
    // The first stage is rebuilt from Data's own fields and starts at borderOut.
    Stage first{borderOut, countryId, country, currency, perDiemRate, hotelLimit, meals, fullBoard, invoiceNights, lumpSumNights, stationTowns};
    return QList<Stage>{first} + later;
}

void Data::setStages(const QList<Stage>& all)
{
    // An empty list leaves Data unchanged because there is no first stage to copy. The first
    // stage's start is not copied back, so borderOut keeps its value.
    if (all.isEmpty()) return;
    const Stage& s = all.first();
    countryId = s.countryId;
    country = s.country;
    currency = s.currency;
    perDiemRate = s.perDiemRate;
    hotelLimit = s.hotelLimit;
    meals = s.meals;
    fullBoard = s.fullBoard;
    invoiceNights = s.invoiceNights;
    lumpSumNights = s.lumpSumNights;
    stationTowns = s.stationTowns;
    later = all.mid(1);
}

QStringList Data::currencies() const
{
    // Currencies in stage order without repeats, so the first is always the first stage's
    // currency, d.currency.
    QStringList out;
    for (const Stage& s : stages())
        if (!out.contains(s.currency)) out << s.currency;
    return out;
}

PerDiem::Result domestic(const Data& d, Money rate)
{
    // Both stretches in Poland count together, as one journey of their summed length.
    const qint64 seconds = std::max<qint64>(0, d.departure.secsTo(d.borderOut)) + std::max<qint64>(0, d.borderBack.secsTo(d.arrival));
    return PerDiem::statutory(d.departure, d.departure.addSecs(seconds), rate, 0, 0, 0);
}

QString orderProblem(const Data& d)
{
    // An empty string means the data passes; the first problem found is returned.
    if (!(d.departure <= d.borderOut && d.borderOut <= d.borderBack && d.borderBack <= d.arrival))
        return QStringLiteral("Kolejność czasów: wyjazd z miejscowości, przekroczenie granicy przy wyjeździe, przekroczenie granicy "
                              "przy powrocie, powrót do miejscowości.");
    QDateTime previous = d.borderOut;
    for (int i = 0; i < d.later.size(); ++i) {
        const QDateTime from = d.later[i].from;
        // Each later stage must start strictly after the previous one (the first after borderOut)
        // and strictly before borderBack, so every stage has a positive length.
        if (from <= previous || from >= d.borderBack)
            return QStringLiteral("Etap %1 (%2): wjazd do państwa musi być po początku poprzedniego etapu i przed przekroczeniem granicy "
                                  "przy powrocie.")
                .arg(QString::number(i + 2), d.later[i].country);
        previous = from;
    }
    const QList<Stage> all = d.stages();
    for (int i = 0; i < all.size(); ++i) {
        const Stage& s = all[i];
        const int started = ForeignPerDiem::startedDays(s.from, i + 1 < all.size() ? all[i + 1].from : d.borderBack);
        // A stage runs to the next stage's start or, for the last, to borderBack. Full board
        // ignores meal counts in the per diem, so they are not checked then.
        if (!s.fullBoard && std::max({s.meals.breakfasts, s.meals.lunches, s.meals.dinners}) > started)
            return QStringLiteral("%1: posiłków jednego rodzaju może być najwyżej tyle, ile rozpoczętych dób za granicą (%2).")
                .arg(s.country, QString::number(started));
    }
    return QString();
}

Figures compute(const Data& d, const QList<HotelInvoice>& invoices)
{
    Figures f;
    const QList<Stage> all = d.stages();
    for (int i = 0; i < all.size(); ++i) {
        const Stage& s = all[i];
        StageFigures sf;
        sf.stage = s;
        // The same stage end as in orderProblem, so the per diem covers the interval that was
        // checked.
        sf.until = i + 1 < all.size() ? all[i + 1].from : d.borderBack;
        sf.perDiem = ForeignPerDiem::perDiem(s.from, sf.until, s.perDiemRate, s.meals, s.currency, s.fullBoard);
        sf.hotelLumpSum = ForeignPerDiem::hotelLumpSum(s.hotelLimit, s.lumpSumNights);
        // Local transport is paid only when the trip asks for it, counted in each stage's started
        // dobas.
        sf.localTransport = d.localTransport ? ForeignPerDiem::localTransport(s.perDiemRate, sf.perDiem.startedDays) : Money();
        sf.stations = ForeignPerDiem::stationTransfers(s.perDiemRate, s.stationTowns);
        f.stages << sf;
    }
    // The country whose limit an invoice meets: the stage of its currency its date falls in, else the
    // first stage of its currency.
    auto stageOf = [&](const HotelInvoice& h) -> const StageFigures* {
        const StageFigures* first = nullptr;
        for (const StageFigures& sf : f.stages) {
            if (sf.stage.currency != h.currency) continue;
            if (!first) first = &sf;
            if (h.date.isValid() && sf.stage.from.date() <= h.date && h.date <= sf.until.date()) return &sf;
        }
        return first;
    };
    for (const QString& code : d.currencies()) {
        CurrencyFigures c;
        c.currency = code;
        Money pooledLimit;  // invoices that do not say their nights share the limit of the stages' invoiced nights
        for (const StageFigures& sf : f.stages) {
            if (sf.stage.currency != code) continue;
            c.allowances += sf.perDiem.amount + sf.hotelLumpSum + sf.localTransport + sf.stations;
            // Example: a limit of 100 and 3 invoiced nights give a pool of 300.
            pooledLimit += sf.stage.hotelLimit * sf.stage.invoiceNights;
        }
        for (const HotelInvoice& h : invoices) {
            if (h.currency != code) continue;
            c.hotelInvoices += h.amount;
            Money refund = h.amount;
            // An invoice stating its nights meets its own stage's limit per night; with consent
            // and no nights, refund keeps the whole amount.
            if (h.nights > 0) {
                const StageFigures* sf = stageOf(h);
                refund = ForeignPerDiem::hotelRefund(h.amount, sf ? sf->stage.hotelLimit : Money(), h.nights, d.consentAboveLimit);
            } else if (!d.consentAboveLimit) {
                // Invoices without nights draw on the pool in turn: with a pool of 300, invoices
                // of 200 and 150 get 200 and then 100. The pool never goes below zero.
                refund = std::min(h.amount, std::max(Money(), pooledLimit));
                pooledLimit -= refund;
            }
            // Keyed by invoice id for convert, which writes each hotel invoice's refunded part.
            f.hotelRefunds.insert(h.id, refund);
            c.hotelRefund += refund;
        }
        // What the employee bears; zero when everything is refunded.
        c.hotelExcess = c.hotelInvoices - c.hotelRefund;
        f.currencies << c;
    }
    // A currency of a hotel invoice that no stage has: refunded whole (no country's limit to meet).
    for (const HotelInvoice& h : invoices)
        if (!f.hotelRefunds.contains(h.id)) f.hotelRefunds.insert(h.id, h.amount);
    return f;
}

QString Figures::allowancesText() const
{
    QStringList parts;
    for (const CurrencyFigures& c : currencies) parts << QStringLiteral("%1 %2").arg(c.allowances.text(), c.currency);
    return parts.join(QStringLiteral(" + "));
}

QStringList Figures::lines(const Data& d, bool rates) const
{
    const CurrencyFigures* byCode = nullptr;
    // Each call resets byCode to the currency's figures. A currency with a rate also shows its
    // złoty value at that rate; otherwise only the foreign amount appears.
    auto both = [&](Money m, const QString& code) {
        byCode = nullptr;
        for (const CurrencyFigures& c : currencies)
            if (c.currency == code) byCode = &c;
        return byCode && byCode->rate ? QStringLiteral("%1 %2 = %3 zł").arg(m.text(), code, byCode->rate->rate.toZloty(m).text())
                                      : QStringLiteral("%1 %2").arg(m.text(), code);
    };
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    const bool several = stages.size() > 1;
    QStringList out;
    // With one stage the heading carries the country, rate and limit. With several it lists only
    // the countries, and each stage gets its own heading below.
    if (several) {
        QStringList countries;
        for (const StageFigures& sf : stages) countries << sf.stage.country;
        out << QStringLiteral("Podróż zagraniczna: %1").arg(countries.join(QStringLiteral(", ")));
    } else {
        out << QStringLiteral("Podróż zagraniczna: %1, dieta %2 %4 za dobę, limit noclegu %3 %4")
                   .arg(d.country, d.perDiemRate.text(), d.hotelLimit.text(), d.currency);
    }
    out << QStringLiteral("Wyjazd %1, granica %2; granica %3, powrót %4")
               .arg(d.departure.toString(format), d.borderOut.toString(format), d.borderBack.toString(format), d.arrival.toString(format));
    out << QStringLiteral("Część krajowa podróży: %1 zł").arg(d.domesticPerDiem.text());
    for (int i = 0; i < stages.size(); ++i) {
        const StageFigures& sf = stages[i];
        const QString code = sf.stage.currency;
        if (several)
            out << QStringLiteral("Etap %1: %2, %3 – %4, dieta %5 %7 za dobę, limit noclegu %6 %7")
                       .arg(i + 1)
                       .arg(sf.stage.country, sf.stage.from.toString(format), sf.until.toString(format), sf.stage.perDiemRate.text(),
                            sf.stage.hotelLimit.text(), code);
        out << sf.perDiem.breakdown;
        // Zero lump sums are left out.
        if (sf.hotelLumpSum > Money())
            out << QStringLiteral("Ryczałt za nocleg (%1 × 25% limitu): %2").arg(sf.stage.lumpSumNights).arg(both(sf.hotelLumpSum, code));
        if (sf.localTransport > Money())
            out << QStringLiteral("Ryczałt na komunikację miejscową (%1 × 10% diety): %2").arg(sf.perDiem.startedDays).arg(both(sf.localTransport, code));
        if (sf.stations > Money()) out << QStringLiteral("Ryczałt na dojazdy (%1 × dieta): %2").arg(sf.stage.stationTowns).arg(both(sf.stations, code));
    }
    for (const CurrencyFigures& c : currencies) {
        out << QStringLiteral("Należności za granicą (diety i ryczałty): %1").arg(both(c.allowances, c.currency));
        if (c.hotelInvoices > Money()) {
            out << QStringLiteral("Hotel wg faktur: %1").arg(both(c.hotelInvoices, c.currency));
            // Only an excess adds the refund line. With consent every invoice is refunded whole,
            // so no excess arises and that case gets its own note.
            if (c.hotelExcess > Money())
                out << QStringLiteral("Ponad limit noclegu, bez zwrotu (koszt pracownika): %1").arg(both(c.hotelExcess, c.currency))
                    << QStringLiteral("Hotel do zwrotu: %1").arg(both(c.hotelRefund, c.currency));
            else if (d.consentAboveLimit)
                out << QStringLiteral("Hotel zwracany w całości (zgoda pracodawcy na hotel ponad limit)");
        }
    }
    if (d.advance > Money()) {
        // An advance paid in złoty shows its payment-day rate; one paid in currency is shown
        // through that currency's rate by both.
        if (d.advanceInZloty)
            out << QStringLiteral("Zaliczka w walucie (%1) wypłacona w złotych: %2 %3%4")
                       .arg(d.advanceDate.toString(Qt::ISODate), d.advance.text(), d.currency,
                            advanceRate ? QStringLiteral(" = %1 zł po kursie z dnia wypłaty %2").arg(advanceZl.text(), advanceRate->describe())
                                        : QString());
        else
            out << QStringLiteral("Zaliczka w walucie (%1): %2").arg(d.advanceDate.toString(Qt::ISODate), both(d.advance, d.currency));
    }
    // Without rates the lines end here, before any conversion text.
    if (!rates) return out;
    if (converted()) {
        const QDate asked = currencies.first().rate->asked;
        // rateDay asks for the day before the settlement, so adding one day shows the settlement
        // or conversion day itself.
        out << (d.advance > Money() && asked == d.advanceDate
                    ? QStringLiteral("Przeliczenie po kursie średnim NBP z dnia wypłaty zaliczki (%1)").arg(asked.toString(Qt::ISODate))
                    : QStringLiteral("Przeliczenie po kursie średnim NBP z ostatniego dnia roboczego przed dniem %1 (%2)")
                          .arg(final ? QStringLiteral("rozliczenia") : QStringLiteral("przeliczenia"), asked.addDays(1).toString(Qt::ISODate)));
    }
    for (const CurrencyFigures& c : currencies) {
        if (c.rate)
            out << QStringLiteral("Kurs %1: %2%3").arg(c.currency, c.rate->describe(), final ? QString() : QStringLiteral(" — kurs wstępny, ostateczny przy rozliczeniu"));
        else
            out << QStringLiteral("Kurs %1: jeszcze nieustalony").arg(c.currency);
    }
    return out;
}

namespace {
// The stored rows: the part abroad, its later stages and the rates of its last conversion.
struct Row {
    Data data;
    // Rates by currency: the main currency's comes from the main row, any other's from its first
    // stage with a stored rate.
    QMap<QString, ExchangeRates::Used> rates;
    // The advance's own rate as last stored; empty when none was written.
    std::optional<ExchangeRates::Used> advanceRate;
    // Taken from Kurs_Ostateczny: whether the last conversion was final.
    bool final = false;
};

std::optional<Row> readRow(Database& db, qint64 trip)
{
    DataSet q(db);
    q.open(QStringLiteral("Select %1 from \"DelegacjeZagraniczne\" where \"ID_D\"=?").arg(Columns), {trip});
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
    d.advanceInZloty = n(23) != 0;
    d.fullBoard = n(27) != 0;
    // Kurs_Dzien, the day the main rate was asked for.
    const QDate asked = v(28).value().toDate();
    Row row;
    row.final = n(22) != 0;
    if (const auto rate = storedRate(d.currency, v(19), v(20), v(21), asked)) row.rates.insert(d.currency, *rate);
    // The advance rate's asked day is the advance date.
    row.advanceRate = storedRate(d.currency, v(24), v(25), v(26), d.advanceDate);

    DataSet st(db);
    st.open(QStringLiteral("Select %1 from \"DelegacjeEtapy\" where \"ID_D\"=? order by \"Nr\"").arg(StageColumns), {trip});
    for (int r = 0; r < st.recordCount(); ++r) {
        auto c = [&](int column) { return st.value(r, column); };
        auto i = [&](int column) { return int(st.value(r, column).asInteger()); };
        Stage s;
        s.from = c(0).value().toDateTime();
        s.countryId = c(1).asInteger();
        s.country = c(2).asString().trimmed();
        s.currency = c(3).asString().trimmed();
        s.perDiemRate = c(4).asMoney();
        s.hotelLimit = c(5).asMoney();
        s.meals = {i(6), i(7), i(8)};
        s.invoiceNights = i(9);
        s.lumpSumNights = i(10);
        s.stationTowns = i(11);
        s.fullBoard = i(15) != 0;
        d.later << s;
        // A currency already rated keeps its first stored rate; later stages in it add nothing.
        if (!row.rates.contains(s.currency))
            if (const auto rate = storedRate(s.currency, c(12), c(13), c(14), c(16).value().toDate())) row.rates.insert(s.currency, *rate);
    }
    row.data = d;
    return row;
}

// The złoty side of the figures at the rates found.
void applyRates(Figures& f, const Data& d, const QMap<QString, ExchangeRates::Used>& rates, const std::optional<ExchangeRates::Used>& advanceRate,
                bool final)
{
    // allowancesZl is rebuilt from zero, so applying rates again does not add to an old total.
    f.final = final;
    f.allowancesZl = Money();
    for (CurrencyFigures& c : f.currencies) {
        const auto it = rates.find(c.currency);
        // A currency with no rate gets no złoty value and adds nothing to the total.
        if (it == rates.end()) continue;
        c.rate = *it;
        c.allowancesZl = it->rate.toZloty(c.allowances);
        f.allowancesZl += c.allowancesZl;
    }
    // An advance paid in złoty uses its payment-day rate and is zero without one. Otherwise it
    // converts at the main currency's rate and is also zero when that rate is missing.
    if (d.advanceInZloty) {
        f.advanceRate = advanceRate;
        f.advanceZl = advanceRate ? advanceRate->rate.toZloty(d.advance) : Money();
    } else {
        const auto it = rates.find(d.currency);
        f.advanceZl = it != rates.end() ? it->rate.toZloty(d.advance) : Money();
    }
}

}

// Gives an empty string for an invoice with no currency row, since concatenating with SQL NULL
// yields NULL.
QString currencyColumn() { return QStringLiteral("coalesce(w.\"Kwota_Waluta\" || ' ' || w.\"Waluta\",'') as \"Waluta\""); }

// A left join, so invoices without a currency row stay in the list.
QString currencyJoin() { return QStringLiteral(" LEFT JOIN \"FakturyWaluta\" w ON w.\"ID_F\"=\"Faktury\".\"ID_F\" "); }

std::optional<Data> load(Database& db, qint64 trip)
{
    const auto row = readRow(db, trip);
    if (!row) return std::nullopt;
    return row->data;
}

void store(Database& db, qint64 trip, const std::optional<Data>& data)
{
    Statement st(db);
    // Stages are deleted in every case and reinserted from later, numbered from 1 in list order.
    // readRow's ordering and convert's stage updates by Nr rely on that numbering.
    st.exec(QStringLiteral("DELETE FROM \"DelegacjeEtapy\" where \"ID_D\"=?"), {trip});
    if (!data) {
        // Without data the trip is no longer foreign, and its main row goes too.
        st.exec(QStringLiteral("DELETE FROM \"DelegacjeZagraniczne\" where \"ID_D\"=?"), {trip});
        return;
    }
    const Data& d = *data;
    // The conversion columns stay as the last conversion left them (UPDATE OR INSERT names only these).
    st.exec(QStringLiteral("UPDATE OR INSERT INTO \"DelegacjeZagraniczne\" (\"ID_D\",\"Wyjazd\",\"Powrot\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\","
                           "\"Granica_Wyjazd\",\"Granica_Powrot\",\"Sniadania\",\"Obiady\",\"Kolacje\",\"Noclegi_Faktura\",\"Noclegi_Ryczalt\","
                           "\"Zgoda_Limit\",\"Komunikacja\",\"Dojazdy\",\"Zaliczka_Waluta\",\"Data_Zaliczki\",\"Dieta_Krajowa\",\"Zaliczka_PLN\",\"Zaliczka_W_Zl\","
                           "\"Pelne_Wyzywienie\") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) MATCHING (\"ID_D\")"),
            {trip, Sql::bind(d.departure), Sql::bind(d.arrival), d.countryId, d.country, d.currency, Sql::bind(d.perDiemRate), Sql::bind(d.hotelLimit),
             Sql::bind(d.borderOut), Sql::bind(d.borderBack), d.meals.breakfasts, d.meals.lunches, d.meals.dinners, d.invoiceNights, d.lumpSumNights,
             d.consentAboveLimit ? 1 : 0, d.localTransport ? 1 : 0, d.stationTowns, Sql::bind(d.advance), Sql::bind(d.advanceDate),
             Sql::bind(d.domesticPerDiem), Sql::bind(d.domesticAdvance), d.advanceInZloty ? 1 : 0, d.fullBoard ? 1 : 0});
    for (int i = 0; i < d.later.size(); ++i) {
        const Stage& s = d.later[i];
        st.exec(QStringLiteral("INSERT INTO \"DelegacjeEtapy\" (\"ID_D\",\"Nr\",\"Od\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\",\"Limit_Noclegu\","
                               "\"Sniadania\",\"Obiady\",\"Kolacje\",\"Noclegi_Faktura\",\"Noclegi_Ryczalt\",\"Dojazdy\",\"Pelne_Wyzywienie\") "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                {trip, i + 1, Sql::bind(s.from), s.countryId, s.country, s.currency, Sql::bind(s.perDiemRate), Sql::bind(s.hotelLimit),
                 s.meals.breakfasts, s.meals.lunches, s.meals.dinners, s.invoiceNights, s.lumpSumNights, s.stationTowns, s.fullBoard ? 1 : 0});
    }
}

QDate rateDay(Database& db, const Data& data, const QDate& settlement)
{
    // The advance's day only when an advance was paid: without one the settlement's rule applies (the
    // window always holds a day for it, the trip's first by default).
    if (ExchangeRates::day(db) == ExchangeRates::Day::AdvancePaid && data.advance > Money() && data.advanceDate.isValid()) return data.advanceDate;
    return (settlement.isValid() ? settlement : QDate::currentDate()).addDays(-1);
}

std::optional<Figures> convert(Database& db, qint64 trip, const QDate& settlement, bool final)
{
    const auto data = load(db, trip);
    if (!data) return std::nullopt;  // a domestic trip: nothing to convert
    const Data& d = *data;
    // A settled trip keeps the rates it was settled with: a correction after the settlement
    // recomputes its figures at those rates, and the rate stays final. Only a currency the
    // settlement did not convert (an invoice added since) takes the rate of its day.
    const auto row = readRow(db, trip);
    const bool settledAtFinalRates = row && row->final;
    // A conversion that was final stays final even when this call is not.
    if (settledAtFinalRates) final = true;
    const QDate day = rateDay(db, d, settlement);
    // Each invoice in a currency is converted on its own, as it is listed, at its currency's rate.
    DataSet invoices(db);
    invoices.open(QStringLiteral("Select w.\"ID_F\",w.\"Kwota_Waluta\",w.\"Waluta\" from \"FakturyWaluta\" w join \"Faktury\" f on f.\"ID_F\"=w.\"ID_F\" "
                                 "where f.\"ID_D\"=?"),
                  {trip});
    // Codes of all currency invoices are added, so a currency with invoices but no stage still
    // gets a rate.
    QStringList codes = d.currencies();
    for (int r = 0; r < invoices.recordCount(); ++r)
        if (const QString code = invoices.value(r, 2).asString().trimmed(); !codes.contains(code)) codes << code;
    QMap<QString, ExchangeRates::Used> rates;
    for (const QString& code : codes)
        rates.insert(code, settledAtFinalRates && row->rates.contains(code) ? row->rates.value(code) : ExchangeRates::forConversion(db, code, day, QString()));
    std::optional<ExchangeRates::Used> advanceRate;
    // A final trip's stored advance rate wins. Otherwise one is fetched only for an advance paid
    // in złoty, on its payment day, or on the rate day when that is unset.
    if (settledAtFinalRates && row->advanceRate)
        advanceRate = row->advanceRate;
    else if (d.advanceInZloty && d.advance > Money())
        advanceRate = ExchangeRates::forConversion(db, d.currency, d.advanceDate.isValid() ? d.advanceDate : day,
                                                   QStringLiteral(" (dzień wypłaty zaliczki)"));

    Figures f = compute(d, hotelInvoices(db, trip));
    applyRates(f, d, rates, advanceRate, final);
    Statement st(db);
    // Diety and Zaliczka hold the domestic złoty part plus the converted part abroad.
    st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Diety\"=?, \"Zaliczka\"=? WHERE \"ID_D\"=?"),
            {Sql::bind(d.domesticPerDiem + f.allowancesZl), Sql::bind(d.domesticAdvance + f.advanceZl), trip});
    // A hotel invoice counts at what is refunded of it (the part above the limit is the employee's).
    for (int r = 0; r < invoices.recordCount(); ++r) {
        const qint64 id = invoices.value(r, 0).asInteger();
        // Non-lodging invoices are not in hotelRefunds and keep their full amount; lodging ones
        // count at their refund.
        const Money amount = f.hotelRefunds.value(id, invoices.value(r, 1).asMoney());
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Kwota\"=? WHERE \"ID_F\"=?"),
                {Sql::bind(rates.value(invoices.value(r, 2).asString().trimmed()).rate.toZloty(amount)), id});
    }
    const ExchangeRates::Used& main = rates.value(d.currency);
    // Only the main currency's rate goes to the main row, with the final flag and the advance rate
    // columns; those are cleared when there is no advance rate.
    st.exec(QStringLiteral("UPDATE \"DelegacjeZagraniczne\" SET \"Kurs\"=?, \"Kurs_Tabela\"=?, \"Kurs_Data\"=?, \"Kurs_Dzien\"=?, \"Kurs_Ostateczny\"=?, "
                           "\"Zaliczka_Kurs\"=?, \"Zaliczka_Kurs_Tabela\"=?, \"Zaliczka_Kurs_Data\"=? WHERE \"ID_D\"=?"),
            {main.rate.text(), main.table, main.date, Sql::bind(main.asked), final ? 1 : 0, advanceRate ? QVariant(advanceRate->rate.text()) : QVariant(),
             advanceRate ? QVariant(advanceRate->table) : QVariant(), advanceRate ? Sql::bind(advanceRate->date) : QVariant(), trip});
    for (int i = 0; i < d.later.size(); ++i) {
        const ExchangeRates::Used& used = rates.value(d.later[i].currency);
        // Stage rows are matched by Nr = i + 1, the numbering store used.
        st.exec(QStringLiteral("UPDATE \"DelegacjeEtapy\" SET \"Kurs\"=?, \"Kurs_Tabela\"=?, \"Kurs_Data\"=?, \"Kurs_Dzien\"=? WHERE \"ID_D\"=? and \"Nr\"=?"),
                {used.rate.text(), used.table, used.date, Sql::bind(used.asked), trip, i + 1});
    }
    return f;
}

std::optional<Figures> stored(Database& db, qint64 trip, Data* out)
{
    // Reads without fetching rates or writing; a trip never converted gets figures with no złoty
    // side.
    const auto row = readRow(db, trip);
    if (!row) return std::nullopt;
    // out, when given, receives the stored plan.
    if (out) *out = row->data;
    Figures f = compute(row->data, hotelInvoices(db, trip));
    if (!row->rates.isEmpty()) applyRates(f, row->data, row->rates, row->advanceRate, row->final);
    return f;
}
}
