// Foreign trips: the statutory per diem abroad, the hotel and the lump sums in the currency, the
// domestic lump sums, the conversion to złoty, the central bank's rate files and the rates table.
#include "AppFixture.h"
#include "dictionaries/ExchangeRatesForm.h"
#include "dictionaries/ForeignRatesForm.h"
#include "platform/db/Statement.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/report/ReportPreview.h"
#include "invoices/Nowa_FV.h"
#include "invoices/Edycja_FV.h"
#include "invoices/ImportEFaktur.h"
#include "invoices/Szukanie_Fv.h"
#include <QTableWidget>
#include "trips/ForeignTripForm.h"
#include "trips/ForeignTrip.h"
#include "trips/PerDiem.h"
#include "trips/Nowa_DEL.h"
#include "trips/Edycja_DEL.h"
#include "core/Main.h"
#include <QRadioButton>
#include "trips/Roz_Del.h"
#include "trips/ZmDel.h"
#include "trips/TripQueries.h"
#include "trips/TripOrder.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include "dictionaries/ExchangeRates.h"
#include "dictionaries/RateDownload.h"
#include "dictionaries/Miasto.h"
#include <QKeyEvent>
#include <QCoreApplication>
#include "HttpPeer.h"
#include "dictionaries/ForeignRates.h"
#include "formats/CentralBankRates.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "trips/ForeignPerDiem.h"
#include "trips/PerDiem.h"
#include <gtest/gtest.h>

namespace {
QDateTime at(const char* text) { return QDateTime::fromString(QLatin1String(text), QStringLiteral("yyyy-MM-dd HH:mm")); }
Money zl(const char* text) { return Money::parse(QLatin1String(text)); }
}

// Germany: 49 EUR a doba. The border crossed out at 6:00 on 1 June.
TEST(ForeignPerDiem, TimeAbroadAndMeals)
{
    struct Case {
        const char* back;
        ForeignPerDiem::Meals meals;
        const char* amount;
        int startedDays;
        bool fullBoard = false;
    };
    const Case cases[] = {
        {"2026-06-01 11:00", {}, "16.33", 1},           // 5 h: a third even below 8 h
        {"2026-06-01 14:00", {}, "16.33", 1},           // exactly 8 h: a third
        {"2026-06-01 14:01", {}, "24.50", 1},           // over 8 h: a half
        {"2026-06-01 18:00", {}, "24.50", 1},           // exactly 12 h: a half
        {"2026-06-01 18:01", {}, "49.00", 1},           // over 12 h: the full per diem
        {"2026-06-02 06:00", {}, "49.00", 1},           // one doba exactly
        {"2026-06-02 13:59", {}, "65.33", 2},           // one doba and 7 h 59 min
        {"2026-06-03 19:00", {}, "147.00", 3},          // two dobas and 13 h
        {"2026-06-02 06:00", {1, 0, 0}, "41.65", 1},    // breakfast: 15 % (7.35)
        {"2026-06-02 06:00", {0, 1, 0}, "34.30", 1},    // lunch: 30 % (14.70)
        {"2026-06-02 06:00", {0, 0, 1}, "34.30", 1},    // dinner: 30 %
        {"2026-06-02 06:00", {1, 1, 1}, "12.25", 1},    // full board: 25 % is still due
        {"2026-06-04 06:00", {3, 3, 3}, "36.75", 3},    // three days of full board
        {"2026-06-01 11:00", {1, 1, 1}, "0.00", 1},     // never below nothing
        // The meals of a short last day take at most its third: 65.33 − 36.75 − 16.33.
        {"2026-06-02 11:00", {2, 2, 2}, "12.25", 2},
        {"2026-06-02 11:00", {1, 0, 2}, "28.58", 2},    // a second dinner on the last day, within its third: 65.33 − 22.05 − 14.70
        // Free full board: a quarter of the per diem due, 2 dobas 4 h: (98 + 16.33) × 25 %.
        {"2026-06-03 10:00", {}, "28.58", 3, true},
        {"2026-06-03 10:00", {3, 3, 3}, "28.58", 3, true},  // meals not counted besides
    };
    for (const Case& c : cases) {
        const auto r = ForeignPerDiem::perDiem(at("2026-06-01 06:00"), at(c.back), zl("49"), c.meals, QStringLiteral("EUR"), c.fullBoard);
        EXPECT_EQ(r.amount.text(), QLatin1String(c.amount)) << c.back << " " << r.breakdown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(r.startedDays, c.startedDays) << c.back;
        EXPECT_TRUE(r.breakdown.last().endsWith(QStringLiteral("%1 EUR").arg(QLatin1String(c.amount)))) << c.back;
    }
}

// The time abroad is said in dobas and hours, as the regulation counts it.
TEST(ForeignPerDiem, TheTimeAbroadInDobasAndHours)
{
    const std::pair<const char*, const char*> cases[] = {
        {"2026-06-01 13:59", "Za granicą 7 h 59 min"}, {"2026-06-02 06:00", "Za granicą 1 doba"},
        {"2026-06-03 15:00", "Za granicą 2 doby 9 h"}, {"2026-06-06 06:30", "Za granicą 5 dób 30 min"},
        {"2026-06-01 06:00", "Za granicą 0 h"},
    };
    for (const auto& [back, said] : cases)
        EXPECT_EQ(ForeignPerDiem::perDiem(at("2026-06-01 06:00"), at(back), zl("49"), {}, QStringLiteral("EUR")).breakdown.first(),
                  QString::fromUtf8(said)) << back;
}

TEST(ForeignPerDiem, HotelAndLumpSums)
{
    // Germany's limit: 170 EUR a night.
    EXPECT_EQ(ForeignPerDiem::hotelLumpSum(zl("170"), 2).text(), QStringLiteral("85.00"));    // 25 % a night
    EXPECT_EQ(ForeignPerDiem::hotelLumpSum(zl("170"), 0).text(), QStringLiteral("0.00"));
    EXPECT_EQ(ForeignPerDiem::hotelRefund(zl("400"), zl("170"), 2, false).text(), QStringLiteral("340.00"));  // up to the limit
    EXPECT_EQ(ForeignPerDiem::hotelRefund(zl("400"), zl("170"), 2, true).text(), QStringLiteral("400.00"));   // with consent
    EXPECT_EQ(ForeignPerDiem::hotelRefund(zl("300"), zl("170"), 2, false).text(), QStringLiteral("300.00"));
    EXPECT_EQ(ForeignPerDiem::localTransport(zl("49"), 3).text(), QStringLiteral("14.70"));  // 10 % each started doba
    EXPECT_EQ(ForeignPerDiem::stationTransfers(zl("49"), 2).text(), QStringLiteral("98.00"));  // a per diem a town
}

