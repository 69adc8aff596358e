// New trip and edit trip: days and per diem from the rates, the checks, the choosers, saving.
#include "app/Build.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QSpinBox>
#include <QDateTimeEdit>
#include "platform/Text.h"
#include "trips/PerDiem.h"
#include "trips/PrivateCar.h"
#include "trips/TripQueries.h"
#include "platform/db/Database.h"
#include "AppFixture.h"
#include "core/Main.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "trips/Edycja_DEL.h"
#include "trips/Nowa_DEL.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QTimeEdit>
#include "platform/report/ReportPreview.h"
#include "trips/Roz_Del.h"
#include "trips/TripOrder.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
class Trips : public AppFixture {
protected:
    // Each test starts from a known state: AppFixture::SetUp runs first so that t and windows
    // exist. The rows are written before form->show(), because the showing reads the car list; the
    // employee is set before show as well. The seeded trip counts, so trips() starts at 1.
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        // DodajStoresTheTripWithItsChoices picks this hotel in the chooser and expects 2 in the
        // saved trip's Hotel column and "Hotel Polonia" in Edit5.
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\") VALUES ('2','Hotel Polonia')"));
        // Car 1 is covered for the whole of 2026; car 2 has no insurance.
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        // Car 2 has the 'nieaktywny' status and no policy or inspection. The checks test selects
        // it by row to get the "not covered on any day" message.
        t.addCar(2, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("1200"), QStringLiteral("2015"), QStringLiteral("KR 2"), QStringLiteral("nieaktywny"));
        t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'1','1','PZU','2026-01-01','2026-12-31','P/1')"));
        t.exec(QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,'1','1','SKP','2026-01-01','2026-12-31')"));
        // This trip belongs to employee 9, not the one the window is for. The duplicate-number
        // check must still refuse A/1, so numbers are unique across employees.
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES ('1','9','A/1','1','0')"));
        // The window object is owned by windows and reused. Saving hides it and clears Edit1, so a
        // test that saves twice calls show() again in between.
        form = windows->Form2;
        form->EmployeeId = 1;
        form->EmployeeName = QStringLiteral("Jan Kowalski");
        form->show();
    }
    // Each setDate takes effect at once: the tests read Edit3 and Edit4 straight after, with no
    // separate recalculation call. Setting the second picker can on its own report a missing rate.
    void setDates(const char* from, const char* to)
    {
        form->DateTimePicker1->setDate(QDate::fromString(QLatin1String(from), Qt::ISODate));
        form->DateTimePicker2->setDate(QDate::fromString(QLatin1String(to), Qt::ISODate));
    }
    // This updates every Stawki row whose Parent is kind, including rows a test has inserted. The
    // window reads the rate again on the next date change, so a rate changed after show() still
    // applies.
    void setRate(const char* kind, const char* value)
    {
        t.exec(QStringLiteral("UPDATE \"Stawki\" SET \"Wartosc\"='%1' where \"Parent\"='%2'").arg(QLatin1String(value), QLatin1String(kind)));
    }
    // Counts every trip of every employee, so a refused save leaves it at 1, the seeded trip.
    int trips() { return count(QStringLiteral("Select count(*) from \"Delegacje\"")); }
    TForm2* form = nullptr;
};
}

// After show both dates are today, which gives one day and the one-day rate shown with two
// decimals (45.00). The advance is 0 and there is no hotel. No message box may open just from
// showing the window.
TEST_F(Trips, EveryShowingStartsTodayWithOneDayAndTheOneDayRate)
{
    EXPECT_EQ(form->DateTimePicker1->date(), QDate::currentDate());
    EXPECT_EQ(form->DateTimePicker2->date(), QDate::currentDate());
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("1"));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("45.00"));
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("0"));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("Bez hotelu"));
    EXPECT_EQ(form->Edit6->text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(form->DBGrid1->cell(1).asString(), QStringLiteral("WA 1"));  // active cars first
    EXPECT_TRUE(messages.boxes.empty());
}

// Days count both end dates, in either order, and the multi-day rate is set to 30. The 10th to the
// 10th gives 1 day at the one-day rate 45.00. The 10th to the 11th gives 2 × 30 = 60, and the 12th
// back to the 10th gives 3 × 30 = 90, shown without decimals.
TEST_F(Trips, DaysCountBothEndsInEitherOrderAndPerDiemFollowsTheRates)
{
    setRate("2d", "30");
    struct Case { const char* from; const char* to; const char* days; const char* perDiem; };
    const Case cases[] = {{"2026-05-10", "2026-05-10", "1", "45.00"},
                          {"2026-05-10", "2026-05-11", "2", "60"},
                          {"2026-05-12", "2026-05-10", "3", "90"}};
    for (const Case& c : cases) {
        setDates(c.from, c.to);
        EXPECT_EQ(form->Edit3->text(), QLatin1String(c.days)) << c.from << " " << c.to;
        EXPECT_EQ(form->Edit4->text(), QLatin1String(c.perDiem)) << c.from << " " << c.to;
    }
}

