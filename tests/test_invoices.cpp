// Booking invoices against a trip, their department and product allocation, and their description.
#include "platform/Files.h"
#include "platform/Text.h"
#include "formats/EInvoice.h"
#include <QTableWidget>
#include <QComboBox>
#include "invoices/ImportEFaktur.h"
#include <QTemporaryDir>
#include "platform/ui/Guard.h"
#include "AppFixture.h"
#include "core/Main.h"
#include "dictionaries/Slow_Firm.h"
#include "invoices/Edycja_FV.h"
#include "invoices/Nowa_FV.h"
#include "invoices/PokazFV.h"
#include "invoices/Usun_FV.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DataGrid.h"
#include "invoices/Dzial.h"
#include "invoices/Wybierz_Program.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QAction>
#include <QPushButton>

namespace {
// Fixture for the invoice window of one trip. Trip 5 of employee 1 starts with two invoices worth
// 100 and 10. One is settled. The other names issuer 77, which is absent from "Firmy". Company 2
// "Orlen" exists so a test can switch the issuer to a second company.
class Invoices : public AppFixture {
protected:
    // Every assignment to the form happens before show(). The first test reads the list, the total
    // and the boxes straight after SetUp, with no further call.
    void SetUp() override
    {
        AppFixture::SetUp();
        // The report layout is copied into "frm" in the working directory before any test prints.
        // The description test opens a preview and then the designer from it.
        QDir().mkpath(QStringLiteral("frm"));
        QFile::copy(QStringLiteral(FRM_DIR "/6NF.fr3"), QStringLiteral("frm/6NF.fr3"));
        // Company 2 gives DodajStores… a second issuer, so the same invoice number can be
        // accepted. It also gives the hint test an issuer with an earlier invoice.
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Orlen')"));
        // The 90 of per diem on this trip adds to the 110 of invoices in the main window's balance
        // of 200.00.
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Diety\",\"Zaliczka\") "
                              "VALUES ('5','1','D/5','1','0','90','0')"));
        // An invoice of the trip that is already settled, and one whose issuer no longer exists.
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','1','2','Hotel','100','S/1','2026-03-01',0,NULL,0)"));
        // Issuer 77 matches no row in "Firmy", so this invoice is not listed, although its 10
        // counts in the trip total.
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('2','1','5','0','77','Parking','10','G/1','2026-03-01',0,NULL,0)"));
        // The window is taken from the application's windows, not constructed here. State it
        // keeps, such as CompanyId and the typed boxes, is what the tests then set and read.
        form = windows->Form5;
        form->TripId = 5;
        form->EmployeeId = 1;
        form->EmployeeName = QStringLiteral("Jan Kowalski");
        form->TripNumber = QStringLiteral("D/5");
        form->CarRegistration = QStringLiteral("WA 1");
        form->show();
    }
    // Fills number, goods, amount and fuel, then presses the add button the way a user would. An
    // empty fuel string is passed as QString() in one test to check that it is stored as 0.
    void add(const QString& number, const QString& amount, const QString& fuel = QStringLiteral("0.00"))
    {
        form->Edit1->setText(number);
        form->Edit3->setText(QStringLiteral("Paliwo ON"));
        form->Edit4->setText(amount);
        form->PaliwoEdit->setText(fuel);
        form->BitBtn2->click();
    }
    // Reads column 1 of every row of the window's list query, which holds the invoice number. The
    // tests compare whole lists, so both order and duplicates matter.
    QStringList listed()
    {
        QStringList out;
        for (int r = 0; r < form->IBQuery1->recordCount(); ++r) out << form->IBQuery1->value(r, 1).asString();
        return out;
    }
    // Not owned: it points into windows and is reassigned in each SetUp.
    TForm5* form = nullptr;
};
}

// With only a settled invoice and an issuer-less one, the list is empty but the total still sums
// 100 + 10 = 110.00. CompanyId starts at 1, shown as the undetermined company.
TEST_F(Invoices, ShowListsTheUnsettledInvoicesAndTotalsAllOfTheTrip)
{
    EXPECT_TRUE(listed().isEmpty());                          // settled and issuer-less invoices are not listed
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("110.00"));  // but both count in the total
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("0.00"));
    EXPECT_EQ(form->Edit6->text(), QStringLiteral("D/5"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Firma nieokreślona"));
    EXPECT_EQ(form->CompanyId, 1);
}

// The first add becomes ID_F 3 after the fixture's 1 and 2. The next accepted one becomes 4.
TEST_F(Invoices, DodajStoresExactAmountsAndRefusesADuplicateNumberPerCompany)
{
    // 123456.789 is stored rounded to two places: 123456.79. The new total is 110 + 123456.79 =
    // 123566.79.
    add(QStringLiteral("FV/1"), QStringLiteral("123456.789"), QString());
    EXPECT_TRUE(messages.boxes.empty()) << errorsText();
    DataSet row(t.db());
    row.open(QStringLiteral("Select \"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Towar\",\"Kwota\",\"Nr_Fv\",\"Paliwo\",\"ID_DZIAL\","
                            "\"ID_PROD\" from \"Faktury\" where \"Nr_Fv\"='FV/1'"));
    QStringList values;
    for (int c = 0; c < row.fieldCount(); ++c) values << row.displayText(0, c);
    // Column by column: ID 3, employee 1, trip 5, not settled, issuer 1 (the default CompanyId),
    // goods, rounded amount, number, fuel 0 from the empty box, a NULL department shown as empty,
    // and product 0.
    EXPECT_EQ(values, (QStringList{"3", "1", "5", "0", "1", "Paliwo ON", "123456.79", "FV/1", "0", "", "0"}));
    EXPECT_EQ(listed(), QStringList{"FV/1"});
    // After a successful add, the amount box reads "0" and the number box is cleared. A refused
    // add, further down, leaves both as typed.
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->Edit7->text(), QStringLiteral("123566.79"));

    // Same number and the same CompanyId 1 is refused with one info box. Nothing is written and
    // the typed text remains.
    add(QStringLiteral("FV/1"), QStringLiteral("5"));  // same number, same company
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Taki numer faktury już istnieje! Popraw")});
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("FV/1"));  // everything typed stays
    form->CompanyId = 2;
    // The duplicate check is per company, so "FV/1" from company 2 is accepted as ID_F 4. Its fuel
    // 40.125 is read back through a cast to numeric(18,2) and gives 40.13.
    add(QStringLiteral("FV/1"), QStringLiteral("12.5"), QStringLiteral("40.125"));  // another company: accepted
    EXPECT_EQ(listed(), (QStringList{"FV/1", "FV/1"}));
    EXPECT_EQ(t.scalar(QStringLiteral("Select cast(\"Paliwo\" as numeric(18,2)) from \"Faktury\" where \"ID_F\"=4")).toDouble(), 40.13);
}

