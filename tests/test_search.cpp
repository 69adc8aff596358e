// Trip search and re-invoicing, on the main window's known trips.
#include "MainFixture.h"
#include "dictionaries/Slow_Hotel.h"
#include "dictionaries/Slow_Firm.h"
#include "invoices/PokazFV.h"
#include "invoices/Szukanie_Fv.h"
#include "trips/Szukanie_del.h"
#include "trips/ZmDel.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QButtonGroup>
#include <QAbstractButton>
#include <QLineEdit>

namespace {
// Adds two settled trips to the fixture's data and opens the trip search for employee 1.
class TripSearch : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        addTrip(t, 7, 1, 1, "2026-02-27", "2026-03-02", 2, 150, 180);   // settled, across the month boundary
        addTrip(t, 12, 1, 1, "2026-03-05", "2026-03-06", 1, 10, 90);    // settled, number D/12
        search = windows->Szukaj_DEL;
        search->EmployeeId = 1;
        search->EmployeeName = QStringLiteral("Jan Kowalski");
        search->show();
    }
    // IDs are returned in query order, unsorted, so tests also check the ordering.
    QStringList found()
    {
        QStringList ids;
        for (int r = 0; r < search->IBQuery1->recordCount(); ++r) ids << search->IBQuery1->value(r, 0).asString();
        return ids;
    }
    TSzukaj_DEL* search = nullptr;
};
}

TEST_F(TripSearch, CriteriaNarrowTheEmployeesTrips)
{
    search->Search_EditClick();  // no criteria: every dated trip with an existing hotel, oldest first
    EXPECT_EQ(found(), (QStringList{"3", "7", "1", "12", "2"}));

    // Button 1 selects settled trips; the number filter is a prefix match, so D/1 matches D/12.
    search->Status->button(1)->setChecked(true);
    search->NumerEdit->setText(QStringLiteral("D/1"));
    search->Search_EditClick();
    EXPECT_EQ(found(), (QStringList{"12"}));  // settled and starting with D/1 (D/1 itself is unsettled)

    search->WyczyscBitBtnClick();
    EXPECT_TRUE(search->NumerEdit->text().isEmpty());
    // Clearing also resets the status choice to button 2.
    EXPECT_EQ(search->Status->checkedId(), 2);
    search->DataCheck->setChecked(true);
    search->DataOd->setDate(QDate(2026, 3, 1));
    search->DataDo->setDate(QDate(2026, 3, 31));
    search->Search_EditClick();
    // Trip 7 ends on 2 March but starts in February, and it is left out.
    EXPECT_EQ(found(), (QStringList{"1", "12", "2"}));  // not the trip from 27 February

    search->WyczyscBitBtnClick();
    // The advance "1" matches 100, 150 and 10, and the city matches regardless of case; together
    // the filters leave trips 7, 1 and 12.
    search->ZaliczkaEdit->setText(QStringLiteral("1"));  // numbers match by their text: 100, 150, 10
    search->MiastoEdit->setText(QStringLiteral("KRAK"));
    search->Search_EditClick();
    EXPECT_EQ(found(), (QStringList{"7", "1", "12"}));
    // Row 1 is trip 1; F_2 holds its balance, 105.25, the same figure the report prints.
    EXPECT_DOUBLE_EQ(search->IBQuery1->value(1, search->IBQuery1->fieldIndex(QStringLiteral("F_2"))).asFloat(), 105.25);
}

TEST_F(TripSearch, TheHotelCriterionAndTheCitySuggestion)
{
    ScriptedModal modal([&](QDialog&) {
        // Row 1 of the hotel chooser is Hotel Polonia with ID 2, which becomes the filter ID and
        // limits the result to trips 7 and 1.
        windows->Hotel->IBQuery1->setCurrentRow(1);  // Hotel Polonia
        windows->Hotel->Wybierz_btnClick();
        return 0;
    });
    search->wybierzBitBtnClick();
    EXPECT_EQ(search->HotelFilterId, 2);
    EXPECT_EQ(search->HotelEdit->text(), QStringLiteral("Hotel Polonia"));
    search->Search_EditClick();
    EXPECT_EQ(found(), (QStringList{"7", "1"}));

    search->MiastoEdit->setText(QStringLiteral("zakop"));
    // The key handler completes a known city case-insensitively, "zakop" to "Zakopane", and leaves
    // unknown text as typed.
    search->MiastoEditKeyPress();
    EXPECT_EQ(search->MiastoEdit->text(), QStringLiteral("Zakopane"));
    search->MiastoEdit->setText(QStringLiteral("Qqq"));
    search->MiastoEditKeyPress();
    EXPECT_EQ(search->MiastoEdit->text(), QStringLiteral("Qqq"));
}