TEST_F(Trips, DodajStoresTheTripWithItsChoices)
{
    setDates("2026-05-12", "2026-05-10");
    // A quote, a slash and the LIKE wildcards % and _ must reach the Nr_Del column unchanged; the
    // values check below compares them.
    form->Edit1->setText(QStringLiteral("O'Neil/%_1"));  // quotes and wildcards are plain text
    form->Edit7->setText(QStringLiteral("150.5"));
    // While modal is alive it answers every modal dialog the window opens. The city dialog gets a
    // typed town, then its two buttons in turn; the hotel chooser gets row 1 picked. Returning 0
    // is the dialog's exec result.
    ScriptedModal modal([&](QDialog& d) {
        if (&d == windows->Form13) {
            auto& city = *windows->Form13;
            city.MiastoEdit->setText(QStringLiteral("Zakopane"));
            city.BitBtn1Click();
            city.BitBtn2Click();
        }
        if (&d == windows->Hotel) {
            windows->Hotel->IBQuery1->setCurrentRow(1);
            windows->Hotel->Wybierz_btnClick();
        }
        return 0;
    });
    // BitBtn1 opens the city dialog and BitBtn4 the hotel chooser, in that order; the assertions
    // below see both choices in Edit2 and Edit5.
    form->BitBtn1Click();
    form->BitBtn4Click();
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Zakopane"));
    EXPECT_EQ(form->Edit5->text(), QStringLiteral("Hotel Polonia"));
    form->BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Delegacja dodana")}) << errorsText();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    // The new trip gets ID_D 2, the next after the seeded trip. The dates are stored as typed,
    // 12th then 10th, not swapped, and the days are 3. The advance 150.5 comes back as 150.50. The
    // per diem is 135.00, that is 3 × 45 under the seeded multi-day rate.
    DataSet row(t.db());
    row.open(QStringLiteral("Select \"ID_P\",\"Nr_Del\",\"Samochod\",\"Zaliczka\",\"Data_Od\",\"Data_Do\",\"Ilosc_dni\",\"Roz\","
                            "\"Miasto\",\"Hotel\",\"Diety\" from \"Delegacje\" where \"ID_D\"=2"));
    ASSERT_EQ(row.recordCount(), 1);
    QStringList values;
    for (int c = 0; c < row.fieldCount(); ++c) values << row.displayText(0, c);
    EXPECT_EQ(values, (QStringList{"1", "O'Neil/%_1", "WA 1", "150.50", "2026-05-12", "2026-05-10", "3", "0", "Zakopane", "2",
                                   "135.00"}));
}

TEST_F(Trips, TheChecksRefuseAndKeepEverythingTyped)
{
    // Each case starts from coverage for the whole year and valid fields, breaks one thing in
    // prepare, and saves. It expects exactly one info box containing the case's message, no new
    // row, the window still shown and the number still typed.
    struct Case { const char* name; std::function<void()> prepare; QString message; };
    const Case cases[] = {
        {"number of another employee's trip", [&] { form->Edit1->setText(QStringLiteral("A/1")); },
         QStringLiteral("Taki numer delegacji już istnieje! Popraw")},
        // A policy holds its first and last day: one ending the day before the trip's last leaves that day out.
        {"insurance ending the day before the last", [&] {
             // With the trip on the 10th–11th, a policy of only the 10th leaves the 11th
             // uncovered, and that day is named in the message.
             t.exec(QStringLiteral("UPDATE \"Ubezpieczenia\" SET \"DataOD\"='2026-05-10', \"DataDO\"='2026-05-10'"));
         }, QStringLiteral("Ubezpieczenie samochodu WA 1 nie obejmuje dnia 2026-05-11. Dodaj polisę w menu Samochody > Ubezpieczenie albo wybierz inny samochód.")},
        {"inspection beginning on the second day", [&] {
             // An inspection starting on the 11th leaves the trip's first day, the 10th,
             // uncovered.
             t.exec(QStringLiteral("UPDATE \"Przeglady\" SET \"Data_Od\"='2026-05-11'"));
         }, QStringLiteral("Przegląd samochodu WA 1 nie obejmuje dnia 2026-05-10. Dodaj przegląd w menu Samochody > Przeglady albo wybierz inny samochód.")},
        {"car without insurance", [&] { form->IBTable1->setCurrentRow(1); }, QStringLiteral("nie obejmuje dni 2026-05-10 – 2026-05-11.")},
    };
    for (const Case& c : cases) {
        // The coverage is restored before each case, because the previous case's prepare left its
        // dates changed.
        t.exec(QStringLiteral("UPDATE \"Ubezpieczenia\" SET \"DataOD\"='2026-01-01', \"DataDO\"='2026-12-31'"));
        t.exec(QStringLiteral("UPDATE \"Przeglady\" SET \"Data_Od\"='2026-01-01', \"Data_Do\"='2026-12-31'"));
        form->show();
        setDates("2026-05-10", "2026-05-11");
        form->Edit1->setText(QStringLiteral("B/1"));
        form->Edit2->setText(QStringLiteral("Radom"));
        c.prepare();
        // Cleared here so that boxes raised while showing or typing are not counted, only those
        // from this save.
        messages.boxes.clear();
        form->BitBtn2Click();
        ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1) << c.name;
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).first().contains(c.message)) << c.name << ": " << messages.texts(QStringLiteral("info")).first().toStdString();
        EXPECT_EQ(trips(), 1) << c.name;
        EXPECT_TRUE(form->isVisible()) << c.name;
        EXPECT_FALSE(form->Edit1->text().isEmpty()) << c.name;
    }
    // A "%" or "_" typed as the number matches only itself.
    messages.boxes.clear();
    // Row 0 is the covered car again: the previous case left row 1, which has no policy, selected.
    form->IBTable1->setCurrentRow(0);
    form->Edit1->setText(QStringLiteral("%"));
    form->Edit2->setText(QStringLiteral("Radom"));
    form->BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Delegacja dodana")}) << errorsText();
    // The save above hid the window and cleared its fields, so it is shown again and the dates and
    // place are typed anew.
    form->show();
    setDates("2026-05-10", "2026-05-11");
    form->Edit1->setText(QStringLiteral("A_1"));
    form->Edit2->setText(QStringLiteral("Radom"));
    form->BitBtn2Click();
    // Three trips mean that "%" did not match A/1 and "A_1" did not match it either: the number
    // check compares the whole text, not a pattern.
    EXPECT_EQ(trips(), 3);
}

