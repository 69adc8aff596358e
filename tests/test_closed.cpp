// A settled trip is closed: the database refuses any change to it that the user did not confirm,
// whoever writes; every window that changes one asks first; the engine keeps the trail.
#include "AppFixture.h"
#include "dictionaries/InvoiceRegister.h"
#include "core/Main.h"
#include "invoices/Nowa_FV.h"
#include "invoices/Usun_FV.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "trips/ClosedTrips.h"
#include "dictionaries/Sellers.h"
#include "trips/Roz_Del.h"
#include "trips/TripHistory.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "platform/report/ReportPreview.h"
#include "trips/Edycja_DEL.h"
#include "trips/Kilometrowka.h"
#include "trips/ZmDel.h"
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// Checks the rule that a settled trip is closed, against a real database. Plain statements run
// through db.action are refused with this exact Refusal text unless the same action first called
// ClosedTrips::open for that trip. Each editing window must ask Question before changing a settled
// trip, and HistoriaZmian must record every change with old and new value, login and time. SetUp
// seeds settled trip 1 and open trip 2, and settledState folds trip 1 into one string for
// before-and-after comparison. Later tests cover database-held uniqueness, key allocation past
// keys others took, and the main list refreshing after the mileage window.
const QString Refusal = QStringLiteral("Delegacja 6/1/2026 jest rozliczona (2026-11-30). Zmianę rozliczonej delegacji trzeba najpierw "
                                       "potwierdzić w programie.");
// Question is matched by exact text. NoToSettled answers "Nie" only to this string, so with any
// other wording the window's question would be answered "Tak" and the contains(Question) checks
// would fail.
const QString Question = QStringLiteral("Delegacja 6/1/2026 jest rozliczona (2026-11-30). Zmienić rozliczoną delegację?");

// Trip 1 (6/1/2026) settled on 30 November with invoice 10 and a leg; trip 2 open with invoice 11.
class ClosedTripsTest : public AppFixture {
protected:
    // AppFixture::SetUp must run first, because it provides the database that t writes to. Each
    // trip is inserted before the invoices and leg that settledState later selects by ID_D.
    void SetUp() override
    {
        AppFixture::SetUp();
        // Employee 1 is the ID_P that both trips refer to.
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        // Trip 1 is settled: Roz is 1 and Data_R is filled, and Data_R is the value that Refusal
        // and Question show in parentheses. Nr_Del here is the trip number that both messages
        // name.
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\","
                              "\"Nr_Del\",\"Diety\",\"Samochod\",\"Data_R\") VALUES "
                              "(1,1,'Łódź',100,1,1,1,'2026-11-20','2026-11-20','6/1/2026',45,'','2026-11-30')"));
        // Trip 2 has Roz 0 and no Data_R, so it stays open. Its number is the one the uniqueness
        // test later tries to reuse.
        t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\","
                              "\"Nr_Del\",\"Diety\",\"Samochod\") VALUES (2,1,'Radom',0,1,1,0,'2026-12-01','2026-12-01','7/1/2026',45,'')"));
        // Invoice 10 belongs to trip 1, with amount 120.50, number F/10 and seller 1. numberBooked
        // later finds F/10 for seller 1 and not for seller 2.
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES (10,1,1,1,1,'Paliwo',120.50,'F/10','2026-11-20',30,NULL,0)"));
        // Invoice 11 belongs to open trip 2. Its number F/11 from seller 1 is what the uniqueness
        // cases try to book a second time.
        t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES (11,1,2,0,1,'Parking',12,'F/11','2026-12-01',0,NULL,0)"));
        // Leg 20 of 135 km is the only leg settledState finds under trip 1 at the start.
        t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (20,'2026-11-20','Warszawa','Łódź',135,1,1)"));
    }
    // What a settled trip adds up to: its row, its invoices and its legs.
    QString settledState()
    {
        // Builds one string of the form Zaliczka|Diety|Nr_Del|invoices|legs, where list() joins
        // "ID:amount" pairs with commas. A changed trip field, or an invoice or leg that is added,
        // removed or re-amounted, changes the string. Under SQL's NULL rule, a trip with no
        // invoices or no legs makes list() NULL and the whole concatenation NULL. toString then
        // yields an empty string, which still differs from a seeded state.
        return t.scalar(QStringLiteral("select d.\"Zaliczka\" || '|' || d.\"Diety\" || '|' || d.\"Nr_Del\" || '|' "
                                       "|| (select list(f.\"ID_F\" || ':' || f.\"Kwota\", ',') from \"Faktury\" f where f.\"ID_D\"=1) || '|' "
                                       "|| (select list(k.\"ID_K\" || ':' || k.\"Kilometry\", ',') from \"Kilometrowka\" k where k.\"ID_D\"=1) "
                                       "from \"Delegacje\" d where d.\"ID_D\"=1"))
            .toString();
    }
    // The caller's text is appended verbatim after "where", so column names must already be
    // double-quoted, as in "\"ID_D\"=1".
    int trail(const QString& where) { return t.count(QStringLiteral("select count(*) from \"HistoriaZmian\" where ") + where); }
};
}