// A trip through several countries: each stage by its own country's per diem, limit and lump sums,
// from crossing into it to crossing into the next; the hotel limit of a currency counts each
// country's limit for its own invoiced nights.
TEST(ForeignStages, EachCountryByItsOwnRatesAndTheLimitsOfACurrencyTogether)
{
    auto stage = [](const char* from, const char* country, const char* currency, const char* rate, const char* limit) {
        ForeignTrip::Stage s;
        s.from = at(from);
        s.country = QLatin1String(country);
        s.currency = QLatin1String(currency);
        s.perDiemRate = zl(rate);
        s.hotelLimit = zl(limit);
        return s;
    };
    ForeignTrip::Data d;
    d.departure = at("2026-06-01 02:00");
    d.borderOut = at("2026-06-01 08:00");
    d.borderBack = at("2026-06-04 10:00");
    d.arrival = at("2026-06-04 13:00");
    d.localTransport = true;
    ForeignTrip::Stage germany = stage("2026-06-01 08:00", "Niemcy", "EUR", "49", "170");
    germany.meals.breakfasts = 1;
    germany.lumpSumNights = 1;
    ForeignTrip::Stage swiss = stage("2026-06-02 20:00", "Szwajcaria", "CHF", "88", "220");
    swiss.invoiceNights = 1;
    d.setStages({germany, swiss});
    EXPECT_EQ(d.currencies(), (QStringList{"EUR", "CHF"}));
    EXPECT_EQ(d.country, QStringLiteral("Niemcy"));  // the destination's fields are the first stage's

    // A hotel invoice that does not say its nights meets the limit of the stage's invoiced nights.
    const ForeignTrip::Figures f = ForeignTrip::compute(d, {{7, QStringLiteral("CHF"), zl("250"), 0, QDate(2026, 6, 3)}});
    ASSERT_EQ(f.stages.size(), 2);
    // Germany 36 h: a doba and 12 h (a half) = 73.50, a breakfast −7.35; Switzerland 38 h: a doba and 14 h = 2 × 88.
    EXPECT_EQ(f.stages[0].until, at("2026-06-02 20:00"));
    EXPECT_EQ(f.stages[0].perDiem.amount.text(), QStringLiteral("66.15"));
    EXPECT_EQ(f.stages[1].perDiem.amount.text(), QStringLiteral("176.00"));
    EXPECT_EQ(f.stages[0].hotelLumpSum.text(), QStringLiteral("42.50"));
    EXPECT_EQ(f.stages[1].localTransport.text(), QStringLiteral("17.60"));
    ASSERT_EQ(f.currencies.size(), 2);
    EXPECT_EQ(f.currencies[0].allowances.text(), QStringLiteral("118.45"));  // 66.15 + 42.50 + 9.80
    EXPECT_EQ(f.currencies[1].hotelExcess.text(), QStringLiteral("30.00"));  // 250 over a night's 220
    EXPECT_EQ(f.hotelRefunds.value(7).text(), QStringLiteral("220.00"));
    EXPECT_EQ(f.currencies[1].allowances.text(), QStringLiteral("193.60"));  // 176 + 17.60: the excess is not taken from the per diem
    EXPECT_EQ(f.allowancesText(), QStringLiteral("118.45 EUR + 193.60 CHF"));
    const QStringList lines = f.lines(d);
    EXPECT_TRUE(lines.contains(QStringLiteral("Podróż zagraniczna: Niemcy, Szwajcaria"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Kurs CHF: jeszcze nieustalony")));

    // The limit is a limit a night, each invoice against its own nights in the country of its date:
    // 200 for a night in Germany refunds 170, 150 for a night in Austria 150 (its limit 150), 400 for
    // two nights in Germany 340; invoices that do not say their nights share the stages' invoiced nights.
    ForeignTrip::Stage austria = stage("2026-06-02 20:00", "Austria", "EUR", "57", "150");
    germany.invoiceNights = 1;
    austria.invoiceNights = 1;
    d.setStages({germany, austria});
    struct Case {
        QList<ForeignTrip::HotelInvoice> invoices;
        const char* refunded;
    };
    const Case cases[] = {
        {{{1, "EUR", zl("200"), 1, QDate(2026, 6, 2)}, {2, "EUR", zl("150"), 1, QDate(2026, 6, 3)}}, "320.00"},
        {{{1, "EUR", zl("200"), 1, QDate(2026, 6, 2)}, {2, "EUR", zl("160"), 1, QDate(2026, 6, 3)}}, "320.00"},
        {{{1, "EUR", zl("400"), 2, QDate(2026, 6, 1)}}, "340.00"},
        {{{1, "EUR", zl("340"), 0, QDate(2026, 6, 3)}}, "320.00"},  // pooled: 170 + 150
    };
    for (const Case& c : cases) {
        const ForeignTrip::Figures byNight = ForeignTrip::compute(d, c.invoices);
        EXPECT_EQ(byNight.currencies.value(0).hotelRefund.text(), QLatin1String(c.refunded)) << c.refunded;
        EXPECT_EQ(byNight.currencies.value(0).allowances, ForeignTrip::compute(d).currencies.value(0).allowances);  // the per diem untouched
    }
    d.consentAboveLimit = true;
    EXPECT_EQ(ForeignTrip::compute(d, cases[0].invoices).currencies.value(0).hotelExcess.text(), QStringLiteral("0.00"));

    // A later stage must begin after the one before it and before the border on the way back.
    EXPECT_TRUE(ForeignTrip::orderProblem(d).isEmpty());
    for (const char* from : {"2026-06-01 08:00", "2026-05-31 12:00", "2026-06-04 10:00"}) {
        austria.from = at(from);
        d.setStages({germany, austria});
        EXPECT_TRUE(ForeignTrip::orderProblem(d).startsWith(QStringLiteral("Etap 2 (Austria)"))) << from;
    }
}

TEST(DomesticLumpSums, NightsAndLocalTransport)
{
    EXPECT_EQ(PerDiem::hotelLumpSum(zl("45"), 1).text(), QStringLiteral("67.50"));   // 150 % of the per diem
    EXPECT_EQ(PerDiem::localTransport(zl("45"), 1).text(), QStringLiteral("9.00"));  // 20 %
    struct Case {
        const char* departure;
        const char* arrival;
        int nights;
        int days;
    };
    const Case cases[] = {
        {"2026-05-10 08:00", "2026-05-12 10:00", 2, 3},
        {"2026-05-10 22:00", "2026-05-11 03:00", 0, 1},  // 5 h of the night
        {"2026-05-10 20:00", "2026-05-11 03:00", 1, 1},  // 6 h of the night: 21:00 to 3:00
        {"2026-05-10 01:00", "2026-05-10 20:00", 1, 1},  // 1:00 to 7:00: 6 h of the night before
        {"2026-05-10 01:01", "2026-05-10 20:00", 0, 1},  // 5 h 59 min
        {"2026-05-10 08:00", "2026-05-10 20:00", 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PerDiem::lumpSumNights(at(c.departure), at(c.arrival)), c.nights) << c.departure << " – " << c.arrival;
        EXPECT_EQ(PerDiem::startedDays(at(c.departure), at(c.arrival)), c.days) << c.departure << " – " << c.arrival;
    }
}

TEST(CurrencyRates, TextsAndConversion)
{
    struct Case {
        const char* text;
        const char* read;  // nullptr: refused
    };
    const Case cases[] = {{"4.3215", "4.3215"}, {"4,3215", "4.3215"}, {"4.3", "4.3000"}, {"0.011234", "0.011234"}, {"0.00028155", "0.00028155"}, {"3.0390000000", "3.0390"},
                          {"0", nullptr},       {"-4.3", nullptr},     {"abc", nullptr},  {"4.12345678901", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        const auto r = CurrencyRate::fromDecimal(QLatin1String(c.text));
        if (!c.read) {
            EXPECT_FALSE(r) << c.text;
            continue;
        }
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->text(), QLatin1String(c.read)) << c.text;
    }
    const CurrencyRate eur = *CurrencyRate::fromDecimal(QStringLiteral("4.2999"));
    EXPECT_EQ(eur.toZloty(zl("100")).text(), QStringLiteral("429.99"));
    EXPECT_EQ(eur.toZloty(zl("33.33")).text(), QStringLiteral("143.32"));  // 143.3157… rounded at the grosz
    EXPECT_EQ(eur.toZloty(zl("-10.01")).text(), QStringLiteral("-43.04"));  // 43.0420 away from zero
    EXPECT_EQ(zl("49").share(1, 3).text(), QStringLiteral("16.33"));
    EXPECT_EQ(zl("0.05").share(1, 2).text(), QStringLiteral("0.03"));  // half a grosz up
}

namespace {
const char* const ApiJson = R"f([{"table":"A","no":"123/A/NBP/2026","effectiveDate":"2026-06-26",
  "rates":[{"currency":"euro","code":"EUR","mid":4.2999},{"currency":"forint (Węgry)","code":"HUF","mid":0.011234}]}])f";
const char* const SeriesJson = R"f({"table":"A","currency":"euro","code":"EUR","rates":[
  {"no":"124/A/NBP/2026","effectiveDate":"2026-06-29","mid":4.3101},{"no":"125/A/NBP/2026","effectiveDate":"2026-06-30","mid":4.3202}]})f";
const char* const ApiXml = R"f(<?xml version="1.0" encoding="utf-8"?>
<ArrayOfExchangeRatesTable xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><ExchangeRatesTable><Table>A</Table>
<No>123/A/NBP/2026</No><EffectiveDate>2026-06-26</EffectiveDate><Rates>
<Rate><Currency>euro</Currency><Code>EUR</Code><Mid>4.2999</Mid></Rate>
<Rate><Currency>dolar amerykański</Currency><Code>USD</Code><Mid>3.9876</Mid></Rate></Rates></ExchangeRatesTable></ArrayOfExchangeRatesTable>)f";
const char* const ArchiveXml = R"f(<?xml version="1.0" encoding="ISO-8859-2"?>
<tabela_kursow typ="A" uid="26a123"><numer_tabeli>123/A/NBP/2026</numer_tabeli><data_publikacji>2026-06-26</data_publikacji>
<pozycja><nazwa_waluty>euro</nazwa_waluty><przelicznik>1</przelicznik><kod_waluty>EUR</kod_waluty><kurs_sredni>4,2999</kurs_sredni></pozycja>
<pozycja><nazwa_waluty>forint</nazwa_waluty><przelicznik>100</przelicznik><kod_waluty>HUF</kod_waluty><kurs_sredni>1,1234</kurs_sredni></pozycja>
</tabela_kursow>)f";

