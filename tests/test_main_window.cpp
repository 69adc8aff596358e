// The main window's trip list, filters and balance on a known set of trips.
#include "MainFixture.h"
#include "trips/TripQueries.h"
#include "trips/PrivateCar.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST_F(MainWindow, ShowListsTheUnsettledTripsWithSumsAndBalance)
{
    // The fixture opens the window for employee 1, whose name the label shows; the unsettled list
    // holds trips 1 and 2 by "Data_Od", and the cursor starts on the first row.
    EXPECT_EQ(main->Label2->text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    DataGrid* g = main->DBGrid1;
    EXPECT_EQ(g->cell(TForm1::ColNr_Del).asString(), QStringLiteral("D/1"));
    EXPECT_EQ(g->cell(TForm1::ColMarka).asString(), QStringLiteral("Octavia"));
    EXPECT_EQ(g->cell(TForm1::ColNr_rej).asString(), QStringLiteral("WA 1"));
    EXPECT_EQ(g->cell(9).asString(), QStringLiteral("Hotel Polonia"));
    EXPECT_DOUBLE_EQ(g->cell(11).asFloat(), 70.25);
    // Column 13 is the F_2 balance: the 70.25 of invoices in column 11 plus "Diety", less
    // "Zaliczka", plus the private-car refund, giving 105.25 here.
    EXPECT_DOUBLE_EQ(g->cell(13).asFloat(), 105.25);
    // The model shows the balance as text with two decimals, not as the raw float.
    EXPECT_EQ(g->model()->index(0, 13).data().toString(), QStringLiteral("105.25"));
    EXPECT_EQ(g->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nr_rej"));
    EXPECT_EQ(g->model()->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Faktury"));
    // Columns such as the key and the raw "Roz" flag stay in the dataset for code to read but are
    // never shown.
    for (int hidden : {0, 2, 14, 15, 16}) EXPECT_TRUE(g->isColumnHidden(hidden)) << hidden;
    main->IBQuery1->next();
    // Trip 2's car has no "Samochody" row and its "Zwrot_Km" is null, so the coalesce in the list
    // statement falls back to 'brak'.
    EXPECT_EQ(g->cell(TForm1::ColMarka).asString(), QStringLiteral("brak"));
    // 105.25 + 180 + 45 (the trip whose hotel was deleted); the undated trip is not counted.
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
    // Until SaldoCheck is ticked, the range pickers default to the 30 days ending today and stay
    // disabled, and so does the range-sum button.
    EXPECT_EQ(main->Data_DO->date(), QDate::currentDate());
    EXPECT_EQ(main->Data_OD->date(), QDate::currentDate().addDays(-30));
    EXPECT_FALSE(main->Data_OD->isEnabled());
    EXPECT_FALSE(main->SaldoBitBtn->isEnabled());
}

TEST_F(MainWindow, SettledListKeepsTheUnsettledBalance)
{
    // Switching to settled trips reloads the list but leaves SelectedTripId and the unsettled
    // balance as they were.
    main->RB_Roz->setChecked(true);
    EXPECT_EQ(listedIds(), QStringList{"3"});
    EXPECT_EQ(main->SelectedTripId, 1);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
    main->RB_Nroz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(MainWindow, DateRangeListsOnlyTripsWhollyInsideIt)
{
    // setRange is a fixture helper that only sets the pickers; while they are disabled, the list
    // ignores them.
    setRange(QDate(2026, 3, 1), QDate(2026, 3, 30));  // pickers are disabled: no effect on the list yet
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    // Ticking the box enables the pickers and reloads at once, and trip 2 ends after 30 March, so
    // only trip 1 is listed.
    main->SaldoCheck->setChecked(true);
    EXPECT_TRUE(main->Data_OD->isEnabled());
    EXPECT_TRUE(main->SaldoBitBtn->isEnabled());
    EXPECT_EQ(listedIds(), QStringList{"1"});
    // The balance follows the range: trip 1 and the trip without a hotel.
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("150.25"));

    // With the end on 31 March, both trips lie wholly inside the range, and the sum is back to the
    // full 330.25.
    main->Data_DO->setDate(QDate(2026, 3, 31));  // a picker change shows the range sum and reloads
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));

    // A start after the end matches nothing; the sum still shows "0.00" rather than an empty box.
    main->Data_OD->setDate(QDate(2027, 1, 1));  // nothing in range: empty sum, empty list
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(listedIds().isEmpty());

    // Unticking drops the range from both the list and the sum.
    main->SaldoCheck->setChecked(false);
    EXPECT_FALSE(main->Data_OD->isEnabled());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
}

TEST_F(MainWindow, RangeSumButtonKeepsTheSelectedTrip)
{
    main->SaldoCheck->setChecked(true);
    {
        // The blockers keep the date changes from reloading, so only the button click below
        // applies the range.
        const QSignalBlocker a(main->Data_OD), b(main->Data_DO);
        main->Data_OD->setDate(QDate(2026, 2, 1));
        main->Data_DO->setDate(QDate(2026, 3, 31));
    }
    main->SaldoBitBtnClick();
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    // Moving to row 1 before the click checks that the reload puts the cursor back on that trip
    // rather than on row 0.
    main->IBQuery1->setCurrentRow(1);
    main->SaldoBitBtnClick();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));  // the settled trip is not part of the sum
}