// Every statement gets its own db.action and its own try block. A refusal only records its text
// check, and the loop goes on to the next statement.
TEST_F(ClosedTripsTest, APlainStatementPastTheWindowsIsRefusedByTheDatabase)
{
    // Covers each path into trip 1: its row, and its invoices inserted, re-amounted or deleted. It
    // also covers an invoice moved in from trip 2 and one moved out to it, which tests the new and
    // the old ID_D. Legs inserted or lengthened, and a private-car row added, complete the list.
    const char* const refused[] = {
        "UPDATE \"Delegacje\" SET \"Zaliczka\"=1 WHERE \"ID_D\"=1",
        "DELETE FROM \"Delegacje\" WHERE \"ID_D\"=1",
        "INSERT INTO \"Faktury\" VALUES (12,1,1,0,1,'Hotel',300,'F/12','2026-11-20',0,NULL,0)",
        "UPDATE \"Faktury\" SET \"Kwota\"=1 WHERE \"ID_F\"=10",
        "DELETE FROM \"Faktury\" WHERE \"ID_F\"=10",
        "UPDATE \"Faktury\" SET \"ID_D\"=1 WHERE \"ID_F\"=11",  // moved in
        "UPDATE \"Faktury\" SET \"ID_D\"=2 WHERE \"ID_F\"=10",  // moved out
        "INSERT INTO \"Kilometrowka\" VALUES (21,'2026-11-20','Łódź','Warszawa',135,1,1)",
        "UPDATE \"Kilometrowka\" SET \"Kilometry\"=200 WHERE \"ID_K\"=20",
        "INSERT INTO \"DelegacjePrywatne\" (\"ID_D\",\"Nr_rej\",\"Pojemnosc\",\"Rodzaj\",\"Stawka\") VALUES (1,'WE 1',1598,'km901',1.15)",
    };
    // The snapshot taken before any attempt is later compared with the state after all of them.
    const QString before = settledState();
    for (const char* sql : refused) {
        try {
            // If exec returns, the statement got through, and ADD_FAILURE names it without
            // stopping the loop.
            db.action([&] { Statement(db).exec(QLatin1String(sql)); });
            ADD_FAILURE() << "written: " << sql;
        } catch (const AppError& e) {
            // The same refusal text is expected whatever table the statement touched.
            EXPECT_EQ(e.text(), Refusal) << sql;
        }
    }
    // An unchanged state shows that no refused statement left a partial write behind.
    EXPECT_EQ(settledState(), before);
    // settledState does not include DelegacjePrywatne, so the refused private-car insert is
    // checked on its own.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from \"DelegacjePrywatne\"")), 0);

    // Not the money: the department and product of its invoice; an open trip is free to change.
    db.action([&] {
        Statement(db).exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_DZIAL\"=1 WHERE \"ID_F\"=10"));
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=50 WHERE \"ID_D\"=2"));
    });
    // A transaction that opened the trip may change it.
    db.action([&] {
        // ClosedTrips::open takes a list of trip ids. It unlocks trip 1 only for the action in
        // which it is called, which is why the next statement runs inside the same lambda.
        ClosedTrips::open(db, {1});
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=80 WHERE \"ID_D\"=1"));
    });
    // The value 80 proves that the write inside the opened action actually landed.
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Zaliczka\" from \"Delegacje\" where \"ID_D\"=1")).toDouble(), 80.0);
    // ...and only that one.
    EXPECT_THROW(db.action([&] { Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=90 WHERE \"ID_D\"=1")); }), AppError);
}