// A/1 is valid. A/2 has text after the number, and A/3 has words as fuel. Each bad box yields one
// error naming the box and the value. Only A/1 is written, so the table holds 2 + 1 = 3 rows.
TEST_F(Invoices, AnAmountThatIsNoNumberIsRefusedAndTheListStays)
{
    add(QStringLiteral("A/1"), QStringLiteral("1"));
    add(QStringLiteral("A/2"), QStringLiteral("12.50 zł"));
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Kwota: „12.50 zł” nie jest poprawną liczbą.")});
    add(QStringLiteral("A/3"), QStringLiteral("1"), QStringLiteral("dużo"));
    EXPECT_EQ(messages.errors().size(), 2u);
    EXPECT_EQ(messages.errors().value(1), QStringLiteral("Paliwo: „dużo” nie jest poprawną liczbą."));
    EXPECT_EQ(listed(), QStringList{"A/1"});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), 3);
    // Decimal commas are accepted in both boxes. The row is found by the numeric values 12.5 and
    // 40.5, and no new error is raised.
    add(QStringLiteral("A/4"), QStringLiteral("12,50"), QStringLiteral("40,5"));  // the comma as Poles type it
    EXPECT_EQ(messages.errors().size(), 2u);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"Kwota\"=12.5 and \"Paliwo\"=40.5")), 1);
}

// Only invoice 1 has issuer 2, so the hint grid holds one row, its goods "Hotel". That invoice is
// settled yet still serves as a hint. A double click copies the goods into the box and hides the
// grid again.
TEST_F(Invoices, GoodsHintsComeFromTheCompanysEarlierInvoices)
{
    form->CompanyId = 2;
    form->Pokapodpowie1Click();
    EXPECT_FALSE(form->DBGrid2->isHidden());
    ASSERT_EQ(form->IBQuery2->recordCount(), 1);
    form->DBGrid2DblClick();
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("Hotel"));
    EXPECT_TRUE(form->DBGrid2->isHidden());
}

// A/1 and A/2 become IDs 3 and 4. Row 1 of the list is A/2, which is why the allocation below is
// checked against ID_FV 4.
TEST_F(Invoices, DepartmentAndProductsAreSavedForTheSelectedInvoiceWhichStaysSelected)
{
    add(QStringLiteral("A/1"), QStringLiteral("1"));
    add(QStringLiteral("A/2"), QStringLiteral("2"));
    form->IBQuery1->setCurrentRow(1);
    // Both dialogs are driven from the same callback, one branch for each window, while it is open
    // modally. Returning 0 is the modal result. The assertions are what matters.
    ScriptedModal modal([&](QDialog& d) {
        if (&d == windows->DzialForm) {
            // Item index 0 is the department shown when the invoice has none yet. The choice is
            // then moved to button 2, and the list's column 7 afterwards shows "TEMAR".
            EXPECT_EQ(windows->DzialForm->ItemIndex(), 0);  // never chosen: "Administracja"
            windows->DzialForm->Choices->button(2)->setChecked(true);
            windows->DzialForm->BitBtnZapiszClick();
        }
        if (&d == windows->ProgramForm) {
            TProgramForm& p = *windows->ProgramForm;
            // ProductId 0 means the invoice has no allocation yet, so saving creates a new
            // "Produkt" row. The row's id then appears in the invoice's ID_PROD.
            EXPECT_EQ(p.ProductId, 0);
            // The checkbox array runs in step with the table's columns: index 1 saves ProduktB,
            // index 0 would be ProduktA, and index 9 further down would be ProduktJ.
            p.CBProdukt[1]->setChecked(true);
            p.CBOgolne->setChecked(true);
            p.CBInne->setChecked(true);
            // The apostrophe in the free text checks that it goes to the database and comes back
            // unchanged when the dialog reopens.
            p.InneE->setText(QStringLiteral("Targi O'Neil"));
            p.BitBtnZapiszClick();
        }
        return 0;
    });
    form->WybierzDzial1Click();
    // After either dialog saves, the list is reloaded, yet the current row stays on the invoice
    // that was edited.
    EXPECT_EQ(form->IBQuery1->currentRow(), 1);
    EXPECT_EQ(form->IBQuery1->displayText(1, 7), QStringLiteral("TEMAR"));
    form->WybierzProgram1Click();
    EXPECT_EQ(form->IBQuery1->currentRow(), 1);
    const QString product = form->IBQuery1->fieldByName(QStringLiteral("ID_PROD")).asString();
    EXPECT_NE(product, QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\" where \"ID_FV\"=4 and \"ProduktB\"=1 and \"Ogolne\"=1 and \"ProduktA\"=0")), 1);

    // A second opening shows the saved ticks and updates the same row; "Anuluj" writes nothing.
    TProgramForm& p = *windows->ProgramForm;
    // The dialog is reopened by hand on the saved ids. With a non-zero ProductId it loads the
    // ticks, and saving updates that row instead of adding one.
    p.ProductId = product.toLongLong();
    p.InvoiceId = 4;
    p.show();
    EXPECT_TRUE(p.CBProdukt[1]->isChecked());
    EXPECT_EQ(p.InneE->text(), QStringLiteral("Targi O'Neil"));
    p.CBInne->setChecked(false);
    p.BitBtnZapiszClick();
    p.show();
    EXPECT_FALSE(p.CBInne->isChecked());
    p.CBProdukt[9]->setChecked(true);
    // The Cancel button discards the ticked J. "Produkt" still holds exactly one row, and none
    // with ProduktJ set.
    p.BitBtnKoniecClick();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\"")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\" where \"ProduktJ\"=1")), 0);
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Invoices, TheDescriptionPrintsTheListWithTheChosenDetails)
{
    add(QStringLiteral("A/1"), QStringLiteral("150.5"), QStringLiteral("30"));
    // With the car box unticked, the registration "WA 1" must be absent from the printout. The
    // trip number and employee name still appear.
    form->CBAuto->setChecked(false);
    QString html;
    ScriptedModal modal([&](QDialog& d) {
        // The preview dialog is caught as it opens and its HTML is kept, so the checks below read
        // the rendered text.
        if (auto* p = qobject_cast<ReportPreview*>(&d)) html = p->html();
        return 0;
    });
    form->BitBtnPrintClick();
    EXPECT_TRUE(html.contains(QStringLiteral("Delegacja nr: <b>D/5</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Jan Kowalski")));
    EXPECT_FALSE(html.contains(QStringLiteral("WA 1")));  // "Auto" unticked
    // The amount 150.5 appears formatted to two places inside a table cell.
    EXPECT_TRUE(html.contains(QStringLiteral(">150.50</td>")));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();

    // Three clicks on the form itself switch the next print to the report designer. The counter is
    // back at 0 after that print, so a fourth click does not start from three.
    for (int i = 0; i < 3; ++i) form->FormClick();
    bool designer = false;
    ScriptedModal design([&](QDialog& d) {
        designer = qobject_cast<ReportDesigner*>(&d) != nullptr;
        return 0;
    });
    form->BitBtnPrintClick();
    EXPECT_TRUE(designer);
    EXPECT_EQ(form->DesignClicks, 0);
}