TEST_F(Trips, AMissingOrFractionalRateIsReportedAndNothingIsSavedWithoutAPerDiem)
{
    setDates("2026-05-10", "2026-05-10");
    // With the multi-day rate gone, a one-day trip still has its rate. The change to two days must
    // report the missing 2d rate in exactly one error.
    t.exec(QStringLiteral("DELETE FROM \"Stawki\" where \"Parent\"='2d'"));
    form->DateTimePicker2->setDate(QDate(2026, 5, 11));
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("Brak aktualnej stawki diety wielodniowej (2d)")));
    // The days are still counted (2) while the per diem is left empty, and a save without a per
    // diem is refused with a second error.
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->Edit4->text().isEmpty());
    form->Edit1->setText(QStringLiteral("C/1"));
    form->Edit2->setText(QStringLiteral("Radom"));
    form->BitBtn2->click();
    EXPECT_EQ(messages.errors().size(), 2u);
    EXPECT_EQ(trips(), 1);

    // This adds a 2d rate whose value is 45.5. The next date change reports it as an error that
    // quotes the amount as 45.50, instead of using it.
    t.exec(QStringLiteral("INSERT INTO \"Stawki\" VALUES ('50','45.5','1','2d','nowa')"));
    form->DateTimePicker2->setDate(QDate(2026, 5, 12));
    ASSERT_EQ(messages.errors().size(), 3u);
    EXPECT_TRUE(messages.errors()[2].contains(QStringLiteral("45.50"))) << errorsText();
    // setRate updates every 2d row, the inserted one included. On the 10th–11th that gives 2 × 50
    // = 100, and the window stays open through all three reports.
    setRate("2d", "50");  // corrected in the rates: the next date change uses it
    form->DateTimePicker2->setDate(QDate(2026, 5, 11));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("100"));
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Trips, AnAdvanceThatIsNotAnAmountIsRefusedClearly)
{
    setDates("2026-05-10", "2026-05-11");
    form->Edit1->setText(QStringLiteral("D/1"));
    form->Edit2->setText(QStringLiteral("Radom"));
    // An amount followed by currency text is refused with an error that quotes what was typed; no
    // row is written.
    form->Edit7->setText(QStringLiteral("12,5 zł"));
    form->BitBtn2->click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Zaliczka: „12,5 zł” nie jest poprawną liczbą.")});
    EXPECT_EQ(trips(), 1);
    // As Poles write it: stored as the same amount.
    messages.boxes.clear();
    // A space as the thousands separator and a comma as the decimal mark are accepted: "1 212,5"
    // is stored as 1212.5.
    form->Edit7->setText(QStringLiteral("1 212,5"));
    form->BitBtn2->click();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Zaliczka\" from \"Delegacje\" where \"Nr_Del\"='D/1'")).toDouble(), 1212.5);
}