TEST_F(ClosedTripsTest, EveryWindowThatChangesASettledTripAsksFirstAndNoChangesNothing)
{
    // name labels each failure message. act drives one window through a change to trip 1 and is
    // run twice: once declined, once accepted.
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    // These references name windows owned by windows. The same TKilom_Form instance serves both
    // mileage cases.
    TForm5& newInvoice = *windows->Form5;
    TForm3& editTrip = *windows->Form3;
    TKilom_Form& legs = *windows->Kilom_Form;
    TForm9& deleteInvoice = *windows->Form9;
    TZmDel_Form& move = *windows->ZmDel_Form;
    const Case cases[] = {
        {"Nowa Faktura",
         [&] {
             // Trip, employee and number are assigned before show(), and the invoice number and
             // amount are typed before the save button is clicked.
             newInvoice.TripId = 1;
             newInvoice.EmployeeId = 1;
             newInvoice.TripNumber = QStringLiteral("6/1/2026");
             newInvoice.show();
             newInvoice.Edit1->setText(QStringLiteral("F/99"));
             newInvoice.Edit4->setText(QStringLiteral("50"));
             newInvoice.BitBtn2Click();
             newInvoice.hide();
         }},
        {"Edycja Delegacji",
         [&] {
             editTrip.TripId = 1;
             editTrip.show();
             // Edit7 is the field that ends up in Zaliczka, as the trail test below confirms.
             editTrip.Edit7->setText(QStringLiteral("250"));
             editTrip.BitBtn2Click();
             editTrip.hide();
         }},
        {"Kilometrówka: nowy wpis",
         [&] {
             legs.EmployeeId = 1;
             legs.TripId = 1;
             legs.show();
             // Adds a 135 km leg dated the same day as leg 20, in the opposite direction.
             legs.Data->setDate(QDate(2026, 11, 20));
             legs.ZEdit->setText(QStringLiteral("Łódź"));
             legs.DoEdit->setText(QStringLiteral("Warszawa"));
             legs.LKEdit->setText(QStringLiteral("135"));
             legs.AddBitBtnClick();
             legs.hide();
         }},
        {"Kilometrówka: usunięcie wpisu",
         [&] {
             legs.EmployeeId = 1;
             legs.TripId = 1;
             legs.show();
             // By this case, trip 1 holds leg 20 plus the leg the previous case added when it was
             // answered "Tak".
             legs.DelBitBtnClick();
             legs.hide();
         }},
        {"Usuń Fakturę",
         [&] {
             // The window runs as a modal dialog, so pressTheirButton does the clicking from
             // inside it.
             deleteInvoice.open(1, 1);
         }},
        {"Zmień delegację (przeniesienie faktury)",
         [&] {
             move.open(1, 1);
         }},
    };
    // The windows shown modally press their own button.
    const auto pressTheirButton = [](QDialog& d) {
        if (auto* f = qobject_cast<TForm9*>(&d)) f->BitBtn1Click();
        if (auto* f = qobject_cast<TZmDel_Form*>(&d)) f->BitBtn_WykonajClick();
        return 0;
    };
    // Each case runs in two passes against the same data. The first pass declines and must leave
    // settledState unchanged; the second accepts and must change it and grow the trail.
    for (const Case& c : cases) {
        const QString before = settledState();
        // Every question but the one about the settled trip is answered "Tak"; that one "Nie".
        messages.boxes.clear();
        {
            // NoToSettled passes every question to the base class so it is still recorded. It
            // returns false only for Question. answers and modal live only inside these braces,
            // and the second pass builds new ones.
            struct NoToSettled : ScriptedMessages {
                bool ask(const QString& text, const QString& caption) override
                {
                    ScriptedMessages::ask(text, caption);
                    return text != Question;
                }
            } answers;
            ScriptedModal modal(pressTheirButton);
            guard([&] { c.act(); });
            // The case only means something if the window actually asked about the settled trip.
            EXPECT_TRUE(answers.texts(QStringLiteral("ask")).contains(Question)) << c.name;
            // Declining must be a quiet cancel: no error box may appear.
            EXPECT_TRUE(answers.errors().isEmpty()) << c.name << ": " << answers.errors().join(QLatin1Char('|')).toStdString();
        }
        // After "Nie", all of trip 1 must be exactly as it was.
        EXPECT_EQ(settledState(), before) << c.name;
        // "Tak": the change is written, and the trail holds it under the trip.
        const int traced = trail(QStringLiteral("\"ID_D\"=1"));
        {
            ScriptedMessages yes;
            ScriptedModal modal(pressTheirButton);
            guard([&] { c.act(); });
            EXPECT_TRUE(yes.texts(QStringLiteral("ask")).contains(Question)) << c.name;
            EXPECT_TRUE(yes.errors().isEmpty()) << c.name << ": " << yes.errors().join(QLatin1Char('|')).toStdString();
        }
        EXPECT_NE(settledState(), before) << c.name;
        // The trail grows under ID_D=1 even in the invoice and leg cases, so those rows are filed
        // under their trip.
        EXPECT_GT(trail(QStringLiteral("\"ID_D\"=1")), traced) << c.name;
    }
}