QStringList described(const QList<CentralBankRates::Rate>& rates)
{
    QStringList out;
    for (const auto& r : rates) out << QStringLiteral("%1 %2 %3 %4").arg(r.date.toString(Qt::ISODate), r.table, r.currency, r.rate.text());
    return out;
}
}

TEST(CentralBankRatesFile, EveryPublishedFormIsRead)
{
    const QString eur = QStringLiteral("2026-06-26 123/A/NBP/2026 EUR 4.2999");
    EXPECT_EQ(described(CentralBankRates::parse(ApiJson, QStringLiteral("a.json"))),
              (QStringList{eur, QStringLiteral("2026-06-26 123/A/NBP/2026 HUF 0.011234")}));
    EXPECT_EQ(described(CentralBankRates::parse(SeriesJson, QStringLiteral("b.json"))),
              (QStringList{QStringLiteral("2026-06-29 124/A/NBP/2026 EUR 4.3101"), QStringLiteral("2026-06-30 125/A/NBP/2026 EUR 4.3202")}));
    EXPECT_EQ(described(CentralBankRates::parse(ApiXml, QStringLiteral("c.xml"))),
              (QStringList{eur, QStringLiteral("2026-06-26 123/A/NBP/2026 USD 3.9876")}));
    // The archive quotes the forint per 100: the rate of one forint is kept.
    EXPECT_EQ(described(CentralBankRates::parse(ArchiveXml, QStringLiteral("a123z260626.xml"))),
              (QStringList{eur, QStringLiteral("2026-06-26 123/A/NBP/2026 HUF 0.011234")}));
}

// The bank's own files, in its three forms: every rate to its last published decimal (the rupiah's
// eight, the archive's quote per 10 000 units), a byte-order mark read over, and a conversion at the
// whole rate.
TEST(CentralBankRatesFile, TheBanksFilesLoadWholeToTheirLastDecimal)
{
    struct Case {
        const char* file;
        int rates;
        const char* idr;
    };
    const Case cases[] = {{"a-2026-06-25_2026-06-26.json", 12, "2026-06-26 123/A/NBP/2026 IDR 0.0003039"},
                          {"a-2026-06-26.xml", 6, "2026-06-26 123/A/NBP/2026 IDR 0.0003039"},
                          {"a123z260626.xml", 6, "2026-06-26 123/A/NBP/2026 IDR 0.0003039"}};
    for (const Case& c : cases) {
        const QStringList rates = described(CentralBankRates::read(QStringLiteral(NBP_DIR "/") + QLatin1String(c.file)));
        EXPECT_EQ(rates.size(), c.rates) << c.file;
        EXPECT_TRUE(rates.contains(QLatin1String(c.idr))) << c.file << ": " << rates.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(rates.contains(QStringLiteral("2026-06-26 123/A/NBP/2026 HUF 0.011234"))) << c.file;
        EXPECT_TRUE(rates.contains(QStringLiteral("2026-06-26 123/A/NBP/2026 USD 3.9876"))) << c.file;
    }
    const QStringList json = described(CentralBankRates::read(QStringLiteral(NBP_DIR "/a-2026-06-25_2026-06-26.json")));
    EXPECT_TRUE(json.contains(QStringLiteral("2026-06-25 122/A/NBP/2026 IDR 0.00030692"))) << json.join(QLatin1Char('|')).toStdString();

    // Stored and read back whole; one million rupiah at 0.00030692 is 306.92 zł, not 307.00.
    TestDb t;
    ExchangeRates::store(t.db(), CentralBankRates::read(QStringLiteral(NBP_DIR "/a-2026-06-25_2026-06-26.json")));
    const auto idr = ExchangeRates::find(t.db(), QStringLiteral("IDR"), QDate(2026, 6, 25));
    ASSERT_TRUE(idr);
    EXPECT_EQ(idr->rate.text(), QStringLiteral("0.00030692"));
    EXPECT_EQ(idr->rate.toZloty(zl("1000000")).text(), QStringLiteral("306.92"));
    // The other two forms of the same table are the same rates: nothing new, nothing refused.
    for (const char* file : {"a-2026-06-26.xml", "a123z260626.xml"}) {
        const ExchangeRates::Loaded again = ExchangeRates::store(t.db(), CentralBankRates::read(QStringLiteral(NBP_DIR "/") + QLatin1String(file)));
        EXPECT_EQ(again.stored, 0) << file;
        EXPECT_EQ(again.alreadyThere, 6) << file;
    }
    // A quote per unit that would need more than ten decimals is refused, not rounded.
    EXPECT_THROW(CentralBankRates::parse(QByteArray(ArchiveXml).replace("<przelicznik>100</przelicznik>", "<przelicznik>3</przelicznik>"),
                                         QStringLiteral("a.xml")),
                 AppError);
}

TEST(CentralBankRatesFile, ABrokenFileIsRefusedWholeInPolish)
{
    struct Case {
        QByteArray bytes;
        const char* said;
    };
    const QByteArray api(ApiJson), xml(ApiXml);
    const Case cases[] = {
        {QByteArray(), "to ani XML, ani JSON"},
        {xml.left(xml.size() / 2), "błąd XML"},
        {QByteArray(ApiJson).replace("4.2999", "\"abc\""), "mid „abc” nie jest kursem"},
        {QByteArray(ApiJson).replace("\"table\":\"A\"", "\"table\":\"B\""), "to nie tabela A"},
        {QByteArray(ApiJson).replace("2026-06-26", "2026-02-30"), "effectiveDate „2026-02-30” nie jest datą"},
        {QByteArray(ApiJson).replace("\"EUR\"", "\"euro\""), "code „euro” nie jest kodem waluty"},
        {api.left(api.size() - 5), "błąd JSON"},
        {QByteArray(ApiXml).replace("<Mid>3.9876</Mid>", "<Mid>3,98,76</Mid>"), "kurs USD „3,98,76” nie jest kursem"},
        {QByteArray("<html><body>404</body></html>"), "element główny html"},
        {QByteArray(R"([{"table":"A","no":"1/A/NBP/2026","effectiveDate":"2026-01-02","rates":[]}])"), "brak kursów"},
    };
    for (const Case& c : cases) {
        try {
            CentralBankRates::parse(c.bytes, QStringLiteral("kursy.xml"));
            ADD_FAILURE() << "accepted: " << c.said;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Plik kursy.xml nie jest poprawną tabelą kursów średnich NBP"))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.said))) << c.said << ": " << e.text().toStdString();
        }
    }
}

