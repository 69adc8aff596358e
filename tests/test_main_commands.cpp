// The main window's commands: guards, what each hands to its screen, and the list afterwards.
#include "app/Build.h"
#include "MainFixture.h"
#include "dictionaries/Slow_Firm.h"
#include "invoices/Nowa_FV.h"
#include "invoices/PokazFV.h"
#include "invoices/Usun_FV.h"
#include "invoices/Edycja_FV.h"
#include "invoices/Szukanie_Fv.h"
#include "staff/Zmiana_Pr.h"
#include "trips/Edycja_DEL.h"
#include "trips/Nowa_DEL.h"
#include "trips/Kilometrowka.h"
#include "trips/Roz_Del.h"
#include "trips/Szukanie_del.h"
#include "trips/ZmDel.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>

namespace {
// The fixture adds only select, which sets the trip list's current row so that the next command
// acts on that trip.
class Commands : public MainWindow {
protected:
    void select(int row) { main->IBQuery1->setCurrentRow(row); }
};
}

TEST_F(Commands, CommandsThatNeedATripSayBrakDelegacjiWhenThereIsNone)
{
    main->hide();
    // Reopens the main window for employee 3, whose trip list is empty, so every guarded command
    // finds no trip.
    open(3, QStringLiteral("Bez Delegacji"));
    QAction* guarded[] = {main->EdytujDelegacje1, main->RozliczenieDelegacji1, main->Kilometrwka1, main->NowaFaktura1,
                          main->EdytujFakture1,   main->UsuFaktur1,            main->PokaFaktury2, main->RozliczenieDelegacji2,
                          main->PokaFaktury1};
    // Each action gets a fresh ScriptedModal and a cleared message list, so a screen or message
    // from one action is never credited to the next. The action's object name tells which one
    // failed.
    for (QAction* a : guarded) {
        ScriptedModal modal;
        messages.boxes.clear();
        a->trigger();
        EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Brak Delegacji")}) << a->objectName().toStdString();
        EXPECT_TRUE(modal.shown.isEmpty()) << a->objectName().toStdString();
    }
    // The commands without a guard open their screens even so.
    ScriptedModal modal;
    // These two actions are not in the guarded list; with no trip they still open their screens,
    // and the refakturowanie screen receives TripId 0.
    main->EdytujDelegacj1->trigger();
    main->Zmiedelegacj1->trigger();
    EXPECT_EQ(modal.shown, (QStringList{QStringLiteral("Edycja Delegacji"), QStringLiteral("Refakturowanie")}));
    EXPECT_EQ(windows->ZmDel_Form->TripId, 0);  // no trip on the list
}

TEST_F(Commands, EachScreenReceivesTheSelectedTripAndTheEmployee)
{
    // In the fixture data, row 0 is trip 1 with car WA 1, and the expected strings below depend on
    // that.
    select(0);  // trip 1, car WA 1
    QStringList seen;
    // Identifies each shown dialog by its address and records the values the command handed it, in
    // trigger order; 0 is returned as the dialog's result.
    ScriptedModal modal([&](QDialog& d) {
        Windows& w = *windows;
        if (&d == w.Form3) seen << QStringLiteral("3:%1").arg(w.Form3->TripId);
        if (&d == w.Form4)
            seen << QStringLiteral("4:%1|%2|%3|%4|%5").arg(w.Form4->TripId).arg(w.Form4->TripNumber, w.Form4->TripCity)
                        .arg(w.Form4->EmployeeId).arg(w.Form4->EmployeeName);
        if (&d == w.Kilom_Form) seen << QStringLiteral("K:%1|%2").arg(w.Kilom_Form->EmployeeId).arg(w.Kilom_Form->TripId);
        if (&d == w.Form5)
            seen << QStringLiteral("5:%1|%2|%3|%4|%5").arg(w.Form5->TripId).arg(w.Form5->EmployeeId)
                        .arg(w.Form5->EmployeeName, w.Form5->CarRegistration, w.Form5->TripNumber);
        if (&d == w.Form6)
            seen << QStringLiteral("6:%1|%2|%3|%4").arg(w.Form6->TripId).arg(w.Form6->EmployeeId).arg(w.Form6->CarRegistration,
                                                                                                     w.Form6->TripNumber);
        if (&d == w.Form9) seen << QStringLiteral("9:%1|%2").arg(w.Form9->TripId).arg(w.Form9->EmployeeId);
        if (&d == w.ZmDel_Form) seen << QStringLiteral("Z:%1|%2").arg(w.ZmDel_Form->TripId).arg(w.ZmDel_Form->EmployeeId);
        if (&d == w.Form12)
            seen << QStringLiteral("12:%1|%2|%3").arg(w.Form12->TripId).arg(w.Form12->EmployeeName, w.Form12->CarRegistration);
        return 0;
    });
    for (QAction* a : {main->EdytujDelegacje1, main->RozliczenieDelegacji1, main->Kilometrwka1, main->NowaFaktura1,
                       main->EdytujFakture1, main->UsuFaktur1, main->Zmiedelegacj1, main->PokaFaktury2}) {
        // Row 0 is reselected before each action because an earlier command may reload the list
        // and move the current row.
        select(0);
        a->trigger();
    }
    // One entry per action, in loop order; every screen receives trip 1 and employee 1.
    EXPECT_EQ(seen, (QStringList{"3:1", "4:1|D/1|Kraków|1|Jan Kowalski", "K:1|1", "5:1|1|Jan Kowalski|WA 1|D/1",
                                 "6:1|1|WA 1|D/1", "9:1|1", "Z:1|1", "12:1|Jan Kowalski|WA 1"}));
}

