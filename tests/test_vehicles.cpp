// Cars, and the insurance and inspection rows that new trips are checked against.
#include <QTemporaryDir>
#include <QSettings>
#include "platform/db/Sql.h"
#include "core/Main.h"
#include "vehicles/CarRecords.h"
#include "vehicles/Terminy.h"
#include "AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "trips/Nowa_DEL.h"
#include "vehicles/Nowy_Sam.h"
#include "vehicles/Przeglady.h"
#include "vehicles/Ubezpieczenia.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>

TEST_F(AppFixture, CarsAreAddedActiveEditedAndSwitched)
{
    // The cars window starts on an empty table, so the first delete has no row to remove and only
    // reports that the list is empty.
    TForm11& cars = *windows->Form11;
    cars.show();
    cars.BitBtn1Click();  // nothing to delete yet: said, nothing asked
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Lista jest pusta: nie ma czego usunąć.")});
    // Recorded boxes are cleared after each checked step, so the next texts() check sees only that
    // step's messages.
    messages.boxes.clear();

    cars.Edit1->setText(QStringLiteral("Skoda"));
    cars.Edit2->setText(QStringLiteral("Octavia"));
    cars.Edit5->setText(QStringLiteral("WA 12345"));
    // Adding takes the fields from the edits. It clears Edit1 but keeps Edit5, and in an empty
    // table the new car gets ID_S 1 with the status "aktywny".
    cars.BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Samochod Dodany")});
    EXPECT_TRUE(cars.Edit1->text().isEmpty());
    EXPECT_EQ(cars.Edit5->text(), QStringLiteral("WA 12345"));  // the registration stays
    // trimmed() makes the check ignore trailing spaces in the stored status.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Status\" from \"Samochody\" where \"ID_S\"=1")).toString().trimmed(),
              QStringLiteral("aktywny"));

    // Car 2 is written straight to the table with no status, so the toggle below starts from an
    // empty value.
    t.exec(QStringLiteral("INSERT INTO \"Samochody\" (\"ID_S\",\"Marka\",\"Nr_rej\") VALUES ('2','Panda','KR 2')"));  // no status yet
    // FormShow reloads the query so that the directly inserted car appears; the second row is then
    // car 2, as the status checks on ID_S=2 show.
    cars.FormShow();
    cars.IBQuery1->setCurrentRow(1);
    // Each Nie1Click steps the status: empty becomes "aktywny", then "nieaktywny", then "aktywny"
    // again.
    const char* expected[] = {"aktywny", "nieaktywny", "aktywny"};
    for (const char* status : expected) {
        cars.Nie1Click();
        EXPECT_EQ(t.scalar(QStringLiteral("Select \"Status\" from \"Samochody\" where \"ID_S\"=2")).toString().trimmed(),
                  QLatin1String(status));
    }
    // With the scripted answer "no", the next toggle leaves the status at "aktywny" instead of
    // turning it to "nieaktywny".
    messages.answers = {false};
    cars.Nie1Click();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Status\" from \"Samochody\" where \"ID_S\"=2")).toString().trimmed(),
              QStringLiteral("aktywny"));

    // "Modyfikuj" changes the car selected at that moment.
    cars.IBQuery1->setCurrentRow(0);
    // Edytuj1Click loads the selected car into the edits and enables BitBtn4, the save button,
    // until the save is done.
    cars.Edytuj1Click();
    EXPECT_EQ(cars.Edit2->text(), QStringLiteral("Octavia"));
    EXPECT_TRUE(cars.BitBtn4->isEnabled());
    cars.Edit2->setText(QStringLiteral("Superb"));
    cars.BitBtn4Click();
    EXPECT_FALSE(cars.BitBtn4->isEnabled());
    // The new text in Edit2 ends up in the "Marka" column of car 1, the row that was selected when
    // editing began.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Marka\" from \"Samochody\" where \"ID_S\"=1")).toString(), QStringLiteral("Superb"));

    // Car 2 has no trips, so after a "yes" answer it is deleted and one car remains.
    messages.answers = {true};
    cars.IBQuery1->setCurrentRow(1);
    cars.BitBtn1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Samochody\"")), 1);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

