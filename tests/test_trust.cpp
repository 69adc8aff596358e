// Every screen writes the row the user means, keeps what was typed, and survives refused values.
#include "AppFixture.h"
#include "core/Main.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "invoices/Edycja_FV.h"
#include "invoices/Nowa_FV.h"
#include "invoices/Usun_FV.h"
#include "platform/db/DataSet.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Guard.h"
#include "staff/Nowy.h"
#include "staff/Stawki.h"
#include "invoices/Wybierz_Program.h"
#include "trips/Kilometrowka.h"
#include "trips/Nowa_DEL.h"
#include "vehicles/Nowy_Sam.h"
#include "vehicles/Ubezpieczenia.h"
#include "vehicles/Znajdz_Fv_Eksp.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {
// Each test starts with employee 1 and two cars, so car grids always have a row 0 and a row 1 to
// move between.
class Trust : public AppFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first and the seeding follows, so the employee and both cars go into
        // the database that the fixture prepares.
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        t.addCar(2, QStringLiteral("Fiat"), QStringLiteral("Panda"), QStringLiteral("1200"), QStringLiteral("2015"), QStringLiteral("KR 2"));
    }
    static void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // Only a press is sent, with no release, and sendEvent delivers it synchronously. Whatever
        // the widget does on a key press has finished before key() returns.
        QKeyEvent e(QEvent::KeyPress, k, m);
        QApplication::sendEvent(w, &e);
    }
    // Types into a grid cell as the cell editor would commit it.
    static void type(DataGrid* grid, int row, int column, const QString& text)
    {
        // The model is written directly with EditRole, bypassing the cell editor. The dataset
        // behind the grid then holds the text as an edit of that row, not yet posted.
        grid->model()->setData(grid->model()->index(row, column), text, Qt::EditRole);
    }
    // Clicks another row of a grid, as the mouse moves its selection.
    static void clickRow(DataGrid* grid, int row)
    {
        // ClearAndSelect with Rows selects the whole row, as a mouse click does. processEvents
        // then lets any queued reaction to the row change, such as posting the row that was left,
        // run before the caller checks the outcome.
        grid->selectionModel()->setCurrentIndex(grid->model()->index(row, 1),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
};
}

TEST_F(Trust, ARefusedGridValueIsShownKeptForCorrectingAndNeverWritten)
{
    // Two insurance rows with the same two ids, so the grid has a second row to leave to.
    t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'1','1','PZU','2026-01-01','2026-12-31','A/1')"));
    t.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" VALUES (0,'1','1','Warta','2027-01-01','2027-12-31','A/2')"));
    // EmployeeId is assigned before show(), the same order every test here uses for the windows it
    // opens.
    TUbez_Form& form = *windows->Ubez_Form;
    form.EmployeeId = 1;
    form.show();
    ASSERT_EQ(form.IBTUbez->recordCount(), 2);
    clickRow(form.DBGUbez, 0);
    // Column 6 is the end date, which is read back below through fieldIndex("DataDO") with exactly
    // the typed text.
    type(form.DBGUbez, 0, 6, QStringLiteral("30.02.2027"));  // no such date
    clickRow(form.DBGUbez, 1);                                // leaving the row posts it: refused
    // Exactly one error: the selection jumping back to row 0 must not trigger a second refusal.
    ASSERT_EQ(messages.errors().size(), 1);
    // Edit state means the bad value stays in the record buffer for correcting, rather than being
    // cancelled.
    EXPECT_EQ(form.IBTUbez->state(), TableDataSet::State::Edit);
    EXPECT_EQ(form.IBTUbez->currentRow(), 0);
    EXPECT_EQ(form.DBGUbez->currentIndex().row(), 0);  // the selection went back to the row being edited
    EXPECT_EQ(form.IBTUbez->value(0, form.IBTUbez->fieldIndex(QStringLiteral("DataDO"))).asString(), QStringLiteral("30.02.2027"));

    // Another car cannot be chosen either while the row cannot be written.
    form.IBTAuto->setCurrentRow(1);
    // While the insurance row cannot be posted, moving the car dataset to row 1 is undone. The
    // unchanged count of 2 shows the insurance rows were not reloaded for another car.
    EXPECT_EQ(form.IBTAuto->currentRow(), 0);
    EXPECT_EQ(form.IBTUbez->recordCount(), 2);

    // Closing refuses too; Cancel then drops the typed value and the window closes normally.
    form.Koniec_btnClick();
    // The close button leaves the window open while an unpostable edit is pending.
    EXPECT_TRUE(form.isVisible());
    // Cancel drops the buffered edit and ends edit state, which is why the next close succeeds.
    form.DBNUbez->click(DbNavigator::Cancel);
    form.Koniec_btnClick();
    EXPECT_FALSE(form.isVisible());
    // The first row still has its originally inserted end date, so the refused value never reached
    // the table.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\" where \"DataDO\"='2026-12-31'")), 1);

    // Rates: a value the engine refuses in a locked-open grid, then another row, then closing.
    TStawki_Form& rates = *windows->Stawki_Form;
    // Old boxes are cleared, so errors() below counts only what the rates part produces.
    messages.boxes.clear();
    rates.show();
    rates.DBNavigator1->click(DbNavigator::Edit);
    // The grid is enabled by hand so that the selection change and the typed value reach it.
    rates.DBGrid1->setEnabled(true);
    clickRow(rates.DBGrid1, 0);
    // Text in the rate column; the engine refuses it when the row is posted on leaving.
    type(rates.DBGrid1, 0, 1, QStringLiteral("abc"));
    clickRow(rates.DBGrid1, 1);
    EXPECT_EQ(messages.errors().size(), 1);
    // The dataset stays on the edited row after the refused post, as the insurance grid does.
    EXPECT_EQ(rates.IBTable1->currentRow(), 0);
    // answers are consumed in order by the next questions; this one answers the close-time
    // question.
    messages.answers = {false};  // "save the changed rate?" No: dropped
    rates.BitBtn3Click();
    EXPECT_FALSE(rates.isVisible());
    // The count of rates equal to 45 is still two, so neither the refused text nor a dropped edit
    // was written.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Stawki\" where \"Wartosc\"=45")), 2);
}