TEST_F(Invoices, NewInvoiceFromTheMainWindowUpdatesTheTripBalance)
{
    // The window the fixture showed is closed, because here the main window's menu action opens it
    // as a dialog.
    form->reject();
    t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
    // The trip gets dates here, which the main window needs before it shows the trip and its
    // balance.
    t.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Data_Od\"='2026-03-01', \"Data_Do\"='2026-03-02'"));
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.CurrentEmployeeName = QStringLiteral("Jan Kowalski");
    main.show();
    // The invoices give 100 + 10 = 110, and with the 90 of per diem the balance is 200.00.
    ASSERT_EQ(main.Edit_Saldo->text(), QStringLiteral("200.00"));  // 110 of invoices + 90 per diem
    ScriptedModal modal([&](QDialog& d) {
        // The invoice is added while the main window has the invoice dialog open. On return the
        // balance is recomputed: 200 + 49.99 = 249.99.
        if (&d == form) add(QStringLiteral("N/1"), QStringLiteral("49.99"));
        return 0;
    });
    main.NowaFaktura1->trigger();
    EXPECT_EQ(main.Edit_Saldo->text(), QStringLiteral("249.99"));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

namespace {
// Fixture for the edit, delete and list windows on trip 5. Invoice 1 is fuel 40.5 from company 2.
// Invoice 2 comes from company 1 with department 1. Invoice 3 is settled and has an allocation.
class OtherInvoiceScreens : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        QDir().mkpath(QStringLiteral("frm"));
        // Three report layouts, one for each window that prints.
        for (const char* name : {"6EF.fr3", "6PF.fr3", "2.fr3"})
            QFile::copy(QStringLiteral(FRM_DIR "/") + QLatin1String(name), QStringLiteral("frm/") + QLatin1String(name));
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Orlen')"));
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES ('5','1','D/5','1','0')"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('1','1','5','0','2','Paliwo','100','A/1','2026-03-01',40.5,NULL,0)"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('2','1','5','0','1','Obiad','20','A/2','2026-03-02',0,1,0)"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('3','1','5','1','2','Hotel','300','A/3','2026-03-03',0,NULL,7)"));
        // The allocation row is inserted for invoice 3. The next statement points the invoice at
        // it through the largest ID_PROD, whatever id the insert actually produced.
        t.exec(QStringLiteral("INSERT INTO \"Produkt\" (\"ID_PROD\",\"ProduktA\",\"Ogolne\",\"Inne\",\"ID_FV\") VALUES (0,'1','0','','3')"));
        t.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_PROD\"=(Select max(\"ID_PROD\") from \"Produkt\") where \"ID_F\"=3"));
    }
    // Sets the trip and employee and shows the screen. `if constexpr` skips the name for TForm9,
    // so that class need not have an EmployeeName member.
    template <class Screen>
    Screen& openFor(Screen* screen)
    {
        screen->TripId = 5;
        screen->EmployeeId = 1;
        if constexpr (!std::is_same_v<Screen, TForm9>) screen->EmployeeName = QStringLiteral("Jan Kowalski");
        screen->show();
        return *screen;
    }
};
}

TEST_F(OtherInvoiceScreens, EditingChangesTheClickedInvoiceOnly)
{
    TForm6& edit = openFor(windows->Form6);
    // Settled invoice 3 is left out of the edit list. IssuerId is already 2 before any row is
    // clicked.
    ASSERT_EQ(edit.IBQuery1->recordCount(), 2);  // the settled invoice is not offered
    EXPECT_EQ(edit.IssuerId, 2);
    // Saving before any click only shows a prompt to pick an invoice. The later row checks show
    // the table unchanged.
    edit.BitBtn2Click();  // nothing clicked yet: nothing is written
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wybierz fakturę z listy.")});

    edit.IBQuery1->setCurrentRow(0);
    // The click loads the row into the boxes. Amount and fuel come back with two decimals, and the
    // date goes into the date picker.
    edit.DBGrid1CellClick();
    EXPECT_EQ(edit.Edit1->text(), QStringLiteral("A/1"));
    EXPECT_EQ(edit.Edit2->text(), QStringLiteral("Orlen"));
    EXPECT_EQ(edit.KwotaEdit->text(), QStringLiteral("100.00"));
    EXPECT_EQ(edit.PaliwoEdit->text(), QStringLiteral("40.50"));
    EXPECT_EQ(edit.DateTimePicker1->date(), QDate(2026, 3, 1));
    edit.KwotaEdit->setText(QStringLiteral("100.5"));
    // The edit does not run the duplicate-number check: invoice 1 takes "A/2", which invoice 2
    // already has, and the save succeeds.
    edit.Edit1->setText(QStringLiteral("A/2"));  // a number the company already has elsewhere is accepted
    edit.PaliwoEdit->clear();
    // The edit is bound to the row that was clicked, not to the query's current row. Moving to row
    // 1 before saving must still change invoice 1 only.
    edit.IBQuery1->setCurrentRow(1);  // the selection moved with the keyboard: still the clicked invoice changes
    edit.BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")).last(), QStringLiteral("Wpis zaktualizowano"));
    // The cleared fuel box is saved as 0 and shown again as 0.00.
    EXPECT_EQ(edit.PaliwoEdit->text(), QStringLiteral("0.00"));
    DataSet row(t.db());
    row.open(QStringLiteral("Select \"Nr_Fv\",\"Kwota\",\"Wystawil\",\"Data\",cast(\"Paliwo\" as numeric(18,2)) from \"Faktury\" order by \"ID_F\""));
    QStringList first, second;
    for (int c = 0; c < row.fieldCount(); ++c) {
        first << row.displayText(0, c);
        second << row.displayText(1, c);
    }
    EXPECT_EQ(first, (QStringList{"A/2", "100.50", "2", "2026-03-01", "0.00"}));
    // Invoice 2 keeps its own amount, issuer and date. Only its number matched, and that was
    // already "A/2".
    EXPECT_EQ(second, (QStringList{"A/2", "20.00", "1", "2026-03-02", "0.00"}));
    EXPECT_EQ(edit.IBQuery1->currentRow(), 0);  // the saved invoice stays selected
    EXPECT_EQ(edit.IssuerId, 2);

    // The chooser opens on the invoice's issuer: closing it at once changes nothing.
    windows->Firmy->SelectedCompanyId = 1;
    ScriptedModal closeAtOnce([](QDialog&) { return 0; });
    edit.BitBtn1->click();
    EXPECT_EQ(edit.IssuerId, 2);
    EXPECT_EQ(edit.Edit2->text(), TFirmy::nameOf(t.db(), 2));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// Delete lists all three invoices, including the settled one.
TEST_F(OtherInvoiceScreens, DeletingTakesTheAllocationAlong)
{
    TForm9& del = openFor(windows->Form9);
    ASSERT_EQ(del.IBQuery1->recordCount(), 3);  // settled invoices too
    // The first confirmation is declined and the next two are accepted. The first press on row 2
    // therefore deletes nothing, and the second deletes invoice 3.
    messages.answers = {false, true, true};
    del.IBQuery1->setCurrentRow(2);
    del.BitBtn1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), 3);
    del.BitBtn1Click();
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_F\"=3")), 0);
    // Deleting invoice 3 also removes its "Produkt" row, the only one in the table.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Produkt\"")), 0);
    del.IBQuery1->setCurrentRow(1);
    // Row 1 is now an invoice without an allocation. After its deletion one invoice is left, and
    // each deletion showed one info message.
    del.BitBtn1Click();  // without an allocation
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), 1);
    EXPECT_EQ(messages.texts(QStringLiteral("info")), (QStringList{QStringLiteral("Faktura usunięta"), QStringLiteral("Faktura usunięta")}));
}