TEST_F(Trips, NewTripFromTheMainWindowIsListedAndCurrent)
{
    // Form2 is rejected first, because the main window opens the same object modally through
    // NowaDelegacja1Click.
    form->reject();
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.CurrentEmployeeName = QStringLiteral("Jan Kowalski");
    main.show();
    ASSERT_EQ(main.IBQuery1->recordCount(), 0);
    // The lambda fills and saves Form2 only; any other dialog gets 0. Saving inside the modal call
    // lets the main window refresh its list after the dialog returns.
    ScriptedModal modal([&](QDialog& d) {
        if (&d != windows->Form2) return 0;
        setDates("2026-06-01", "2026-06-03");
        form->Edit1->setText(QStringLiteral("N/1"));
        form->Edit2->setText(QStringLiteral("Radom"));
        form->BitBtn2Click();
        return 0;
    });
    main.NowaDelegacja1Click();
    // The employee had no trips. Afterwards the list holds the new one as its current row, and the
    // balance shows its per diem: 1–3 June is 3 days × 45 = 135.00.
    ASSERT_EQ(main.IBQuery1->recordCount(), 1);
    EXPECT_EQ(main.IBQuery1->currentRow(), 0);
    EXPECT_EQ(main.DBGrid1->cell(TForm1::ColNr_Del).asString(), QStringLiteral("N/1"));
    EXPECT_EQ(main.Edit_Saldo->text(), QStringLiteral("135.00"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

namespace {
// Trips for the edit window. Form2 is rejected so only Form3 is in play. Trip 7 uses car KR 2, a
// per diem of 999 and a filled settlement; trip 8 uses WA 1. Both rows are written by position, so
// they follow the table's column order.
class EditTrip : public Trips {
protected:
    void SetUp() override
    {
        Trips::SetUp();
        form->reject();
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" VALUES ('7','1','Gdańsk','200','9','2','1','2026-03-02','2026-03-04',"
                              "'E/7','999','KR 2','2026-03-06','2026-03-08',NULL)"));
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" VALUES ('8','1','Poznań','0','1','1','0','2026-04-01','2026-04-01',"
                              "'E/8','45','WA 1',NULL,NULL,NULL)"));
        edit = windows->Form3;
    }
    TForm3* edit = nullptr;
};
}

// The edit window loads by TripId. Days are recomputed from the dates (2–4 March gives 3), while
// the per diem is the stored one. The grid's current car must be the trip's own.
TEST_F(EditTrip, ShowReadsTheTripByPositionAndSelectsItsCar)
{
    edit->TripId = 7;
    edit->show();
    EXPECT_EQ(edit->Edit1->text(), QStringLiteral("E/7"));
    EXPECT_EQ(edit->Edit2->text(), QStringLiteral("Gdańsk"));
    EXPECT_EQ(edit->Edit7->text(), QStringLiteral("200.00"));
    EXPECT_EQ(edit->DateTimePicker1->date(), QDate(2026, 3, 2));
    EXPECT_EQ(edit->DateTimePicker2->date(), QDate(2026, 3, 4));
    EXPECT_EQ(edit->Edit3->text(), QStringLiteral("3"));
    EXPECT_EQ(edit->Edit4->text(), QStringLiteral("999.00"));  // the stored per diem, not today's rates
    EXPECT_EQ(edit->Edit5->text(), QStringLiteral("Hotel Polonia"));
    EXPECT_EQ(edit->DBGrid1->cell(1).asString(), QStringLiteral("KR 2"));
    // The window is closed and shown again for trip 8. Its car WA 1 sits at an earlier row, so a
    // selection left over from trip 7 would show the wrong car.
    edit->BitBtn3Click();
    // A trip whose car comes earlier in the list still gets its own car.
    edit->TripId = 8;
    edit->show();
    EXPECT_EQ(edit->DBGrid1->cell(1).asString(), QStringLiteral("WA 1"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(EditTrip, ModyfikujRewritesTheTripAndKeepsItSettled)
{
    setRate("2d", "50");
    edit->TripId = 7;
    edit->show();
    // Another trip's number is held by the database: refused, nothing written, what was typed stays.
    edit->Edit1->setText(QStringLiteral("A/1"));
    // Row 0 of the car list is WA 1, which the row check below expects in Samochod.
    edit->IBTable1->setCurrentRow(0);  // a car without insurance is accepted
    // The refusal expected here is the one about a number already held in the database. The row
    // keeps E/7 and the typed A/1 stays in Edit1.
    guard([&] { edit->BitBtn2Click(); });
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Delegacja o numerze A/1 już istnieje (także zapisana przed chwilą na innym "
                                                             "stanowisku). Wpisz inny numer.")});
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nr_Del\" from \"Delegacje\" where \"ID_D\"=7")).toString(), QStringLiteral("E/7"));
    EXPECT_EQ(edit->Edit1->text(), QStringLiteral("A/1"));
    messages.boxes.clear();
    edit->Edit1->setText(QStringLiteral("A/1b"));
    // Trip 7 is settled, so saving first asks for confirmation, naming the settlement date. The
    // window stays open after the update, unlike the new-trip window.
    edit->BitBtn2Click();
    // The trip is settled: the change was asked for first.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")),
              QStringList{QStringLiteral("Delegacja E/7 jest rozliczona (2026-03-08). Zmienić rozliczoną delegację?")});
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wpis zaktualizowano")}) << errorsText();
    EXPECT_TRUE(edit->isVisible());
    DataSet row(t.db());
    row.open(QStringLiteral("Select \"Nr_Del\",\"Samochod\",\"Diety\",\"Ilosc_dni\",\"Roz\",\"Data_P\",\"ID_P\",\"Zaliczka\" "
                            "from \"Delegacje\" where \"ID_D\"=7"));
    QStringList values;
    for (int c = 0; c < row.fieldCount(); ++c) values << row.displayText(0, c);
    // Only the number and car changed. The per diem stays 999.00 even though the 2d rate is now
    // 50, and the days, the settled flag, Data_P, the employee and the advance are kept.
    EXPECT_EQ(values, (QStringList{"A/1b", "WA 1", "999.00", "3", "1", "2026-03-06", "1", "200.00"}));
}

