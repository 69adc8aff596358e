// The main window's trip list, filters and balance on a known set of trips.
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {
void addTrip(TestDb& t, int id, int employee, int settled, const QString& from, const QString& to, int hotel, double advance,
             double perDiem, const QString& car = QString())
{
    auto date = [](const QString& d) { return d.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(d); };
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\","
                          "\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\") VALUES ('%1','%2','Kraków','%3','1','%4',"
                          "'%5',%6,%7,'D/%1','%8','%9')")
               .arg(id).arg(employee).arg(advance).arg(hotel).arg(settled).arg(date(from), date(to)).arg(perDiem).arg(car));
}
void addInvoice(TestDb& t, int id, int trip, const char* amount)
{
    t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES ('%1','1','%2','0','1','Paliwo','%3','F/%1','2026-03-02',NULL,NULL,0)")
               .arg(id).arg(trip).arg(QLatin1String(amount)));
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Jan','Kowalski','Handlowiec')"));
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('2','Anna','Nowak','Serwis')"));
        t.exec(QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\") VALUES ('2','Hotel Polonia')"));
        t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('1','Skoda','Octavia','1968','2021','WA 1','aktywny')"));
        addTrip(t, 1, 1, 0, "2026-03-02", "2026-03-04", 2, 100, 135, "WA 1");  // 50.25 + 20 invoices: balance 105.25
        addInvoice(t, 1, 1, "50.25");
        addInvoice(t, 2, 1, "20");
        addTrip(t, 2, 1, 0, "2026-03-28", "2026-03-31", 1, 0, 180);   // 180, ends after the 30th
        addTrip(t, 3, 1, 1, "2026-02-10", "2026-02-11", 1, 0, 90);    // settled: 100
        addInvoice(t, 3, 3, "10");
        addTrip(t, 4, 1, 0, "2026-03-10", "2026-03-10", 99, 0, 45);   // its hotel is gone: not listed, still counted
        addTrip(t, 5, 2, 0, "2026-03-05", "2026-03-05", 1, 0, 45);    // another employee
        addTrip(t, 6, 1, 0, QString(), QString(), 1, 0, 1000);         // no dates: neither listed nor counted
        t.makeWorkingFolder();
        windows = std::make_unique<Windows>(db);
        main = windows->Form1;
        open(1, QStringLiteral("Jan Kowalski"));
    }
    void TearDown() override
    {
        windows.reset();
        EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    }
    void open(qint64 employee, const QString& name)
    {
        main->CurrentEmployeeId = employee;
        main->CurrentEmployeeName = name;
        main->show();  // the show handler loads the list and the balance
    }
    QStringList listedIds() const
    {
        QStringList ids;
        for (int r = 0; r < main->IBQuery1->recordCount(); ++r) ids << main->IBQuery1->value(r, 0).asString();
        return ids;
    }
    void setRange(const QDate& from, const QDate& to)
    {
        main->Data_OD->setDate(from);
        main->Data_DO->setDate(to);
    }

    TestDb t;
    ScriptedMessages messages;
    Database db;
    std::unique_ptr<Windows> windows;
    TForm1* main = nullptr;
};
}

TEST_F(MainWindow, ShowListsTheUnsettledTripsWithSumsAndBalance)
{
    EXPECT_EQ(main->Label2->text(), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    DataGrid* g = main->DBGrid1;
    EXPECT_EQ(g->cell(TForm1::ColNr_Del).asString(), QStringLiteral("D/1"));
    EXPECT_EQ(g->cell(TForm1::ColMarka).asString(), QStringLiteral("Octavia"));
    EXPECT_EQ(g->cell(TForm1::ColNr_rej).asString(), QStringLiteral("WA 1"));
    EXPECT_EQ(g->cell(9).asString(), QStringLiteral("Hotel Polonia"));
    EXPECT_DOUBLE_EQ(g->cell(11).asFloat(), 70.25);
    EXPECT_DOUBLE_EQ(g->cell(13).asFloat(), 105.25);
    EXPECT_EQ(g->model()->index(0, 13).data().toString(), QStringLiteral("105.25"));
    EXPECT_EQ(g->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Nr_rej"));
    EXPECT_EQ(g->model()->headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Faktury"));
    for (int hidden : {0, 2, 14, 15, 16}) EXPECT_TRUE(g->isColumnHidden(hidden)) << hidden;
    main->IBQuery1->next();
    EXPECT_EQ(g->cell(TForm1::ColMarka).asString(), QStringLiteral("brak"));
    // 105.25 + 180 + 45 (the trip whose hotel was deleted); the undated trip is not counted.
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
    EXPECT_EQ(main->Data_DO->date(), QDate::currentDate());
    EXPECT_EQ(main->Data_OD->date(), QDate::currentDate().addDays(-30));
    EXPECT_FALSE(main->Data_OD->isEnabled());
    EXPECT_FALSE(main->SaldoBitBtn->isEnabled());
}

TEST_F(MainWindow, SettledListKeepsTheUnsettledBalance)
{
    main->RB_Roz->setChecked(true);
    EXPECT_EQ(listedIds(), QStringList{"3"});
    EXPECT_EQ(main->SelectedTripId, QStringLiteral("1"));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
    main->RB_Nroz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(MainWindow, DateRangeListsOnlyTripsWhollyInsideIt)
{
    setRange(QDate(2026, 3, 1), QDate(2026, 3, 30));  // pickers are disabled: no effect on the list yet
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    main->SaldoCheck->setChecked(true);
    EXPECT_TRUE(main->Data_OD->isEnabled());
    EXPECT_TRUE(main->SaldoBitBtn->isEnabled());
    EXPECT_EQ(listedIds(), QStringList{"1"});
    // The balance follows the range: trip 1 and the trip without a hotel.
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("150.25"));

    main->Data_DO->setDate(QDate(2026, 3, 31));  // a picker change shows the range sum and reloads
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));

    main->Data_OD->setDate(QDate(2027, 1, 1));  // nothing in range: empty sum, empty list
    EXPECT_EQ(main->Edit_Saldo->text(), QString());
    EXPECT_TRUE(listedIds().isEmpty());

    main->SaldoCheck->setChecked(false);
    EXPECT_FALSE(main->Data_OD->isEnabled());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));
}