TEST_F(TripSearch, PickingASettledTripShowsItInTheSettledList)
{
    search->hide();
    // The search runs modally from the main window's action; picking trip 12, which is settled,
    // switches the main list to settled trips and shows only that trip.
    ScriptedModal modal([&](QDialog&) {
        search->Search_EditClick();
        search->IBQuery1->locate(QStringLiteral("ID_D"), QStringLiteral("12"));
        search->Szczeg1Click();
        return 0;
    });
    main->SzukajDelegacji1->trigger();
    EXPECT_TRUE(main->RB_Roz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"12"});
    EXPECT_TRUE(search->NumerEdit->text().isEmpty());  // every close clears the criteria

    // Closing by the frame next time picks nothing, even though a trip was picked before.
    ScriptedModal closeBox([&](QDialog& d) {
        d.reject();
        return 0;
    });
    // After a close by the frame, the main window keeps the unsettled list it had.
    main->RB_Nroz->setChecked(true);
    main->SzukajDelegacji1->trigger();
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(TripSearch, FoundTripsOpenTheirInvoicesAndHotel)
{
    search->Search_EditClick();
    search->IBQuery1->locate(QStringLiteral("ID_D"), QStringLiteral("1"));
    QStringList shown;
    ScriptedModal modal([&](QDialog& d) {
        // Titles are collected in order, so the check shows both the invoice window and the hotel
        // dictionary were opened.
        shown << d.windowTitle();
        // The invoice window shows trip 1's two invoices, and the hotel dictionary shows only that
        // trip's hotel.
        if (&d == windows->Form12) EXPECT_EQ(windows->Form12->IBQuery1->recordCount(), 2);
        if (&d == windows->Hotel) EXPECT_EQ(windows->Hotel->IBQuery1->recordCount(), 1);
        return 0;
    });
    search->Faktury1Click();
    search->Hotel1Click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Faktury"), QStringLiteral("Słownik Hoteli")}));
    // Single-hotel mode is switched off again when the dictionary closes.
    EXPECT_EQ(windows->Hotel->SingleHotelMode, 0);
}

TEST_F(MainWindow, ReInvoicingMovesAnInvoiceToAnotherUnsettledTrip)
{
    main->IBQuery1->setCurrentRow(0);  // trip 1 with invoices 1 and 2
    ScriptedModal modal([&](QDialog&) {
        TZmDel_Form& form = *windows->ZmDel_Form;
        EXPECT_EQ(form.IBQuery1->recordCount(), 2);
        QStringList targets;
        for (int r = 0; r < form.IBQuery2->recordCount(); ++r) targets << form.IBQuery2->value(r, 0).asString();
        // The current trip 1 is among the targets; only the employee's unsettled trips are
        // offered.
        EXPECT_EQ(targets, (QStringList{"1", "2", "4", "6"}));  // the employee's unsettled trips only
        form.IBQuery1->setCurrentRow(0);
        form.IBQuery2->locate(QStringLiteral("ID_D"), QStringLiteral("2"));
        form.BitBtn_WykonajClick();
        return 0;
    });
    main->Zmiedelegacj1->trigger();
    // 50.25 moved from trip 1 to trip 2: the balances follow, the total stays.
    const int balance = main->IBQuery1->fieldIndex(QStringLiteral("F_2"));
    // Trip 1 loses 50.25: 105.25 - 50.25 = 55.00; trip 2 gains it: 180.00 + 50.25 = 230.25.
    EXPECT_DOUBLE_EQ(main->IBQuery1->value(0, balance).asFloat(), 55.0);
    EXPECT_DOUBLE_EQ(main->IBQuery1->value(1, balance).asFloat(), 230.25);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
}

namespace {
// Adds the company Orlen and two invoices for it; the invoice numbers are sorted because result
// order is not under test.
class InvoiceSearch : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','Orlen')"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('5','1','3','1','2','paliwo','112','FV/12/A','2026-02-10',NULL,NULL,0)"));
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('6','2','5','0','2','opal','12','112','2026-03-05',NULL,NULL,0)"));
        search = windows->SzukajFvForm;
        search->EmployeeName = QStringLiteral("Jan Kowalski");
        search->show();
    }
    QStringList found()
    {
        QStringList numbers;
        for (int r = 0; r < search->IBQuery1->recordCount(); ++r) numbers << search->IBQuery1->value(r, 0).asString();
        numbers.sort();
        return numbers;
    }
    TSzukajFvForm* search = nullptr;
};
}

TEST_F(InvoiceSearch, NumbersMatchAnywhereGoodsFromTheStart)
{
    search->Szukaj();
    // No criteria lists the invoices of every employee, five in all.
    EXPECT_EQ(found(), (QStringList{"112", "F/1", "F/2", "F/3", "FV/12/A"}));  // every employee's invoices
    search->NumerEdit->setText(QStringLiteral("12"));
    search->Szukaj();
    // "12" matches anywhere in the number: 112 and FV/12/A.
    EXPECT_EQ(found(), (QStringList{"112", "FV/12/A"}));
    search->Czysc();
    search->TowarEdit->setText(QStringLiteral("pal"));
    search->Szukaj();
    // Goods match from the start and with case, so "pal" finds only "paliwo".
    EXPECT_EQ(found(), QStringList{"FV/12/A"});  // "paliwo", not "Paliwo" or "opal"
    search->Czysc();
    search->Status->button(1)->setChecked(true);
    search->Szukaj();
    EXPECT_EQ(found(), QStringList{"FV/12/A"});
    search->Czysc();
    search->KwotaEdit->setText(QStringLiteral("1"));
    search->Miasto_Edit->setText(QStringLiteral("Kra"));
    search->Szukaj();
    // The amount "1" matches by its text, 12.00, 10.00 and 112.00, and the city must start with
    // "Kra".
    EXPECT_EQ(found(), (QStringList{"112", "F/3", "FV/12/A"}));  // 12.00, 10.00, 112.00 in Kraków
}