// With car 1 made inactive and car 2 active, the first build sorts active cars first, so KR 2 is
// row 0. The second build keeps table order, so WA 1 is row 0, and its list has no Status column.
TEST_F(Trips, TheCarListIsByStatusInTheFirstBuildAndInTableOrderInTheSecond)
{
    form->reject();
    t.exec(QStringLiteral("UPDATE \"Samochody\" SET \"Status\"='nieaktywny' where \"ID_S\"=1"));
    t.exec(QStringLiteral("UPDATE \"Samochody\" SET \"Status\"='aktywny' where \"ID_S\"=2"));
    form->show();
    ASSERT_EQ(form->IBTable1->recordCount(), 2);
    EXPECT_EQ(form->IBTable1->value(0, 1).asString(), Build::second() ? QStringLiteral("WA 1") : QStringLiteral("KR 2"));
    EXPECT_EQ(form->IBTable1->fieldIndex(QStringLiteral("Status")) >= 0, !Build::second());
}

// Thresholds at a 45.00 daily rate. Under 8 h gives 0; 8–12 h gives half, 22.50; over 12 h up to
// 24 h gives 45. Each further started day adds 22.50 up to 8 h and 45 beyond: 24 h 1 min gives
// 67.50, and 32 h 1 min gives 90.
TEST(PerDiemRules, StatutoryDomesticPerDiem)
{
    struct Case { int minutes; int breakfasts, lunches, dinners; double amount; };
    const Case cases[] = {
        {7 * 60 + 59, 0, 0, 0, 0},      {8 * 60, 0, 0, 0, 22.50},      {12 * 60, 0, 0, 0, 22.50},
        {12 * 60 + 1, 0, 0, 0, 45},     {24 * 60, 0, 0, 0, 45},        {24 * 60 + 1, 0, 0, 0, 67.50},
        {32 * 60, 0, 0, 0, 67.50},      {32 * 60 + 1, 0, 0, 0, 90},    {48 * 60, 0, 0, 0, 90},
        {3 * 24 * 60 + 2 * 60, 0, 2, 0, 112.50},  // 135 + 22.50 − 2 × 22.50
        {10 * 60, 1, 1, 1, 0},          // the meals take more than the half rate: never below 0
        {24 * 60, 1, 0, 1, 22.50},
    };
    const QDateTime start(QDate(2026, 5, 4), QTime(8, 0));
    for (const Case& c : cases) {
        // The end is the start plus the case's minutes, and the rate is 4500 grosze, that is
        // 45.00. The amount is compared as Money, so there is no floating-point rounding.
        const PerDiem::Result r = PerDiem::statutory(start, start.addSecs(c.minutes * 60), Money::grosze(4500), c.breakfasts, c.lunches, c.dinners);
        EXPECT_EQ(r.amount, Money::fromDouble(c.amount)) << c.minutes << " min " << r.breakdown.join(QLatin1Char('|')).toStdString();
        // The breakdown's last line must show the final amount in Text::money's format.
        EXPECT_TRUE(r.breakdown.last().contains(Text::money(c.amount))) << c.minutes;
    }
}

TEST_F(Trips, TheStatutoryPerDiemGoesIntoDietyAndIsSaved)
{
    setDates("2026-05-10", "2026-05-13");
    form->Edit1->setText(QStringLiteral("P/1"));
    form->Edit2->setText(QStringLiteral("Radom"));
    // PerDiemForm opens with the trip's dates at 08:00 and 16:00. Moving the return to 10:00 makes
    // 3 days 2 h: 3 × 45 + 22.50 = 157.50, and two lunches at 22.50 each leave 112.50.
    ScriptedModal modal([](QDialog& d) {
        auto* w = qobject_cast<PerDiemForm*>(&d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->Wyjazd->dateTime(), QDateTime(QDate(2026, 5, 10), QTime(8, 0)));   // from the trip's dates
        EXPECT_EQ(w->Powrot->dateTime(), QDateTime(QDate(2026, 5, 13), QTime(16, 0)));
        w->Powrot->setDateTime(QDateTime(QDate(2026, 5, 13), QTime(10, 0)));          // 3 days 2 h
        w->Obiady->setValue(2);
        w->OkBtnClick();
        return int(QDialog::Accepted);
    });
    // The calculator's result replaces Edit4 and is what the save stores in Diety.
    form->PrzepisyBtnClick();
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("112.50"));
    form->BitBtn2Click();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Diety\" from \"Delegacje\" where \"Nr_Del\"='P/1'")).toDouble(), 112.5);
}