// The engine records who changed what and when, for the program's writes and a plain client's alike.
TEST_F(ClosedTripsTest, TheTrailHoldsEveryChangeWithItsOldAndNewValueLoginAndTime)
{
    // Trip 2 is open, so no question is asked. Zaliczka goes from the seeded 0 to 150.
    TForm3& editTrip = *windows->Form3;
    editTrip.TripId = 2;
    editTrip.show();
    editTrip.Edit7->setText(QStringLiteral("150"));
    editTrip.BitBtn2Click();
    editTrip.hide();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    // Filtering on Kolumna picks the one trail line for Zaliczka. recordCount 1 shows the change
    // was recorded once.
    DataSet change(t.db());
    change.open(QStringLiteral("select \"Tabela\", \"Klucz\", \"ID_D\", \"Zmiana\", \"Stara\", \"Nowa\", \"Uzytkownik\", \"Czas\" from \"HistoriaZmian\" "
                               "where \"Kolumna\"='Zaliczka'"));
    ASSERT_EQ(change.recordCount(), 1);
    EXPECT_EQ(change.field(0).asString(), QStringLiteral("Delegacje"));
    // Klucz holds the key as text, while ID_D holds the trip as an integer.
    EXPECT_EQ(change.field(1).asString(), QStringLiteral("2"));
    EXPECT_EQ(change.field(2).asInteger(), 2);
    // "U" marks an update. The old and new values are stored as text with two decimals, 0 becoming
    // "0.00" and 150 becoming "150.00".
    EXPECT_EQ(change.field(3).asString(), QStringLiteral("U"));
    EXPECT_EQ(change.field(4).asString(), QStringLiteral("0.00"));
    EXPECT_EQ(change.field(5).asString(), QStringLiteral("150.00"));
    EXPECT_EQ(change.field(6).asString(), QStringLiteral("SYSDBA"));
    // Czas must lie within 120 seconds of now, either way. value(0, 7) reads row 0, column 7.
    EXPECT_LE(qAbs(change.value(0, 7).value().toDateTime().secsTo(QDateTime::currentDateTime())), 120);

    // A deleted invoice leaves what it held, a line for each column that had a value.
    db.action([&] { Statement(db).exec(QStringLiteral("DELETE FROM \"Faktury\" WHERE \"ID_F\"=11")); });
    // A delete is recorded as "D" lines, and Stara keeps the removed value. For column Nr_Fv that
    // value is F/11.
    EXPECT_EQ(t.scalar(QStringLiteral("select \"Stara\" from \"HistoriaZmian\" where \"Tabela\"='Faktury' and \"Zmiana\"='D' and \"Kolumna\"='Nr_Fv'"))
                  .toString(),
              QStringLiteral("F/11"));
    // The seed insert of invoice 11 gave twelve values, one of them NULL, which leaves eleven
    // lines.
    EXPECT_EQ(trail(QStringLiteral("\"Tabela\"='Faktury' and \"Zmiana\"='D' and \"Klucz\"='11'")), 11);  // its eleven columns with a value
}