TEST_F(InvoiceSearch, TheCompanyCriterionIsClearedByWyczysc)
{
    ScriptedModal modal([&](QDialog&) {
        windows->Firmy->IBQuery1->locate(QStringLiteral("ID_F"), QStringLiteral("2"));
        windows->Firmy->Wybierz_btnClick();
        return 0;
    });
    search->wybierzBitBtnClick();
    EXPECT_EQ(search->FirmaEdit->text(), QStringLiteral("Orlen"));
    search->Szukaj();
    EXPECT_EQ(found(), (QStringList{"112", "FV/12/A"}));
    search->WyczyscBitBtnClick();
    search->Szukaj();
    // With the company filter cleared, all five invoices are found again.
    EXPECT_EQ(found().size(), 5);
    search->TowarEdit->setText(QStringLiteral("zzz"));
    search->TowarEditKeyPress();
    // Unlike the trip search's city box, unmatched goods text is emptied rather than kept.
    EXPECT_TRUE(search->TowarEdit->text().isEmpty());
}

TEST_F(InvoiceSearch, PickingAnInvoiceShowsItsTripInTheMainWindow)
{
    search->hide();
    ScriptedModal modal([&](QDialog&) {
        search->NumerEdit->setText(QStringLiteral("FV/12"));
        search->Szukaj();
        // FV/12/A belongs to trip 3, so the main window switches to settled trips and lists only
        // that trip.
        search->Delegacja1Click();
        return 0;
    });
    main->SzukajFaktur1->trigger();
    EXPECT_TRUE(main->RB_Roz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"3"});

    ScriptedModal koniec([&](QDialog&) {
        // Ending the search with "Koniec" picks nothing, and the main window keeps its unsettled
        // list.
        search->End_BitBtnClick();
        return 0;
    });
    main->RB_Nroz->setChecked(true);
    main->SzukajFaktur1->trigger();
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

// Amounts in the search boxes are typed as everywhere else, with a decimal comma.
TEST_F(TripSearch, AmountsTypedWithADecimalCommaAreFound)
{
    addTrip(t, 20, 1, 0, "2026-03-20", "2026-03-21", 1, 150.5, 67.5);
    struct Case { const char* name; QLineEdit* box; const char* typed; QStringList ids; };
    // Each case clears the criteria first; comma or full stop, with or without trailing zeros,
    // finds trip 20, and a % wildcard still works beside a comma.
    const Case cases[] = {{"advance, decimal comma", search->ZaliczkaEdit, "150,5", {"20"}},
                          {"advance, full stop and two decimals", search->ZaliczkaEdit, "150.50", {"20"}},
                          {"per diem, decimal comma", search->DietyEdit, "67,5", {"20"}},
                          {"per diem, comma and two decimals", search->DietyEdit, "67,50", {"20"}},
                          {"a wildcard stays one", search->ZaliczkaEdit, "15%,5", {"20"}}};
    for (const Case& c : cases) {
        search->WyczyscBitBtnClick();
        c.box->setText(QString::fromUtf8(c.typed));
        search->Search_EditClick();
        EXPECT_EQ(found(), c.ids) << c.name;
    }
    search->WyczyscBitBtnClick();
    search->DietyEdit->setText(QStringLiteral("dużo"));
    // Text that is not a number gives one error naming the field; guard keeps the error from
    // ending the test.
    guard([&] { search->Search_EditClick(); });
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Diety: „dużo” nie jest poprawną liczbą.")});
    messages.boxes.clear();
}

TEST_F(InvoiceSearch, AnAmountTypedWithADecimalCommaIsFound)
{
    // The decimal comma is accepted in the invoice amount box too.
    search->KwotaEdit->setText(QStringLiteral("50,25"));
    search->Szukaj();
    EXPECT_EQ(found(), QStringList{"F/1"});
}

// A chooser closed without a pick (Escape, "Koniec") changes nothing in its caller.
TEST_F(InvoiceSearch, TheCompanyChooserClosedWithoutAPickLeavesTheFilterAlone)
{
    ScriptedModal escape([&](QDialog& d) {
        // The first row is current when the dialog is dismissed, but without a pick the filter ID
        // stays 0 and the box stays empty.
        windows->Firmy->IBQuery1->setCurrentRow(0);  // "Firma nieokreślona" under the cursor
        d.reject();
        return 0;
    });
    search->wybierzBitBtnClick();
    EXPECT_EQ(search->CompanyFilterId, 0);
    EXPECT_TRUE(search->FirmaEdit->text().isEmpty());
    search->Szukaj();
    EXPECT_EQ(found().size(), 5);
}