TEST_F(MainWindow, RangeSumButtonKeepsTheSelectedTrip)
{
    main->SaldoCheck->setChecked(true);
    {
        const QSignalBlocker a(main->Data_OD), b(main->Data_DO);
        main->Data_OD->setDate(QDate(2026, 2, 1));
        main->Data_DO->setDate(QDate(2026, 3, 31));
    }
    main->SaldoBitBtnClick();
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    main->IBQuery1->setCurrentRow(1);
    main->SaldoBitBtnClick();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));  // the settled trip is not part of the sum
}

TEST_F(MainWindow, OperatingCostInvoicesAddTheSameCashAmountForEveryEmployee)
{
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('1','2','0','0','1','1234.50','200')"));
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\") "
                          "VALUES ('2','2','0','0','1','100')"));  // no advance recorded
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('3','1','0','1','1','999','0')"));  // bank transfer: not cash
    t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\") "
                          "VALUES ('4','1','1','0','1','555','0')"));  // settled
    main->CBEkspolatacja->setChecked(true);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("1464.75"));  // 330.25 + 1334.50 - 200
    main->hide();
    open(2, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("1179.5"));  // 45 + 1134.50
    main->CBEkspolatacja->setChecked(false);
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("45"));
}

TEST_F(MainWindow, EmployeeWithoutTripsHasAnEmptyListAndZeroBalance)
{
    main->hide();
    open(3, QStringLiteral("Nowy Pracownik"));
    EXPECT_TRUE(main->IBQuery1->isOpen());
    EXPECT_TRUE(listedIds().isEmpty());
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("0"));
    EXPECT_EQ(main->DBGrid1->cell(TForm1::ColID_D).asString(), QString());
    EXPECT_EQ(main->DBGrid1->cell(TForm1::ColID_D).asInteger(), 0);
    main->Check();
    EXPECT_EQ(main->IBSQL2->asInteger(), 0);
}

TEST_F(MainWindow, CheckCountsEveryTripOfTheSelectedState)
{
    main->Check();
    EXPECT_EQ(main->IBSQL2->asInteger(), 4);  // including the hidden and the undated trips
    main->RB_Roz->setChecked(true);
    main->Check();
    EXPECT_EQ(main->IBSQL2->asInteger(), 1);
}

TEST_F(MainWindow, UstawFindsTheSelectedTripOrStopsOnTheLastRow)
{
    main->SelectedTripId = QStringLiteral("2");
    main->Pokaz();
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
    EXPECT_EQ(main->DBGrid1->currentIndex().row(), 1);
    main->SelectedTripId = QStringLiteral("1");
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 0);
    main->SelectedTripId = QStringLiteral("999");
    main->Ustaw();
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);
}

TEST_F(MainWindow, SearchResultLimitsTheMatchingListToOneTrip)
{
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
    main->Label2Click();
    main->Label2Click();
    EXPECT_EQ(main->DesignClicks, 2);
    main->hide();
    main->show();
    EXPECT_EQ(main->DesignClicks, 0);
}

TEST_F(MainWindow, AFailingReloadShowsTheErrorAndKeepsTheWindowUsable)
{
    db.disconnect();
    main->RB_Roz->setChecked(true);  // the click handler runs guarded
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_FALSE(main->IBQuery1->isOpen());
    EXPECT_EQ(main->Edit_Saldo->text(), QStringLiteral("330.25"));  // the balance keeps its previous text
    messages.boxes.clear();
    db.connect(t.path());
    main->RB_Nroz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}