TEST_F(OtherInvoiceScreens, TheListShowsEveryInvoiceAndPrintsListOrDescription)
{
    TForm12& list = openFor(windows->Form12);
    ASSERT_EQ(list.IBQuery1->recordCount(), 3);
    EXPECT_EQ(list.Nr_Del_Edit->text(), QStringLiteral("D/5"));
    // Column 8 shows the allocation id, and the first row's is 0.
    EXPECT_EQ(list.IBQuery1->value(0, 8).asString(), QStringLiteral("0"));  // no allocation
    QString html;
    ScriptedModal modal([&](QDialog& d) {
        if (auto* p = qobject_cast<ReportPreview*>(&d)) html = p->html();
        return 0;
    });
    // With the description box ticked, as it is on opening, printing gives the description of the
    // first invoice. It has no cost split section because that invoice has no allocation.
    list.BitBtnPrintClick();  // the description of the first invoice
    EXPECT_TRUE(html.contains(QStringLiteral("Opis faktur")));
    EXPECT_FALSE(html.contains(QStringLiteral("Podział kosztów")));

    // Unticking the description hides the car box and switches the print to the list of the trip's
    // invoices.
    list.CBOpis->setChecked(false);
    EXPECT_TRUE(list.CBAuto->isHidden());
    list.BitBtnPrintClick();
    EXPECT_TRUE(html.contains(QStringLiteral("Faktury delegacji")));
    EXPECT_TRUE(html.contains(QStringLiteral("Jan Kowalski")));
    EXPECT_TRUE(html.contains(QStringLiteral("Liczba faktur: 3")));
    // The three invoices total 100 + 20 + 300 = 420.00, settled one included.
    EXPECT_TRUE(html.contains(QStringLiteral(">420.00</td>")));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(Invoices, AnEInvoiceFillsTheBoxesAndTheSellerIsFoundOrAdded)
{
    QTemporaryDir dir;
    // Writes the bytes to a file in the temporary directory and returns its path. The file dialog
    // is scripted to answer with that path.
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    ScriptedFiles files;

    // A seller not yet among the companies: added when the user agrees.
    // (named by the national system's number, kept with the invoice)
    files.answer = write(QStringLiteral("5840252914-20260403-0100001AF629-94.xml"), sampleEInvoice(QStringLiteral("584-025-29-14")).toUtf8());
    // The single scripted answer agrees to add the unknown seller to the companies.
    messages.answers = {true};
    form->ZPlikuClick();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("FA/77/04/2026"));
    EXPECT_EQ(form->DateTimePicker1->date(), QDate(2026, 4, 3));
    EXPECT_EQ(form->Edit4->text(), QStringLiteral("345.00"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("Olej napędowy ON, Kawa"));
    EXPECT_EQ(form->PaliwoEdit->text(), QStringLiteral("48.20"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nazwa\" || '|' || \"Ulica\" || '|' || \"Kod\" || '|' || \"Miasto\" from \"Firmy\" "
                                      "where \"Nip\"='5840252914'")).toString(),
              QStringLiteral("Stacja Paliw Północ Sp. z o.o.|ul. Długa 5|80-831|Gdańsk"));
    EXPECT_EQ(form->Edit2->text(), QStringLiteral("Stacja Paliw Północ Sp. z o.o."));
    // After a file is read, Enter adds the invoice. Once added, the default is dropped again so
    // typing the next invoice cannot add it by accident.
    EXPECT_TRUE(form->BitBtn2->isDefault());  // Enter now presses "Dodaj"
    // "Dodaj" as always: stored as a typed invoice would be.
    form->BitBtn2Click();
    EXPECT_FALSE(form->BitBtn2->isDefault());  // the next invoice is typed: Enter no longer adds
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"Nr_Fv\"='FA/77/04/2026' and \"Kwota\"=345 and \"Paliwo\"=48.2")), 1);
    // The link row joins the invoice by "ID", with "Tabela" set to 'Faktury'. "NrKSeF" holds the
    // number from the file name without ".xml".
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"FakturyKSeF\" k join \"Faktury\" f on f.\"ID_F\"=k.\"ID\" and k.\"Tabela\"='Faktury' "
                                   "where k.\"NrKSeF\"='5840252914-20260403-0100001AF629-94' and f.\"Nr_Fv\"='FA/77/04/2026'")),
              1);
    // The same file again: the seller is found by its number (written differently), and the usual
    // check refuses the same invoice number from the same seller.
    const int companies = count(QStringLiteral("Select count(*) from \"Firmy\""));
    // "fa2.xml" carries no national number in its name. The seller's NIP is digits only here and
    // still matches the stored company, so no question is asked.
    files.answer = write(QStringLiteral("fa2.xml"), sampleEInvoice(QStringLiteral("5840252914")).toUtf8());
    messages.boxes.clear();
    form->ZPlikuClick();
    EXPECT_TRUE(messages.texts(QStringLiteral("ask")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\"")), companies);
    form->BitBtn2Click();
    // Same number and same seller, so the ordinary duplicate check refuses it.
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Taki numer faktury już istnieje! Popraw")});

    // Not in złoty, not an invoice, not XML: said, nothing filled.
    struct Bad { const char* what; QByteArray bytes; const char* says; };
    // Each bad file must give exactly one error containing its phrase. The number box, cleared
    // before each case, must stay empty, so nothing is filled partly.
    const Bad bad[] = {{"euro", sampleEInvoice(QStringLiteral("1"), QStringLiteral("EUR")).toUtf8(), "w walucie EUR"},
                       {"other xml", "<Zamowienie><P_2>1</P_2></Zamowienie>", "nie jest e-fakturą"},
                       {"broken", "<Faktura><Fa><P_2>1</P_2>", "nie można odczytać"}};
    for (const Bad& b : bad) {
        form->Edit1->clear();
        messages.boxes.clear();
        files.answer = write(QStringLiteral("zly.xml"), b.bytes);
        guard([&] { form->ZPlikuClick(); });
        ASSERT_EQ(messages.errors().size(), 1u) << b.what;
        EXPECT_TRUE(messages.errors()[0].contains(QString::fromUtf8(b.says), Qt::CaseInsensitive)) << messages.errors()[0].toStdString();
        EXPECT_TRUE(form->Edit1->text().isEmpty()) << b.what;
    }
}

