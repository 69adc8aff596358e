// Mileage records as the law asks for them: the VAT record of a company car (numbered entries,
// odometer readings, period totals and differences) and a private car refunded a kilometre.
#include "AppFixture.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "platform/ui/Guard.h"
#include "platform/Error.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportPreview.h"
#include "trips/Edycja_DEL.h"
#include "trips/Kilometrowka.h"
#include "trips/Nowa_DEL.h"
#include "trips/PrivateCar.h"
#include "trips/TripQueries.h"
#include "trips/Roz_Del.h"
#include "vehicles/MileageRecord.h"
#include "staff/Employees.h"
#include "trips/TripOrder.h"
#include "vehicles/MileageRecordForm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <gtest/gtest.h>

using MileageRecord::Period;

// The settlement periods of a record: each period's entries and kilometres, its readings (the first
// from the record's start, the next from the end of the one before), the difference between the
// odometer and the entries, and a record that ends inside a period.
TEST(MileageRecordPeriods, TotalsAgainstTheOdometer)
{
    EXPECT_EQ(MileageRecord::periodTitle(Period::Quarter, QDate(2026, 5, 10)), QStringLiteral("II kwartał 2026"));
    EXPECT_EQ(MileageRecord::periodTitle(Period::Month, QDate(2026, 10, 31)), QStringLiteral("październik 2026"));
    EXPECT_EQ(MileageRecord::periodStart(Period::Quarter, QDate(2026, 5, 10)), QDate(2026, 4, 1));
    EXPECT_EQ(MileageRecord::periodEnd(Period::Quarter, QDate(2026, 11, 30)), QDate(2026, 12, 31));
    EXPECT_EQ(MileageRecord::periodEnd(Period::Month, QDate(2028, 2, 3)), QDate(2028, 2, 29));
    for (const auto& [hundredths, text] : {std::pair{34050, "340.5"}, {29500, "295"}, {-525, "-5.25"}, {-50, "-0.5"}, {7, "0.07"}})
        EXPECT_EQ(MileageRecord::km(hundredths), QLatin1String(text)) << hundredths;

    MileageRecord::Record r;
    r.started = QDate(2026, 1, 15);
    r.startReading = 1000;
    r.ended = QDate(2026, 4, 10);
    r.endReading = 1190;
    auto entry = [](int number, QDate date, qint64 km) {
        MileageRecord::Entry e;
        e.number = number;
        e.date = date;
        e.km = km;
        return e;
    };
    const QList<MileageRecord::Entry> entries = {entry(1, {2026, 1, 20}, 10000), entry(2, {2026, 2, 3}, 5000), entry(3, {2026, 2, 28}, 2525),
                                                 entry(4, {2026, 4, 1}, 1000)};
    const QMap<QDate, qint64> readings = {{QDate(2026, 1, 31), 1100}, {QDate(2026, 2, 28), 1170}};
    const auto periods = MileageRecord::periods(r, entries, readings, QDate(2026, 1, 1), QDate(2026, 12, 31));
    ASSERT_EQ(periods.size(), 4);  // January to April: the record ended on 10 April
    struct Expected {
        const char* title;
        QDate first, last;
        int entries;
        qint64 km, since;
        std::optional<qint64> start, end, difference;
    };
    const Expected expected[] = {
        {"styczeń 2026", {2026, 1, 15}, {2026, 1, 31}, 1, 10000, 10000, 1000, 1100, 0},
        {"luty 2026", {2026, 2, 1}, {2026, 2, 28}, 2, 7525, 17525, 1100, 1170, -525},      // 70 km on the odometer, 75.25 entered
        {"marzec 2026", {2026, 3, 1}, {2026, 3, 31}, 0, 0, 17525, 1170, std::nullopt, std::nullopt},  // no reading typed yet
        {"kwiecień 2026", {2026, 4, 1}, {2026, 4, 10}, 1, 1000, 18525, std::nullopt, 1190, std::nullopt},
    };
    for (int i = 0; i < 4; ++i) {
        const auto& p = periods[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.title, QString::fromUtf8(e.title));
        EXPECT_EQ(p.first, e.first) << e.title;
        EXPECT_EQ(p.last, e.last) << e.title;
        EXPECT_EQ(p.entries.size(), e.entries) << e.title;
        EXPECT_EQ(p.km, e.km) << e.title;
        EXPECT_EQ(p.kmSinceStart, e.since) << e.title;
        EXPECT_EQ(p.startReading, e.start) << e.title;
        EXPECT_EQ(p.endReading, e.end) << e.title;
        EXPECT_EQ(p.difference(), e.difference) << e.title;
    }
    EXPECT_TRUE(periods[3].endsRecord);
}