// What the calculator decided becomes the trip's (its dates and days follow the departure and
// return) and is kept with it: reopened, the trip keeps its amount whatever today's rates, shows
// what produced it, and the calculator starts from it again.
TEST_F(Trips, TheCalculatorsDecisionIsTheTripsAndSurvivesTheEditWindow)
{
    setDates("2026-05-10", "2026-05-10");
    form->Edit1->setText(QStringLiteral("P/2"));
    form->Edit2->setText(QStringLiteral("Radom"));
    ScriptedModal modal([](QDialog& d) {
        auto* w = qobject_cast<PerDiemForm*>(&d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->Wyjazd->dateTime(), QDateTime(QDate(2026, 5, 10), QTime(8, 0)));
        w->Wyjazd->setDateTime(QDateTime(QDate(2026, 5, 10), QTime(6, 0)));
        // 6:00 on the 10th to 20:00 on the 11th is 38 h: one day, then 14 h over 8, so 45 + 45 =
        // 90. One breakfast, a quarter of the rate, takes off 11.25 and leaves 78.75.
        w->Powrot->setDateTime(QDateTime(QDate(2026, 5, 11), QTime(20, 0)));  // 38 h: 2 × 45
        w->Sniadania->setValue(1);                                            // − 11.25
        w->OkBtnClick();
        return int(QDialog::Accepted);
    });
    form->PrzepisyBtnClick();
    // The window's dates follow the calculator's departure and return, so the second date becomes
    // the 11th and the days 2. DietyInfo reports the change from the one-day 45.00.
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 5, 10));
    EXPECT_EQ(form->DateTimePicker2->date(), QDate(2026, 5, 11));  // the return day is the trip's
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("2"));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("78.75"));
    EXPECT_TRUE(form->DietyInfo->text().contains(QStringLiteral("z 45.00 na 78.75"))) << form->DietyInfo->text().toStdString();
    form->BitBtn2Click();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    const int trip = t.scalar(QStringLiteral("Select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='P/2'")).toInt();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Data_Do\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip)).toDate(), QDate(2026, 5, 11));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Ilosc_dni\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip)).toInt(), 2);
    // The calculator's inputs are kept in DietyPrzepisy beside the trip, one row per trip: here
    // its return time and the breakfast count.
    EXPECT_EQ(t.scalar(QStringLiteral("Select cast(\"Powrot\" as varchar(30)) || '|' || \"Sniadania\" from \"DietyPrzepisy\" where \"ID_D\"=%1")
                           .arg(trip)).toString(),
              QStringLiteral("2026-05-11 20:00:00.0000|1"));

    // Today's rates changed; only the advance is changed: the per diem stays 78.75.
    setRate("1d", "60");
    setRate("2d", "60");
    TForm3& edit = *windows->Form3;
    edit.TripId = trip;
    edit.show();
    EXPECT_EQ(edit.Edit4->text(), QStringLiteral("78.75"));
    EXPECT_TRUE(edit.DietyInfo->text().contains(QStringLiteral("wyjazd 2026-05-10 06:00, powrót 2026-05-11 20:00")))
        << edit.DietyInfo->text().toStdString();
    EXPECT_TRUE(edit.DietyInfo->text().contains(QStringLiteral("1 śniadanie")));
    edit.Edit7->setText(QStringLiteral("50"));
    // A save that changes only the advance writes Diety unchanged and leaves exactly one
    // DietyPrzepisy row, not a second copy.
    edit.BitBtn2Click();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Diety\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip)).toDouble(), 78.75);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"DietyPrzepisy\" where \"ID_D\"=%1").arg(trip)), 1);

    // The calculator opens on what it decided; new dates give the rates' per diem and say so.
    ScriptedModal again([](QDialog& d) {
        auto* w = qobject_cast<PerDiemForm*>(&d);
        if (!w) return int(QDialog::Rejected);
        EXPECT_EQ(w->Wyjazd->dateTime(), QDateTime(QDate(2026, 5, 10), QTime(6, 0)));
        EXPECT_EQ(w->Sniadania->value(), 1);
        return int(QDialog::Rejected);
    });
    edit.PrzepisyBtnClick();
    EXPECT_EQ(edit.Edit4->text(), QStringLiteral("78.75"));  // cancelled: nothing changes
    // New dates keep the hours: 6:00 on the 10th to 20:00 on the 12th, 2 dobas 14 h, a breakfast less.
    EXPECT_TRUE(edit.Godziny->isChecked());
    // With Godziny checked the saved hours carry over: 6:00 on the 10th to 20:00 on the 12th is 62
    // h, 3 × 60 = 180. One breakfast at a quarter of 60 takes off 15, giving 165.00, and DietyInfo
    // compares it with the saved 78.75.
    edit.DateTimePicker2->setDate(QDate(2026, 5, 12));
    EXPECT_EQ(edit.Edit4->text(), QStringLiteral("165.00"));
    EXPECT_EQ(edit.DietyInfo->text(), QStringLiteral("Dieta zmieniona z 78.75 na 165.00 (nowe daty, według godzin wyjazdu i powrotu)."));
    // Without the hours the per diem is days × the rate, and the window says so.
    edit.Godziny->setChecked(false);
    EXPECT_EQ(edit.Edit4->text(), QStringLiteral("180"));
    EXPECT_EQ(edit.DietyInfo->text(), QStringLiteral("Bez godzin wyjazdu i powrotu: dni × stawka."));
    edit.BitBtn2Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"DietyPrzepisy\" where \"ID_D\"=%1").arg(trip)), 0);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// A trip needs its number and its place: each refusal names its box, nothing is written.