// A trip settled in the program and corrected afterwards: the history window shows the correction
// newest first, and the settlement printout says what was changed after the settlement.
TEST_F(ClosedTripsTest, ACorrectionAfterTheSettlementIsShownInTheHistoryAndOnThePrintout)
{
    // showSettlement is a fixture helper. BitBtn2Click settles trip 2, so the edit that follows is
    // a change to a settled trip.
    TForm4& settlement = showSettlement(2, 1, QStringLiteral("7/1/2026"), QStringLiteral("Jan Kowalski"));
    settlement.BitBtn2Click();
    settlement.hide();
    TForm3& editTrip = *windows->Form3;
    editTrip.TripId = 2;
    editTrip.show();
    editTrip.Edit7->setText(QStringLiteral("80"));
    editTrip.BitBtn2Click();  // asked, answered "Tak"
    editTrip.hide();
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    // section(' ', 2) drops the first two space-separated fields. The comparison therefore covers
    // only the login, trip, column and old and new values.
    EXPECT_EQ(TripHistory::changesAfterSettlement(db, 2).section(QLatin1Char(' '), 2),
              QStringLiteral("SYSDBA: Delegacja 2, Zaliczka 0.00 → 80.00"));

    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    // After the settlement, trip 2 is listed under RB_Roz, which is why locate must find it there.
    main.RB_Roz->click();
    ASSERT_TRUE(main.IBQuery1->locate(QStringLiteral("ID_D"), QStringLiteral("2")));
    // The grid's current index is moved to the located row, so the history menu item acts on trip
    // 2.
    main.DBGrid1->setCurrentIndex(main.DBGrid1->model()->index(main.IBQuery1->currentRow(), 0));
    QStringList first;
    int rows = 0;
    {
        // The history window opens modally. The callback records its row count and the first row's
        // six columns, trimmed.
        ScriptedModal modal([&](QDialog& d) {
            if (auto* h = qobject_cast<TChangeHistoryForm*>(&d)) {
                rows = h->IBQuery1->recordCount();
                for (const char* f : {"Uzytkownik", "Co", "Zmiana", "Kolumna", "Stara", "Nowa"})
                    first << h->IBQuery1->value(0, h->IBQuery1->fieldIndex(QLatin1String(f))).asString().trimmed();
            }
            return 0;
        });
        main.HistoriaZmian1Click();
    }
    main.hide();
    EXPECT_GT(rows, 3);  // the settlement's own lines and the correction
    // The first row is the correction, not a settlement line, so the newest change comes first.
    EXPECT_EQ(first, (QStringList{"SYSDBA", "Delegacja", "zmieniono", "Zaliczka", "0.00", "80.00"}));

    // The report template from FRM_DIR is copied into frm under the working directory before
    // printing.
    QDir().mkpath(QStringLiteral("frm"));
    QFile::copy(QStringLiteral(FRM_DIR "/3.fr3"), QStringLiteral("frm/3.fr3"));
    const QString pdf = QDir::current().absoluteFilePath(QStringLiteral("rozliczenie.pdf"));
    {
        ScriptedModal modal([&](QDialog& d) {
            // The preview exports to a PDF file instead of waiting for a user, so the printed text
            // can be read back.
            if (auto* preview = qobject_cast<ReportPreview*>(&d)) preview->exportTo(ReportExport::Format::Pdf, pdf);
            return 0;
        });
        TForm4& again = showSettlement(2, 1, QStringLiteral("7/1/2026"), QStringLiteral("Jan Kowalski"));
        // Settled: neither handed over nor settled again.
        EXPECT_FALSE(again.BitBtn2->isEnabled());
        EXPECT_FALSE(again.BitBtn4->isEnabled());
        // BitBtn3Click prints, and the print goes through the preview captured above.
        again.BitBtn3Click();
        again.hide();
    }
    // simplified() collapses the PDF's line breaks and spacing, so the phrases can be matched as
    // single strings.
    const QString printed = pdfText(pdf).simplified();
    EXPECT_TRUE(printed.contains(QStringLiteral("Zmieniono po rozliczeniu:"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("SYSDBA: Delegacja 2, Zaliczka 0.00 → 80.00"))) << printed.toStdString();
}

// What must be unique is held by the database, so a second workstation (or a plain client) cannot
// book it twice: a trip's number, an invoice's seller and number across trip and operating-cost
// invoices.
TEST_F(ClosedTripsTest, ATripNumberAndAnInvoiceAreBookedOnce)
{
    // Each case holds a statement and the exact message the database must refuse it with.
    struct Case {
        const char* sql;
        const char* refusal;
    };
    // The second case renames trip 1 to trip 2's number. The third books F/11 again for seller 1.
    // The fourth books it from seller 1 in FakturyEksp, so the check spans both tables.
    const Case cases[] = {
        {"INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES (3,1,'7/1/2026',1,0)",
         "Delegacja o numerze 7/1/2026 już istnieje (także zapisana przed chwilą na innym stanowisku). Wpisz inny numer."},
        {"UPDATE \"Delegacje\" SET \"Nr_Del\"='7/1/2026' WHERE \"ID_D\"=1",  // (closed too, but opened below)
         "Delegacja o numerze 7/1/2026 już istnieje (także zapisana przed chwilą na innym stanowisku). Wpisz inny numer."},
        {"INSERT INTO \"Faktury\" VALUES (12,1,2,0,1,'Paliwo',10,'F/11','2026-12-01',0,NULL,0)",
         "Faktura F/11 tego wystawcy jest już zaksięgowana (w delegacji albo w fakturach eksploatacyjnych, także przed chwilą na innym "
         "stanowisku). Jedna faktura może być zaksięgowana tylko raz."},
        {"INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") VALUES (1,1,'F/11',0,1,'12.00')",
         "Faktura F/11 tego wystawcy jest już zaksięgowana (w delegacji albo w fakturach eksploatacyjnych, także przed chwilą na innym "
         "stanowisku). Jedna faktura może być zaksięgowana tylko raz."},
    };
    for (const Case& c : cases) {
        try {
            db.action([&] {
                // Opening trip 1 first means the rename is refused for its number, not because the
                // trip is closed.
                ClosedTrips::open(db, {1});
                Statement(db).exec(QLatin1String(c.sql));
            });
            ADD_FAILURE() << "written: " << c.sql;
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal)) << c.sql;
        }
    }
    // Another seller's invoice of the same number, a renamed trip's old number: free.
    db.action([&] {
        // Seller 2 has to exist before an invoice can name it as Wystawil.
        Statement(db).exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES (2,'Orlen')"));
        // The same number F/11 is accepted from seller 2, so uniqueness is per seller. ID_FE 1 is
        // free because the earlier insert was refused.
        Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") VALUES (1,1,'F/11',0,2,'12.00')"));
        // Trip 2 gives up its number in the same action. That frees it for trip 3, and the count
        // afterwards is 2.
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Nr_Del\"='7/2/2026' WHERE \"ID_D\"=2"));
        Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES (3,1,'7/1/2026',1,0)"));
    });
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from \"Delegacje\" where \"Nr_Del\" in ('7/1/2026','7/2/2026')")), 2);
    // One company entered twice in the dictionary (the tax number typed two ways) is one seller.
    db.action([&] {
        // The two companies' tax numbers differ only in dashes, spaces and a prefix. The refusal
        // at 342 shows the database counts them as one seller.
        Statement(db).exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Nip\") VALUES (3,'Hotel Ibis','584-000-00-01')"));
        Statement(db).exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Nip\") VALUES (4,'Ibis Gdańsk','PL 5840000001')"));
        Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") VALUES (2,1,'H/30',0,3,'99.00')"));
    });
    // Seller 4 booking H/30 is refused because seller 3, counted as the same seller, already
    // booked it in FakturyEksp.
    EXPECT_THROW(db.action([&] {
        Statement(db).exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES (13,1,2,0,4,'Nocleg',99,'H/30','2026-12-01',0,NULL,0)"));
    }), AppError);
    // The windows that book an invoice see it booked in the other table too.
    EXPECT_TRUE(InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), QStringLiteral("F/11"), 2));
    EXPECT_TRUE(InvoiceRegister::numberBooked(db, QStringLiteral("FakturyEksp"), QStringLiteral("F/10"), 1));
    EXPECT_FALSE(InvoiceRegister::numberBooked(db, QStringLiteral("FakturyEksp"), QStringLiteral("F/10"), 2));
    EXPECT_TRUE(InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), QStringLiteral("H/30"), 4));
}