TEST_F(MainWindow, OperatingCostInvoicesAddTheSameCashAmountForEveryEmployee)
{
    // Only unsettled cash invoices count, each as "Kwota" less "Zaliczka"; here that is 1234.50 −
    // 200 + 100 = 1134.50, and the same sum is added for any employee, whatever "ID_P" says.
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('1','2','0','0','1','1234.50','200')"));
    // With no "Zaliczka" value, the whole 100 is added.
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\") "
                          "VALUES ('2','2','0','0','1','100')"));  // no advance recorded
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('3','1','0','1','1','999','0')"));  // bank transfer: not cash
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('4','1','1','0','1','555','0')"));  // settled
    main->CBEkspolatacja->setChecked(true);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("1464.75"));  // 330.25 + 1334.50 - 200
    // The window is hidden first so that open shows it again for employee 2, who has only the
    // 45.00 trip.
    main->hide();
    open(2, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("1179.50"));  // 45 + 1134.50
    main->CBEkspolatacja->setChecked(false);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("45.00"));
}

TEST_F(MainWindow, EmployeeWithoutTripsHasAnEmptyListAndZeroBalance)
{
    // Employee 3 has no trips at all.
    main->hide();
    open(3, QStringLiteral("Nowy Pracownik"));
    EXPECT_TRUE(main->IBQuery1->isOpen());
    EXPECT_TRUE(listedIds().isEmpty());
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("0.00"));
    // With no current row, a cell reads as an empty string and as 0, not as an error.
    EXPECT_EQ(main->DBGrid1->cell(TForm1::ColID_D).asString(), QString());
    EXPECT_EQ(main->DBGrid1->cell(TForm1::ColID_D).asInteger(), 0);
    main->Check();
    // Check counts that employee's trips in the chosen state through IBSQL2: none here.
    EXPECT_EQ(main->IBSQL2->asInteger(), 0);
}

// At the window's own size the amounts at the right end are in view, long names or not; an empty
// list says how to begin.
TEST_F(MainWindow, TheAmountsStayInViewAndAnEmptyListSaysHowToBegin)
{
    // A long city name must not push the amount columns out of view.
    t.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Miasto\"='Konstantynów Łódzki, Zakłady Produkcyjne Północ' where \"ID_D\"=1"));
    main->resize(1200, 650);
    main->show();
    main->Pokaz();
    // Processing events lets the grid lay out its columns before widths are measured.
    QCoreApplication::processEvents();
    DataGrid* g = main->DBGrid1;
    // right becomes the largest right edge of any visible column; it must fit within the
    // viewport's width.
    int right = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) right = std::max(right, g->columnViewportPosition(c) + g->columnWidth(c));
    EXPECT_LE(right, g->viewport()->width());
    EXPECT_GE(g->columnWidth(TForm1::ColMiasto), 60);
    // The empty-list hint may show only when there are no rows.
    EXPECT_TRUE(g->emptyText().isEmpty() || g->model()->rowCount() > 0);

    main->hide();
    open(3, QStringLiteral("Nowy Pracownik"));
    EXPECT_TRUE(g->emptyText().contains(QStringLiteral("Ctrl+N"))) << g->emptyText().toStdString();
}

TEST_F(MainWindow, CheckCountsEveryTripOfTheSelectedState)
{
    main->Check();
    // The count includes the trip the list's inner join on "Hotel" drops and the undated trip,
    // whose null dates fail the match-any like patterns, so 4 is the 2 listed plus these two.
    EXPECT_EQ(main->IBSQL2->asInteger(), 4);  // including the hidden and the undated trips
    main->RB_Roz->setChecked(true);
    main->Check();
    EXPECT_EQ(main->IBSQL2->asInteger(), 1);
}