TEST_F(Trips, ATripWithoutNumberOrPlaceIsRefused)
{
    setDates("2026-05-10", "2026-05-11");
    struct Case { const char* number; const char* place; const char* error; };
    // A number of only spaces is refused like an empty one. Each case yields exactly one error
    // naming the field, and trips() stays 1.
    const Case cases[] = {{"", "Radom", "Numer Delegacji: wpisz numer delegacji."},
                          {"  ", "Radom", "Numer Delegacji: wpisz numer delegacji."},
                          {"E/1", "", "Miejsce: wybierz miejscowość przyciskiem „…”."}};
    for (const Case& c : cases) {
        messages.boxes.clear();
        form->Edit1->setText(QString::fromUtf8(c.number));
        form->Edit2->setText(QString::fromUtf8(c.place));
        form->BitBtn2->click();
        EXPECT_EQ(messages.errors(), QStringList{QString::fromUtf8(c.error)}) << c.number << "/" << c.place;
        EXPECT_EQ(trips(), 1);
    }
}

// Tab goes down the window as it reads: the calculator and the city come before the hotel.
TEST_F(Trips, TabFollowsTheWindowsVisualOrder)
{
    const QList<QWidget*> expected = {form->Edit1, form->Edit7, form->DateTimePicker1, form->DateTimePicker2, form->PrzepisyBtn,
                                      form->BitBtn1, form->BitBtn4, form->DBGrid1, form->BitBtn2, form->BitBtn3};
    QList<QWidget*> order;
    // The loop walks the focus chain from Edit1 and keeps only the first visit to each expected
    // widget. It stops when all are found or the chain returns to Edit1, so widgets outside the
    // list may sit between them but the listed order must hold.
    for (QWidget* w = form->Edit1; order.size() < expected.size(); w = w->nextInFocusChain()) {
        if (expected.contains(w) && !order.contains(w)) order << w;
        if (w->nextInFocusChain() == form->Edit1) break;
    }
    EXPECT_EQ(order, expected);
}

// What people type reaches the database as typed: a "%3" or a quote in a registration number or a
// trip's town is a value, never part of the statement.
TEST(TripStatements, TypedTextIsStoredAsTyped)
{
    // This runs on a bare TestDb with no windows. The store runs inside db.action, and load
    // returns an empty value when the trip has no car.
    TestDb t;
    Database& db = t.db();
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Roz\") VALUES (1,1,'P/1',0)"));
    const QString registration = QStringLiteral("WE %3 O'1");
    db.action([&] { PrivateCar::store(db, 1, PrivateCar::Car{registration, 1598, PrivateCar::Kind::LargeCar, Money::grosze(115), Money()}); });
    const auto car = PrivateCar::load(db, 1);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->registration, registration);
    EXPECT_EQ(car->capacity, 1598);
    // The rate of 115 grosze reads back as the text "1.15".
    EXPECT_EQ(car->rate.text(), QStringLiteral("1.15"));
    EXPECT_TRUE(TripQueries::numberTaken(db, QStringLiteral("P/1")));
    // numberTaken finds the exact P/1, but "P/%" is taken as literal text and matches nothing.
    EXPECT_FALSE(TripQueries::numberTaken(db, QStringLiteral("P/%")));  // "%" is a character of the number here
}