// Keys another workstation took after this action began are passed over, however many.
TEST_F(ClosedTripsTest, ANewKeyIsFoundHoweverManyOthersTookMeanwhile)
{
    // The count query starts the action's snapshot, in which ID_K 20 is the highest key. The rows
    // t.exec commits afterwards use keys 21 to 60, so a key taken from the snapshot alone would
    // collide; 61 is one past all forty.
    const qint64 key = db.action([&] {
        Statement(db).exec(QStringLiteral("select count(*) from \"Kilometrowka\""));  // the action's snapshot begins
        for (int k = 21; k <= 60; ++k)
            t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (%1,'2026-12-01','Radom','Kielce',80,2,1)").arg(k));
        return insertWithNextKey(db, QStringLiteral("Kilometrowka"), QStringLiteral("ID_K"), [&](qint64 k) {
            Statement(db).exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (%1,'2026-12-02','Kielce','Radom',80,2,1)").arg(k));
        });
    });
    EXPECT_EQ(key, 61);
}

// The main list and its balance follow a window that changed them, without switching the list.
TEST_F(ClosedTripsTest, TheMainListFollowsTheMileageLog)
{
    // Trip 2 gets a private car at a rate of 1.15, so the leg added below changes its balance.
    t.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Samochod\"='WE 1' WHERE \"ID_D\"=2"));
    t.exec(QStringLiteral("INSERT INTO \"DelegacjePrywatne\" (\"ID_D\",\"Nr_rej\",\"Pojemnosc\",\"Rodzaj\",\"Stawka\") VALUES (2,'WE 1',1598,'km901',1.15)"));
    TForm1& main = *windows->Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    ASSERT_TRUE(main.IBQuery1->locate(QStringLiteral("ID_D"), QStringLiteral("2")));
    main.DBGrid1->setCurrentIndex(main.DBGrid1->model()->index(main.IBQuery1->currentRow(), 0));
    // The balance before the leg is 57.00.
    EXPECT_EQ(main.Edit_Saldo->text(), QStringLiteral("57.00"));
    {
        // The mileage window opens modally from the main menu. The callback fills in a 100 km leg
        // and adds it.
        ScriptedModal modal([&](QDialog& d) {
            if (auto* legs = qobject_cast<TKilom_Form*>(&d)) {
                legs->Data->setDate(QDate(2026, 12, 1));
                legs->ZEdit->setText(QStringLiteral("Warszawa"));
                legs->DoEdit->setText(QStringLiteral("Radom"));
                legs->LKEdit->setText(QStringLiteral("100"));
                legs->AddBitBtnClick();
            }
            return 0;
        });
        main.Kilometrwka1Click();
    }
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    // After refreshing, the list stays on trip 2 rather than jumping back to another row.
    EXPECT_EQ(main.IBQuery1->fieldByName(QStringLiteral("ID_D")).asInteger(), 2);  // still on the same trip
    // The balance moves from 57.00 to 172.00 because the 100 km leg at 1.15 adds 115.00. The
    // grid's F_2 column and Edit_Saldo both show the new value.
    EXPECT_EQ(main.IBQuery1->fieldByName(QStringLiteral("F_2")).asMoney().text(), QStringLiteral("172.00"));
    EXPECT_EQ(main.Edit_Saldo->text(), QStringLiteral("172.00"));
    main.hide();
}