namespace {
class MileageRecords : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir().mkpath(QStringLiteral("frm"));
        for (const char* f : {"3.fr3", "4.fr3", "7.fr3"}) QFile::copy(QStringLiteral(FRM_DIR "/") + QLatin1String(f), QStringLiteral("frm/") + QLatin1String(f));
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addEmployee(2, QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("Handlowiec"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
    }
    // A leg typed into the trip's "Kilometrówka".
    void leg(qint64 employee, qint64 trip, QDate day, const char* from, const char* to, const char* km)
    {
        TKilom_Form& form = *windows->Kilom_Form;
        form.EmployeeId = employee;
        form.TripId = trip;
        form.show();
        form.Data->setDate(day);
        form.ZEdit->setText(QString::fromUtf8(from));
        form.DoEdit->setText(QString::fromUtf8(to));
        form.LKEdit->setText(QLatin1String(km));
        form.AddBitBtnClick();
        form.hide();
    }
    QString money(const QString& sql) { return Money::parse(t.scalar(sql).toString()).text(); }
    // Prints through the preview into a PDF, read back as text.
    QString printedPdf(const std::function<void()>& print, const QString& name)
    {
        const QString pdf = QDir::current().absoluteFilePath(name);
        ScriptedModal modal([&](QDialog& d) {
            if (auto* preview = qobject_cast<ReportPreview*>(&d)) preview->exportTo(ReportExport::Format::Pdf, pdf);
            return 0;
        });
        print();
        return pdfText(pdf);
    }
};
}