TEST_F(Trust, TheGridMakesARowBelowTheLastAndDeletesWithCtrlDeleteAfterAsking)
{
    TUbez_Form& form = *windows->Ubez_Form;
    form.EmployeeId = 1;
    form.show();
    // The grid starts empty; the Down presses below must create rows, not just move.
    ASSERT_EQ(form.IBTUbez->recordCount(), 0);
    // Each Down past the last row adds a row. The SQL count sees both rows at once, so each new
    // row is written as soon as it is made, with car 1 and employee 1.
    key(form.DBGUbez, Qt::Key_Down);  // below the (absent) last row: a new row for the car
    key(form.DBGUbez, Qt::Key_Down);
    ASSERT_EQ(form.IBTUbez->recordCount(), 2);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\" where \"ID_S\"=1 and \"ID_P\"=1")), 2);

    // The first Ctrl+Delete takes the No and deletes nothing (count stays 2); the second takes the
    // Yes and removes one row.
    messages.answers = {false, true};
    key(form.DBGUbez, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\"")), 2);
    key(form.DBGUbez, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Ubezpieczenia\"")), 1);
    // Both presses asked before acting, including the one answered No.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 2);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Trust, EditingAnInvoiceKeepsAGoodsTextLongerThanWhatCanBeTyped)
{
    const QString goods = QStringLiteral("Nocleg w hotelu Mercure Łódź 2 doby");
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES ('5','1','D/5','1','0')"));
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','0','1','%1','100','F/1','2026-03-02',0,NULL,0)").arg(goods));
    TForm6& edit = *windows->Form6;
    edit.TripId = 5;
    edit.EmployeeId = 1;
    edit.show();
    // The row is made current and then the cell click is simulated; the click handler loads that
    // invoice into the edit boxes.
    edit.IBQuery1->setCurrentRow(0);
    edit.DBGrid1CellClick();
    // The loaded text is longer than the box's typing limit, yet it arrives whole.
    EXPECT_EQ(edit.Edit3->text(), goods);
    edit.KwotaEdit->setText(QStringLiteral("120"));
    // Only the amount was changed. Saving must write the untouched goods text back complete, next
    // to the new amount of 120.
    edit.BitBtn2Click();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Towar\" from \"Faktury\" where \"ID_F\"=1")).toString(), goods);
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Kwota\" from \"Faktury\" where \"ID_F\"=1")).toDouble(), 120.0);

    // Typing is still limited: a fresh text stops at 20 characters.
    edit.Edit3->clear();
    // Characters are inserted one at a time. Each insert beyond the 20th is dropped, so 30 inserts
    // leave 20.
    for (int i = 0; i < 30; ++i) edit.Edit3->insert(QStringLiteral("x"));
    EXPECT_EQ(edit.Edit3->text().size(), 20);
}

