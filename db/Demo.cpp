/*
 * Fills a database with sample data in two ways. fillDemo adds a small office: three employees,
 * two cars with insurance and inspections, companies, hotels, and six trips per employee, each
 * with invoices and a mileage leg. It also adds one trip in a private car, a VAT mileage record, a
 * trip abroad with euro rates and a euro hotel invoice, and a service invoice. fillBench adds one
 * employee with a chosen number of trips and invoices through prepared statements. Both take each
 * table's first key from nextKey and count up from it locally, under DatabaseRules::AsTool inside
 * db.action.
 */
#include "dictionaries/ExchangeRates.h"
#include "dictionaries/ForeignRates.h"
#include "trips/ForeignTrip.h"
#include "trips/PrivateCar.h"
#include "vehicles/MileageRecord.h"
#include "platform/db/DataSet.h"
#include "Schema.h"
#include "schema/DatabaseRules.h"
#include "platform/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {
// Runs one literal SQL statement through a Statement on db.
void exec(Database& db, const QString& sql)
{
    Statement st(db);
    st.exec(sql);
}

// Every value becomes a quoted SQL literal: text is escaped by Sql::quote, dates go through
// Sql::date, and numbers and money are written as quoted text. For example, q(qint64(7)) gives
// '7', which leaves the conversion to the column's type to the engine.
QString q(const QString& v) { return QLatin1Char('\'') + Sql::quote(v) + QLatin1Char('\''); }
QString q(const QDate& d) { return q(Sql::date(d)); }
QString q(qint64 v) { return q(QString::number(v)); }
QString money(double v) { return q(Text::money(v)); }

}