// A company car's second quarter: started on 1 April at the reading of its last operating-cost
// invoice, four uses by two people numbered in the order of their dates (entered out of order; a
// leg before the record is not one), the reading at the quarter's end 4.5 km above the entries.
TEST_F(MileageRecords, ACompanyCarsQuarterIsPrintedWithItsNumbersReadingsAndDifference)
{
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Data\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\","
                          "\"ID_S\",\"Przebieg\") VALUES (1,1,'SERW/1',  '2026-03-28',0,0,1,'830.00',0,1,45210)"));
    for (const auto& [id, employee, number, city, from, to] :
         {std::tuple{4, 1, "D/4", "Łódź", "2026-03-15", "2026-03-15"}, {5, 1, "D/5", "Kraków", "2026-04-02", "2026-04-03"},
          {6, 2, "D/6", "Gdańsk", "2026-05-10", "2026-05-11"}})
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Miasto\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\",\"Data_Od\",\"Data_Do\","
                              "\"Samochod\") VALUES (%1,%2,'%3','%4',1,0,0,0,'%5','%6','WA 1')")
                   .arg(id)
                   .arg(employee)
                   .arg(QLatin1String(number), QString::fromUtf8(city), QLatin1String(from), QLatin1String(to)));
    leg(2, 6, {2026, 5, 10}, "Warszawa", "Gdańsk", "340");
    leg(2, 6, {2026, 5, 11}, "Gdańsk", "Warszawa", "340,5");
    leg(1, 5, {2026, 4, 2}, "Warszawa", "Kraków", "295");
    leg(1, 5, {2026, 4, 3}, "Kraków", "Warszawa", "295");
    leg(1, 4, {2026, 3, 15}, "Warszawa", "Łódź", "135");
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();

    // A trip whose order says its purpose: the record takes it.
    t.exec(QStringLiteral("INSERT INTO \"DelegacjePolecenie\" (\"ID_D\",\"Cel\",\"Srodek\") VALUES (6,'Targi','sluzbowy')"));
    TMileageRecordForm& form = *windows->MileageRecordForm;
    form.show();
    form.Rok->setValue(2026);
    form.DataOd->setDate(QDate(2026, 4, 1));
    EXPECT_EQ(form.ZFaktur->text(), QStringLiteral("z faktur eksploatacyjnych: 45210 km (2026-03-28)"));
    form.PrzepiszBtn->click();
    EXPECT_EQ(form.StanOd->value(), 45210);
    form.Okres->setCurrentIndex(1);  // quarterly
    form.ZapiszBtnClick();
    ASSERT_EQ(form.Okresy->rowCount(), 3);  // II to IV quarter of 2026
    EXPECT_EQ(form.Okresy->item(0, 0)->text(), QStringLiteral("II kwartał 2026"));
    form.Okresy->item(0, TMileageRecordForm::ReadingColumn)->setText(QStringLiteral("46485"));
    form.ZapiszStanyBtnClick();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(form.Okresy->item(0, 5)->text(), QStringLiteral("1270.5"));
    EXPECT_EQ(form.Okresy->item(0, 6)->text(), QStringLiteral("4.5"));  // the odometer's 1275 km less the entries'
    EXPECT_EQ(form.Okresy->item(1, 4)->text(), QStringLiteral("46485"));  // the next quarter begins there

    // A reading that is no number is refused whole: nothing of it is stored.
    form.Okresy->item(1, TMileageRecordForm::ReadingColumn)->setText(QStringLiteral("47 000 km"));
    form.ZapiszStanyBtn->click();
    EXPECT_EQ(messages.errors().value(0), QStringLiteral("Stan licznika na koniec okresu III kwartał 2026: „47000km” nie jest liczbą kilometrów."));
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from \"StanyLicznika\"")).toInt(), 1);
    messages.boxes.clear();

    form.Wydruk->setCurrentIndex(form.Wydruk->findText(QStringLiteral("II kwartał 2026")));
    const QString text = printedPdf([&] { form.DrukujBtn->click(); }, QStringLiteral("ewidencja.pdf")).simplified();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    for (const char* expected :
         {"Ewidencja przebiegu pojazdu – II kwartał 2026", "numer rejestracyjny WA 1",
          "Dzień rozpoczęcia prowadzenia ewidencji: 2026-04-01, stan licznika na ten dzień: 45210 km",
          "Dzień zakończenia prowadzenia ewidencji: ewidencja prowadzona nadal", "Okresy rozliczeniowe: kwartały", "Okres rozliczeniowy: II kwartał 2026 (2026-04-01 – 2026-06-30)",
          "Stan licznika na początku okresu: 45210 km",
          // Each entry: its number, day and purpose, then its route, kilometres and driver (the purpose's end wraps below).
          "1 2026-04-02 delegacja D/5 – Warszawa – Kraków 295 Jan Kowalski", "2 2026-04-03 delegacja D/5 – Kraków – Warszawa 295 Jan Kowalski",
          "3 2026-05-10 Targi (delegacja D/ Warszawa – Gdańsk 340 Anna Nowak 6)", "4 2026-05-11 Targi (delegacja D/ Gdańsk – Warszawa 340.5 Anna Nowak 6)",
          "Razem w okresie 1270.5",
          "Stan licznika na koniec okresu: 46485 km", "Liczba km od początku ewidencji: 1270.5",
          "Różnica: licznik 1275 km, wpisy 1270.5 km – różnica 4.5 km", "Potwierdzenie podatnika za okres II kwartał 2026", "strona 1 z 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Łódź")));  // before the record began

    // A leg of a day the readings have closed would renumber the entries after it: asked first.
    auto legs = [&] { return t.scalar(QStringLiteral("select count(*) from \"Kilometrowka\" where \"ID_D\"=6")).toInt(); };
    messages.answers = {false};
    leg(2, 6, {2026, 5, 10}, "Gdańsk", "Sopot", "12");
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("ask"))[0].startsWith(
        QStringLiteral("Ewidencja przebiegu (VAT) samochodu WA 1 jest zamknięta stanem licznika z dnia 2026-06-30 (okresy są wydrukowane "
                       "i potwierdzone). Zmiana z dnia 2026-05-10")));
    EXPECT_EQ(legs(), 2);
    // After the last reading the record does not ask; the day outside the trip's days does (answered yes).
    leg(2, 6, {2026, 7, 2}, "Gdańsk", "Sopot", "12");
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);
    EXPECT_EQ(messages.texts(QStringLiteral("ask"))[1],
              QStringLiteral("Dzień 2026-07-02 jest poza dniami delegacji (2026-05-10 – 2026-05-11). Zapisać odcinek mimo to?"));
    EXPECT_EQ(legs(), 3);
    // A leg longer than a day's driving is asked for too ("Nie": not saved).
    messages.answers = {false};
    leg(2, 6, {2026, 5, 11}, "Gdańsk", "Sopot", "12000");
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 3);
    EXPECT_EQ(messages.texts(QStringLiteral("ask"))[2], QStringLiteral("12000 km w jednym odcinku to więcej niż 1500 km. Zapisać odcinek mimo to?"));
    EXPECT_EQ(legs(), 3);

    // Deleting a leg of the closed quarter is asked for too ("Nie": it stays); past the windows the
    // database refuses it, naming the period; the trip's car is not changed under it either.
    TKilom_Form& log = *windows->Kilom_Form;
    log.EmployeeId = 2;
    log.TripId = 6;
    log.show();
    ASSERT_TRUE(log.IBQuery1->locate(QStringLiteral("Data"), QStringLiteral("2026-05-10")));
    messages.boxes.clear();
    messages.answers = {true, false};  // "Czy usunąć…?" yes, open the period: no
    log.DelBitBtnClick();
    log.hide();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);
    EXPECT_EQ(legs(), 3);
    const QString refusal = QStringLiteral("Wpis z dnia 2026-05-10 należy do okresu ewidencji przebiegu (VAT) samochodu WA 1 zamkniętego stanem "
                                           "licznika z dnia 2026-06-30. Okres trzeba najpierw otworzyć w programie.");
    for (const char* sql : {"DELETE FROM \"Kilometrowka\" WHERE \"ID_D\"=6 AND \"Data\"='2026-05-10'",
                            "UPDATE \"Kilometrowka\" SET \"Kilometry\"=1 WHERE \"ID_D\"=6 AND \"Data\"='2026-05-10'",
                            "UPDATE \"Delegacje\" SET \"Samochod\"='KR 2' WHERE \"ID_D\"=6", "DELETE FROM \"Delegacje\" WHERE \"ID_D\"=6"}) {
        try {
            db.action([&] { Statement(db).exec(QLatin1String(sql)); });
            ADD_FAILURE() << "written: " << sql;
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), refusal) << sql;
        }
    }
    EXPECT_EQ(legs(), 3);
    // "Tak": the period is opened for that change, and the trail keeps it.
    log.show();
    ASSERT_TRUE(log.IBQuery1->locate(QStringLiteral("Data"), QStringLiteral("2026-05-10")));
    messages.answers = {true, true};
    log.DelBitBtnClick();
    log.hide();
    EXPECT_EQ(legs(), 2);
    EXPECT_GT(t.count(QStringLiteral("select count(*) from \"HistoriaZmian\" where \"Tabela\"='Kilometrowka' and \"Zmiana\"='D' and \"ID_D\"=6")), 0);

    // A new start would drop the closed quarter: refused, the record and its reading stay; nor is the
    // car deleted from under its record.
    form.show();
    form.Rok->setValue(2026);
    form.DataOd->setDate(QDate(2026, 5, 1));
    messages.boxes.clear();
    guard([&] { form.ZapiszBtnClick(); });
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_EQ(messages.errors()[0], QStringLiteral("Ewidencja przebiegu (VAT) samochodu WA 1 ma okresy zamknięte stanem licznika (do dnia "
                                                   "2026-06-30): jej początku, stanu licznika na początek ani okresu rozliczeniowego nie można "
                                                   "zmienić, bo zamknięte okresy zostałyby utracone."));
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Data_Od\" from \"EwidencjaPrzebiegu\"")).toDate(), QDate(2026, 4, 1));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from \"StanyLicznika\"")), 1);
    EXPECT_THROW(db.action([&] { Statement(db).exec(QStringLiteral("DELETE FROM \"Samochody\" WHERE \"ID_S\"=1")); }), AppError);

    // "Otwórz okres" on the quarter: asked, its reading removed (the trail keeps it), its legs free again.
    form.show();
    form.Rok->setValue(2026);
    form.Okresy->setCurrentCell(0, 0);
    messages.boxes.clear();
    messages.answers = {true};
    form.OtworzOkresBtnClick();
    ASSERT_EQ(messages.texts(QStringLiteral("ask")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("ask"))[0].startsWith(QStringLiteral("Otworzyć okres II kwartał 2026?")));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from \"StanyLicznika\"")), 0);
    db.action([&] { Statement(db).exec(QStringLiteral("UPDATE \"Kilometrowka\" SET \"Kilometry\"=341 WHERE \"ID_D\"=6 AND \"Data\"='2026-05-11'")); });

    // Ended, and a new record begun after its end: the car keeps both, the ended one as it was.
    form.DataOd->setDate(QDate(2026, 4, 1));
    form.Zakonczona->setChecked(true);
    form.DataDo->setDate(QDate(2026, 9, 30));
    form.StanDo->setValue(47000);
    messages.boxes.clear();
    form.ZapiszBtnClick();
    form.Zakonczona->setChecked(false);
    form.DataOd->setDate(QDate(2026, 10, 1));
    form.StanOd->setValue(47000);
    form.ZapiszBtnClick();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(messages.texts(QStringLiteral("info")).value(1), QStringLiteral("Rozpoczęto nową ewidencję; poprzednia, zakończona, została bez zmian."));
    EXPECT_EQ(t.scalar(QStringLiteral("select list(\"Data_Od\" || '..' || coalesce(cast(\"Data_Do\" as varchar(10)), ''), ' ') from "
                                      "(select \"Data_Od\", \"Data_Do\" from \"EwidencjaPrzebiegu\" order by \"Data_Od\")")).toString(),
              QStringLiteral("2026-04-01..2026-09-30 2026-10-01.."));

    // "Historia zmian" of the record: the reading, the record and the deleted leg, newest first.
    QStringList what;
    {
        ScriptedModal modal([&](QDialog& d) {
            if (auto* h = qobject_cast<TChangeHistoryForm*>(&d))
                for (int r = 0; r < h->IBQuery1->recordCount(); ++r)
                    what << h->IBQuery1->value(r, h->IBQuery1->fieldIndex(QStringLiteral("Co"))).asString();
            return 0;
        });
        form.HistoriaBtnClick();
    }
    EXPECT_EQ(what.value(0), QStringLiteral("Ewidencja przebiegu"));  // the new record
    EXPECT_TRUE(what.contains(QStringLiteral("Kilometrówka")) && what.contains(QStringLiteral("Stan licznika")) && what.contains(QStringLiteral("Ewidencja przebiegu"))) << what.join(QLatin1Char('|')).toStdString();
}