TEST_F(Trust, AProductAllocationBelongsToItsInvoiceAloneAndLeavesWithIt)
{
    // The trip has current dates, and the main window later lists it as its only row.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\",\"Diety\","
                          "\"Zaliczka\") VALUES ('5','1','D/5','1','0',CURRENT_DATE,CURRENT_DATE,0,0)"));
    // A row left behind by a deleted invoice 3: the next invoice 3 must not inherit it.
    t.exec(QStringLiteral("INSERT INTO \"Produkt\" (\"ID_PROD\",\"ProduktA\",\"ProduktB\",\"Ogolne\",\"ID_FV\") VALUES (0,1,0,0,3)"));
    // Invoice 3 reuses the id of the stale row's invoice.
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('3','1','5','0','1','Paliwo','10','F/3','2026-03-02',0,NULL,0)"));
    TProgramForm& products = *windows->ProgramForm;
    products.InvoiceId = 3;
    products.ProductId = 0;
    products.show();
    products.CBProdukt[1]->setChecked(true);  // product B
    products.BitBtnZapiszClick();
    // Faktury.ID_PROD points at the allocation row. Its flags are read through that link, not by
    // searching Produkt for invoice 3.
    const QString linked = t.scalar(QStringLiteral("Select \"ID_PROD\" from \"Faktury\" where \"ID_F\"=3")).toString();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"ProduktB\" from \"Produkt\" where \"ID_PROD\"=%1").arg(linked)).toInt(), 1);
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"ProduktA\" from \"Produkt\" where \"ID_PROD\"=%1").arg(linked)).toInt(), 0);
    // Only one row for invoice 3 remains. The linked row has ProduktA 0, so the stale row with
    // ProduktA 1 is gone rather than reused.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\" where \"ID_FV\"=3")), 1);

    // Deleting the invoice takes its allocation along; deleting a trip takes its invoices' ones.
    TForm9& del = *windows->Form9;
    del.TripId = 5;
    del.EmployeeId = 1;
    del.show();
    // Deleting the invoice empties Produkt, so its allocation went with it.
    del.BitBtn1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\"")), 0);
    // reject() closes the dialog; the window object stays in windows for later use.
    del.reject();

    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('4','1','5','0','1','Paliwo','10','F/4','2026-03-02',0,NULL,0)"));
    // A fresh invoice and allocation on the same trip, so deleting the trip has an allocation to
    // take along.
    t.exec(QStringLiteral("INSERT INTO \"Produkt\" (\"ID_PROD\",\"ProduktA\",\"ID_FV\") VALUES (0,1,4)"));
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    ASSERT_EQ(main.IBQuery1->recordCount(), 1);
    main.IBQuery1->setCurrentRow(0);
    // Deleting the trip removes the trip and also the allocation of its invoice, reached through
    // the trip's invoices.
    main.UsuDelegacj1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Delegacje\"")), 0);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\"")), 0);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Trust, TheMileageLogForgetsTheLegOfAnEarlierOpening)
{
    // Two trips of the same car; only trip 5 gets a mileage leg and a fuel invoice.
    for (int trip : {5, 6})
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Samochod\") VALUES "
                              "('%1','1','D/%1','1','0','WA 1')").arg(trip));
    t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES ('1','2026-03-02','Kraków','Tarnów','80','5','1')"));
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','0','1','Paliwo','90','F/1','2026-03-02',8,NULL,0)"));
    TKilom_Form& log = *windows->Kilom_Form;
    log.EmployeeId = 1;
    log.TripId = 5;
    log.show();
    // Trip 5's consumption figure, derived from its leg and invoice, is shown formatted with two
    // decimals.
    EXPECT_EQ(log.SpalanieEdit->text(), QStringLiteral("10.00"));
    log.IBQuery1->setCurrentRow(0);
    // A leg is loaded into the edit boxes here. This is the state that must not survive reopening
    // the window.
    log.DBGrid1CellClick();
    log.reject();

    // The same window object is reopened for another trip, so anything kept in its members from
    // trip 5 would show here.
    log.TripId = 6;  // a trip without legs
    log.show();
    EXPECT_EQ(log.SpalanieEdit->text(), QStringLiteral("0.00"));  // not trip 5's figure
    // Edit with nothing chosen gives only a prompt. Leg 1 keeps its place and kilometres, so the
    // leg loaded earlier was not written back.
    log.EditBitBtnClick();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wybierz wpis z listy.")});
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Skad\" from \"Kilometrowka\" where \"ID_K\"=1")).toString(), QStringLiteral("Kraków"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Kilometry\" from \"Kilometrowka\" where \"ID_K\"=1")).toDouble(), 80.0);
}