// A trip as people make it: by train with no car at all, its hours giving the statutory per diem (4 h:
// nothing, 10 h: half of 45 zł), its order recorded, and the settlement form an accountant files
// naming all of it.
TEST_F(Trips, ATrainTripWithItsHoursAndOrderPrintsAsTheForm)
{
    // The settlement print reads its template from frm under the working directory, so the file is
    // copied there first.
    QDir().mkpath(QStringLiteral("frm"));
    QFile::copy(QStringLiteral(FRM_DIR "/3.fr3"), QStringLiteral("frm/3.fr3"));
    // With no policies left, a save would fail the coverage check on any car. Choosing the train
    // disables the car grid, and the save then stores an empty Samochod.
    t.exec(QStringLiteral("DELETE FROM \"Ubezpieczenia\""));  // the train needs no car, insured or not
    struct Case {
        const char* number;
        QTime back;
        const char* perDiem;
    };
    // Both trips last one day from 8:00. Back at 12:00 is 4 h, under 8, giving 0.00; back at 18:00
    // is 10 h, giving half of 45, 22.50.
    const Case cases[] = {{"K/4", QTime(12, 0), "0.00"}, {"K/10", QTime(18, 0), "22.50"}};
    for (const Case& c : cases) {
        form->show();
        setDates("2026-05-10", "2026-05-10");
        form->Edit1->setText(QLatin1String(c.number));
        form->Edit2->setText(QStringLiteral("Łódź"));
        form->Cel->setText(QStringLiteral("Szkolenie BHP"));
        form->Polecil->setText(QStringLiteral("Anna Nowak"));
        form->PolecilStanowisko->setText(QStringLiteral("Prezes Zarządu"));
        form->Srodek->setCurrentIndex(form->Srodek->findData(int(TripOrder::Transport::Train)));
        EXPECT_FALSE(form->DBGrid1->isEnabled());
        form->Klasa->setText(QStringLiteral("2"));
        form->GodzinaWyjazdu->setTime(QTime(8, 0));
        form->GodzinaPowrotu->setTime(c.back);
        // Checking Godziny after the times are set makes Edit4 follow the hours, shown with two
        // decimals, instead of days × rate.
        form->Godziny->setChecked(true);
        EXPECT_EQ(form->Edit4->text(), QLatin1String(c.perDiem)) << c.number;
        messages.boxes.clear();
        form->BitBtn2Click();
        ASSERT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Delegacja dodana")}) << c.number;
        const qint64 trip = t.scalar(QStringLiteral("Select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='%1'").arg(QLatin1String(c.number))).toLongLong();
        EXPECT_EQ(t.scalar(QStringLiteral("Select \"Samochod\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip)).toString().trimmed(), QString());
        // Diety is read through Money::parse so that the stored amount compares in the same format
        // as Edit4.
        EXPECT_EQ(Money::parse(t.scalar(QStringLiteral("Select \"Diety\" from \"Delegacje\" where \"ID_D\"=%1").arg(trip)).toString()).text(),
                  QLatin1String(c.perDiem));

        const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("rozliczenie.pdf"));
        QFile::remove(pdf);
        {
            ScriptedModal modal([&](QDialog& d) {
                if (auto* preview = qobject_cast<ReportPreview*>(&d)) preview->exportTo(ReportExport::Format::Pdf, pdf);
                return 0;
            });
            TForm4& settlement = showSettlement(trip, 1, QLatin1String(c.number), QStringLiteral("Jan Kowalski"));
            settlement.BitBtn3Click();
            settlement.hide();
        }
        // The PDF text is simplified so that line breaks and runs of spaces do not affect the
        // contains checks.
        const QString printed = pdfText(pdf).simplified();
        for (const QString& expected :
             {QStringLiteral("Rozliczenie kosztów podróży służbowej"), QStringLiteral("do polecenia wyjazdu służbowego nr %1").arg(QLatin1String(c.number)),
              QStringLiteral("Pracownik: Jan Kowalski Stanowisko: Handlowiec"),
              QStringLiteral("Polecenie wydał: Anna Nowak, Prezes Zarządu Cel podróży: Szkolenie BHP"),
              QStringLiteral("Środek transportu: kolej, klasa 2"), QStringLiteral("miejsce pracy 2026-05-10 08:00 Łódź"),
              QStringLiteral("miejsce pracy 2026-05-10 %1").arg(c.back.toString(QStringLiteral("HH:mm"))),
              QStringLiteral("Diety %1 wg przepisów: wyjazd 2026-05-10 08:00").arg(QLatin1String(c.perDiem)), QStringLiteral("Załączników: 0"),
              QStringLiteral("Sprawdzono pod względem merytorycznym"), QStringLiteral("Sprawdzono pod względem formalnym i rachunkowym"),
              QStringLiteral("Zatwierdzono do wypłaty %1 zł").arg(QLatin1String(c.perDiem)), QStringLiteral("Podpis pracownika"),
              QStringLiteral("strona 1 z 1")})
            EXPECT_TRUE(printed.contains(expected)) << c.number << ": " << expected.toStdString() << "\n" << printed.toStdString();
    }
}

// Enter in the window saves the trip, as its main button does.
TEST_F(Trips, EnterSavesTheTrip)
{
    setDates("2026-05-10", "2026-05-11");
    form->Edit1->setText(QStringLiteral("E/1"));
    form->Edit2->setText(QStringLiteral("Radom"));
    form->Edit1->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return sent to the number box saves as BitBtn2 does: one info box and one row with that
    // number.
    QCoreApplication::sendEvent(form->Edit1, &enter);
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Delegacja dodana")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Delegacje\" where \"Nr_Del\"='E/1'")), 1);
}

// A new trip has no per diem to change from: typing its dates says how it is computed, not that it
// changed (only a saved trip's per diem is compared, with what was saved).
TEST_F(Trips, ANewTripsDatesDoNotSayThePerDiemChanged)
{
    // The dates are set twice, so the second change replaces an earlier computed value. For a new
    // trip DietyInfo must still explain the method, not report a change: 2 days × 45 = 90.
    setDates("2026-05-10", "2026-05-12");
    setDates("2026-05-10", "2026-05-11");
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("90"));
    EXPECT_EQ(form->DietyInfo->text(), QStringLiteral("Bez godzin wyjazdu i powrotu: dni × stawka."));
}