TEST_F(Invoices, ManyEInvoicesAreShownFirstThenBookedTogether)
{
    // Trip 6 runs from 2026-04-01 to 2026-04-05 and so holds the sample date 2026-04-03. Trip 5
    // has no dates, so trip 6 is the one offered.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-05')"));
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    };
    QByteArray other = sampleEInvoice(QStringLiteral("5840252914")).toUtf8();
    // The second file is the same invoice with another number, so both are new.
    other.replace("FA/77/04/2026", "FA/78/04/2026");
    ScriptedFiles files;
    // Named by the national system's number, as its downloads are.
    files.answers = {write(QStringLiteral("5840252914-20260403-0100001AF629-94.xml"), sampleEInvoice(QStringLiteral("5840252914")).toUtf8()),
                     write(QStringLiteral("b.xml"), other),
                     write(QStringLiteral("c.xml"), sampleEInvoice(QStringLiteral("1"), QStringLiteral("EUR")).toUtf8()),
                     write(QStringLiteral("d.xml"), "<Zamowienie/>"), write(QStringLiteral("e.xml"), "<Faktura><Fa>")};
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    QStringList statuses, trips;
    int before = count(QStringLiteral("Select count(*) from \"Faktury\""));
    // The batch window is driven here. Its status and trip columns are read first, the table is
    // checked as untouched, and then Import is pressed.
    ScriptedModal modal([&](QDialog& d) {
        auto* w = qobject_cast<TImportEFaktur*>(&d);
        if (!w) return 0;
        for (int r = 0; r < w->Tabela->rowCount(); ++r) {
            statuses << w->Tabela->item(r, TImportEFaktur::StatusColumn)->text();
            auto* trip = qobject_cast<QComboBox*>(w->Tabela->cellWidget(r, TImportEFaktur::TripColumn));
            // Only the text before the first space is kept, which is the trip number. Rows without
            // a trip box give an empty string.
            trips << (trip ? trip->currentText().section(QLatin1Char(' '), 0, 0) : QString());
        }
        EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), before);  // nothing written yet
        w->Importuj_btnClick();
        return int(QDialog::Accepted);
    });
    main.ImportEFaktur1Click();
    // Statuses in file order: two new, the EUR one with no trip, a non-invoice, and an unreadable
    // one. Only the two new files are booked, both at 345 on trip 6.
    EXPECT_EQ(statuses, (QStringList{"nowa", "nowa", "brak delegacji w EUR", "nie jest fakturą", "nieczytelna"}));
    EXPECT_EQ(trips, (QStringList{"D/6", "D/6", "", "", ""}));  // the trip whose dates hold the invoice date
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6 and \"Kwota\"=345")), 2);
    // A single info message summarises the batch. It starts with the count booked and lists each
    // skipped file with its reason.
    ASSERT_EQ(messages.texts(QStringLiteral("info")).size(), 1u);
    EXPECT_TRUE(messages.texts(QStringLiteral("info"))[0].startsWith(QStringLiteral("Zaksięgowano faktur: 2.")));
    EXPECT_TRUE(messages.texts(QStringLiteral("info"))[0].contains(QStringLiteral("c.xml: brak delegacji w EUR")));
    // The national system's number is kept with the invoice it came with.
    EXPECT_EQ(t.scalar(QStringLiteral("Select k.\"NrKSeF\" from \"FakturyKSeF\" k join \"Faktury\" f on f.\"ID_F\"=k.\"ID\" "
                                      "where k.\"Tabela\"='Faktury' and f.\"Nr_Fv\"='FA/77/04/2026'")).toString(),
              QStringLiteral("5840252914-20260403-0100001AF629-94"));

    // Again: both are already booked, and nothing more is written.
    statuses.clear();
    before = count(QStringLiteral("Select count(*) from \"Faktury\""));
    // Only the first two files are read again. Both are found already booked, and trip 6 still
    // holds two invoices.
    files.answers = files.answers.mid(0, 2);
    main.ImportEFaktur1Click();
    EXPECT_EQ(statuses, (QStringList{"już zaksięgowana", "już zaksięgowana"}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 2);
}