namespace DeliveredDb {
void fillDemo(Database& db)
{
    // The AsTool guard lives until fillDemo returns, so it spans the whole action below.
    const DatabaseRules::AsTool tool(db);
    db.action([&] {
        const QDate today = QDate::currentDate();
        struct Person { const char* imie; const char* nazwisko; const char* stanowisko; };
        const Person people[] = {{"Jan", "Kowalski", "Przedstawiciel handlowy"},
                                 {"Anna", "Nowak", "Kierownik działu"},
                                 {"Piotr", "Wiśniewski", "Serwisant"}};
        // p counts up from the first free key. After the loop it is one past the last employee,
        // which the trip loop's range and the private-car case (p - 1) rely on.
        qint64 firstPerson = nextKey(db, QStringLiteral("Pracownicy"), QStringLiteral("ID_P"));
        qint64 p = firstPerson;
        for (const Person& x : people)
            exec(db, QStringLiteral("INSERT INTO \"Pracownicy\" VALUES (%1,%2,%3,%4)")
                         .arg(q(p++), q(QString::fromUtf8(x.imie)), q(QString::fromUtf8(x.nazwisko)),
                              q(QString::fromUtf8(x.stanowisko))));

        struct Car { const char* producent; const char* marka; const char* poj; const char* rok; const char* rej; };
        const Car cars[] = {{"Skoda", "Octavia", "1968", "2021", "WA 12345"}, {"Toyota", "Corolla", "1798", "2022", "KR 7T123"}};
        // s counts car keys the same way. After the loop, s - 2 is the first car and s - 1 the
        // second, as the mileage record and the service invoice use them.
        qint64 s = nextKey(db, QStringLiteral("Samochody"), QStringLiteral("ID_S"));
        QStringList registrations;
        for (const Car& c : cars) {
            exec(db, QStringLiteral("INSERT INTO \"Samochody\" VALUES (%1,%2,%3,%4,%5,%6,'aktywny')")
                         .arg(q(s), q(QLatin1String(c.producent)), q(QLatin1String(c.marka)), q(QLatin1String(c.poj)),
                              q(QLatin1String(c.rok)), q(QLatin1String(c.rej))));
            // Insurance and inspection run from 1 January of last year to 31 December of next
            // year, so they cover today whatever the date. The policy number carries the car key,
            // e.g. POL/5.
            const QDate from(today.year() - 1, 1, 1), to(today.year() + 1, 12, 31);
            exec(db, QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,%1,%2,'PZU S.A.',%3,%4,%5)")
                         .arg(q(firstPerson), q(s), q(from), q(to), q(QStringLiteral("POL/%1").arg(s))));
            exec(db, QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,%1,%2,'Stacja Kontroli Pojazdów',%3,%4)")
                         .arg(q(firstPerson), q(s), q(from), q(to)));
            registrations << QLatin1String(c.rej);
            ++s;
        }

        const char* companies[][6] = {{"Orlen S.A.", "ul. Chemików 7", "Płock", "09-411", "7740001454", "24 256 00 00"},
                                      {"Shell Polska Sp. z o.o.", "ul. Bitwy Warszawskiej 7a", "Warszawa", "02-366", "5270008597", "22 555 55 55"},
                                      {"Restauracja Pod Lipą", "ul. Rynek 3", "Kraków", "31-042", "6760000001", "12 421 11 11"}};
        // firstCompany + 0 and + 1 receive the fuel invoices, alternating by trip; meal invoices
        // and the euro hotel invoice go to + 2.
        qint64 f = nextKey(db, QStringLiteral("Firmy"), QStringLiteral("ID_F"));
        const qint64 firstCompany = f;
        for (auto& c : companies)
            exec(db, QStringLiteral("INSERT INTO \"Firmy\" VALUES (%1,%2,%3,%4,%5,%6,%7)")
                         .arg(q(f++), q(QString::fromUtf8(c[0])), q(QString::fromUtf8(c[1])), q(QString::fromUtf8(c[2])),
                              q(QString::fromUtf8(c[3])), q(QString::fromUtf8(c[4])), q(QString::fromUtf8(c[5]))));

        const char* hotels[][3] = {{"Hotel Polonia", "Kraków", "ul. Basztowa 25"},
                                   {"Hotel Mercure", "Gdańsk", "ul. Jana Heweliusza 22"},
                                   {"Hotel Ibis", "Poznań", "ul. Kazimierza Wielkiego 23"}};
        qint64 h = nextKey(db, QStringLiteral("Hotel"), QStringLiteral("ID_H"));
        const qint64 firstHotel = h;
        // The street goes before the city in the insert, the reverse of the array's order.
        for (auto& x : hotels)
            exec(db, QStringLiteral("INSERT INTO \"Hotel\" VALUES (%1,%2,%3,%4,'','','','brak uwag')")
                         .arg(q(h++), q(QString::fromUtf8(x[0])), q(QString::fromUtf8(x[2])), q(QString::fromUtf8(x[1]))));

        const char* cities[] = {"Kraków", "Gdańsk", "Poznań", "Wrocław", "Łódź", "Lublin"};
        qint64 d = nextKey(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"));
        qint64 inv = nextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"));
        qint64 km = nextKey(db, QStringLiteral("Kilometrowka"), QStringLiteral("ID_K"));
        qint64 abroadTrip = 0;  // the first person's last trip
        for (qint64 person = firstPerson; person < p; ++person) {
            for (int t = 0; t < 6; ++t) {
                // Trips step back from today by 20 days each and are shifted by person % 3, so
                // employees differ: for t = 0 the trip starts 120 days back, for t = 5 20 days
                // back. Lengths cycle through 1, 2 and 3 days. t = 0..2 are settled with both
                // settlement dates set; t = 3..5 stay open with NULL.
                const QDate from = today.addDays(-20 * (6 - t) - int(person % 3));
                const int days = 1 + (t % 3);
                const QDate to = from.addDays(days - 1);
                const bool settled = t < 3;
                if (person == firstPerson && t == 5) abroadTrip = d;
                const double diety = 45.0 * days;
                const double advance = t % 2 ? 300 : 0;
                // Multi-day trips get one of the three demo hotels by t % 3, while one-day trips
                // store 1. Trips alternate between the two cars' registrations, and odd trips
                // carry an advance of 300.
                exec(db, QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\","
                                        "\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\",\"Data_P\",\"Data_R\") "
                                        "VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,%12,%13,%14)")
                             .arg(q(d), q(person), q(QString::fromUtf8(cities[(t + person) % 6])), money(advance), q(days),
                                  q(days > 1 ? firstHotel + t % 3 : 1), q(settled ? 1 : 0), q(from), q(to))
                             .arg(q(QStringLiteral("%1/%2/%3").arg(d).arg(person).arg(from.year())), money(diety),
                                  q(registrations[t % 2]), settled ? q(to.addDays(2)) : QStringLiteral("NULL"),
                                  settled ? q(to.addDays(5)) : QStringLiteral("NULL")));
                // Even t gets two invoices and odd t three. The first is fuel at 250 + 13.37 t
                // (316.85 at t = 5); the others are meals at 48.5 + 10 i. Each invoice takes the
                // trip's settled flag and start date.
                for (int i = 0; i < 2 + t % 2; ++i) {
                    const bool fuel = i == 0;
                    const double amount = fuel ? 250.0 + 13.37 * t : 48.5 + 10 * i;
                    exec(db, QStringLiteral("INSERT INTO \"Faktury\" VALUES (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,NULL,0)")
                                 .arg(q(inv), q(person), q(d), q(settled ? 1 : 0), q(firstCompany + (fuel ? t % 2 : 2)),
                                      q(fuel ? QStringLiteral("Paliwo ON") : QStringLiteral("Posiłek")), money(amount),
                                      q(QStringLiteral("FV/%1/%2").arg(inv).arg(from.year())), q(from))
                                 .arg(fuel ? QStringLiteral("'%1'").arg(Text::money(amount / 6.2)) : QStringLiteral("0")));
                    ++inv;
                }
                // One mileage leg per trip, from Warszawa to the trip's city, of length 120 + 40
                // t, e.g. 320 at t = 5.
                exec(db, QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (%1,%2,'Warszawa',%3,%4,%5,%6)")
                             .arg(q(km++), q(from), q(QString::fromUtf8(cities[(t + person) % 6])), q(120 + 40 * t), q(d), q(person)));
                // The last person's last trip went in their own car, refunded a kilometre.
                if (person == p - 1 && t == 5) {
                    // The rate is read from the database for a large car at fill time. The trip's
                    // car is then switched to this registration, and PrivateCar::store saves the
                    // car for the trip.
                    PrivateCar::Car own{QStringLiteral("PO 4K221"), 1390, PrivateCar::Kind::LargeCar, PrivateCar::currentRate(db, PrivateCar::Kind::LargeCar)};
                    exec(db, QStringLiteral("UPDATE \"Delegacje\" SET \"Samochod\"=%1 where \"ID_D\"=%2").arg(q(own.registration), q(d)));
                    PrivateCar::store(db, d, own);
                }
                ++d;
            }
        }
        // The first car's VAT mileage record, monthly since the first day of the month four months ago;
        // each ended month has its odometer reading, the one before last 3 km above its entries.
        {
            MileageRecord::Record record;
            record.carId = s - 2;
            record.started = QDate(today.year(), today.month(), 1).addMonths(-4);
            record.startReading = 44800;
            MileageRecord::store(db, record);
            const auto months = MileageRecord::periods(record, MileageRecord::entries(db, record), {}, record.started, today);
            qint64 reading = record.startReading;
            // Every period but the last, which is still running, gets a reading. Readings
            // accumulate: each adds (km + 99) / 100, which rounds km / 100 up (12345 gives 124),
            // and the second-to-last period adds 3 more. With five periods, four readings are
            // stored and the fourth carries the extra 3.
            for (int i = 0; i + 1 < months.size(); ++i) {
                reading += (months[i].km + 99) / 100 + (i + 2 == months.size() ? 3 : 0);
                MileageRecord::storeReading(db, record.carId, months[i].last, reading);
            }
        }
        // The first person's last trip went to Germany and back through Austria: the part abroad, a hotel invoice in euro, the
        // central bank's rates of the last days, converted as saving the trip does.
        {
            // abroadTrip is the first employee's t = 5 trip, three days long (1 + 5 % 3). It
            // therefore spans two nights and passes the from < to test for the Austrian stage.
            const qint64 trip = abroadTrip;
            DataSet row(db);
            row.open(QStringLiteral("Select \"Data_Od\",\"Data_Do\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip));
            const QDate from = row.field(0).asDate(), to = row.field(1).asDate();
            // Two euro rates are stored, dated 8 days and 1 day before today, with table numbers
            // carrying the current year.
            ExchangeRates::store(db, {{today.addDays(-8), QStringLiteral("231/A/NBP/%1").arg(today.year()), QStringLiteral("EUR"),
                                       *CurrencyRate::fromDecimal(QStringLiteral("4.2681"))},
                                      {today.addDays(-1), QStringLiteral("236/A/NBP/%1").arg(today.year()), QStringLiteral("EUR"),
                                       *CurrencyRate::fromDecimal(QStringLiteral("4.2417"))}});
            const auto germany = ForeignRates::all(db);
            ForeignTrip::Data abroad;
            // If no country is named Niemcy, the trip keeps the fields' defaults; if several are,
            // the last one found wins.
            for (const auto& c : germany)
                if (c.name == QLatin1String("Niemcy")) {
                    abroad.countryId = c.id;
                    abroad.country = c.name;
                    abroad.currency = c.currency;
                    abroad.perDiemRate = c.perDiem;
                    abroad.hotelLimit = c.hotelLimit;
                }
            abroad.departure = QDateTime(from, QTime(5, 0));
            abroad.borderOut = QDateTime(from, QTime(9, 30));
            abroad.borderBack = QDateTime(to, QTime(15, 0));
            abroad.arrival = QDateTime(to, QTime(19, 45));
            // meals and invoiceNights take the trip's day difference, 2 for this three-day trip.
            abroad.meals = {from.daysTo(to) > 0 ? int(from.daysTo(to)) : 0, 0, 0};
            abroad.invoiceNights = int(from.daysTo(to));
            abroad.localTransport = false;  // by car: no local transport lump sum
            // Money::grosze takes hundredths: 20000 is 200.00 and 2250 is 22.50.
            abroad.advance = Money::grosze(20000);
            abroad.advanceDate = from.addDays(-2);
            abroad.domesticPerDiem = Money::grosze(2250);
            // On the way back through Austria: a second country, its own per diem from crossing into it.
            for (const auto& c : germany)
                if (c.name == QLatin1String("Austria") && from < to)
                    abroad.later << ForeignTrip::Stage{QDateTime(to, QTime(6, 0)), c.id, c.name, c.currency, c.perDiem, c.hotelLimit};
            // The foreign part is stored first, and convert runs last, after the euro invoice
            // below exists.
            ForeignTrip::store(db, trip, abroad);
            exec(db, QStringLiteral("UPDATE \"Delegacje\" SET \"Miasto\"='Berlin' where \"ID_D\"=%1").arg(trip));
            // The invoice's own amount is 0; its euro amount, 312.40, sits in FakturyWaluta for
            // max(1, nights) nights, 2 here.
            exec(db, QStringLiteral("INSERT INTO \"Faktury\" VALUES (%1,%2,%3,0,%4,'Hotel Berlin Mitte',0,'RE-2026-0815',%5,0,NULL,0)")
                         .arg(q(inv), q(firstPerson), q(trip), q(firstCompany + 2), q(to)));
            exec(db, QStringLiteral("INSERT INTO \"FakturyWaluta\" (\"ID_F\",\"Waluta\",\"Kwota_Waluta\",\"Nocleg\",\"Noclegi\") VALUES (%1,'EUR',%2,1,%3)")
                         .arg(q(inv), QStringLiteral("312.40"), q(std::max<qint64>(1, from.daysTo(to)))));
            ++inv;
            ForeignTrip::convert(db, trip, QDate(), false);
        }
        // A service invoice for the second car (s - 1), dated ten days back, with one line item of
        // 830.
        qint64 fe = nextKey(db, QStringLiteral("FakturyEksp"), QStringLiteral("ID_FE"));
        exec(db, QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Data\",\"Roz\",\"Platnosc\",\"Wystawil\","
                                "\"Kwota\",\"Zaliczka\",\"ID_S\",\"Przebieg\") VALUES (%1,%2,'SERW/1/2026',%3,0,0,%4,'830.00',0,%5,45210)")
                     .arg(q(fe), q(firstPerson), q(today.addDays(-10)), q(firstCompany), q(s - 1)));
        exec(db, QStringLiteral("INSERT INTO \"FakturyEkspPoz\" VALUES (%1,%2,'Wymiana oleju i filtrów','830')").arg(q(1), q(fe)));
    });
}