// The delivered database holds the statutory table; the rates table converts with the day's rate or
// the last earlier one, and says which.
TEST(ForeignDictionaries, DeliveredCountriesAndRatesOfMissingDays)
{
    TestDb t;
    const auto countries = ForeignRates::all(t.db());
    EXPECT_EQ(countries.size(), ForeignRates::delivered().size());
    EXPECT_GT(countries.size(), 100);
    const auto germany = std::find_if(countries.begin(), countries.end(), [](const auto& c) { return c.name == QLatin1String("Niemcy"); });
    ASSERT_NE(germany, countries.end());
    EXPECT_EQ(germany->currency, QStringLiteral("EUR"));
    EXPECT_EQ(germany->perDiem.text(), QStringLiteral("49.00"));
    EXPECT_EQ(germany->hotelLimit.text(), QStringLiteral("170.00"));
    EXPECT_EQ(ForeignRates::find(t.db(), germany->id)->name, QStringLiteral("Niemcy"));

    ExchangeRates::store(t.db(), CentralBankRates::parse(ApiJson, QStringLiteral("a.json")));
    ExchangeRates::store(t.db(), CentralBankRates::parse(SeriesJson, QStringLiteral("b.json")));
    struct Case {
        const char* day;
        const char* used;  // nullptr: none
    };
    const Case cases[] = {
        {"2026-06-26", "4.2999 zł, kurs z tabeli 123/A/NBP/2026 z dnia 2026-06-26"},
        {"2026-06-28", "4.2999 zł, kurs z tabeli 123/A/NBP/2026 z dnia 2026-06-26 (brak tabeli z dnia 2026-06-28)"},
        {"2026-06-29", "4.3101 zł, kurs z tabeli 124/A/NBP/2026 z dnia 2026-06-29"},
        {"2026-07-15", "4.3202 zł, kurs z tabeli 125/A/NBP/2026 z dnia 2026-06-30 (brak tabeli z dnia 2026-07-15)"},
        {"2026-06-25", nullptr},
    };
    for (const Case& c : cases) {
        const auto used = ExchangeRates::find(t.db(), QStringLiteral("EUR"), QDate::fromString(QLatin1String(c.day), Qt::ISODate));
        if (!c.used) {
            EXPECT_FALSE(used) << c.day;
            continue;
        }
        ASSERT_TRUE(used) << c.day;
        EXPECT_EQ(used->describe(), QString::fromUtf8(c.used)) << c.day;
    }
    // A conversion takes a table at most 7 days older than the wanted day; older, it stops and says
    // which tables to load.
    EXPECT_EQ(ExchangeRates::forConversion(t.db(), QStringLiteral("EUR"), QDate(2026, 7, 7), QString()).date, QDate(2026, 6, 30));
    try {
        ExchangeRates::forConversion(t.db(), QStringLiteral("EUR"), QDate(2026, 7, 8), QString());
        ADD_FAILURE() << "a table of 8 days before was taken";
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Brak kursu EUR z dnia 2026-07-08: najbliższa wcześniejsza tabela jest z dnia 2026-06-30, ponad 7 dni "
                                           "wcześniej, więc nie nadaje się do przeliczenia. Wczytaj tabele A NBP z dni od 2026-07-01 do 2026-07-08 "
                                           "(Słowniki > Kursy walut > Pobierz z NBP…)."));
    }
    // A stored rate is never replaced by loading a file: the same file again changes nothing, a file
    // with another rate for a stored day is refused whole (the forint keeps its six decimals).
    const ExchangeRates::Loaded again = ExchangeRates::store(t.db(), CentralBankRates::parse(ApiJson, QStringLiteral("a.json")));
    EXPECT_EQ(again.stored, 0);
    EXPECT_GT(again.alreadyThere, 0);
    try {
        ExchangeRates::store(t.db(), CentralBankRates::parse(QByteArray(ApiJson).replace("4.2999", "4.3000"), QStringLiteral("a.json")));
        ADD_FAILURE() << "a stored rate was replaced";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("EUR z 2026-06-26: zapisany 4.2999"))) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("w pliku 4.3000"))) << e.text().toStdString();
    }
    EXPECT_EQ(ExchangeRates::find(t.db(), QStringLiteral("EUR"), QDate(2026, 6, 26))->rate.text(), QStringLiteral("4.2999"));
    EXPECT_EQ(ExchangeRates::find(t.db(), QStringLiteral("HUF"), QDate(2026, 6, 26))->rate.text(), QStringLiteral("0.011234"));
    // One table twice in a batch is refused too.
    const auto twice = CentralBankRates::parse(ApiJson, QStringLiteral("a.json")) + CentralBankRates::parse(ApiJson, QStringLiteral("a.json"));
    EXPECT_THROW(ExchangeRates::store(t.db(), twice), AppError);

    EXPECT_EQ(ExchangeRates::day(t.db()), ExchangeRates::Day::BeforeSettlement);
    ExchangeRates::setDay(t.db(), ExchangeRates::Day::AdvancePaid);
    EXPECT_EQ(ExchangeRates::day(t.db()), ExchangeRates::Day::AdvancePaid);
}

// The rates' day: the last table before the settlement, or (the setting) the advance's day, but only
// when an advance was paid: a day kept without one does not count.
TEST(ForeignRates, TheAdvancesDayCountsOnlyWithAnAdvance)
{
    TestDb t;
    ForeignTrip::Data d;
    d.advanceDate = QDate(2026, 6, 1);  // the window's default: the trip's first day
    const QDate settled(2026, 6, 20), before(2026, 6, 19);
    struct Case { ExchangeRates::Day rule; Money advance; QDate expected; };
    for (const Case& c : {Case{ExchangeRates::Day::BeforeSettlement, Money::grosze(10000), before},
                          Case{ExchangeRates::Day::AdvancePaid, Money(), before},
                          Case{ExchangeRates::Day::AdvancePaid, Money::grosze(10000), QDate(2026, 6, 1)}}) {
        ExchangeRates::setDay(t.db(), c.rule);
        d.advance = c.advance;
        EXPECT_EQ(ForeignTrip::rateDay(t.db(), d, settled), c.expected) << c.advance.text().toStdString();
    }
}

namespace {
class ForeignWindows : public AppFixture {
protected:
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir::current().absoluteFilePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    void type(DataGrid& grid, int row, int column, const QString& text)
    {
        QAbstractItemModel* m = grid.model();
        m->setData(m->index(row, column), text, Qt::EditRole);
    }
    // Jan Kowalski (1) and a car insured and inspected over the trips' dates, as a new trip needs.
    void employeeWithInsuredCar()
    {
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'1','1','PZU','2026-01-01','2027-12-31','P/1')"));
        t.exec(QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,'1','1','SKP','2026-01-01','2027-12-31')"));
    }
    ScriptedFiles files;
};
}

// "Kursy walut": the bank's files read in one go (a broken one stores nothing of the batch), a rate
// typed in place, and the day the settlement converts with.
TEST_F(ForeignWindows, TheRatesWindowReadsTheBanksFilesWhole)
{
    TExchangeRatesForm& form = *windows->ExchangeRatesForm;
    form.show();
    EXPECT_TRUE(form.DzienPrzed->isChecked());
    files.answers = {file(QStringLiteral("a.json"), ApiJson), file(QStringLiteral("zly.xml"), QByteArray(ApiXml).replace("<Mid>3.9876", "<Mid>x"))};
    guard([&] { form.WczytajClick(); });
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("Plik zly.xml nie jest poprawną tabelą"))) << errorsText();
    EXPECT_EQ(count(QStringLiteral("select count(*) from \"KursyWalut\"")), 0);

    messages.boxes.clear();
    files.answers = {file(QStringLiteral("a.json"), ApiJson), file(QStringLiteral("b.json"), SeriesJson)};
    form.Wczytaj->click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wczytano kursów: 4.")});
    EXPECT_EQ(form.IBTable1->recordCount(), 4);

    // A rate typed by hand: "+" and the navigator's Post.
    form.BitBtn1->click();
    const int row = form.IBTable1->currentRow();
    type(*form.DBGrid1, row, 2, QStringLiteral("USD"));
    type(*form.DBGrid1, row, 3, QStringLiteral("3.9001"));
    form.DBNavigator1->click(DbNavigator::Post);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(ExchangeRates::find(db, QStringLiteral("USD"), QDate::currentDate())->rate.text(), QStringLiteral("3.9001"));

    form.DzienZaliczki->click();
    form.BitBtn3->click();
    EXPECT_EQ(ExchangeRates::day(db), ExchangeRates::Day::AdvancePaid);
    form.show();
    EXPECT_TRUE(form.DzienZaliczki->isChecked());
}

// The bank's web service, played by a loopback peer with the service's own answers: a range of days in
// requests of 93 days, days without a table, its error answers, a slow answer, a broken one, and no
// service at all.
TEST(RateDownload, TheServicesAnswersAndFailures)
{
    QFile range(QStringLiteral(NBP_DIR "/a-2026-06-25_2026-06-26.json"));
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const QByteArray tables = range.readAll();
    HttpPeer peer;
    const QString base = peer.address() + QStringLiteral("/api");
    const std::atomic_bool notCancelled{false};
    auto path = [](const char* from, const char* to) { return QStringLiteral("/api/exchangerates/tables/A/%1/%2/?format=json").arg(QLatin1String(from), QLatin1String(to)); };
    peer.answer(path("2026-06-20", "2026-09-20"), {200, tables});
    peer.answer(path("2026-09-21", "2026-09-27"), {404, "404 NotFound - Not Found - Brak danych"});
    QList<int> steps;
    const auto rates = RateDownload::fetch(base, QDate(2026, 6, 20), QDate(2026, 9, 27), notCancelled, [&](int done, int total) { steps << done << total; });
    EXPECT_EQ(rates.size(), 12);
    EXPECT_EQ(peer.requests(), (QStringList{path("2026-06-20", "2026-09-20"), path("2026-09-21", "2026-09-27")}));
    EXPECT_EQ(steps, (QList<int>{1, 2, 2, 2}));
    EXPECT_EQ(RateDownload::requests(QDate(2026, 1, 1), QDate(2026, 12, 31)), 4);

    struct Case {
        HttpPeer::Reply reply;
        const char* said;
    };
    const Case cases[] = {
        {{400, "400 BadRequest - Przekroczony limit 93 dni / Limit of 93 days has been exceeded"},
         "odpowiedział błędem 400 dla dni 2026-10-01 – 2026-10-02: 400 BadRequest - Przekroczony limit 93 dni"},
        {{500, ""}, "odpowiedział błędem 500 dla dni 2026-10-01 – 2026-10-02. Nie zapisano żadnego kursu."},
        {{200, "<html><body>Przerwa techniczna</body></html>"}, "przysłał odpowiedź, której nie można odczytać"},
        {{200, tables, 0, true}, "zostało zerwane w trakcie odpowiedzi"},
        {{200, tables, 3000}, "nie odpowiedział w ciągu 1 s"},
    };
    for (const Case& c : cases) {
        peer.answer(path("2026-10-01", "2026-10-02"), c.reply);
        try {
            RateDownload::fetch(base, QDate(2026, 10, 1), QDate(2026, 10, 2), notCancelled, {}, 1);
            ADD_FAILURE() << "accepted: " << c.said;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.said))) << c.said << "\n" << e.text().toStdString();
        }
    }
    // Nobody listening: the machine is offline or the address is wrong.
    try {
        RateDownload::fetch(QStringLiteral("http://127.0.0.1:9/api"), QDate(2026, 10, 1), QDate(2026, 10, 2), notCancelled, {}, 2);
        ADD_FAILURE() << "no service, no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Nie można połączyć się z http://127.0.0.1:9/api/exchangerates/tables/A/2026-10-01/2026-10-02/"))
                    && e.text().contains(QStringLiteral("sprawdź połączenie z internetem")))
            << e.text().toStdString();
    }
}