// The national system's number in a file's name is taken only with its check sum right.
TEST(EInvoiceNames, TheNationalNumberIsTakenWithItsCheckSum)
{
    // The number is taken from anywhere in the name, after a directory or between other words. A
    // wrong last pair or lower case letters give an empty result.
    const std::pair<const char*, const char*> cases[] = {
        {"/x/5265877635-20250826-0100001AF629-AF.xml", "5265877635-20250826-0100001AF629-AF"},  // the system's own example
        {"faktura_5265877635-20250826-0100001AF629-AF_pobrana.xml", "5265877635-20250826-0100001AF629-AF"},
        {"5265877635-20250826-0100001AF629-AE.xml", ""},  // a wrong check sum
        {"5265877635-20250826-0100001af629-AF.xml", ""},  // lower case is not the system's
        {"FA_77_04_2026.xml", ""},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(EInvoice::ksefNumberInName(QLatin1String(name)), QLatin1String(number)) << name;
}

// Sample e-invoices written from the public structure: what each gives, or why it is refused.
TEST_F(Invoices, SampleEInvoicesFillTheBoxesOrAreRefusedWithTheirReason)
{
    // A case holds either the values read from the file or a refusal. A non-null refusal is the
    // beginning the reason must start with, and the other fields are then null.
    struct Case {
        const char* file;
        const char *number, *date, *amount, *goods, *litres, *nip;
        const char* refusal;  // the message's beginning when refused
    };
    const Case cases[] = {
        {"hotel_fa3.xml", "H/2026/03/118", "2026-03-04", "400.00", "Nocleg ze śniadaniem", "0.00", "7010000001", nullptr},
        {"fuel_fa3.xml", "PC/1520/2026", "2026-03-03", "312.48", "Benzyna Pb95", "46.50", "7740000002", nullptr},
        {"restaurant_fa2.xml", "R/88/2026", "2026-03-04", "96.50", "Obiad dnia, Woda mineralna", "0.00", "6760000003", nullptr},
        {"service_fa3.xml", "S/2026/044", "2026-03-10", "861.00", "Olej silnikowy 5W30, Filtr oleju, Robocizna", "0.00", "9510000004", nullptr},
        {"unknown_seller_fa3.xml", "PM/555", "2026-03-04", "36.00", "Parking 24 h", "0.00", "1130000005", nullptr},
        // LPG in "ltr", petrol and diesel by their station names; AdBlue and oil under GTU_02 are not fuel.
        {"fleet_card_fa3.xml", "FL/03/2026/77", "2026-03-31", "1264.58", "Gaz płynny LPG, EFECTA 95, Verva ON, AdBlue, Olej silnikowy 5W40", "225.50",
         "7740000002", nullptr},
        // An advance invoice names the goods of its order; nothing delivered, no litres.
        {"advance_zal_fa3.xml", "ZAL/2026/009", "2026-03-14", "615.00", "Opony zimowe 205/55 R16, Wymiana opon", "0.00", "9510000004", nullptr},
        {"euro_fa3.xml", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Faktura H/EUR/7 jest wystawiona w walucie EUR"},
        {"correction_fa3.xml", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Faktura KOR/H/2026/03/118 jest fakturą korygującą"},
        {"not_invoice.xml", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Plik not_invoice.xml nie jest e-fakturą"},
        {"external_entity.xml", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "Plik external_entity.xml zawiera definicję typu dokumentu"},
    };
    // Refusals are read through the out-parameters: the problem must not be None and the reason
    // must start as given. Any other file must give the listed number, date, gross amount, goods,
    // litres and seller NIP.
    for (const Case& c : cases) {
        const QString path = QStringLiteral(EINVOICES_DIR "/") + QLatin1String(c.file);
        if (c.refusal) {
            EInvoice::Problem problem;
            QString why;
            EInvoice::read(path, &problem, &why);
            EXPECT_NE(problem, EInvoice::Problem::None) << c.file;
            EXPECT_TRUE(why.startsWith(QString::fromUtf8(c.refusal))) << c.file << ": " << why.toStdString();
            continue;
        }
        const EInvoice e = EInvoice::read(path);
        EXPECT_EQ(e.number, QLatin1String(c.number)) << c.file;
        EXPECT_EQ(Text::date(e.date), QLatin1String(c.date)) << c.file;
        EXPECT_EQ(e.gross.text(), QLatin1String(c.amount)) << c.file;
        // Goods come back as the invoice lines' names joined with ", ". The fleet card case shows
        // that fuel and other lines are joined alike.
        EXPECT_EQ(e.goods(100), QString::fromUtf8(c.goods)) << c.file;
        EXPECT_EQ(Text::money(e.litres()), QLatin1String(c.litres)) << c.file;
        EXPECT_EQ(e.sellerNip, QLatin1String(c.nip)) << c.file;
    }
    // A seller missing from the dictionary is not added when the user declines; the boxes fill anyway.
    ScriptedFiles files;
    files.answer = QStringLiteral(EINVOICES_DIR "/unknown_seller_fa3.xml");
    // The user declines to add the seller. Exactly one question is asked and "Firmy" keeps its
    // count.
    messages.answers = {false};
    const int companies = count(QStringLiteral("Select count(*) from \"Firmy\""));
    form->CompanyId = 1;  // the issuer of an earlier invoice
    form->ZPlikuClick();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), 1u);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\"")), companies);
    EXPECT_EQ(form->Edit1->text(), QStringLiteral("PM/555"));
    // Declined: no issuer at all (never the earlier one), and "Dodaj" says which box is missing.
    EXPECT_EQ(form->CompanyId, 0);
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    const int invoices = count(QStringLiteral("Select count(*) from \"Faktury\""));
    form->BitBtn2->click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Wystawił: wybierz wystawcę faktury przyciskiem „…”.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), invoices);
    // An invoice needs its number too.
    form->CompanyId = 1;
    form->Edit1->clear();
    messages.boxes.clear();
    form->BitBtn2->click();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Numer Faktury: wpisz numer faktury.")});
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), invoices);
    messages.boxes.clear();
}

// Only motor fuel counts as the invoice's litres: the line's GTU marker, else its goods code, else
// its name. Oils, fluids and AdBlue sold in litres are not fuel.
TEST(EInvoiceFuel, OnlyMotorFuelCountsAsLitres)
{
    // Each case sets only name, GTU marker and goods code on an item. An empty marker or code
    // leaves the decision to the next source down.
    struct Case { const char* name; const char* gtu; const char* cn; bool fuel; };
    // The codes decide with or without spaces: "2710 12 45" and "27101943" are fuel, while "2710
    // 19 81" and a code outside 2710 override a fuel name.
    const Case cases[] = {
        {"Benzyna Pb95", "", "", true},           {"PB 98 Verva", "", "", true},
        {"Olej napędowy ON", "", "", true},       {"ON Efecta Diesel", "", "", true},
        {"Diesel Ultimate", "", "", true},        {"LPG autogaz", "", "", true},
        {"Autogaz", "", "", true},                {"CNG", "", "", true},
        {"Olej silnikowy 5W30", "", "", false},   {"Castrol Edge 5W-30 4L", "", "", false},
        {"Płyn do spryskiwaczy zimowy", "", "", false}, {"Płyn chłodniczy G12", "", "", false},
        {"AdBlue 10 l", "", "", false},           {"Olej przekładniowy 75W90", "", "", false},
        {"Dodatek do paliwa ON", "", "", false},  {"Kawa", "", "", false},
        // The file's own marker and code decide over the name.
        {"Paliwo 1", "GTU_02", "", true},         {"Produkt 7", "", "2710 12 45", true},
        {"Produkt 8", "", "27101943", true},      {"Produkt 9", "", "2710 19 81", false},  // lubricating oil
        {"Olej napędowy ON", "", "3102 10 10", false},
        // Names as fuel cards and stations print them; words match as whole words.
        {"Gaz płynny LPG", "", "", true},         {"EFECTA 95", "", "", true},
        {"Verva 98", "", "", true},               {"Verva ON", "", "", true},
        {"ON", "", "", true},                     {"Pb95", "", "", true},
        {"Myjnia Bonus", "", "", false},          {"Płyn hamulcowy DOT4", "", "", false},
        // GTU_02 covers what the station sells with fuel; oils, fluids and AdBlue are told by name.
        {"AdBlue", "GTU_02", "", false},          {"Olej silnikowy 5W40", "GTU_02", "", false},
        {"Płyn do spryskiwaczy", "GTU_02", "", false},
    };
    for (const Case& c : cases) {
        EInvoice::Item item;
        item.name = QString::fromUtf8(c.name);
        item.gtu = QLatin1String(c.gtu);
        item.cn = QLatin1String(c.cn);
        EXPECT_EQ(item.isFuel(), c.fuel) << c.name << " " << c.gtu << " " << c.cn;
    }
}