// Adds one employee and `trips` trips, each with one mileage leg, then marks every tenth trip
// foreign and spreads `invoices` invoices over the trips. Each statement is prepared once and
// rebound for every row, and a failed exec is passed to Database::fail.
void fillBench(Database& db, int trips, int invoices)
{
    const DatabaseRules::AsTool tool(db);
    db.action([&] {
        const qint64 person = nextKey(db, QStringLiteral("Pracownicy"), QStringLiteral("ID_P"));
        exec(db, QStringLiteral("INSERT INTO \"Pracownicy\" VALUES (%1,'Test','Wydajności','Benchmark')").arg(q(person)));
        qint64 d = nextKey(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"));
        qint64 inv = nextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"));
        // Trip keys run from firstTrip upward without gaps, so the foreign and invoice loops can
        // address a trip as firstTrip + index.
        QSqlQuery trip(db.handle());
        trip.prepare(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\","
                                    "\"Roz\",\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\") "
                                    "VALUES (?,?,?,?,?,1,?,?,?,?,?,?)"));
        // Each trip in one of five cars, with one leg in the mileage log (the fuel chart reads them).
        QSqlQuery leg(db.handle());
        leg.prepare(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (?,?,'Warszawa','Kraków',?,?,?)"));
        qint64 k = nextKey(db, QStringLiteral("Kilometrowka"), QStringLiteral("ID_K"));
        QSqlQuery invoice(db.handle());
        invoice.prepare(QStringLiteral("INSERT INTO \"Faktury\" VALUES (?,?,?,?,1,'Paliwo',?,?,?,10,NULL,0)"));
        const QDate start(2000, 1, 1);
        const qint64 firstTrip = d;
        for (int t = 0; t < trips; ++t, ++d) {
            // Trip t starts 2t days after 1 January 2000 and lasts two days, so trips never
            // overlap. Odd t are settled, and the car cycles through WB 0 to WB 4.
            const QDate from = start.addDays(t * 2);
            const QList<QVariant> values = {d, person, QStringLiteral("Kraków"), 100.0, 2, t % 2 ? 1 : 0, from,
                                            from.addDays(1), QStringLiteral("B/%1").arg(t), 90.0, QStringLiteral("WB %1").arg(t % 5)};
            for (int i = 0; i < values.size(); ++i) trip.bindValue(i, values[i]);
            if (!trip.exec()) Database::fail(trip.lastError());
            // Leg lengths cycle through 100..399 by t % 300.
            const QList<QVariant> legValues = {k++, from, 100 + t % 300, d, person};
            for (int i = 0; i < legValues.size(); ++i) leg.bindValue(i, legValues[i]);
            if (!leg.exec()) Database::fail(leg.lastError());
        }
        // A tenth of the trips are foreign (half of those settled at a final rate).
        QSqlQuery abroad(db.handle());
        abroad.prepare(QStringLiteral("INSERT INTO \"DelegacjeZagraniczne\" (\"ID_D\",\"ID_DZ\",\"Panstwo\",\"Waluta\",\"Stawka\","
                                      "\"Limit_Noclegu\",\"Kurs\",\"Kurs_Ostateczny\") VALUES (?,1,'Niemcy','EUR',49,170,4.25,?)"));
        // Foreign rows go to trips 0, 10, 20 and so on. The last bound value alternates by (t /
        // 10) % 2: 0 for trip 0, 1 for trip 10.
        for (int t = 0; t < trips; t += 10) {
            abroad.bindValue(0, firstTrip + t);
            abroad.bindValue(1, (t / 10) % 2);
            if (!abroad.exec()) Database::fail(abroad.lastError());
        }
        for (int i = 0; i < invoices; ++i, ++inv) {
            // Invoice i goes to trip i % trips in turn, so 100000 trips and 1000000 invoices give
            // ten per trip. Its settled flag follows the trip's odd or even position, its date is
            // the trip's start, and amounts cycle from 12.34 to 111.34.
            const qint64 tripId = trips ? firstTrip + i % trips : 0;
            const QList<QVariant> values = {inv, person, tripId, (tripId - firstTrip) % 2, 12.34 + i % 100,
                                            QStringLiteral("B/%1").arg(inv), start.addDays((i % trips) * 2)};
            for (int k = 0; k < values.size(); ++k) invoice.bindValue(k, values[k]);
            if (!invoice.exec()) Database::fail(invoice.lastError());
        }
    });
}
}