namespace {
// Each Insurance test starts with employee 1 and cars 1 and 2. Car 2 already has a policy made by
// employee 7, so the detail rows are shown per car, not per employee.
class Insurance : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        t.addCar(2, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("1200"), QStringLiteral("2015"), QStringLiteral("KR 2"));
        t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'7','2','Warta','2026-01-01','2026-12-31','W/7')"));
        form = windows->Ubez_Form;
        // EmployeeId is the value that the Insert button stamps into ID_P of new rows.
        form->EmployeeId = 1;
        form->show();
    }
    // Writes into the grid's model in EditRole, as a user's edit would. Columns 3 to 6 hold the
    // policy number, insurer, start date and end date.
    void type(int row, int column, const QString& text)
    {
        QAbstractItemModel* m = form->DBGUbez->model();
        m->setData(m->index(row, column), text, Qt::EditRole);
    }
    TUbez_Form* form = nullptr;
};
}

TEST_F(Insurance, InsertMakesARowForTheCarAndEmployeeThatIsThenFilledIn)
{
    // The form opens on car 1, the first car, which has no insurance rows yet.
    EXPECT_EQ(form->IBTUbez->recordCount(), 0);  // car 1 has no insurance
    // Insert creates the row at once, filled with ID_P from EmployeeId and ID_S from the car
    // selected in IBTAuto.
    form->DBNUbez->click(DbNavigator::Insert);
    ASSERT_EQ(form->IBTUbez->recordCount(), 1);
    EXPECT_EQ(form->IBTUbez->fieldByName(QStringLiteral("ID_P")).asString(), QStringLiteral("1"));
    EXPECT_EQ(form->IBTUbez->fieldByName(QStringLiteral("ID_S")).asString(), QStringLiteral("1"));
    type(0, 3, QStringLiteral("POL/1"));
    type(0, 4, QStringLiteral("PZU"));
    type(0, 5, QStringLiteral("2026-03-01"));
    type(0, 6, QStringLiteral("2026-03-31"));
    // Post writes the typed values. The count below finds the row by car and end date.
    form->DBNUbez->click(DbNavigator::Post);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\" where \"ID_S\"=1 and \"DataDO\"='2026-03-31'")), 1);

    // Another car shows its own rows, whoever made them.
    form->IBTAuto->setCurrentRow(1);
    ASSERT_EQ(form->IBTUbez->recordCount(), 1);
    EXPECT_EQ(form->IBTUbez->fieldByName(QStringLiteral("ID_P")).asString(), QStringLiteral("7"));
    // The dialog is closed before the trip window is used.
    form->reject();

    // The new trip passes the insurance check for the policy's days, its first and last included.
    t.exec(QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,'1','1','SKP','2026-01-01','2026-12-31')"));
    TForm2& trip = *windows->Form2;
    trip.EmployeeId = 1;
    trip.show();
    trip.DateTimePicker1->setDate(QDate(2026, 2, 27));
    trip.DateTimePicker2->setDate(QDate(2026, 3, 31));
    trip.Edit1->setText(QStringLiteral("T/1"));
    trip.Edit2->setText(QStringLiteral("Kraków"));
    // The trip runs from 27 February to 31 March, while the policy starts on 1 March. In 2026
    // February has 28 days, so the message names 27–28 February as uncovered, and nothing is
    // added.
    trip.BitBtn2Click();
    ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("info")).first().contains(QStringLiteral("nie obejmuje dni 2026-02-27 – 2026-02-28. Dodaj polisę")))
        << messages.texts(QStringLiteral("info")).first().toStdString();
    // A start on 1 March makes the trip match the policy exactly, both ends included, so it is
    // added.
    trip.DateTimePicker1->setDate(QDate(2026, 3, 1));
    trip.BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")).last(), QStringLiteral("Delegacja dodana"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Insurance, DeleteAsksAndClosingKeepsWhatWasTyped)
{
    form->IBTAuto->setCurrentRow(1);
    // The answers are used in order: the first delete is refused, the second is confirmed.
    messages.answers = {false, true};
    form->DBNUbez->click(DbNavigator::Delete);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\"")), 1);
    form->DBNUbez->click(DbNavigator::Delete);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\"")), 0);
    // Each delete asked one question, whatever the answer was.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);

    // Car 2 is still selected, so the new row belongs to it.
    form->DBNUbez->click(DbNavigator::Insert);
    type(0, 4, QStringLiteral("Allianz"));
    // Closing with Koniec posts the pending row instead of discarding it, as the stored insurer
    // shows.
    form->Koniec_btnClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Ubezpieczyciel\" from \"Ubezpieczenia\"")).toString().trimmed(), QStringLiteral("Allianz"));
}