TEST_F(MainWindow, UstawFindsTheSelectedTripOrStopsOnTheLastRow)
{
    // Pokaz alone leaves the cursor on row 0; Ustaw then walks to SelectedTripId, and the grid's
    // current index follows it.
    main->SelectedTripId = 2;
    main->Pokaz();
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
    EXPECT_EQ(main->DBGrid1->currentIndex().row(), 1);
    main->SelectedTripId = 1;
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    // An id that is not in the list leaves the cursor on the last row, here 1.
    main->SelectedTripId = 999;
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
}

TEST_F(MainWindow, SearchResultLimitsTheMatchingListToOneTrip)
{
    // Mode 2 limits the unsettled list to SearchResultTripId; mode 0 lifts the limit.
    main->SearchResultMode = 2;
    main->SearchResultTripId = 2;
    main->Pokaz();
    EXPECT_EQ(listedIds(), QStringList{"2"});
    main->PokazRoz();  // the settled list is limited only in mode 1
    EXPECT_EQ(listedIds(), QStringList{"3"});
    main->SearchResultMode = 0;
    main->Pokaz();
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(MainWindow, DesignClicksCountUntilTheWindowIsShownAgain)
{
    // DesignClicks counts label clicks and is reset whenever the window is shown.
    main->Label2Click();
    main->Label2Click();
    EXPECT_EQ(main->DesignClicks, 2);
    main->hide();
    main->show();
    EXPECT_EQ(main->DesignClicks, 0);
}

TEST_F(MainWindow, AFailingReloadShowsTheErrorAndKeepsTheWindowUsable)
{
    // With the database gone, the guarded handler reports one error and leaves the query closed,
    // and the window keeps working once the connection returns.
    db.disconnect();
    main->RB_Roz->setChecked(true);  // the click handler runs guarded
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_FALSE(main->IBQuery1->isOpen());
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));  // the balance keeps its previous text
    // The boxes are cleared so that they do not carry over to the checks that follow.
    messages.boxes.clear();
    db.connect(t.path());
    main->RB_Nroz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(MainWindow, TheTripListStatementIsBuiltLineByLine)
{
    // With all three flags true, the statement gains the settled state, the ID_D of
    // SearchResultTripId and the date range in ISO form; ID_P comes from the current employee;
    // each condition ends its own line.
    main->SearchResultTripId = 7;
    main->Data_OD->setDate(QDate(2026, 3, 1));
    main->Data_DO->setDate(QDate(2026, 3, 30));
    const QString expected = QStringLiteral(
        "Select  \"ID_D\",\"Nr_Del\",\"ID_P\",\"Delegacje\".\"Miasto\",\"Samochod\" as \"Nr_rejestracyjny\", coalesce((Select \"Marka\" "
        "from \"Samochody\" where \"Nr_rej\"=\"Delegacje\".\"Samochod\"),trim(case when \"Delegacje\".\"Zwrot_Km\" is null then 'brak' else "
        "'prywatny' end)) as \"Marka\",\"Data_Od\",\"Data_Do\", \"Ilosc_dni\","
        "\"Hotel\",\"Zaliczka\", ") + TripQueries::abroad() + QStringLiteral(" as \"Zagranica\", coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\"."
        "\"ID_D\"),0) ,cast((coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\".\"ID_D\"),0)"
        "+\"Diety\"-\"Zaliczka\"+") + PrivateCar::refundTerm() + QStringLiteral(")as numeric(18,2)) as F_2 ,\"Diety\",\"Roz\",\"Hotel\".\"ID_H\",\"Hotel\".\"Nazwa\" as Hotele  from "
        "\"Delegacje\" JOIN \"Hotel\" ON (\"Hotel\".\"ID_H\"=\"Delegacje\".\"Hotel\" and \"ID_P\"='1' and \"Roz\"='1' and \n"
        "\"ID_D\"='7' and \n"
        "\"Data_Od\">='2026-03-01' and \"Data_Do\"<='2026-03-30' \n"
        ") Order by \"Data_Od\";");
    EXPECT_EQ(main->tripListSql(true, true, true), expected);
    // With all flags false, the state is '0', no trip is named, and both dates become like '%'.
    EXPECT_TRUE(main->tripListSql(false, false, false)
                    .endsWith(QStringLiteral("\"Roz\"='0' and \n\"Data_Od\" like '%' and \"Data_Do\" like '%'\n) Order by \"Data_Od\";")));
}