TEST_F(Commands, NewInvoiceFromTheSettledListShowsUnsettledTripsWithRozliczoneStillSelected)
{
    main->RB_Roz->setChecked(true);
    // With the settled list checked, only trip 3 is listed.
    ASSERT_EQ(listedIds(), QStringList{"3"});
    qint64 handed = 0;
    ScriptedModal modal([&](QDialog&) {
        handed = windows->Form5->TripId;
        return 0;
    });
    main->NowaFaktura1->trigger();
    // The new-invoice screen got the settled trip 3, yet afterwards the unsettled trips 1 and 2
    // are listed while RB_Roz stays checked.
    EXPECT_EQ(handed, 3);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_TRUE(main->RB_Roz->isChecked());
}

TEST_F(Commands, EditTripFromTheSettledListReturnsToTheUnsettledListOnTheLastRow)
{
    main->RB_Roz->setChecked(true);
    ScriptedModal modal;
    main->EdytujDelegacje1->trigger();
    EXPECT_EQ(modal.shown, QStringList{QStringLiteral("Edycja Delegacji")});
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    // After the edit the view switches to unsettled trips, and the current row lands on the last
    // row, 1.
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);  // the edited trip is not in this list
}

TEST_F(Commands, EditTripKeepsTheSelectedRow)
{
    select(1);
    ScriptedModal modal;
    main->EdytujDelegacje1->trigger();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
    // After the edit the row stays at 1, and the balance shown is 330.25.
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
}

TEST_F(Commands, NewTripForAnEmployeeWithoutTripsEndsWithItListedAndCurrent)
{
    main->hide();
    open(3, QStringLiteral("Nowy Pracownik"));
    // While the screen is shown, the callback stores trip 40 for employee 3 as a save would, then
    // returns whatever result the dialog holds.
    ScriptedModal modal([&](QDialog& d) {
        EXPECT_EQ(windows->Form2->EmployeeId, 3);
        EXPECT_EQ(windows->Form2->EmployeeName, QStringLiteral("Nowy Pracownik"));
        // What the new-trip screen stores when the user saves.
        addTrip(t, 40, 3, 0, "2026-04-01", "2026-04-02", 1, 0, 90);
        return int(d.result());
    });
    main->NowaDelegacja1->trigger();
    EXPECT_EQ(listedIds(), QStringList{"40"});
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("90.00"));
}

TEST_F(Commands, DeletionAsksAndDeclinedStillReloadsTheUnsettledList)
{
    main->RB_Roz->setChecked(true);
    // The answer queue holds one "no", so the confirmation is declined.
    messages.answers = {false};
    main->UsuDelegacj1->trigger();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("Czy napewno usunac delegacje?"));
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("Potwierdzenie"));
    // Even after the decline, the view switches to the unsettled list and trip 3 stays in the
    // table.
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Delegacje\" where \"ID_D\"=3")).toInt(), 1);
}

TEST_F(Commands, DeletionRemovesTheTripAndItsInvoicesTogether)
{
    // Adds one mileage leg for each of trips 1 and 2, so the test can see that only the deleted
    // trip's legs go.
    t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (1,'2026-03-02','Warszawa','Kraków',295,1,1)"));
    t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (2,'2026-03-02','Warszawa','Łódź',135,2,1)"));
    select(0);
    messages.answers = {true};
    // UsuDelegacje1 is the menu action and UsuDelegacj1 the popup one; both are tested for
    // deleting.
    main->UsuDelegacje1->trigger();
    EXPECT_EQ(listedIds(), QStringList{"2"});
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("225.00"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Delegacje\" where \"ID_D\"=1")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Faktury\" where \"ID_D\"=1")).toInt(), 0);
    // The only invoice left is the other trip's.
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Faktury\"")).toInt(), 1);
    // Its legs go too (a later trip given its key would inherit them); the other trip's stay.
    EXPECT_EQ(t.scalar(QStringLiteral("Select list(\"ID_D\") from \"Kilometrowka\"")).toString(), QStringLiteral("2"));
}