// "Pobierz z NBP…" in the rates window: the range and the address asked for, the tables stored, the
// address kept as the setting, the list newest first.
TEST_F(ForeignWindows, TheRatesWindowFetchesTheTablesOfARange)
{
    QFile range(QStringLiteral(NBP_DIR "/a-2026-06-25_2026-06-26.json"));
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    HttpPeer peer;
    peer.answer(QStringLiteral("/exchangerates/tables/A/2026-06-22/2026-06-28/?format=json"), {200, range.readAll()});
    TExchangeRatesForm& form = *windows->ExchangeRatesForm;
    form.show();
    ScriptedModal modal([&](QDialog& d) {
        auto* ask = qobject_cast<TRateDownloadForm*>(&d);
        if (!ask) return 0;
        EXPECT_EQ(ask->Adres->text(), RateDownload::DefaultAddress);
        ask->Od->setDate(QDate(2026, 6, 22));
        ask->Do->setDate(QDate(2026, 6, 28));
        ask->Adres->setText(peer.address());
        ask->OkBtn->click();
        return d.result();
    });
    form.Pobierz->click();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Pobrano tabel: 2, kursów nowych: 12 (już zapisanych, takich samych: 0).")});
    EXPECT_EQ(form.IBTable1->recordCount(), 12);
    EXPECT_EQ(form.IBTable1->fieldByName(QStringLiteral("Data")).value().toDate(), QDate(2026, 6, 26));  // the newest first
    EXPECT_EQ(RateDownload::address(db), peer.address());
    EXPECT_EQ(ExchangeRates::find(db, QStringLiteral("IDR"), QDate(2026, 6, 25))->rate.text(), QStringLiteral("0.00030692"));
}

// The place of a foreign trip: the chooser lists the places of that country from earlier trips and
// takes a new one typed; for a domestic trip it lists the Polish towns, and Enter on a row chooses it.
TEST_F(ForeignWindows, TheCityChooserTakesAPlaceAbroad)
{
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Miasto\",\"Roz\") VALUES (90,1,'Z/9','Berlin','0')"));
    t.exec(QStringLiteral("INSERT INTO \"DelegacjeZagraniczne\" (\"ID_D\",\"Panstwo\",\"Waluta\") VALUES (90,'Niemcy','EUR')"));
    TForm13& cities = *windows->Form13;
    QStringList listed;
    ScriptedModal modal([&](QDialog& d) {
        if (&d != &cities) return 0;
        listed.clear();
        for (int r = 0; r < cities.IBQuery1->recordCount(); ++r) listed << cities.IBQuery1->value(r, 0).asString();
        if (cities.Wpisana->isVisible()) {
            cities.MiastoEdit->setText(QStringLiteral("Monachium"));
            cities.Wpisana->click();
        } else {
            cities.MiastoEdit->setText(QStringLiteral("Gdy"));
            cities.BitBtn1->click();
            cities.DBGrid1->setFocus();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(cities.DBGrid1, &enter);
        }
        return d.result();
    });
    EXPECT_EQ(cities.choose(QString(), QStringLiteral("Niemcy")), std::optional<QString>(QStringLiteral("Monachium")));
    EXPECT_EQ(listed, QStringList{QStringLiteral("Berlin")});
    EXPECT_EQ(cities.choose(QString()), std::optional<QString>(QStringLiteral("Gdynia")));
    EXPECT_GT(listed.size(), 100);  // every Polish town at first
}

// Abroad by car the station and local transport lump sums are not due: the window turns them off and
// says why; by plane they are offered.
TEST_F(ForeignWindows, ByCarNoTransportLumpSums)
{
    TForm2& trip = *windows->Form2;
    trip.EmployeeId = 1;
    trip.show();
    std::vector<bool> offered;
    ScriptedModal modal([&](QDialog& d) {
        auto* abroad = qobject_cast<ForeignTripForm*>(&d);
        if (!abroad) return 0;
        offered.push_back(abroad->Komunikacja->isEnabled() && abroad->Dojazdy->isEnabled());
        if (!abroad->Komunikacja->isEnabled())
            EXPECT_EQ(abroad->Komunikacja->toolTip(), QStringLiteral("Podróż samochodem: ryczałty na dojazdy i komunikację miejscową nie przysługują."));
        return int(QDialog::Rejected);
    });
    trip.ZagranicaBtn->click();  // a company car, the default
    trip.Srodek->setCurrentIndex(trip.Srodek->findData(int(TripOrder::Transport::Plane)));
    trip.ZagranicaBtn->click();
    EXPECT_EQ(offered, (std::vector<bool>{false, true}));
    trip.hide();
}

// "Diety zagraniczne": the delivered table, corrected in place when the regulation changes.
TEST_F(ForeignWindows, TheCountriesTableIsCorrectedInPlace)
{
    TForeignRatesForm& form = *windows->ForeignRatesForm;
    form.show();
    EXPECT_EQ(form.IBTable1->recordCount(), ForeignRates::delivered().size());
    ASSERT_TRUE(form.IBTable1->locate(QStringLiteral("Panstwo"), QStringLiteral("Niemcy")));
    form.DBNavigator1->click(DbNavigator::Edit);
    type(*form.DBGrid1, form.IBTable1->currentRow(), 3, QStringLiteral("52"));
    form.DBNavigator1->click(DbNavigator::Post);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    Statement st(db);
    st.exec(QStringLiteral("select \"Dieta\" from \"DietyZagraniczne\" where \"Panstwo\"='Niemcy'"));
    EXPECT_EQ(st.asMoney().text(), QStringLiteral("52.00"));
}