// A trip in the employee's own car: refunded its legs' kilometres at the rate of its engine, in the
// trip's balance, its settlement and its log; a rate changed later is for new trips only.
TEST_F(MileageRecords, APrivateCarIsRefundedAKilometreAtTheRateItWasEnteredWith)
{
    struct Case {
        int capacity;
        PrivateCar::Kind kind;
        const char* rate;
    };
    for (const Case& c : {Case{900, PrivateCar::Kind::SmallCar, "0.89"}, Case{901, PrivateCar::Kind::LargeCar, "1.15"}})
        EXPECT_EQ(PrivateCar::carOf(c.capacity), c.kind) << c.capacity;
    for (const auto& [kind, rate] : {std::pair{PrivateCar::Kind::SmallCar, "0.89"}, {PrivateCar::Kind::LargeCar, "1.15"},
                                     {PrivateCar::Kind::Motorcycle, "0.69"}, {PrivateCar::Kind::Moped, "0.42"}})
        EXPECT_EQ(PrivateCar::currentRate(db, kind).text(), QLatin1String(rate)) << PrivateCar::name(kind).toStdString();

    // The company car has no insurance: a trip in the employee's own car is saved all the same.
    TForm2& trip = *windows->Form2;
    auto newTrip = [&](const char* number, int capacity) {
        trip.EmployeeId = 1;
        trip.EmployeeName = QStringLiteral("Jan Kowalski");
        trip.show();
        trip.Edit1->setText(QLatin1String(number));
        trip.Edit2->setText(QStringLiteral("Poznań"));
        trip.Prywatny->setChecked(true);
        trip.PrywatnyNrRej->setText(QStringLiteral("WE 12345"));
        trip.PrywatnyPojemnosc->setValue(capacity);
        const QString info = trip.PrywatnyInfo->text();
        trip.BitBtn2->click();
        return info;
    };
    EXPECT_TRUE(newTrip("P/1", 1598).startsWith(QStringLiteral("Zwrot 1.15 zł za 1 km")));
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    const qint64 first = t.scalar(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='P/1'")).toLongLong();
    ASSERT_GT(first, 0) << messages.texts(QStringLiteral("info")).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Samochod\" from \"Delegacje\" where \"ID_D\"=%1").arg(first)).toString().trimmed(), QStringLiteral("WE 12345"));
    const QDate today = QDate::currentDate();
    leg(1, first, today, "Warszawa", "Poznań", "160");
    leg(1, first, today, "Poznań", "Warszawa", "160");
    EXPECT_EQ(money(QStringLiteral("select \"Zwrot_Km\" from \"Delegacje\" where \"ID_D\"=%1").arg(first)), QStringLiteral("368.00"));
    // The balance: the one-day per diem 45.00 and the refund 320 × 1.15.
    Statement balance(db);
    balance.exec(QStringLiteral("select ") + TripQueries::balance() + QStringLiteral(" from \"Delegacje\" where \"ID_D\"=%1").arg(first));
    EXPECT_EQ(balance.asMoney().text(), QStringLiteral("413.00"));
    // The main list: the car is the employee's own, the balance has the refund.
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    ASSERT_TRUE(main.IBQuery1->locate(QStringLiteral("ID_D"), QString::number(first)));
    EXPECT_EQ(main.IBQuery1->fieldByName(QStringLiteral("Marka")).asString(), QStringLiteral("prywatny"));
    EXPECT_EQ(main.IBQuery1->fieldByName(QStringLiteral("F_2")).asMoney().text(), QStringLiteral("413.00"));
    main.hide();

    TForm4& settlement = showSettlement(first, 1, QStringLiteral("P/1"), QStringLiteral("Jan Kowalski"));
    const QString line = QStringLiteral("WE 12345, samochód osobowy o pojemności powyżej 900 cm³ (1598 cm³), 1.15 zł/km: 320 km = 368.00 zł");
    EXPECT_EQ(settlement.Prywatny->text(), QStringLiteral("Samochód prywatny: ") + line);
    const QString settled = printedPdf([&] { settlement.BitBtn3Click(); }, QStringLiteral("rozliczenie.pdf")).simplified();
    // The description wraps around its amount in the table's first column.
    for (const QString& expected : {QStringLiteral("Pracownik: Jan Kowalski Stanowisko: Handlowiec"),
                                    QStringLiteral("Środek transportu: samochód prywatny WE 12345"),
                                    QStringLiteral("Diety 45.00 1 dzień bez godzin wyjazdu i powrotu: dni × stawka Zwrot za przejazdy samochodem prywatnym (WE 12345"),
                                    QStringLiteral("1.15 zł/km: 320 km = 368.00 zł)"), QStringLiteral("368.00"),
                                    QStringLiteral("Razem 413.00 Zaliczka 0.00 Do wypłaty pracownikowi 413.00"),
                                    QStringLiteral("czterysta trzynaście złotych 00/100"), QStringLiteral("Zatwierdzono do wypłaty 413.00 zł")})
        EXPECT_TRUE(settled.contains(expected)) << expected.toStdString() << "\n" << settled.toStdString();
    settlement.hide();

    TKilom_Form& log = *windows->Kilom_Form;
    log.EmployeeId = 1;
    log.TripId = first;
    log.show();
    log.Podsum->setChecked(true);
    const QString logged = printedPdf([&] { log.BitBtnPrintClick(); }, QStringLiteral("kilometrowka.pdf")).simplified();
    for (const char* expected : {"delegacja P/1", "pojazd prywatny pracownika – samochód osobowy o pojemności powyżej 900 cm³, nr rejestracyjny WE 12345, pojemność silnika 1598 cm³, zwrot 1.15 zł za 1 km",
                                 "Warszawa Poznań Poznań 160 184.00", "Razem kilometrów 320 368.00", "Zwrot kosztów przejazdu samochodem prywatnym: 368.00 zł", "podpis pracownika"})
        EXPECT_TRUE(logged.contains(QString::fromUtf8(expected))) << expected << "\n" << logged.toStdString();
    log.hide();

    // The rate changes: the trip entered before keeps its own, saved again; a new trip takes the new one.
    t.exec(QStringLiteral("UPDATE \"Stawki\" SET \"Wartosc\"=1.20 where \"Parent\"='km901'"));
    TForm3& edit = *windows->Form3;
    edit.TripId = first;
    edit.show();
    EXPECT_TRUE(edit.Prywatny->isChecked());
    EXPECT_TRUE(edit.PrywatnyInfo->text().startsWith(QStringLiteral("Zwrot 1.15 zł za 1 km (stawka z dnia zapisu delegacji)")));
    edit.BitBtn2->click();
    edit.hide();
    EXPECT_EQ(money(QStringLiteral("select \"Stawka\" from \"DelegacjePrywatne\" where \"ID_D\"=%1").arg(first)), QStringLiteral("1.15"));
    EXPECT_EQ(money(QStringLiteral("select \"Zwrot_Km\" from \"Delegacje\" where \"ID_D\"=%1").arg(first)), QStringLiteral("368.00"));
    const QString above = newTrip("P/2", 1598);
    EXPECT_TRUE(above.startsWith(QStringLiteral("Zwrot 1.20 zł za 1 km")));
    // Taken, but above the statute: the window says the excess is the employee's taxable income.
    EXPECT_TRUE(above.endsWith(QStringLiteral("Stawka wyższa niż ustawowa 1.15 zł: nadwyżka 0.05 zł za 1 km jest przychodem pracownika do opodatkowania.")))
        << above.toStdString();
    EXPECT_EQ(money(QStringLiteral("select p.\"Stawka\" from \"DelegacjePrywatne\" p join \"Delegacje\" d on d.\"ID_D\"=p.\"ID_D\" where d.\"Nr_Del\"='P/2'")),
              QStringLiteral("1.20"));
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();

    // One rounding: three legs of 10.5 km at 0.89 zł are 31.5 km × 0.89 = 28.035 → 28.04 zł (each leg
    // rounded alone would give 28.05); the settlement and the log show that sum, the log's legs add up to it.
    EXPECT_TRUE(newTrip("P/3", 899).startsWith(QStringLiteral("Zwrot 0.89 zł za 1 km")));
    const qint64 third = t.scalar(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='P/3'")).toLongLong();
    for (int i = 0; i < 3; ++i) leg(1, third, today, "Warszawa", "Grodzisk", "10.5");
    EXPECT_EQ(money(QStringLiteral("select \"Zwrot_Km\" from \"Delegacje\" where \"ID_D\"=%1").arg(third)), QStringLiteral("28.04"));
    TForm4& small = showSettlement(third, 1, QStringLiteral("P/3"), QStringLiteral("Jan Kowalski"));
    EXPECT_TRUE(small.Prywatny->text().endsWith(QStringLiteral("31.5 km = 28.04 zł"))) << small.Prywatny->text().toStdString();
    small.hide();
    // The record names the employee's address and each entry's purpose from the trip's order.
    db.action([&] {
        Employees::setAddress(db, 1, QStringLiteral("ul. Lipowa 1, 00-001 Warszawa"));
        TripOrder::store(db, third, {QStringLiteral("Szkolenie"), QString(), QString(), TripOrder::Transport::PrivateCar, QString()});
    });
    log.TripId = third;
    log.show();
    log.Podsum->setChecked(true);
    const QString third_log = printedPdf([&] { log.BitBtnPrintClick(); }, QStringLiteral("kilometrowka3.pdf")).simplified();
    // The private car's entries are numbered from 1, whatever their keys, without asking for it.
    for (const char* expected : {"Pracownik: Jan Kowalski, adres: ul. Lipowa 1, 00-001 Warszawa", "Szkolenie (Poznań)", "Nr wpisu Data", "Kwota zwrotu 1 ", "Poznań) 10.5 9.35 2 ", "Poznań) 10.5 9.34 3 ", "Razem kilometrów 31.5 28.04",
                                 "Zwrot kosztów przejazdu samochodem prywatnym: 28.04 zł"})
        EXPECT_TRUE(third_log.contains(QString::fromUtf8(expected))) << expected << "\n" << third_log.toStdString();
    log.hide();

    // A car's kind follows its engine: 1598 cm³ is not refunded as a car up to 900 cm³.
    trip.show();
    trip.Edit1->setText(QStringLiteral("P/4"));
    trip.Edit2->setText(QStringLiteral("Poznań"));
    trip.Prywatny->setChecked(true);
    trip.PrywatnyNrRej->setText(QStringLiteral("WE 12345"));
    trip.PrywatnyPojemnosc->setValue(1598);
    trip.PrywatnyRodzaj->setCurrentIndex(trip.PrywatnyRodzaj->findData(int(PrivateCar::Kind::SmallCar)));
    messages.boxes.clear();
    trip.BitBtn2->click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Samochód prywatny: pojemność 1598 cm³ to samochód osobowy o pojemności powyżej 900 cm³; "
                                                            "popraw rodzaj albo pojemność.")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from \"Delegacje\" where \"Nr_Del\"='P/4'")), 0);
    trip.hide();
}