TEST_F(Trust, ModifyWritesTheEntryThatWasBeingEdited)
{
    // Cars: Edytuj A, click B, Modyfikuj: A changes, B stays.
    TForm11& cars = *windows->Form11;
    cars.show();
    cars.IBQuery1->setCurrentRow(0);
    // Edytuj loads row 0 into the boxes. Moving to row 1 before Modyfikuj must not redirect the
    // save to that row.
    cars.Edytuj1Click();
    cars.Edit2->setText(QStringLiteral("Superb"));
    cars.IBQuery1->setCurrentRow(1);
    cars.BitBtn4Click();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Marka\" from \"Samochody\" where \"ID_S\"=1")).toString(), QStringLiteral("Superb"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Marka\" from \"Samochody\" where \"ID_S\"=2")).toString(), QStringLiteral("Panda"));
    // reject() closes the cars window before the companies part.
    cars.reject();

    // Companies: Edytuj A, delete B, Modyfikuj: A is saved.
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Alfa')"));
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('3','Beta')"));
    TFirmy& firmy = *windows->Firmy;
    firmy.show();
    // locate() moves the query to the company with that id and reports whether it found one.
    ASSERT_TRUE(firmy.IBQuery1->locate(QStringLiteral("ID_F"), QStringLiteral("2")));
    firmy.Edytuj1Click();
    firmy.Nazwa_E->setText(QStringLiteral("Alfa Sp. z o.o."));
    ASSERT_TRUE(firmy.IBQuery1->locate(QStringLiteral("ID_F"), QStringLiteral("3")));
    // Deleting Beta moves the current row away from Alfa. The save below must still target Alfa by
    // the entry it remembered.
    firmy.Usu1Click();
    firmy.Edytuj_BtnClick();
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nazwa\" from \"Firmy\" where \"ID_F\"=2")).toString(), QStringLiteral("Alfa Sp. z o.o."));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\" where \"ID_F\"=3")), 0);

    // The entry being edited was deleted meanwhile: said, and what was typed stays.
    firmy.Edytuj1Click();  // on Alfa again
    firmy.Nazwa_E->setText(QStringLiteral("Gamma"));
    // The row is deleted behind the window's back with plain SQL, so the window still believes it
    // is editing Alfa.
    t.exec(QStringLiteral("Delete from \"Firmy\" where \"ID_F\"=2"));
    messages.boxes.clear();
    firmy.Edytuj_BtnClick();
    ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1);
    // The message says the entry no longer exists, and the typed name remains in the box for the
    // user.
    EXPECT_TRUE(messages.texts(QStringLiteral("info"))[0].contains(QStringLiteral("nie ma już w bazie")));
    EXPECT_EQ(firmy.Nazwa_E->text(), QStringLiteral("Gamma"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Trust, CarsAndEmployeesStillInUseAreNotDeleted)
{
    t.addEmployee(2, QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("Serwis"));
    // Employee 2's trip uses car "WA 1", the car in row 0; the inspection row below belongs to the
    // car in row 1.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Samochod\") VALUES "
                          "('5','2','D/5','1','0','WA 1')"));
    t.exec(QStringLiteral("INSERT INTO \"Przeglady\" VALUES (0,'1','2','SKP','2026-01-01','2026-12-31')"));
    // Each case names a car row and the fragment of the refusal expected for it: the blocking
    // table with its count.
    struct Case { const char* name; int row; QString says; };
    TForm11& cars = *windows->Form11;
    cars.show();
    for (const Case& c : {Case{"a car on a trip", 0, QStringLiteral("delegacje (1)")},
                          Case{"a car with an inspection", 1, QStringLiteral("przeglądy (1)")}}) {
        messages.boxes.clear();
        cars.IBQuery1->setCurrentRow(c.row);
        // The delete button gives one info naming what still uses the car. No question is asked,
        // so the check comes before any confirmation.
        cars.BitBtn1Click();
        ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1);
        EXPECT_TRUE(messages.texts(QStringLiteral("info"))[0].contains(c.says)) << c.name;
        EXPECT_TRUE(messages.texts(QStringLiteral("ask")).isEmpty());
    }
    // Both cars remain after both refusals.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Samochody\"")), 2);

    TForm10& staff = *windows->Form10;
    staff.EmployeeId = 1;
    staff.show();
    ASSERT_TRUE(staff.IBQuery1->locate(QStringLiteral("ID_P"), QStringLiteral("2")));
    messages.boxes.clear();
    // Employee 2 has a trip, so deletion is refused. The message names the person by first and
    // last name.
    staff.BitBtn1Click();
    ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1);
    EXPECT_TRUE(messages.texts(QStringLiteral("info"))[0].contains(QStringLiteral("Anna Nowak")));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Pracownicy\" where \"ID_P\"=2")), 1);
}