TEST_F(AppFixture, InspectionsWorkTheSameWay)
{
    t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
    TPrzeglad_Form& form = *windows->Przeglad_Form;
    // Employee 3 is stamped into ID_P of each inserted inspection, the same way the insurance form
    // stamps its rows.
    form.EmployeeId = 3;
    form.show();
    form.DBNPrzeglad->click(DbNavigator::Insert);
    // Two inserts give two stored rows at once. The cursor ends on the second one, not the first.
    form.DBNPrzeglad->click(DbNavigator::Insert);
    ASSERT_EQ(form.IBTPrzeglad->recordCount(), 2);
    EXPECT_EQ(form.IBTPrzeglad->currentRow(), 1);  // the new row
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Przeglady\" where \"ID_P\"=3 and \"ID_S\"=1")), 2);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Przeglądy"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Informacje o przeglądzie"));
}

// The car deadlines: what ends within 30 days or has ended with no later period, soonest first.
TEST_F(AppFixture, CarDeadlinesListWhatEndsWithin30DaysOrHasEnded)
{
    // A fixed date is put into Today at 190, so every "days left" value below is stable. For
    // example, today + 30 is 2026-07-01 and appears as 30.
    const QDate today(2026, 6, 1);
    // Inserts a full car row whose status is chosen by the caller.
    auto car = [&](int id, const char* plate, const char* status) {
        t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('%1','Skoda','Fabia','1400','2020','%2','%3')").arg(id).arg(QLatin1String(plate),
                                                                                                                     QLatin1String(status)));
    };
    // Each helper adds a one-year period, made by employee 1, that ends on the given day.
    auto insurance = [&](int car, const QDate& end) {
        t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'1','%1','PZU','%2','%3','P')")
                   .arg(car).arg(Sql::date(end.addYears(-1)), Sql::date(end)));
    };
    auto inspection = [&](int car, const QDate& end) {
        t.exec(QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,'1','%1','SKP','%2','%3')").arg(car).arg(Sql::date(end.addYears(-1)), Sql::date(end)));
    };
    car(1, "IN30", "aktywny");    insurance(1, today.addDays(30));   // listed
    car(2, "IN31", "aktywny");    insurance(2, today.addDays(31));   // not yet
    car(3, "LATE", "aktywny");    inspection(3, today.addDays(-5));  // overdue, nothing later: listed
    car(4, "RENEW", "aktywny");   inspection(4, today.addDays(-5)); inspection(4, today.addDays(360));  // renewed: not
    car(5, "SOLD", "nieaktywny"); insurance(5, today.addDays(3));    // inactive car: not
    insurance(3, today.addDays(400)); insurance(4, today.addDays(400));  // the other kind far ahead
    inspection(1, today.addDays(400)); inspection(2, today.addDays(400));
    car(6, "NONE", "aktywny");    // neither kind at all: a new trip with it is refused, so it is listed first
    TTerminyForm& deadlines = *windows->Form1->Terminy;
    deadlines.Today = today;
    // The rows are read only after Pokaz has reported success.
    ASSERT_TRUE(deadlines.Pokaz());
    QStringList rows;
    // Column 1 holds the plate, column 2 the kind of record and column 4 the days left. The days
    // are empty for a record that is missing.
    for (int r = 0; r < deadlines.IBQuery1->recordCount(); ++r)
        rows << deadlines.DBGrid1->dataModel()->index(r, 1).data().toString() + QLatin1Char(' ')
                    + deadlines.DBGrid1->dataModel()->index(r, 2).data().toString() + QLatin1Char(' ')
                    + deadlines.DBGrid1->dataModel()->index(r, 4).data().toString();
    // Missing records come first, then the remaining rows by days left: -5 (2026-05-27) comes
    // before 30.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("NONE brak ubezpieczenia "), QStringLiteral("NONE brak przeglądu "),
                                 QStringLiteral("LATE Przegląd -5"), QStringLiteral("IN30 Ubezpieczenie 30")}));
    // Rows that are missing or overdue (0 to 2) are painted red. The row that is still within its
    // term has no foreground colour.
    for (int r : {0, 1, 2})
        EXPECT_EQ(deadlines.DBGrid1->dataModel()->index(r, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red)) << r;
    EXPECT_FALSE(deadlines.DBGrid1->dataModel()->index(3, 0).data(Qt::ForegroundRole).isValid());

    // Opening a row opens that car's window on that car.
    QString opened;
    // The handler closes every modal at once with 0. For a CarRecords window, which both the
    // inspection and the insurance windows are, it records the title and the plate that IBTAuto
    // points at, proving which car was opened.
    ScriptedModal modal([&](QDialog& d) {
        if (auto* w = qobject_cast<CarRecords*>(&d)) opened = d.windowTitle() + QLatin1Char(' ') + w->IBTAuto->fieldByName(QStringLiteral("Nr_rej")).asString();
        return 0;
    });
    // Row 2 is LATE's overdue inspection, so the inspection window opens on that car.
    deadlines.IBQuery1->setCurrentRow(2);
    deadlines.Otworz_btnClick();
    EXPECT_EQ(opened, windows->Przeglad_Form->windowTitle() + QStringLiteral(" LATE"));
    deadlines.IBQuery1->setCurrentRow(0);  // a missing insurance opens the insurance window
    deadlines.Otworz_btnClick();
    EXPECT_EQ(opened, windows->Ubez_Form->windowTitle() + QStringLiteral(" NONE"));

    // At the start of work: shown when something is due, once a day.
    QTemporaryDir settings;
    // Both settings formats point at a temporary folder, so anything remembered between calls
    // starts empty and the user's real settings stay untouched.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // The two dialogs opened above are removed from the record before the once-a-day checks.
    modal.shown.clear();
    deadlines.showOncePerDay(1);
    // A second call on the same Today shows nothing more.
    deadlines.showOncePerDay(1);
    EXPECT_EQ(modal.shown, QStringList{QStringLiteral("Terminy")});
    deadlines.Today = today.addDays(1);
    // Moving Today forward one day makes the list show again.
    deadlines.showOncePerDay(1);
    EXPECT_EQ(modal.shown.size(), 2);
}