// A trip to Germany entered and settled through the windows: three days, two hotel invoices and an
// advance in euro, the journey in Poland by the domestic rules. Every figure of the printout as a
// person computes it:
//   in Poland 4 h + 5 h 30 min = 9 h 30 min: half of 45 zł = 22.50 zł;
//   abroad 2 dobas 12 h: 2 × 49 + 24.50 = 122.50 EUR, two breakfasts −14.70: 107.80 EUR;
//   local transport 3 started dobas × 4.90 = 14.70 EUR; hotel 200 + 160 = 360 EUR over 2 × 170:
//   −20 EUR; due abroad 102.50 EUR × 4.25 = 435.63 zł; advance 300 EUR = 1275.00 zł;
//   invoices 850.00 + 680.00 zł; per diem 22.50 + 435.63 = 458.13 zł;
//   balance 1530.00 + 458.13 − 1275.00 = 713.13 zł.
TEST_F(ForeignWindows, AGermanTripIsEnteredAndSettledThroughTheWindows)
{
    employeeWithInsuredCar();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    ExchangeRates::store(db, {{QDate(2026, 5, 29), QStringLiteral("103/A/NBP/2026"), QStringLiteral("EUR"), *CurrencyRate::fromDecimal(QStringLiteral("4.3"))},
                              {yesterday, QStringLiteral("240/A/NBP/2026"), QStringLiteral("EUR"), *CurrencyRate::fromDecimal(QStringLiteral("4.25"))}});
    QDir().mkpath(QStringLiteral("frm"));
    QFile::copy(QStringLiteral(FRM_DIR "/3.fr3"), QStringLiteral("frm/3.fr3"));
    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("rozliczenie.pdf"));

    ScriptedModal modal([&](QDialog& d) {
        if (auto* abroad = qobject_cast<ForeignTripForm*>(&d)) {
            abroad->Panstwo->setCurrentIndex(abroad->Panstwo->findText(QStringLiteral("Niemcy (EUR)")));
            abroad->Wyjazd->setDateTime(at("2026-06-01 03:00"));
            abroad->GranicaWyjazd->setDateTime(at("2026-06-01 07:00"));
            abroad->GranicaPowrot->setDateTime(at("2026-06-03 19:00"));
            abroad->Powrot->setDateTime(at("2026-06-04 00:30"));
            abroad->Sniadania->setValue(2);
            abroad->NoclegiFaktura->setValue(2);
            EXPECT_TRUE(abroad->Komunikacja->isEnabled());  // by plane the local transport lump sum is due
            abroad->Komunikacja->setChecked(true);
            abroad->ZaliczkaWaluta->setText(QStringLiteral("300"));
            abroad->DataZaliczki->setDate(QDate(2026, 5, 29));
            abroad->OkBtn->click();
            return int(QDialog::Accepted);
        }
        if (auto* preview = qobject_cast<ReportPreview*>(&d)) preview->exportTo(ReportExport::Format::Pdf, pdf);
        return 0;
    });

    TForm2& trip = *windows->Form2;
    trip.EmployeeId = 1;
    trip.EmployeeName = QStringLiteral("Jan Kowalski");
    trip.show();
    trip.Edit1->setText(QStringLiteral("Z/1/2026"));
    trip.Edit2->setText(QStringLiteral("Berlin"));
    trip.Srodek->setCurrentIndex(trip.Srodek->findData(int(TripOrder::Transport::Plane)));
    trip.ZagranicaBtn->click();
    EXPECT_EQ(trip.DateTimePicker1->date(), QDate(2026, 6, 1));
    EXPECT_EQ(trip.DateTimePicker2->date(), QDate(2026, 6, 4));
    EXPECT_EQ(trip.Edit4->text(), QStringLiteral("22.50"));  // the journey in Poland
    EXPECT_TRUE(trip.ZagranicaInfo->text().contains(QStringLiteral("Niemcy, należności 122.50 EUR")))  // before the hotel invoices
        << trip.ZagranicaInfo->text().toStdString();
    trip.BitBtn2->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    const qint64 tripId = t.scalar(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='Z/1/2026'")).toLongLong();
    ASSERT_GT(tripId, 0);

    TForm5& invoices = *windows->Form5;
    invoices.TripId = tripId;
    invoices.EmployeeId = 1;
    invoices.TripNumber = QStringLiteral("Z/1/2026");
    invoices.show();
    ASSERT_TRUE(invoices.Waluta->isVisibleTo(&invoices));
    for (const auto& [number, amount] : {std::pair{"H/1", "200"}, std::pair{"H/2", "160"}}) {
        invoices.Edit1->setText(QLatin1String(number));
        invoices.Edit3->setText(QStringLiteral("Hotel Berlin Mitte"));
        invoices.Edit4->setText(QLatin1String(amount));
        invoices.Waluta->setCurrentText(QStringLiteral("EUR"));
        invoices.Nocleg->setChecked(true);
        invoices.BitBtn2->click();
    }
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    invoices.hide();

    // The amount in the currency is shown and found: "200" finds the 200 EUR invoice, whose złoty
    // amount is its refunded part.
    TSzukajFvForm& search = *windows->SzukajFvForm;
    search.show();
    search.KwotaEdit->setText(QStringLiteral("200"));
    search.Szukaj();
    ASSERT_EQ(search.IBQuery1->recordCount(), 1);
    EXPECT_EQ(search.IBQuery1->fieldByName(QStringLiteral("Nr_Fv")).asString(), QStringLiteral("H/1"));
    EXPECT_EQ(search.IBQuery1->fieldByName(QStringLiteral("Waluta")).asString(), QStringLiteral("200.00 EUR"));
    search.hide();

    // Corrected in "Edycja Faktury": typed in euro, converted with the trip.
    TForm6& edit = *windows->Form6;
    edit.TripId = tripId;
    edit.EmployeeId = 1;
    edit.show();
    const auto zloty = [&] {
        return t.scalar(QStringLiteral("select \"Kwota\" from \"Faktury\" where \"Nr_Fv\"='H/2'")).toString();
    };
    for (const char* amount : {"150", "160"}) {
        ASSERT_TRUE(edit.IBQuery1->locate(QStringLiteral("Nr_Fv"), QStringLiteral("H/2")));
        edit.DBGrid1CellClick();
        EXPECT_TRUE(edit.WalutaInfo->isVisibleTo(&edit));
        EXPECT_TRUE(edit.WalutaInfo->text().startsWith(QStringLiteral("Kwota w EUR"))) << edit.WalutaInfo->text().toStdString();
        edit.KwotaEdit->setText(QLatin1String(amount));
        edit.BitBtn2->click();
        ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
        EXPECT_EQ(Money::parse(zloty()).text(), QLatin1String(amount) == QLatin1String("150") ? QStringLiteral("637.50") : QStringLiteral("680.00"));
    }
    edit.hide();

    // The main list names the country and says the rate is not final yet.
    auto listed = [&](bool settled) {
        TForm1& main = *windows->Form1;
        main.CurrentEmployeeId = 1;
        main.show();
        (settled ? main.RB_Roz : main.RB_Nroz)->setChecked(true);
        main.IBQuery1->locate(QStringLiteral("ID_D"), QString::number(tripId));
        const QString text = main.IBQuery1->fieldByName(QStringLiteral("Zagranica")).asString() + QLatin1Char('|')
                             + main.IBQuery1->fieldByName(QStringLiteral("F_2")).asMoney().text();
        main.hide();
        return text;
    };
    EXPECT_EQ(listed(false), QStringLiteral("Niemcy (kurs wstępny)|670.63"));  // the same rate for now

    TForm4& settlement = showSettlement(tripId, 1, QStringLiteral("Z/1/2026"), QStringLiteral("Jan Kowalski"));
    settlement.BitBtn2->click();  // "Rozlicz": converted at the rate of the day before, now final
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    settlement.show();
    EXPECT_TRUE(settlement.Zagranica->text().contains(QStringLiteral("Należności za granicą (diety i ryczałty): 122.50 EUR = 520.63 zł")))
        << settlement.Zagranica->text().toStdString();
    settlement.BitBtn3Click();
    const QString text = pdfText(pdf);
    const QString day = yesterday.toString(Qt::ISODate);
    for (const QString& expected : {QStringLiteral("Podróż zagraniczna: Niemcy, dieta 49.00 EUR za dobę, limit noclegu 170.00 EUR"),
                                    QStringLiteral("Część krajowa podróży: 22.50 zł"),
                                    QStringLiteral("2 pełne doby × 49.00 = 98.00 EUR"),
                                    QStringLiteral("Rozpoczęta doba (12 h): 1/2 diety = 24.50 EUR"),
                                    QStringLiteral("Zapewnione posiłki: −14.70 EUR"),
                                    QStringLiteral("Dieta zagraniczna: 107.80 EUR"),
                                    QStringLiteral("Ryczałt na komunikację miejscową (3 × 10% diety): 14.70 EUR = 62.48 zł"),
                                    QStringLiteral("Hotel wg faktur: 360.00 EUR = 1530.00 zł"),
                                    // each night up to its limit: 200 → 170, 160 → 160
                                    QStringLiteral("Ponad limit noclegu, bez zwrotu (koszt pracownika): 30.00 EUR = 127.50 zł"),
                                    QStringLiteral("Hotel do zwrotu: 330.00 EUR = 1402.50 zł"),
                                    QStringLiteral("Należności za granicą (diety i ryczałty): 122.50 EUR = 520.63 zł"),
                                    QStringLiteral("Zaliczka w walucie (2026-05-29): 300.00 EUR = 1275.00 zł"),
                                    QStringLiteral("Kurs EUR: 4.2500 zł, kurs z tabeli 240/A/NBP/2026 z dnia %1").arg(day),
                                    QStringLiteral("Przeliczenie po kursie średnim NBP z ostatniego dnia roboczego przed dniem rozliczenia"),
                                    QStringLiteral("200.00 EUR"), QStringLiteral("722.50"), QStringLiteral("160.00 EUR"), QStringLiteral("680.00"),
                                    QStringLiteral("1402.50"), QStringLiteral("543.13"), QStringLiteral("1275.00"), QStringLiteral("670.63"),
                                    QStringLiteral("sześćset siedemdziesiąt złotych 63/100")})
        EXPECT_TRUE(text.simplified().contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("kurs wstępny")));
    EXPECT_EQ(listed(true), QStringLiteral("Niemcy|670.63"));
    // The main list's balance is the same figure.
    Statement st(db);
    st.exec(QStringLiteral("select ") + TripQueries::balance() + QStringLiteral(" from \"Delegacje\" where \"ID_D\"=%1").arg(tripId));
    EXPECT_EQ(st.asMoney().text(), QStringLiteral("670.63"));

    // The rate the trip was settled with is not changed by anybody's window or statement...
    try {
        db.action([&] { Statement(db).exec(QStringLiteral("UPDATE \"KursyWalut\" SET \"Kurs\"=4.9000 WHERE \"Waluta\"='EUR'")); });
        ADD_FAILURE() << "the settlement's rate was changed";
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Kursem EUR z dnia %1 przeliczono rozliczoną delegację Z/1/2026: tego kursu nie można zmienić ani usunąć.")
                                .arg(yesterday.toString(Qt::ISODate)));
    }
    // ...and were it changed past the program (an administrator's tool), the settled trip opened and
    // saved without a change (the question answered "Tak") keeps the rate it was settled with, final,
    // and its figures.
    t.exec(QStringLiteral("UPDATE \"KursyWalut\" SET \"Kurs\"=4.9000 WHERE \"Waluta\"='EUR'"));
    TForm3& editTrip = *windows->Form3;
    editTrip.TripId = tripId;
    editTrip.show();
    messages.boxes.clear();
    editTrip.BitBtn2Click();
    editTrip.hide();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Delegacja Z/1/2026 jest rozliczona (%1). Zmienić rozliczoną delegację?")
                                                                     .arg(QDate::currentDate().toString(Qt::ISODate))});
    st.exec(QStringLiteral("select ") + TripQueries::balance() + QStringLiteral(" from \"Delegacje\" where \"ID_D\"=%1").arg(tripId));
    EXPECT_EQ(st.asMoney().text(), QStringLiteral("670.63"));
    st.exec(QStringLiteral("select \"Kurs\" || '|' || \"Kurs_Ostateczny\" from \"DelegacjeZagraniczne\" where \"ID_D\"=%1").arg(tripId));
    EXPECT_EQ(st.asString(), QStringLiteral("4.2500000000|1"));
    EXPECT_EQ(listed(true), QStringLiteral("Niemcy|670.63"));
}