TEST_F(Trust, TheOperatingInvoiceSearchFollowsTheInvoiceNotItsRow)
{
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Warsztat')"));
    // Three invoices of employee 1, all unsettled (Roz 0).
    for (int id : {1, 2, 3})
        t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\","
                              "\"Zaliczka\",\"ID_S\") VALUES ('%1','1','B/%1','0','0','2','10.00','0','0')").arg(id));
    TFind_FV_Eksp_Form& find = *windows->Find_FV_Eksp_Form;
    find.EmployeeId = 1;
    find.show();
    find.Edit1->setText(QStringLiteral("B/3"));  // a search showing only the third invoice
    find.RozCB->setCurrentIndex(0);
    find.ZnajdzClick();
    ASSERT_EQ(find.IBQuery1->recordCount(), 1);
    // Before settling, B/3 is row 0 of the filtered list; in the reloaded full list it is row 2.
    // The highlight is found again by the invoice, not by the row number.
    find.Rozlicz_btnClick();  // the whole list comes back: the highlight stays on B/3
    EXPECT_EQ(find.IBQuery1->fieldByName(QStringLiteral("Nr_Fv")).asString().trimmed(), QStringLiteral("B/3"));
    find.Rozlicz_btnClick();
    // The second press settles B/3 again, not whatever invoice sat at its old row, so only one
    // invoice has Roz 1.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyEksp\" where \"Roz\"=1")), 1);  // B/3 only, twice

    // Deleting B/2 moves the highlight to the invoice that followed it, never an unseen one.
    ASSERT_TRUE(find.IBQuery1->locate(QStringLiteral("ID_FE"), QStringLiteral("2")));
    find.Usun_btnClick();
    // After B/2 is deleted, the current row is ID_FE 3, the invoice that followed it in the shown
    // list.
    EXPECT_EQ(find.IBQuery1->fieldByName(QStringLiteral("ID_FE")).asString(), QStringLiteral("3"));

    // An empty list says so before asking anything.
    find.Edit1->setText(QStringLiteral("nic takiego"));
    find.ZnajdzClick();
    messages.boxes.clear();
    // On an empty result, delete reports that there is nothing to delete and never reaches its
    // confirmation question.
    find.Usun_btnClick();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Brak faktury do usunięcia.")});
    EXPECT_TRUE(messages.texts(QStringLiteral("ask")).isEmpty());
}

TEST_F(Trust, ChoosersOpenOnTheCallersValueSoClosingChangesNothing)
{
    t.exec(QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\") VALUES ('2','Hotel Polonia')"));
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Warsztat')"));
    // ScriptedModal answers every modal dialog opened during this test by closing it at once with
    // result 0, as a rejection does.
    ScriptedModal closeAtOnce([](QDialog&) { return 0; });  // Koniec, Escape or the close box

    TForm5& invoice = *windows->Form5;
    invoice.show();
    // CompanyId is set after show(). The chooser opened by BitBtn1Click, closed without a pick,
    // must leave it at 2.
    invoice.CompanyId = 2;
    invoice.BitBtn1Click();
    EXPECT_EQ(invoice.CompanyId, 2);
    invoice.reject();

    TForm2& trip = *windows->Form2;
    trip.show();
    trip.HotelId = 2;
    trip.Edit2->setText(QStringLiteral("Łódź"));
    trip.BitBtn4Click();
    // Both buttons open dialogs that close at once. After them the hotel id, the hotel name shown
    // for id 2 and the typed city must all be as before.
    trip.BitBtn1Click();
    EXPECT_EQ(trip.HotelId, 2);
    EXPECT_EQ(trip.Edit5->text(), QStringLiteral("Hotel Polonia"));
    EXPECT_EQ(trip.Edit2->text(), QStringLiteral("Łódź"));
    trip.reject();
}