// An amount, quantity or date that cannot be read refuses the whole file, with a Polish reason
// naming the file and the element; in a batch the other files go on.
TEST_F(Invoices, AnEInvoiceWithAnUnreadableAmountOrDateIsRefusedAndTheBatchGoesOn)
{
    // Trip 6 holds the sample date, so the one good file is offered and booked there.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-05')"));
    QTemporaryDir dir;
    struct Case { const char* file; const char* from; const char* to; const char* reason; };
    // Each case replaces one element of the sample. An empty replacement removes the element
    // altogether, which gives the missing amount or date reasons.
    const Case cases[] = {
        {"abc.xml", "<P_15>345.00</P_15>", "<P_15>abc</P_15>", "element P_15 („abc”) nie jest poprawną liczbą"},
        {"grupy.xml", "<P_15>345.00</P_15>", "<P_15>1 234,50</P_15>", "element P_15 („1 234,50”)"},
        {"litera_o.xml", "<P_15>345.00</P_15>", "<P_15>2O7,5O</P_15>", "element P_15 („2O7,5O”)"},
        {"ujemna.xml", "<P_15>345.00</P_15>", "<P_15>-10.00</P_15>", "kwota należności (element P_15) -10.00 jest ujemna"},
        {"bez_kwoty.xml", "<P_15>345.00</P_15>", "", "brak kwoty należności (element P_15)"},
        {"miesiac13.xml", "<P_1>2026-04-03</P_1>", "<P_1>2026-13-01</P_1>", "element P_1 („2026-13-01”) nie jest poprawną datą"},
        {"data_pl.xml", "<P_1>2026-04-03</P_1>", "<P_1>03.04.2026</P_1>", "element P_1 („03.04.2026”)"},
        {"bez_daty.xml", "<P_1>2026-04-03</P_1>", "", "brak daty wystawienia (element P_1)"},
        {"ilosc.xml", "<P_8B>48.20</P_8B>", "<P_8B>48,2 l</P_8B>", "element P_8B („48,2 l”)"},
    };
    ScriptedFiles files;
    for (const Case& c : cases) {
        QString xml = sampleEInvoice(QStringLiteral("5840252914"));
        // Replace works on the exact text, so each "from" must match the sample's element, value
        // included.
        xml.replace(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        const QString path = dir.filePath(QLatin1String(c.file));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
        f.close();
        EInvoice::Problem problem;
        QString why;
        EInvoice::read(path, &problem, &why);
        // Every case is Unreadable, whether the value is missing, malformed or negative. The
        // reason begins with the file name.
        EXPECT_EQ(problem, EInvoice::Problem::Unreadable) << c.file;
        EXPECT_TRUE(why.startsWith(QStringLiteral("Plik %1: ").arg(QLatin1String(c.file)))) << why.toStdString();
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.reason))) << why.toStdString();
        files.answers << path;
    }
    // One good file among them, and one good file left unticked.
    const QString good = dir.filePath(QStringLiteral("dobra.xml"));
    Files::writeAtomically(good, sampleEInvoice(QStringLiteral("5840252914")).toUtf8());
    QString other = sampleEInvoice(QStringLiteral("5840252914"));
    other.replace(QStringLiteral("FA/77/04/2026"), QStringLiteral("FA/78/04/2026"));
    const QString unticked = dir.filePath(QStringLiteral("niezaznaczona.xml"));
    Files::writeAtomically(unticked, other.toUtf8());
    files.answers << good << unticked;
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    QStringList reasons;
    ScriptedModal modal([&](QDialog& d) {
        auto* w = qobject_cast<TImportEFaktur*>(&d);
        if (!w) return 0;
        for (int r = 0; r < w->Tabela->rowCount(); ++r) reasons << w->Tabela->item(r, TImportEFaktur::ReasonColumn)->text();
        // The last row, the unticked file, is unticked before Import. It must be reported as not
        // ticked, not as booked.
        w->Tabela->item(w->Tabela->rowCount() - 1, TImportEFaktur::TickColumn)->setCheckState(Qt::Unchecked);
        w->Importuj_btnClick();
        return int(QDialog::Accepted);
    });
    main.ImportEFaktur1Click();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    // Nine bad files plus the good and the unticked one give eleven rows. Each of the first nine
    // shows its own reason.
    ASSERT_EQ(reasons.size(), int(std::size(cases)) + 2);
    for (int i = 0; i < int(std::size(cases)); ++i) EXPECT_TRUE(reasons[i].contains(QString::fromUtf8(cases[i].reason))) << i;
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 1);  // the good file
    const QString summary = messages.texts(QStringLiteral("info")).value(0);
    EXPECT_TRUE(summary.startsWith(QStringLiteral("Zaksięgowano faktur: 1."))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("abc.xml: nieczytelna"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("niezaznaczona.xml: nie zaznaczono"))) << summary.toStdString();
    // The summary gives the bad files as unreadable, and the unticked one as such. "nowa" never
    // appears there.
    EXPECT_FALSE(summary.contains(QStringLiteral("nowa"))) << summary.toStdString();
}

// The batch offers only the employee's unsettled trips, and shows the company the invoice will be
// booked to (the dictionary's name, with the file's where they differ).
TEST_F(Invoices, TheBatchOffersOnlyUnsettledTripsAndShowsTheDictionaryCompany)
{
    // Trip 6 holds the invoice date but is settled, so it is not offered. Trip 7 is unsettled but
    // its dates miss the invoice date.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('6','1','D/6 rozliczona','1','1','2026-04-01','2026-04-05')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('7','1','D/7','1','0','2026-04-20','2026-04-22')"));
    // Company 9 has the seller's NIP with dashes. It is matched to the file's digits-only NIP and
    // shown under its own dictionary name.
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" VALUES ('9','Orlen Stacja 12','','','','584-025-29-14','')"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fa.xml"));
    Files::writeAtomically(path, sampleEInvoice(QStringLiteral("5840252914")).toUtf8());
    ScriptedFiles files;
    files.answers = {path};
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    QStringList offered;
    QString seller;
    Qt::CheckState tick = Qt::Checked;
    ScriptedModal modal([&](QDialog& d) {
        auto* w = qobject_cast<TImportEFaktur*>(&d);
        if (!w) return 0;
        auto* trip = qobject_cast<QComboBox*>(w->Tabela->cellWidget(0, TImportEFaktur::TripColumn));
        for (int i = 0; trip && i < trip->count(); ++i) offered << trip->itemText(i).section(QLatin1Char(' '), 0, 0);
        seller = w->Tabela->item(0, 2)->text();
        tick = w->Tabela->item(0, TImportEFaktur::TickColumn)->checkState();
        // Returning 0 closes the batch without importing. Only the offered trips, the seller text
        // and the tick are recorded.
        return 0;
    });
    main.ImportEFaktur1Click();
    // The first entry is the "choose" placeholder, cut at its first space. Then come the unsettled
    // trips D/5 and D/7.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("(wybierz"), QStringLiteral("D/5"), QStringLiteral("D/7")}));  // no settled D/6
    EXPECT_EQ(tick, Qt::Unchecked);  // no unsettled trip holds the invoice's date: nothing ticked by date
    EXPECT_EQ(seller, QStringLiteral("Orlen Stacja 12 (w pliku: Stacja Paliw Północ Sp. z o.o.)"));
}