// A trip to Germany and on to Switzerland entered through the window, its euro advance paid out in
// złoty at that day's rate, and a hotel e-invoice in francs booked by "Import e-faktur" onto it (and
// onto no domestic trip). The figures, as a person computes them (rates of yesterday: EUR 4.25,
// CHF 4.50; the advance's day 29 May: EUR 4.30):
//   Germany 08:00 1 June – 20:00 2 June, 36 h: 49 + 24.50 − breakfast 7.35 = 66.15; a night without
//     an invoice 42.50; local transport 2 × 4.90 = 9.80: 118.45 EUR = 503.41 zł
//   Switzerland 20:00 2 June – 10:00 4 June, 38 h: 2 × 88 = 176; local transport 2 × 8.80 = 17.60;
//     the hotel 250 over its night's limit 220: −30: 163.60 CHF = 736.20 zł
//   in Poland 6 h + 3 h = 9 h: 22.50 zł. Per diem 1262.11 zł; the advance 200 EUR × 4.30 = 860.00 zł;
//   the invoice 250 CHF = 1125.00 zł; the balance 1125.00 + 1262.11 − 860.00 = 1527.11 zł.
TEST_F(ForeignWindows, ATripThroughTwoCountriesTakesItsCurrencyInvoicesFromTheBatchImport)
{
    employeeWithInsuredCar();
    const QDate yesterday = QDate::currentDate().addDays(-1);
    ExchangeRates::store(db, {{QDate(2026, 5, 29), QStringLiteral("103/A/NBP/2026"), QStringLiteral("EUR"), *CurrencyRate::fromDecimal(QStringLiteral("4.3"))},
                              {yesterday, QStringLiteral("240/A/NBP/2026"), QStringLiteral("EUR"), *CurrencyRate::fromDecimal(QStringLiteral("4.25"))},
                              {yesterday, QStringLiteral("240/A/NBP/2026"), QStringLiteral("CHF"), *CurrencyRate::fromDecimal(QStringLiteral("4.5"))}});
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\",\"Data_Od\",\"Data_Do\") "
                          "VALUES (50,1,'K/50',1,0,0,0,'2026-06-01','2026-06-04')"));
    QByteArray hotel = sampleEInvoice(QStringLiteral("5260250274"), QStringLiteral("CHF")).toUtf8();
    hotel.replace("Olej napędowy ON", "Nocleg ze śniadaniem").replace("<P_15>345.00</P_15>", "<P_15>250.00</P_15>").replace("2026-04-03", "2026-06-03");
    files.answers = {file(QStringLiteral("hotel_chf.xml"), hotel)};

    QString stagesShown, importStatus;
    QStringList importTrips;
    ScriptedModal modal([&](QDialog& d) {
        if (auto* abroad = qobject_cast<ForeignTripForm*>(&d)) {
            abroad->Panstwo->setCurrentIndex(abroad->Panstwo->findText(QStringLiteral("Niemcy (EUR)")));
            abroad->Wyjazd->setDateTime(at("2026-06-01 02:00"));
            abroad->GranicaWyjazd->setDateTime(at("2026-06-01 08:00"));
            abroad->GranicaPowrot->setDateTime(at("2026-06-04 10:00"));
            abroad->Powrot->setDateTime(at("2026-06-04 13:00"));
            abroad->Sniadania->setValue(1);
            abroad->NoclegiRyczalt->setValue(1);
            EXPECT_TRUE(abroad->Komunikacja->isEnabled());
            abroad->Komunikacja->setChecked(true);
            abroad->ZaliczkaWaluta->setText(QStringLiteral("200"));
            abroad->DataZaliczki->setDate(QDate(2026, 5, 29));
            abroad->ZaliczkaWZlotych->setChecked(true);
            abroad->DodajEtap->click();
            abroad->Panstwo->setCurrentIndex(abroad->Panstwo->findText(QStringLiteral("Szwajcaria (CHF)")));
            abroad->Od->setDateTime(at("2026-06-02 20:00"));
            abroad->NoclegiFaktura->setValue(1);
            abroad->Etap->setCurrentIndex(0);  // back to Germany: what was typed for each stage stays its own
            EXPECT_EQ(abroad->NoclegiRyczalt->value(), 1);
            EXPECT_EQ(abroad->NoclegiFaktura->value(), 0);
            EXPECT_FALSE(abroad->Od->isEnabled());
            stagesShown = abroad->Wynik->text();
            abroad->OkBtn->click();
            return int(QDialog::Accepted);
        }
        if (auto* batch = qobject_cast<TImportEFaktur*>(&d)) {
            importStatus = batch->Tabela->item(0, TImportEFaktur::StatusColumn)->text();
            if (auto* trips = qobject_cast<QComboBox*>(batch->Tabela->cellWidget(0, TImportEFaktur::TripColumn)))
                for (int i = 1; i < trips->count(); ++i) importTrips << trips->itemText(i).section(QLatin1Char(' '), 0, 0);
            batch->Importuj_btnClick();
            return int(QDialog::Accepted);
        }
        return 0;
    });

    TForm2& trip = *windows->Form2;
    trip.EmployeeId = 1;
    trip.EmployeeName = QStringLiteral("Jan Kowalski");
    trip.show();
    trip.Edit1->setText(QStringLiteral("Z/2/2026"));
    trip.Edit2->setText(QStringLiteral("Zurych"));
    trip.Srodek->setCurrentIndex(trip.Srodek->findData(int(TripOrder::Transport::Plane)));
    trip.ZagranicaBtn->click();
    for (const char* line : {"Etap 1: Niemcy, 2026-06-01 08:00 – 2026-06-02 20:00, dieta 49.00 EUR za dobę, limit noclegu 170.00 EUR",
                             "Etap 2: Szwajcaria, 2026-06-02 20:00 – 2026-06-04 10:00, dieta 88.00 CHF za dobę, limit noclegu 220.00 CHF",
                             "Należności za granicą (diety i ryczałty): 118.45 EUR", "Należności za granicą (diety i ryczałty): 193.60 CHF"})
        EXPECT_TRUE(stagesShown.contains(QString::fromUtf8(line))) << line << "\n" << stagesShown.toStdString();
    EXPECT_TRUE(trip.ZagranicaInfo->text().contains(QStringLiteral("Niemcy, Szwajcaria, należności 118.45 EUR + 193.60 CHF")))
        << trip.ZagranicaInfo->text().toStdString();
    trip.BitBtn2->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    const qint64 tripId = t.scalar(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='Z/2/2026'")).toLongLong();
    ASSERT_GT(tripId, 0) << messages.texts(QStringLiteral("info")).join(QLatin1Char('|')).toStdString();
    auto money = [&](const QString& sql) { return Money::parse(t.scalar(sql.arg(tripId)).toString()).text(); };
    // 503.41 + 193.60 × 4.50 + 22.50 before the hotel invoice; the advance at its own day's rate.
    EXPECT_EQ(money(QStringLiteral("select \"Diety\" from \"Delegacje\" where \"ID_D\"=%1")), QStringLiteral("1397.11"));
    EXPECT_EQ(money(QStringLiteral("select \"Zaliczka\" from \"Delegacje\" where \"ID_D\"=%1")), QStringLiteral("860.00"));
    const auto kept = ForeignTrip::load(db, tripId);
    ASSERT_TRUE(kept && kept->later.size() == 1);
    EXPECT_EQ(kept->later[0].country, QStringLiteral("Szwajcaria"));
    EXPECT_EQ(kept->later[0].from, at("2026-06-02 20:00"));
    EXPECT_EQ(kept->later[0].invoiceNights, 1);
    EXPECT_TRUE(kept->advanceInZloty);

    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.Pokaz();  // the main list names every country of the trip
    ASSERT_TRUE(main.IBQuery1->locate(QStringLiteral("ID_D"), QString::number(tripId)));
    EXPECT_EQ(main.IBQuery1->fieldByName(QStringLiteral("Zagranica")).asString(), QStringLiteral("Niemcy, Szwajcaria (kurs wstępny)"));
    main.ImportEFaktur1Click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(importStatus, QStringLiteral("nowa, w CHF, nocleg"));
    EXPECT_EQ(importTrips, QStringList{QStringLiteral("Z/2/2026")});  // not the domestic K/50 of the same days
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Kwota_Waluta\" || ' ' || \"Waluta\" || ' ' || \"Nocleg\" from \"FakturyWaluta\"")).toString(),
              QStringLiteral("250.00 CHF 1"));
    // The invoice counts at its refunded 220 CHF (a night's limit); the per diem is not touched.
    EXPECT_EQ(money(QStringLiteral("select \"Kwota\" from \"Faktury\" where \"ID_D\"=%1")), QStringLiteral("990.00"));
    EXPECT_EQ(money(QStringLiteral("select \"Diety\" from \"Delegacje\" where \"ID_D\"=%1")), QStringLiteral("1397.11"));
    EXPECT_EQ(money(QStringLiteral("select ") + TripQueries::balance() + QStringLiteral(" from \"Delegacje\" where \"ID_D\"=%1")),
              QStringLiteral("1527.11"));

    TForm4& settlement = showSettlement(tripId, 1, QStringLiteral("Z/2/2026"), QStringLiteral("Jan Kowalski"));
    const QString shown = settlement.Zagranica->text();
    for (const QString& line : {QStringLiteral("Należności za granicą (diety i ryczałty): 118.45 EUR = 503.41 zł"),
                                QStringLiteral("Ponad limit noclegu, bez zwrotu (koszt pracownika): 30.00 CHF = 135.00 zł"),
                                QStringLiteral("Hotel do zwrotu: 220.00 CHF = 990.00 zł"),
                                QStringLiteral("Należności za granicą (diety i ryczałty): 193.60 CHF = 871.20 zł"),
                                QStringLiteral("Zaliczka w walucie (2026-05-29) wypłacona w złotych: 200.00 EUR = 860.00 zł po kursie z dnia "
                                               "wypłaty 4.3000 zł, kurs z tabeli 103/A/NBP/2026 z dnia 2026-05-29"),
                                QStringLiteral("Kurs CHF: 4.5000 zł, kurs z tabeli 240/A/NBP/2026 z dnia %1").arg(yesterday.toString(Qt::ISODate))})
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.toStdString();
    settlement.hide();
}