// Every kind of typed text into the boxes of the windows that add rows: stored exactly as typed,
// or, where the column is shorter, refused with a Polish message that names the limit and nothing
// written.
TEST_F(Trust, TypedTextIsStoredAsTypedOrRefusedClearly)
{
    // The trip is needed by the invoice and mileage boxes, which save rows tied to trip 5.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES ('5','1','D/5','1','0')"));
    // One row per text box: how to fill and save it, how to read back the newest stored value, and
    // the limit that decides between storing and refusing.
    struct Box {
        const char* what;
        QDialog* window;
        std::function<void(const QString&)> save;  // opens the window, types, saves
        QString readBack;                           // the stored value of the row just added
        int length;                                 // the column's width
        const char* label;                          // the box's caption, named in the refusal
    };
    // windows.get() gives the raw pointer that each lambda captures by value.
    auto w = windows.get();
    // Each readBack orders by the id column descending with rows 1, so it reads the most recently
    // added row. The car lambda also fills Edit5 with a fixed registration, so only the make
    // varies.
    const Box boxes[] = {
        {"company name", w->Firmy, [w](const QString& s) { w->Firmy->show(); w->Firmy->Nazwa_E->setText(s); w->Firmy->Dodaj_btnClick(); },
         QStringLiteral("Select \"Nazwa\" from \"Firmy\" order by \"ID_F\" desc rows 1"), 200, "Nazwa"},
        {"company street", w->Firmy, [w](const QString& s) { w->Firmy->show(); w->Firmy->Ulica_E->setText(s); w->Firmy->Dodaj_btnClick(); },
         QStringLiteral("Select \"Ulica\" from \"Firmy\" order by \"ID_F\" desc rows 1"), 100, "Ulica"},
        {"hotel name", w->Hotel, [w](const QString& s) { w->Hotel->show(); w->Hotel->Nazwa_E->setText(s); w->Hotel->Dodaj_btnClick(); },
         QStringLiteral("Select \"Nazwa\" from \"Hotel\" order by \"ID_H\" desc rows 1"), 200, "Nazwa"},
        {"car make", w->Form11, [w](const QString& s) { w->Form11->show(); w->Form11->Edit2->setText(s); w->Form11->Edit5->setText(QStringLiteral("WA 77")); w->Form11->BitBtn2Click(); },
         QStringLiteral("Select \"Marka\" from \"Samochody\" order by \"ID_S\" desc rows 1"), 40, "Marka"},
        {"employee name", w->Form10, [w](const QString& s) { w->Form10->show(); w->Form10->Edit1->setText(s); w->Form10->BitBtn2Click(); },
         QStringLiteral("Select \"Imie\" from \"Pracownicy\" order by \"ID_P\" desc rows 1"), 40, "Imie"},
        {"invoice goods", w->Form5, [w](const QString& s) {
             w->Form5->TripId = 5; w->Form5->EmployeeId = 1; w->Form5->show();
             // The invoice number combines the text's length with its first three characters, so
             // each text gets its own number. Both 22-character texts become "FV 22O'B" and "FV
             // 22Zaż", and the long one becomes "FV 200żżż".
             w->Form5->Edit1->setText(QStringLiteral("FV %1").arg(s.size()) + s.left(3));
             w->Form5->Edit3->setText(s); w->Form5->BitBtn2Click(); },
         QStringLiteral("Select \"Towar\" from \"Faktury\" order by \"ID_F\" desc rows 1"), 100, "Zakup"},
        {"mileage place", w->Kilom_Form, [w](const QString& s) {
             w->Kilom_Form->TripId = 5; w->Kilom_Form->EmployeeId = 1; w->Kilom_Form->show();
             w->Kilom_Form->ZEdit->setText(s); w->Kilom_Form->DoEdit->setText(QStringLiteral("Radom"));
             // Destination and kilometres are fixed; only the starting place under test varies.
             w->Kilom_Form->LKEdit->setText(QStringLiteral("10")); w->Kilom_Form->AddBitBtnClick();
             },
         QStringLiteral("Select \"Skad\" from \"Kilometrowka\" order by \"ID_K\" desc rows 1"), 100, "Skąd"},
    };
    // The texts cover quotes with an ampersand, Polish letters in both cases, and 200 copies of
    // 'ż'. The last fits the 200-wide name columns but is over the 100- and 40-wide ones, so it is
    // refused there.
    const QString texts[] = {QStringLiteral("O'Brien & Syn 'Spółka'"), QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"), QString(200, QChar(u'ż'))};
    for (const Box& box : boxes) {
        for (const QString& text : texts) {
            messages.boxes.clear();
            // The newest stored value before saving, which a refusal must leave unchanged.
            const QString before = t.scalar(box.readBack).toString();
            // guard runs the save the way a button press runs, so a refusal ends up in messages
            // and does not escape the test.
            guard([&] { box.save(text); });  // as the button runs it
            // The window is closed each time, so the next lambda's show() starts it afresh.
            box.window->reject();
            const QString stored = t.scalar(box.readBack).toString();
            // size() counts UTF-16 units, and 'ż' is one unit, so the 200-character text exactly
            // equals a 200-wide column and counts as fitting.
            if (text.size() <= box.length) {
                EXPECT_EQ(stored, text) << box.what;
                EXPECT_TRUE(messages.errors().isEmpty()) << box.what << ": " << errorsText();
            } else {
                EXPECT_EQ(stored, before) << box.what << ": nothing written";
                ASSERT_EQ(messages.errors().size(), 1) << box.what;
                // The Polish sentence says everything: no English below it.
                EXPECT_EQ(messages.errors()[0], QStringLiteral("%1: najwyżej %2 znaków.").arg(QString::fromUtf8(box.label)).arg(box.length))
                    << box.what << ": " << errorsText();
            }
        }
    }
}

// Typed with real key events: a box loaded with a stored text longer than its limit takes no more
// characters, and after another (short) text is loaded the limit holds again.
TEST_F(Trust, TheTypingLimitHoldsAfterALongStoredTextIsLoaded)
{
    const QString goods = QStringLiteral("Nocleg w hotelu Mercure Łódź 2 doby");  // 35 characters, the box takes 20
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES ('5','1','D/5','1','0')"));
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','0','1','%1','100','F/1','2026-03-02',0,NULL,0)").arg(goods));
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('2','1','5','0','1','Kawa','100','F/2','2026-03-02',0,NULL,0)"));
    TForm6& edit = *windows->Form6;
    edit.TripId = 5;
    edit.EmployeeId = 1;
    edit.show();
    // Each event carries the text "x", so QLineEdit's own key handling inserts it, subject to its
    // maximum length.
    auto typeX = [&](int times) {
        for (int i = 0; i < times; ++i) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(edit.Edit3, &e);
        }
    };
    edit.IBQuery1->setCurrentRow(0);
    edit.DBGrid1CellClick();
    typeX(5);
    // The loaded text is already 15 over the 20 limit, so none of the five keys adds a character.
    EXPECT_EQ(edit.Edit3->text(), goods);  // kept whole, nothing added
    key(edit.Edit3, Qt::Key_Backspace);
    typeX(3);
    // Backspace takes 35 down to 34. That is still over 20, so the three keys again add nothing.
    EXPECT_EQ(edit.Edit3->text().size(), 34);  // shortened, never longer again
    edit.IBQuery1->setCurrentRow(1);
    edit.DBGrid1CellClick();
    typeX(30);
    // "Kawa" has 4 characters, so only 16 of the 30 keys fit before the limit of 20.
    EXPECT_EQ(edit.Edit3->text(), QStringLiteral("Kawa") + QString(16, QLatin1Char('x')));
    // Ctrl+A selects everything, so the next keys replace it, and the limit stops them at 20.
    key(edit.Edit3, Qt::Key_A, Qt::ControlModifier);
    typeX(30);
    EXPECT_EQ(edit.Edit3->text(), QString(20, QLatin1Char('x')));
}