TEST_F(Invoices, TheSampleSetIsBookedToTheTripsOfItsDatesOnce)
{
    // Trip 10 covers 1–5 March and trip 11 covers 8–12 March. Invoices dated 3 and 4 March go to
    // D/10, and the one dated 10 March goes to D/11.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('10','1','D/10','1','0','2026-03-01','2026-03-05')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('11','1','D/11','1','0','2026-03-08','2026-03-12')"));
    ScriptedFiles files;
    for (const char* f : {"correction_fa3.xml", "euro_fa3.xml", "external_entity.xml", "fuel_fa3.xml", "hotel_fa3.xml", "not_invoice.xml",
                          "restaurant_fa2.xml", "service_fa3.xml", "unknown_seller_fa3.xml"})
        files.answers << QStringLiteral(EINVOICES_DIR "/") + QLatin1String(f);
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    QStringList statuses;
    ScriptedModal modal([&](QDialog& d) {
        if (auto* w = qobject_cast<TImportEFaktur*>(&d)) {
            for (int r = 0; r < w->Tabela->rowCount(); ++r)
                statuses << w->Tabela->item(r, 1)->text() + QLatin1Char('=') + w->Tabela->item(r, TImportEFaktur::StatusColumn)->text();
            w->Importuj_btnClick();
        }
        return int(QDialog::Accepted);
    });
    main.ImportEFaktur1Click();
    EXPECT_EQ(statuses, (QStringList{"correction_fa3.xml=korekta", "euro_fa3.xml=brak delegacji w EUR", "external_entity.xml=nieczytelna",
                                     "fuel_fa3.xml=nowa", "hotel_fa3.xml=nowa", "not_invoice.xml=nie jest fakturą",
                                     "restaurant_fa2.xml=nowa", "service_fa3.xml=nowa", "unknown_seller_fa3.xml=nowa"}));
    auto tripOf = [&](const char* number) {
        return t.scalar(QStringLiteral("Select \"ID_D\" from \"Faktury\" where \"Nr_Fv\"='%1'").arg(QLatin1String(number))).toInt();
    };
    EXPECT_EQ(tripOf("H/2026/03/118"), 10);
    EXPECT_EQ(tripOf("PC/1520/2026"), 10);
    EXPECT_EQ(tripOf("R/88/2026"), 10);
    EXPECT_EQ(tripOf("PM/555"), 10);
    EXPECT_EQ(tripOf("S/2026/044"), 11);
    // The two sellers missing from the dictionary are added during the batch, and nobody answers
    // any question.
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\" where \"Nip\" in ('1130000005','9510000004')")), 2);  // sellers added

    // A second run over the same files books nothing.
    const int invoices = count(QStringLiteral("Select count(*) from \"Faktury\""));
    statuses.clear();
    messages.boxes.clear();
    main.ImportEFaktur1Click();
    EXPECT_EQ(statuses.filter(QStringLiteral("=nowa")).size(), 0);
    // The five invoices booked the first time are each marked as already booked. "Faktury" keeps
    // its count and the summary reports 0 booked.
    EXPECT_EQ(statuses.filter(QStringLiteral("=już zaksięgowana")).size(), 5);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\"")), invoices);
    EXPECT_TRUE(messages.texts(QStringLiteral("info")).value(0).startsWith(QStringLiteral("Zaksięgowano faktur: 0.")));
}

// Two files of one tax number under two names, the seller new: it is added once, under the first
// file's name; the table says where the second goes and the booking goes there. Fuel that no car
// burns on the chosen trip is pointed out.
TEST_F(Invoices, TheBatchBooksToTheCompanyItShowsAndPointsOutImplausibleFuel)
{
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\") "
                          "VALUES ('6','1','D/6','1','0','2026-04-01','2026-04-05')"));
    // A 240 km mileage entry on 1 April, within trip 6, gives the distance the fuel is compared
    // with.
    t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (90,'2026-04-01','Warszawa','Łódź',240,6,1)"));
    QTemporaryDir dir;
    QString first = sampleEInvoice(QStringLiteral("9990001112"));
    QString second = first;
    // The second file differs only in number, seller name and litres. It keeps the first one's
    // NIP, which is new to the dictionary.
    second.replace(QStringLiteral("FA/77/04/2026"), QStringLiteral("FL/04/2026"))
        .replace(QStringLiteral("Stacja Paliw Północ Sp. z o.o."), QStringLiteral("Północ Karty Flotowe"))
        .replace(QStringLiteral("<P_8B>48.20</P_8B>"), QStringLiteral("<P_8B>2552.76</P_8B>"));
    ScriptedFiles files;
    files.answers << dir.filePath(QStringLiteral("a.xml")) << dir.filePath(QStringLiteral("b.xml"));
    Files::writeAtomically(files.answers[0], first.toUtf8());
    Files::writeAtomically(files.answers[1], second.toUtf8());
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    QStringList sellers, states;
    ScriptedModal modal([&](QDialog& d) {
        auto* w = qobject_cast<TImportEFaktur*>(&d);
        if (!w) return 0;
        for (int r = 0; r < w->Tabela->rowCount(); ++r) {
            sellers << w->Tabela->item(r, 2)->text();
            states << w->Tabela->item(r, TImportEFaktur::StatusColumn)->text();
        }
        w->Importuj_btnClick();
        return int(QDialog::Accepted);
    });
    main.ImportEFaktur1Click();
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(sellers, (QStringList{QStringLiteral("Stacja Paliw Północ Sp. z o.o. (nowa firma w słowniku)"),
                                    QStringLiteral("Stacja Paliw Północ Sp. z o.o. (nowa firma w słowniku; w pliku: Północ Karty Flotowe)")}));
    // 48.20 l over 240 km is 20.08 l/100 km; the fleet card's 2552.76 l is 1063.65.
    EXPECT_EQ(states, (QStringList{QStringLiteral("nowa"), QStringLiteral("nowa; paliwo 2552.76 l: 1063.65 l/100 km – sprawdź (ponad 50)")}));
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Firmy\" where \"Nip\"='9990001112'")), 1);
    // Both invoices are booked to the single company added under the first file's name. The
    // distinct issuer count is 1 and trip 6 holds 2.
    EXPECT_EQ(count(QStringLiteral("Select count(distinct f.\"Wystawil\") from \"Faktury\" f join \"Firmy\" c on c.\"ID_F\"=f.\"Wystawil\" "
                                   "where c.\"Nip\"='9990001112' and c.\"Nazwa\"='Stacja Paliw Północ Sp. z o.o.'")), 1);
    EXPECT_EQ(count(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=6")), 2);
}