// The domestic calculator's lump sums: nights without a hotel invoice (150 % of the per diem, only for
// nights of at least 6 h between 21:00 and 7:00) and local transport (20 % a started doba), added to
// the per diem: 2 × 45 + 22.50 (2 h of the third doba) + 2 × 67.50 + 3 × 9.00 = 274.50.
TEST_F(ForeignWindows, TheDomesticCalculatorAddsItsLumpSums)
{
    QString shown;
    ScriptedModal modal([&](QDialog& d) {
        auto* calculator = qobject_cast<PerDiemForm*>(&d);
        if (!calculator) return 0;
        calculator->Wyjazd->setDateTime(at("2026-05-10 08:00"));
        calculator->Powrot->setDateTime(at("2026-05-12 10:00"));
        calculator->NoclegiRyczalt->setValue(3);  // only two nights qualify
        calculator->Komunikacja->setChecked(true);
        shown = calculator->Wynik->text();
        calculator->OkBtn->click();
        return int(QDialog::Accepted);
    });
    TForm2& trip = *windows->Form2;
    trip.show();
    trip.PrzepisyBtn->click();
    EXPECT_EQ(trip.Edit4->text(), QStringLiteral("274.50")) << shown.toStdString();
    for (const char* line : {"Noce co najmniej 6 h między 21:00 a 7:00: 2", "Ryczałt za noclegi (2 × 150% diety): 135.00",
                             "Ryczałt na komunikację miejscową (3 × 20% diety): 27.00", "Dieta z ryczałtami: 274.50 zł"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(line))) << line << "\n" << shown.toStdString();
    ASSERT_TRUE(trip.Statutory);
    EXPECT_TRUE(trip.Statutory->describe().endsWith(QStringLiteral("ryczałt za noclegi: 2, ryczałt na komunikację miejscową")));
}

// An e-invoice in the foreign trip's currency is read into "Nowa Faktura" and booked in it.
TEST_F(ForeignWindows, AnEInvoiceInTheTripsCurrencyIsBookedInIt)
{
    t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\",\"Data_Od\",\"Data_Do\") "
                          "VALUES (7,1,'Z/7',1,0,0,0,'2026-06-01','2026-06-01')"));
    ExchangeRates::store(db, {{QDate::currentDate().addDays(-3), QStringLiteral("238/A/NBP/2026"), QStringLiteral("EUR"),
                               *CurrencyRate::fromDecimal(QStringLiteral("4.25"))}});
    ForeignTrip::Data abroad;
    abroad.country = QStringLiteral("Niemcy");
    abroad.currency = QStringLiteral("EUR");
    abroad.perDiemRate = zl("49");
    abroad.hotelLimit = zl("170");
    abroad.departure = abroad.borderOut = abroad.borderBack = abroad.arrival = at("2026-06-01 08:00");
    db.action([&] { ForeignTrip::store(db, 7, abroad); });

    files.answer = file(QStringLiteral("faktura_eur.xml"), sampleEInvoice(QStringLiteral("5260250274"), QStringLiteral("EUR")).toUtf8());
    TForm5& invoices = *windows->Form5;
    invoices.TripId = 7;
    invoices.EmployeeId = 1;
    invoices.show();
    invoices.ZPliku->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(invoices.Waluta->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(invoices.Edit4->text(), QStringLiteral("345.00"));
    invoices.BitBtn2->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Kwota_Waluta\" || ' ' || \"Waluta\" from \"FakturyWaluta\"")).toString(),
              QStringLiteral("345.00 EUR"));
    EXPECT_EQ(Money::parse(t.scalar(QStringLiteral("select \"Kwota\" from \"Faktury\" where \"ID_D\"=7")).toString()).text(),
              QStringLiteral("1466.25"));
    invoices.hide();

    // "Zmień delegację": an invoice in euro goes onto another trip in euro only.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\") VALUES (8,1,'K/8',1,0,0,0)"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\") VALUES (9,1,'Z/9',1,0,0,0)"));
    db.action([&] { ForeignTrip::store(db, 9, abroad); });
    TZmDel_Form& move = *windows->ZmDel_Form;
    auto moveTo = [&](qint64 from, qint64 to) {
        move.TripId = from;
        move.EmployeeId = 1;
        move.show();
        EXPECT_TRUE(move.IBQuery2->locate(QStringLiteral("ID_D"), QString::number(to)));
        move.BitBtn_WykonajClick();
        move.hide();
        return t.scalar(QStringLiteral("select \"ID_D\" from \"Faktury\"")).toLongLong();
    };
    EXPECT_EQ(moveTo(7, 8), 7);
    EXPECT_EQ(messages.texts(QStringLiteral("info")).last(),
              QStringLiteral("Faktura w walucie EUR może być przeniesiona tylko na delegację zagraniczną rozliczaną w EUR."));
    EXPECT_EQ(moveTo(7, 9), 9);
    EXPECT_EQ(moveTo(9, 7), 7);
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();

    // Deleted, the trip takes its part abroad and its invoices' currencies along: a trip or invoice
    // given the same key later inherits nothing.
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    main.SaldoCheck->setChecked(false);
    ASSERT_TRUE(main.IBQuery1->locate(QStringLiteral("ID_D"), QStringLiteral("7")));
    main.UsuDelegacj1Click();
    EXPECT_EQ(count(QStringLiteral("select count(*) from \"DelegacjeZagraniczne\" where \"ID_D\"=7")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from \"FakturyWaluta\"")), 0);
}