// An odometer goes only forward: a period's reading below the start or the period before, and an
// end below the last period's, are refused with both readings named.
TEST(MileageReadings, NeverGoBack)
{
    MileageRecord::Record r;
    r.started = QDate(2026, 4, 1);
    r.startReading = 45210;
    const QMap<QDate, qint64> stored{{QDate(2026, 6, 30), 46485}};
    struct Case {
        QList<std::pair<QDate, std::optional<qint64>>> typed;
        std::optional<qint64> end;
        const char* said;  // empty: accepted
    };
    const Case cases[] = {
        {{{QDate(2026, 9, 30), 47000}}, std::nullopt, ""},
        {{{QDate(2026, 9, 30), 46000}}, std::nullopt,
         "Stan licznika z dnia 2026-09-30 (46000 km) jest mniejszy niż stan z dnia 2026-06-30, poprzedniego okresu (46485 km)"},
        {{{QDate(2026, 6, 30), 45000}}, std::nullopt, "jest mniejszy niż stan na rozpoczęcie ewidencji 2026-04-01 (45210 km)"},
        {{{QDate(2026, 6, 30), std::nullopt}, {QDate(2026, 9, 30), 45300}}, std::nullopt, ""},  // a removed reading is not compared
        {{}, 46400, "Stan licznika na zakończenie ewidencji (46400 km) jest mniejszy niż stan z dnia 2026-06-30"},
        {{}, 46500, ""},
    };
    for (const Case& c : cases) {
        MileageRecord::Record withEnd = r;
        withEnd.endReading = c.end;
        if (c.end) withEnd.ended = QDate(2026, 7, 15);
        const QString problem = MileageRecord::readingProblem(withEnd, stored, c.typed);
        if (QLatin1String(c.said).isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        else
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.said))) << c.said << "\n" << problem.toStdString();
    }
}