TEST_F(Commands, DeletionWithNothingSelectedDeletesNothingAndSaysSo)
{
    main->hide();
    open(3, QStringLiteral("Bez Delegacji"));
    messages.answers = {true};
    main->UsuDelegacj1->trigger();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Brak Delegacji")});
    // With no trip selected, the fixture's six trips are all still there.
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Delegacje\"")).toInt(), 6);
}

TEST_F(Commands, TripSearchShowsTheFoundTripUntilTheNextReload)
{
    // A second settled trip, 7, for employee 1 lets the full settled list be told apart from the
    // search result, which shows only trip 3.
    addTrip(t, 7, 1, 1, "2026-01-05", "2026-01-06", 1, 0, 90);
    ScriptedModal modal([&](QDialog&) {
        EXPECT_EQ(windows->Szukaj_DEL->EmployeeId, 1);
        windows->Szukaj_DEL->FoundTripId = 3;
        windows->Szukaj_DEL->FoundTripRoz = QStringLiteral("1");
        return 0;
    });
    main->SzukajDelegacji1->trigger();
    EXPECT_TRUE(main->RB_Roz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"3"});
    EXPECT_EQ(main->SearchResultMode, 0);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
    // Toggling the radio buttons reloads the list, and the settled list again shows 7 and 3, so
    // the search filter lasts only until the next reload.
    main->RB_Nroz->setChecked(true);
    main->RB_Roz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"7", "3"}));
}

TEST_F(Commands, InvoiceSearchPickingAnUnsettledTripShowsItAlone)
{
    main->RB_Roz->setChecked(true);
    ScriptedModal modal([&](QDialog&) {
        EXPECT_EQ(windows->SzukajFvForm->EmployeeName, QStringLiteral("Jan Kowalski"));
        windows->SzukajFvForm->FoundTripId = 2;
        windows->SzukajFvForm->FoundTripRoz = QStringLiteral("0");
        return 0;
    });
    main->SzukajFaktur1->trigger();
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"2"});
    // With FoundTripId reset to 0 and a modal that sets nothing, a second search leaves the list
    // unchanged.
    windows->SzukajFvForm->FoundTripId = 0;  // nothing picked: the list stays as it is
    ScriptedModal none;
    main->SzukajFaktur1->trigger();
    EXPECT_EQ(listedIds(), QStringList{"2"});
}

TEST_F(Commands, ChangingTheEmployeeReloadsForTheNewOne)
{
    // Starting from the settled list checks that changing the employee also switches back to the
    // unsettled list.
    main->RB_Roz->setChecked(true);
    ScriptedModal modal([&](QDialog&) {
        windows->Form8->EmployeeId = 2;
        windows->Form8->EmployeeName = QStringLiteral("Anna Nowak");
        return 0;
    });
    main->ZmiePracownika1->trigger();
    EXPECT_EQ(main->CurrentEmployeeId, 2);
    EXPECT_EQ(main->Label2->text(), QStringLiteral("Anna Nowak"));
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), QStringList{"5"});
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("45.00"));
}

TEST_F(Commands, DictionariesOpenedFromTheMenuOnlyBrowse)
{
    bool enabledWhileShown = true;
    ScriptedModal modal([&](QDialog&) {
        // Reads the pick button's state while the dictionary is shown: disabled when opened from
        // the menu, and enabled again once the dialog has closed.
        enabledWhileShown = windows->Firmy->Wybierz_btn->isEnabled();
        return 0;
    });
    main->S1->trigger();
    EXPECT_FALSE(enabledWhileShown);
    EXPECT_TRUE(windows->Firmy->Wybierz_btn->isEnabled());
    main->Staw1->trigger();
    main->Miejscowo1->trigger();
    main->Hotele1->trigger();
    // The shown dialog titles, in the order their actions were triggered.
    EXPECT_EQ(modal.shown, (QStringList{"Slownik Firm", "Stawki", "Miasto", "Słownik Hoteli"}));
}

TEST_F(Commands, KoniecClosesTheMainWindow)
{
    ASSERT_TRUE(main->isVisible());
    main->Koniec1->trigger();
    EXPECT_FALSE(main->isVisible());
}

TEST_F(Commands, TheSecondBuildsMenuLacksUsunDelegacjeButThePopupKeepsIt)
{
    // Build::second() decides whether the menu's delete item is visible; the popup's delete action
    // is visible and present either way.
    EXPECT_EQ(main->UsuDelegacje1->isVisible(), !Build::second());
    EXPECT_TRUE(main->UsuDelegacj1->isVisible());
    EXPECT_TRUE(main->PopupMenu1->actions().contains(main->UsuDelegacj1));
}