// A new registration is carried to the car's trips in the same action: they stay with their car.
TEST_F(AppFixture, ANewRegistrationFollowsTheCarToItsTrips)
{
    t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
    t.addCar(2, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("1200"), QStringLiteral("2015"), QStringLiteral("KR 2"));
    // Trips refer to their car by the plate text in "Samochod": trips 1 and 2 name car 1's plate,
    // and trip 3 names car 2's.
    for (int id : {1, 2})
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Samochod\") VALUES (%1,'1','D/%1','1','0','WA 1')").arg(id));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Samochod\") VALUES (3,'1','D/3','1','0','KR 2')"));
    TForm11& cars = *windows->Form11;
    cars.show();
    // Locating by ID_S selects car 1 whatever the row order is.
    cars.IBQuery1->locate(QStringLiteral("ID_S"), QStringLiteral("1"));
    cars.Edytuj1Click();
    cars.Edit5->setText(QStringLiteral("WA 1234X"));
    // The save rewrites the two trips that carry the old plate in the same action and reports
    // their count. Car 2's trip keeps "KR 2".
    cars.BitBtn4Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")),
              QStringList{QStringLiteral("Wpis zaktualizowany. Nowy numer rejestracyjny przeniesiono do delegacji tego samochodu: 2.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Delegacje\" where \"Samochod\"='WA 1234X'")), 2);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Delegacje\" where \"Samochod\"='KR 2'")), 1);
    // The in-use check still sees the trips.
    messages.boxes.clear();
    cars.IBQuery1->locate(QStringLiteral("ID_S"), QStringLiteral("1"));
    // Deleting car 1 is refused with a message that mentions trips, because the trips now carry
    // the new plate. Both cars remain.
    cars.BitBtn1Click();
    EXPECT_TRUE(messages.texts(QStringLiteral("info")).value(0).contains(QStringLiteral("delegacje"))) << messages.texts(QStringLiteral("info")).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Samochody\"")), 2);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(AppFixture, ACarWithoutARegistrationIsRefused)
{
    TForm11& cars = *windows->Form11;
    cars.show();
    cars.Edit2->setText(QStringLiteral("Octavia"));
    // Clicking the button itself goes through its signal rather than calling the handler directly.
    cars.BitBtn2->click();
    // With Edit5 empty, the add is refused with an error about the registration field, and nothing
    // is written.
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Rejestracja: wpisz numer rejestracyjny samochodu.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Samochody\"")), 0);
    // The expected error is cleared from the recorded boxes before the fixture ends.
    messages.boxes.clear();
}
