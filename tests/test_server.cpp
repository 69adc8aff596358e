// Two workstations on a real Firebird server on 127.0.0.1: saves at the same moment, a row held by
// the other workstation, and the backup and restore of the server database through the engine.
#include "TestSupport.h"
#include <QDeadlineTimer>
#include "FirebirdServer.h"
#include "LatencyProxy.h"
#include "WindowWalk.h"
#include "Schema.h"
#include "app/Windows.h"
#include "core/Login.h"
#include "core/Main.h"
#include "core/Start.h"
#include "core/Users.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "invoices/Dzial.h"
#include "invoices/Edycja_FV.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DbNavigator.h"
#include "staff/Stawki.h"
#include "trips/Edycja_DEL.h"
#include "trips/Kilometrowka.h"
#include "vehicles/FE_Pozycje.h"
#include "vehicles/Nowy_Sam.h"
#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include "platform/Error.h"
#include "platform/db/Keys.h"
#include "trips/ClosedTrips.h"
#include "trips/TripHistory.h"
#include <future>
#include "platform/db/Statement.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <future>
#include <thread>

namespace {
FirebirdServer* server = nullptr;

class OnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new FirebirdServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server->running()) GTEST_SKIP() << "Skipped: " << server->why.toStdString();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.db().disconnect();
        t.makeWorkingFolder(name().toUtf8());
        db.connect(name());
    }
    QString name() const { return server->connection(t.path()); }
    int trips(Database& on)
    {
        Statement st(on);
        st.exec(QStringLiteral("select count(*) from \"Delegacje\""));
        return int(st.asInteger());
    }
    // An ordinary user who holds the program's role (created once for the server).
    Credentials ordinaryUser()
    {
        const Credentials anna{QStringLiteral("ANNA"), QStringLiteral("anna-haslo-1")};
        db.define([&] { Statement(db).exec(QStringLiteral("create or alter user %1 password '%2'").arg(anna.user, anna.password)); });
        db.action([&] { Statement(db).exec(QStringLiteral("grant \"DELEGACJE\" to ANNA")); });
        return anna;
    }
    static qint64 insertTrip(Database& on, const QString& number)
    {
        return insertWithNextKey(on, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), [&](qint64 key) {
            Statement(on).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Roz\") VALUES ('%1','1','%2','0')")
                                   .arg(key)
                                   .arg(number));
        });
    }

    TestDb t;
    ScriptedMessages messages;
    Database db{ServerLogin};
};
}

namespace {
// The handshake of two workstations: a third connection sees a statement of another one running
// (held by the row this one has changed) rather than guessing how long that takes.
bool anotherStatementWaits(const QString& databaseName)
{
    Database watcher(ServerLogin);
    watcher.connect(databaseName);
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        Statement st(watcher);
        st.exec(QStringLiteral("select count(*) from mon$statements s join mon$attachments a on a.mon$attachment_id = s.mon$attachment_id "
                               "where s.mon$state = 1 and s.mon$attachment_id <> current_connection and a.mon$remote_process is not null "
                               "and (s.mon$sql_text containing 'insert' or s.mon$sql_text containing 'update' or s.mon$sql_text containing 'delete' "
                               "or s.mon$sql_text containing 'select')"));
        if (st.asInteger() > 0) return true;
        QThread::msleep(20);
    }
    return false;
}
}

TEST_F(OnServer, TwoWorkstationsSavingAtOnceBothLandWithDistinctKeys)
{
    std::promise<void> firstInserted, firstCommitted;
    std::future<qint64> second;
    const qint64 first = db.action([&] {
        const qint64 key = insertTrip(db, QStringLiteral("A/1"));
        // The other workstation reads the same largest key and saves while this one is still open.
        second = std::async(std::launch::async, [&, connection = name()] {
            Database other(ServerLogin);
            other.connect(connection);
            firstInserted.set_value();
            return other.action([&] { return insertTrip(other, QStringLiteral("B/1")); });
        });
        firstInserted.get_future().wait();
        EXPECT_TRUE(anotherStatementWaits(name()));  // the other insert now waits for this action
        return key;
    });
    const qint64 secondKey = second.get();
    EXPECT_NE(first, secondKey);
    EXPECT_EQ(trips(db), 2);
    Statement st(db);
    st.exec(QStringLiteral("select count(distinct \"ID_D\") from \"Delegacje\" where \"Nr_Del\" in ('A/1','B/1')"));
    EXPECT_EQ(st.asInteger(), 2);
}

// Two workstations doing the same thing at the same moment: one books it, the other is refused in
// Polish; a new invoice and the settlement of its trip never pass each other.
TEST_F(OnServer, TwoWorkstationsAtOnceBookOneThingOnce)
{
    // While this workstation's action holds its row, the other one tries the same; both, then, are told.
    auto race = [&](const std::function<void(Database&)>& first, const std::function<void(Database&)>& second) {
        std::promise<void> started;
        std::future<QString> other;
        QString firstRefusal;
        try {
            db.action([&] {
                first(db);
                other = std::async(std::launch::async, [&, connection = name()]() -> QString {
                    Database workstation(ServerLogin);
                    workstation.connect(connection);
                    started.set_value();
                    try {
                        workstation.action([&] { second(workstation); });
                        return QString();
                    } catch (const AppError& e) {
                        return e.text();
                    }
                });
                started.get_future().wait();
                EXPECT_TRUE(anotherStatementWaits(name()));  // the other workstation now waits for this one
            });
        } catch (const AppError& e) {
            firstRefusal = e.text();
        }
        return std::pair{firstRefusal, other.get()};
    };
    auto exec = [](const QString& sql) { return [sql](Database& on) { Statement(on).exec(sql); }; };
    Statement st(db);

    // One trip number typed on both.
    const auto [tripFirst, tripSecond] = race([&](Database& on) { insertTrip(on, QStringLiteral("R/1")); },
                                              [&](Database& on) { insertTrip(on, QStringLiteral("R/1")); });
    EXPECT_TRUE(tripFirst.isEmpty()) << tripFirst.toStdString();
    EXPECT_EQ(tripSecond, QStringLiteral("Delegacja o numerze R/1 już istnieje (także zapisana przed chwilą na innym stanowisku). Wpisz inny numer."));
    st.exec(QStringLiteral("select count(*) from \"Delegacje\" where \"Nr_Del\"='R/1'"));
    EXPECT_EQ(st.asInteger(), 1);

    // One e-invoice booked on both (a trip invoice here, an operating-cost one there).
    const auto [invoiceFirst, invoiceSecond] = race(
        exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Kwota\",\"Nr_Fv\") "
                            "SELECT 1,1,\"ID_D\",0,1,100,'KSeF/1' FROM \"Delegacje\" WHERE \"Nr_Del\"='R/1'")),
        exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") VALUES (1,1,'KSeF/1',0,1,'100.00')")));
    EXPECT_TRUE(invoiceFirst.isEmpty()) << invoiceFirst.toStdString();
    EXPECT_TRUE(invoiceSecond.startsWith(QStringLiteral("Faktura KSeF/1 tego wystawcy jest już zaksięgowana"))) << invoiceSecond.toStdString();
    st.exec(QStringLiteral("select (select count(*) from \"Faktury\") + (select count(*) from \"FakturyEksp\") from rdb$database"));
    EXPECT_EQ(st.asInteger(), 1);

    // The settlement of the trip on one, a new invoice on it on the other, in both orders: the invoice
    // is either settled with the trip or refused, never left unsettled on the settled trip.
    const QString settle = QStringLiteral("UPDATE \"Delegacje\" SET \"Roz\"=1, \"Data_R\"=CURRENT_DATE WHERE \"Nr_Del\"='%1'");
    const QString markInvoices = QStringLiteral("UPDATE \"Faktury\" SET \"Roz\"=1 WHERE \"ID_D\"=(SELECT \"ID_D\" FROM \"Delegacje\" WHERE \"Nr_Del\"='%1')");
    const QString addInvoice = QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Kwota\",\"Nr_Fv\") "
                                              "SELECT %2,1,\"ID_D\",0,1,50,'P/%2' FROM \"Delegacje\" WHERE \"Nr_Del\"='%1'");
    auto settlement = [&](const QString& trip) {
        return [=](Database& on) {
            Statement id(on);
            id.exec(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='%1'").arg(trip));
            ClosedTrips::open(on, {id.asInteger()});
            Statement(on).exec(settle.arg(trip));
            Statement(on).exec(markInvoices.arg(trip));
        };
    };
    db.action([&] { insertTrip(db, QStringLiteral("S/1")); insertTrip(db, QStringLiteral("S/2")); });
    const auto [settledFirst, invoiceAfter] = race(settlement(QStringLiteral("S/1")), exec(addInvoice.arg(QStringLiteral("S/1")).arg(11)));
    EXPECT_TRUE(settledFirst.isEmpty()) << settledFirst.toStdString();
    EXPECT_FALSE(invoiceAfter.isEmpty());  // refused: the trip was being settled
    const auto [invoiceBefore, settledAfter] = race(exec(addInvoice.arg(QStringLiteral("S/2")).arg(12)), settlement(QStringLiteral("S/2")));
    EXPECT_TRUE(invoiceBefore.isEmpty()) << invoiceBefore.toStdString();
    if (!settledAfter.isEmpty()) db.action([&] { settlement(QStringLiteral("S/2"))(db); });  // told to try again, it settles both
    st.exec(QStringLiteral("select count(*) from \"Faktury\" f join \"Delegacje\" d on d.\"ID_D\"=f.\"ID_D\" where d.\"Roz\"=1 and f.\"Roz\"=0"));
    EXPECT_EQ(st.asInteger(), 0);
    st.exec(QStringLiteral("select count(*) from \"Faktury\" where \"Nr_Fv\"='P/12' and \"Roz\"=1"));
    EXPECT_EQ(st.asInteger(), 1);
}

// A trip settled at one workstation and corrected at another by a second login: the trail says who,
// when, what was and what is, and the settlement printout's line names the correction.
TEST_F(OnServer, ACorrectionAfterTheSettlementByASecondLoginIsInTheTrail)
{
    db.action([&] { insertTrip(db, QStringLiteral("K/1")); });
    Statement id(db);
    id.exec(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='K/1'"));
    const qint64 trip = id.asInteger();
    db.action([&] {
        ClosedTrips::open(db, {trip});
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=100 WHERE \"ID_D\"=%1").arg(trip));
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Roz\"=1, \"Data_R\"=CURRENT_DATE WHERE \"ID_D\"=%1").arg(trip));
    });
    Database work(ordinaryUser());
    work.connect(name());
    // Not without the question's "Tak"...
    EXPECT_THROW(work.action([&] { Statement(work).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=80 WHERE \"ID_D\"=%1").arg(trip)); }),
                 AppError);
    // ...and with it.
    work.action([&] {
        ClosedTrips::open(work, {trip});
        Statement(work).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=80 WHERE \"ID_D\"=%1").arg(trip));
    });
    DataSet change(db);
    change.open(QStringLiteral("select \"Uzytkownik\", \"Stara\", \"Nowa\", \"Czas\" from \"HistoriaZmian\" where \"ID_D\"=%1 and \"Kolumna\"='Zaliczka' "
                               "order by \"ID_HZ\" desc").arg(trip));
    ASSERT_GE(change.recordCount(), 1);
    EXPECT_EQ(change.value(0, 0).asString(), QStringLiteral("ANNA"));
    EXPECT_EQ(change.value(0, 1).asString(), QStringLiteral("100.00"));
    EXPECT_EQ(change.value(0, 2).asString(), QStringLiteral("80.00"));
    EXPECT_LE(qAbs(change.value(0, 3).value().toDateTime().secsTo(QDateTime::currentDateTime())), 300);
    EXPECT_TRUE(TripHistory::changesAfterSettlement(db, trip).endsWith(QStringLiteral("ANNA: Delegacja %1, Zaliczka 100.00 → 80.00").arg(trip)))
        << TripHistory::changesAfterSettlement(db, trip).toStdString();
}

TEST_F(OnServer, ARowHeldByAnotherWorkstationEndsTheWaitWithAPolishMessage)
{
    db.action([&] { insertTrip(db, QStringLiteral("A/1")); });
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&, connection = name()] {
        Database other(ServerLogin);
        other.connect(connection);
        other.action([&] {
            Statement(other).exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Gdańsk' where \"Nr_Del\"='A/1'"));
            held.set_value();
            release.get_future().wait();
        });
    });
    held.get_future().wait();
    db.LockWaitSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    QString refusal;
    try {
        db.action([&] { Statement(db).exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Sopot' where \"Nr_Del\"='A/1'")); });
    } catch (const AppError& e) {
        refusal = e.text();
    }
    release.set_value();
    holder.join();
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Dane są właśnie zmieniane na innym stanowisku."))) << refusal.toStdString();
    // The connection goes on working; the other workstation's change landed.
    Statement st(db);
    st.exec(QStringLiteral("select \"Miasto\" from \"Delegacje\" where \"Nr_Del\"='A/1'"));
    EXPECT_EQ(st.asString(), QStringLiteral("Gdańsk"));
}

TEST_F(OnServer, ExportIsTheEnginesBackupAndImportRestoresItOnlyWithNobodyElseAttached)
{
    Windows windows(db);
    TForm1& main = *windows.Form1;
    db.action([&] { insertTrip(db, QStringLiteral("A/1")); });
    main.EksportBazyDanych1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wykonano kopie zapasowa bazy w katalogu backup")})
        << messages.errors().join(QLatin1Char('\n')).toStdString();
    const QString copy = QDir::current().absoluteFilePath(QStringLiteral("backup/DELEGACJA_kopia.GDB"));
    const QString counted = isql(copy, QStringLiteral("select count(*) || '/' || (select count(*) from \"Pracownicy\") || '/' || "
                                                      "(select count(*) from \"JST\") from \"Delegacje\";"));
    Statement st(db);
    st.exec(QStringLiteral("select count(*) || '/' || (select count(*) from \"Pracownicy\") || '/' || (select count(*) from \"JST\") "
                           "from \"Delegacje\""));
    EXPECT_TRUE(counted.contains(st.asString())) << counted.toStdString() << " / " << st.asString().toStdString();

    // Another workstation attached: nothing is restored, and the user is told why.
    db.action([&] { insertTrip(db, QStringLiteral("A/2")); });
    {
        Database other(ServerLogin);
        other.connect(name());
        messages.boxes.clear();
        try {
            main.ImportBazyDanych1Click();
        } catch (const AppError& e) {
            Messages::error(e.text());
        }
        ASSERT_EQ(messages.errors().size(), 1u);
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("pracuje teraz także inne stanowisko"))) << messages.errors()[0].toStdString();
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty());
        EXPECT_EQ(trips(db), 2);
    }

    // Alone: the backup comes back, the replaced database is kept, and the program is connected again.
    messages.boxes.clear();
    main.ImportBazyDanych1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Baza zostala wgrana pomyslnie")})
        << messages.errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.isConnected());
    EXPECT_EQ(db.name(), name());
    EXPECT_EQ(trips(db), 1);
    const QString kept = isql(QDir::current().absoluteFilePath(QStringLiteral("backup/DELEGACJA_przed_importem.GDB")),
                              QStringLiteral("select count(*) from \"Delegacje\";"));
    EXPECT_TRUE(kept.contains(QLatin1String("2"))) << kept.toStdString();
}

// Two workstations edit the same stored row. The one that saves second finds it changed: nothing is
// written, the message says what the other workstation changed, the other's value stays, and what
// this user typed is still in the window. The windows work as an ordinary user with the program's
// role, so each window's own reads and writes are shown to work with the role's rights.
TEST_F(OnServer, AStaleSaveIsRefusedInEveryEditWindow)
{
    const QStringList seed = {
        "INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\","
        "\"Nr_Del\",\"Diety\",\"Samochod\") VALUES (5,1,'Radom',300,1,1,0,'2026-05-04','2026-05-04','D/5',45,'')",
        "INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Towar\",\"Kwota\",\"Nr_Fv\",\"Data\",\"Paliwo\") "
        "VALUES (3,1,5,0,1,'Paliwo',100,'F/3','2026-05-04',0)",
        "INSERT INTO \"Samochody\" (\"ID_S\",\"Producent\",\"Marka\",\"Pojemnosc\",\"Rok\",\"Nr_rej\",\"Status\") "
        "VALUES (1,'Skoda','Octavia','1968','2021','WA 1','aktywny')",
        "INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"telefon\") VALUES (2,'Orlen','','','','','111')",
        "INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"Telefon\",\"Uwagi\") "
        "VALUES (2,'Ibis','','','','','','brak uwag')",
        "INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") VALUES (4,1,'E/4',0,1,'80.00')",
        "INSERT INTO \"FakturyEkspPoz\" (\"ID_Poz\",\"ID_FE\",\"Nazwa\",\"Kwota\") VALUES (6,4,'Olej','80.00')",
        "INSERT INTO \"Kilometrowka\" (\"ID_K\",\"Data\",\"Skad\",\"Dokad\",\"Kilometry\",\"ID_D\",\"ID_P\") "
        "VALUES (7,'2026-05-04','Warszawa','Radom',100,5,1)"};
    db.action([&] {
        for (const QString& sql : seed) Statement(db).exec(sql);
    });
    ScriptedModal modal;
    Database work(ordinaryUser());
    work.connect(name());
    Windows windows(work);
    Database other(ServerLogin);
    other.connect(name());
    auto select = [](DataSet& list, const char* key, qint64 value) { ASSERT_TRUE(list.locate(QLatin1String(key), QString::number(value))); };
    struct Case {
        const char* name;
        std::function<void()> open;      // this workstation reads the row into the window
        const char* otherChange;         // meanwhile the other workstation saves
        std::function<void()> save;      // this workstation types over another value and saves
        const char* check;
        const char* survives;
        const char* said;                // the change the message names
    };
    TForm3& trip = *windows.Form3;
    TForm6& invoice = *windows.Form6;
    TForm11& cars = *windows.Form11;
    TFirmy& companies = *windows.Firmy;
    THotel& hotels = *windows.Hotel;
    TFE_Pozycje_Form& items = *windows.FE_Pozycje_Form;
    TKilom_Form& mileage = *windows.Kilom_Form;
    TStawki_Form& rates = *windows.Stawki_Form;
    TDzialForm& department = *windows.DzialForm;
    const Case cases[] = {
        {"trip", [&] { trip.TripId = 5; trip.show(); },
         "update \"Delegacje\" set \"Zaliczka\"=222 where \"ID_D\"=5",
         [&] { trip.Edit1->setText(QStringLiteral("D/5a")); trip.BitBtn2Click(); },
         "select \"Zaliczka\" from \"Delegacje\" where \"ID_D\"=5", "222", "Zaliczka: „300.00” → „222.00”"},
        {"trip invoice", [&] { invoice.TripId = 5; invoice.EmployeeId = 1; invoice.show(); select(*invoice.IBQuery1, "ID_F", 3); invoice.DBGrid1CellClick(); },
         "update \"Faktury\" set \"Kwota\"=99 where \"ID_F\"=3",
         [&] { invoice.Edit1->setText(QStringLiteral("F/3a")); invoice.BitBtn2Click(); },
         "select \"Kwota\" from \"Faktury\" where \"ID_F\"=3", "99", "Kwota: „100.00” → „99.00”"},
        {"car", [&] { cars.show(); select(*cars.IBQuery1, "ID_S", 1); cars.Edytuj1Click(); },
         "update \"Samochody\" set \"Marka\"='Superb' where \"ID_S\"=1",
         [&] { cars.Edit4->setText(QStringLiteral("2022")); cars.BitBtn4Click(); },
         "select \"Marka\" from \"Samochody\" where \"ID_S\"=1", "Superb", "Marka: „Octavia” → „Superb”"},
        {"company", [&] { companies.show(); select(*companies.IBQuery1, "ID_F", 2); companies.Edytuj1Click(); },
         "update \"Firmy\" set \"telefon\"='222' where \"ID_F\"=2",
         [&] { companies.Nazwa_E->setText(QStringLiteral("Orlen S.A.")); companies.Edytuj_BtnClick(); },
         "select \"telefon\" from \"Firmy\" where \"ID_F\"=2", "222", "Telefon: „111” → „222”"},
        {"hotel", [&] { hotels.show(); select(*hotels.IBQuery1, "ID_H", 2); hotels.Edytuj1Click(); },
         "update \"Hotel\" set \"Uwagi\"='parking' where \"ID_H\"=2",
         [&] { hotels.Nazwa_E->setText(QStringLiteral("Ibis Budget")); hotels.Edytuj_BtnClick(); },
         "select trim(\"Uwagi\") from \"Hotel\" where \"ID_H\"=2", "parking", "Uwagi: „brak uwag” → „parking”"},
        {"operating-cost item", [&] { items.CostInvoiceId = 4; items.show(); select(*items.IBQPozycje, "ID_Poz", 6); items.DBGrid1CellClick(); },
         "update \"FakturyEkspPoz\" set \"Kwota\"='90.00' where \"ID_Poz\"=6",
         [&] { items.PozycjaE->setText(QStringLiteral("Olej 5W30")); items.Edytuj_btnClick(); },
         "select \"Kwota\" from \"FakturyEkspPoz\" where \"ID_Poz\"=6", "90.00", "Kwota: „80.00” → „90.00”"},
        {"mileage leg", [&] { mileage.EmployeeId = 1; mileage.TripId = 5; mileage.show(); select(*mileage.IBQuery1, "ID_K", 7); mileage.DBGrid1CellClick(); },
         "update \"Kilometrowka\" set \"Kilometry\"=120 where \"ID_K\"=7",
         [&] { mileage.ZEdit->setText(QStringLiteral("Piaseczno")); mileage.EditBitBtnClick(); },
         "select \"Kilometry\" from \"Kilometrowka\" where \"ID_K\"=7", "120", "Liczba kilometrów: „100” → „120”"},
        {"rates grid", [&] { rates.show(); },
         "update \"Stawki\" set \"Wartosc\"=60 where \"ID_ST\"=2",
         [&] {
             if (rates.IBTable1->state() != TableDataSet::State::Edit) {
                 rates.DBNavigator1->click(DbNavigator::Edit);
                 QAbstractItemModel* m = rates.DBGrid1->model();
                 m->setData(m->index(1, 1), QStringLiteral("50"), Qt::EditRole);
             }
             rates.DBNavigator1->click(DbNavigator::Post);
         },
         "select \"Wartosc\" from \"Stawki\" where \"ID_ST\"=2", "60", "Wartosc: „45” → „60”"},
        {"invoice department", [&] { department.InvoiceId = 3; department.show(); },
         "update \"Faktury\" set \"ID_DZIAL\"=2 where \"ID_F\"=3",
         [&] { department.Choices->button(1)->setChecked(true); department.BitBtnZapiszClick(); },
         "select \"ID_DZIAL\" from \"Faktury\" where \"ID_F\"=3", "2", "Dział: (puste) → „2”"},
    };
    for (const Case& c : cases) {
        c.open();
        other.action([&] { Statement(other).exec(QLatin1String(c.otherChange)); });
        messages.boxes.clear();
        guard([&] { c.save(); });
        const QStringList errors = messages.errors();
        ASSERT_EQ(errors.size(), 1) << c.name;
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Ten wpis zmieniono w międzyczasie na innym stanowisku"))) << c.name << ": " << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.said))) << c.name << ": " << errors[0].toStdString();
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty()) << c.name << ": no success is reported";
        Statement st(db);
        st.exec(QLatin1String(c.check));
        EXPECT_EQ(st.asString(), QLatin1String(c.survives)) << c.name;
        // Saved again, now over what the other workstation wrote, it goes through.
        messages.boxes.clear();
        guard([&] { c.save(); });
        EXPECT_TRUE(messages.errors().isEmpty()) << c.name << ": " << messages.errors().join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(trip.Edit1->text(), QStringLiteral("D/5a"));  // what was typed stayed in the window
}

// Every window, opened and pressed through as an ordinary user with the program's role over the demo
// data (questions answered "yes", so deletions run too): no statement of any window is refused for
// want of rights.
TEST_F(OnServer, EveryWindowWorksForAnOrdinaryUserWithTheRole)
{
    db.define([&] { Statement(db).exec(QStringLiteral("delete from \"Pracownicy\"")); });  // the start window chooses a demo employee
    DeliveredDb::fillDemo(db);
    Database work(ordinaryUser());
    work.connect(name());
    ScriptedFiles noFiles;
    WindowWalk walk;
    QStringList met;
    walk.met = [&](QDialog&, const QString& title) { met << title; };
    Windows windows(work);
    windows.Form7->show();
    windows.Form7->BitBtn2Click();  // the first employee: the main window, and from it everything
    // The walk reached the windows that read and write the program's tables.
    for (const char* window : {"Nowa Delegacja", "Edycja Delegacji", "Rozliczenie", "Kilometrówka", "Faktury", "Edycja Faktury",
                               "Faktury Obce", "Stawki", "Ubezpieczenia", "Przeglądy", "Słownik Hoteli", "Slownik Firm", "Miasto",
                               "Szukanie Delegacji", "Szukanie Faktur", "Terminy", "Podgląd wydruku"})
        EXPECT_TRUE(met.contains(QString::fromUtf8(window))) << window;
    for (const QString& e : messages.errors()) {
        EXPECT_FALSE(e.contains(QStringLiteral("permission"), Qt::CaseInsensitive) || e.contains(QStringLiteral("uprawnie")))
            << e.toStdString();
    }
}

// Neither build carries a server password: not the one earlier versions had built in, nor the
// engine's well-known default.
TEST(Programs, CarryNoServerPassword)
{
    for (const QString& program : {QStringLiteral(PROGRAM_FIRST), QStringLiteral(PROGRAM_SECOND)}) {
        QFile file(program);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << program.toStdString();
        const QByteArray bytes = file.readAll();
        for (const char* password : {"quillpond", "masterkey"}) EXPECT_FALSE(bytes.contains(password)) << program.toStdString() << ": " << password;
    }
}

// The server restarts while the program runs: an action cut off mid-way saved nothing and says so in
// Polish; the next action and the next read connect again with the same login and go on.
TEST_F(OnServer, AfterTheServerRestartsTheProgramConnectsAgain)
{
    db.action([&] { insertTrip(db, QStringLiteral("A/1")); });
    QString cut;
    try {
        db.action([&] {
            insertTrip(db, QStringLiteral("B/1"));
            server->restart();
            Statement(db).exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Radom'"));
        });
    } catch (const AppError& e) {
        cut = e.text();
    }
    EXPECT_TRUE(cut.startsWith(QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane"))) << cut.toStdString();
    EXPECT_TRUE(cut.contains(QStringLiteral("nie została zapisana")));
    db.action([&] { insertTrip(db, QStringLiteral("C/1")); });

    // Restarted between two actions: the next read and the next action simply work.
    server->restart();
    EXPECT_EQ(trips(db), 2);
    server->restart();
    db.action([&] { insertTrip(db, QStringLiteral("D/1")); });

    Database check(ServerLogin);
    check.connect(name());
    DataSet numbers(check);
    numbers.open(QStringLiteral("select \"Nr_Del\" from \"Delegacje\" order by \"Nr_Del\""));
    QStringList saved;
    for (numbers.first(); !numbers.eof(); numbers.next()) saved << numbers.field(0).asString();
    EXPECT_EQ(saved, (QStringList{QStringLiteral("A/1"), QStringLiteral("C/1"), QStringLiteral("D/1")}));
}

// A link that stops passing anything (a VPN gone with its connections open): a read and a save are
// given up after the set silence, in Polish, with nothing saved; once the link is back the next step
// connects again.
TEST_F(OnServer, AServerThatStopsAnsweringIsGivenUpInPolish)
{
    db.disconnect();
    LatencyProxy link(server->portNumber());
    Database remote(ServerLogin);
    remote.ServerSilenceSeconds = 2;
    remote.connect(QStringLiteral("127.0.0.1/%1:%2").arg(link.port()).arg(t.path()));
    EXPECT_EQ(trips(remote), 0);
    link.setFrozen(true);
    for (const bool save : {false, true}) {
        QElapsedTimer waited;
        waited.start();
        QString said;
        try {
            if (save) remote.action([&] { insertTrip(remote, QStringLiteral("A/1")); });
            else trips(remote);
        } catch (const AppError& e) {
            said = e.text();
        }
        EXPECT_TRUE(said.startsWith(QStringLiteral("Serwer bazy danych nie odpowiada od 2 s"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("nie została zapisana")));
        EXPECT_LT(waited.elapsed(), 10000);
    }
    link.setFrozen(false);
    remote.action([&] { insertTrip(remote, QStringLiteral("B/1")); });
    EXPECT_EQ(trips(remote), 1);
}

// On a server the program asks for a person's login ("Logowanie"): a wrong password is said in
// Polish and asked again, the user name is offered next time (never the password), "Koniec" ends.
TEST_F(OnServer, AServerDatabaseAsksForTheUsersOwnLogin)
{
    db.disconnect();
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QStringList tries = {QStringLiteral("złe hasło"), ServerLogin.password};
    QStringList offered;
    ScriptedModal modal([&](QDialog& d) {
        auto* login = qobject_cast<TLoginForm*>(&d);
        if (!login) return 0;
        offered << login->Uzytkownik->text() + QLatin1Char('|') + login->Haslo->text();
        EXPECT_EQ(login->focusWidget(), login->Uzytkownik);
        if (tries.isEmpty()) return 0;  // "Koniec"
        login->Uzytkownik->setText(QStringLiteral("SYSDBA"));
        login->Haslo->setText(tries.takeFirst());
        login->Zaloguj->click();
        return 0;
    });
    {
        Database program;  // as the program starts: no login yet
        Windows windows(program);
        EXPECT_EQ(modal.shown, (QStringList{QStringLiteral("Logowanie"), QStringLiteral("Logowanie")}));
        EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło. Spróbuj ponownie.")});
        EXPECT_TRUE(program.isConnected());
        EXPECT_EQ(program.credentials().user, QStringLiteral("SYSDBA"));
        // The server requires wire encryption (WireCrypt = Required): the program's connection is encrypted.
        Statement wire(program);
        wire.exec(QStringLiteral("select rdb$get_context('SYSTEM','WIRE_ENCRYPTED') from rdb$database"));
        EXPECT_EQ(wire.asString(), QStringLiteral("TRUE"));
        EXPECT_TRUE(windows.Form7->Login->Haslo->text().isEmpty());  // the password is not kept in the window
    }
    // The next start offers the user name; "Koniec" ends without a connection.
    messages.boxes.clear();
    offered.clear();
    Database program;
    Windows windows(program);
    EXPECT_EQ(offered, QStringList{QStringLiteral("SYSDBA|")});
    EXPECT_TRUE(windows.Form7->LoginCancelled);
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(program.isConnected());
}

// Ordinary users work through the program's role: one who holds it can use the program's tables
// (its keys drawn from the generator too), one without it is told so in Polish at the login; neither
// creates users, drops tables, nor exports or imports the database.
TEST_F(OnServer, OrdinaryUsersWorkThroughTheProgramsRole)
{
    const Credentials anna = ordinaryUser(), piotr{QStringLiteral("PIOTR"), QStringLiteral("piotr-haslo-1")};
    db.define([&] { Statement(db).exec(QStringLiteral("create or alter user %1 password '%2'").arg(piotr.user, piotr.password)); });

    Database work(anna);
    work.connect(name());
    EXPECT_TRUE(work.mayUseProgram());
    EXPECT_FALSE(work.isAdministrator());
    DataSet tables(db);
    tables.open(QStringLiteral("select trim(rdb$relation_name) from rdb$relations where rdb$system_flag=0 and rdb$view_blr is null"));
    for (int r = 0; r < tables.recordCount(); ++r) {
        const QString table = tables.value(r, 0).asString();
        EXPECT_NO_THROW(Statement(work).exec(QStringLiteral("select count(*) from \"%1\"").arg(table))) << table.toStdString();
    }
    work.action([&] {
        insertTrip(work, QStringLiteral("A/1"));
        Statement st(work);
        st.exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Radom' where \"Nr_Del\"='A/1'"));
        st.exec(QStringLiteral("INSERT INTO \"Ubezpieczenia\" (\"ID_UB\",\"ID_P\",\"ID_S\") VALUES (0,1,1)"));  // the key from the generator
        st.exec(QStringLiteral("delete from \"Ubezpieczenia\""));
    });
    // Refused, and said in Polish.
    auto refused = [&](const QString& sql) {
        try {
            work.action([&] { Statement(work).exec(sql); });
        } catch (const AppError& e) {
            return e.text().startsWith(QStringLiteral("Brak uprawnień do tej operacji"));
        }
        return false;
    };
    Statement st(db);
    EXPECT_TRUE(refused(QStringLiteral("create user EWA password 'x'")));
    EXPECT_TRUE(refused(QStringLiteral("drop table \"Stawki\"")));
    // What no window does: delete a rate or a setting, touch the version, write the trail.
    for (const char* sql : {"delete from \"Stawki\"", "delete from \"Ustawienia\"", "delete from \"KursyWalut\"", "delete from \"DietyZagraniczne\"",
                            "delete from \"Conf\"", "insert into \"HistoriaZmian\" (\"ID_HZ\",\"Tabela\",\"Zmiana\") values (1,'X','U')",
                            "delete from \"HistoriaZmian\""})
        EXPECT_TRUE(refused(QLatin1String(sql))) << sql;
    // ...while the trail of her own change is there, with her login.
    st.exec(QStringLiteral("select count(*) from \"HistoriaZmian\" where \"Tabela\"='Delegacje' and \"Kolumna\"='Miasto' and \"Uzytkownik\"='ANNA'"));
    EXPECT_EQ(st.asInteger(), 1);
    EXPECT_EQ(trips(db), 1);

    // Export and Import are an administrator's: refused for her in Polish, nothing changed.
    {
        ScriptedModal modal;
        Windows windows(work);
        messages.boxes.clear();
        guard([&] { windows.Form1->EksportBazyDanych1Click(); });
        guard([&] { windows.Form1->ImportBazyDanych1Click(); });
        ASSERT_EQ(messages.errors().size(), 2) << messages.errors().join(QLatin1Char('|')).toStdString();
        for (const QString& e : messages.errors()) EXPECT_TRUE(e.startsWith(QStringLiteral("Kopię i odtwarzanie bazy na serwerze wykonuje administrator")));
        EXPECT_FALSE(QFile::exists(QStringLiteral("backup/DELEGACJA_kopia.GDB")));
    }

    // Without the role the login itself says what is missing.
    messages.boxes.clear();
    ScriptedModal modal([&](QDialog& d) {
        if (auto* login = qobject_cast<TLoginForm*>(&d)) {
            login->Uzytkownik->setText(piotr.user);
            login->Haslo->setText(piotr.password);
            login->Zaloguj->click();
        }
        return 0;
    });
    Database program;
    Windows windows(program);
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("Nie można otworzyć bazy danych.\n\nUżytkownik PIOTR nie ma uprawnień do programu Delegacje")))
        << messages.errors()[0].toStdString();
    EXPECT_FALSE(program.isConnected());
}

// An administrator manages the users in "Użytkownicy": add with the role, change a password, take the
// role away and give it back, remove; the menu shows it to administrators only.
TEST_F(OnServer, AnAdministratorManagesUsersAndTheirRole)
{
    ScriptedModal modal;
    Windows windows(db);
    TForm1& main = *windows.Form1;
    main.CurrentEmployeeId = 1;
    main.show();
    EXPECT_TRUE(main.Uzytkownicy1->isVisible());
    TUsersForm& users = *main.Uzytkownicy;
    users.show();
    auto mayUse = [&](const QString& password) {
        Database ewa(Credentials{QStringLiteral("EWA"), password});
        try {
            ewa.connect(name());
        } catch (const AppError&) {
            return QStringLiteral("no login");
        }
        return ewa.mayUseProgram() ? QStringLiteral("yes") : QStringLiteral("no role");
    };
    users.Uzytkownik->setText(QStringLiteral("ewa"));
    users.Haslo->setText(QStringLiteral("pierwsze-1"));
    users.DodajClick();
    EXPECT_TRUE(users.Haslo->text().isEmpty());
    EXPECT_TRUE(users.IBQuery1->locate(QStringLiteral("UZYTKOWNIK"), QStringLiteral("EWA")));
    EXPECT_EQ(users.IBQuery1->field(1).asString(), QStringLiteral("tak"));
    EXPECT_EQ(mayUse(QStringLiteral("pierwsze-1")), QStringLiteral("yes"));

    users.Haslo->setText(QStringLiteral("drugie-2"));
    users.ZmienHasloClick();
    EXPECT_EQ(mayUse(QStringLiteral("pierwsze-1")), QStringLiteral("no login"));
    EXPECT_EQ(mayUse(QStringLiteral("drugie-2")), QStringLiteral("yes"));
    users.OdbierzRoleClick();
    EXPECT_EQ(mayUse(QStringLiteral("drugie-2")), QStringLiteral("no role"));
    users.NadajRoleClick();
    EXPECT_EQ(mayUse(QStringLiteral("drugie-2")), QStringLiteral("yes"));

    messages.boxes.clear();
    users.Uzytkownik->setText(QStringLiteral("ewa; drop table x"));
    guard([&] { users.UsunClick(); });
    ASSERT_EQ(messages.errors().size(), 1);
    EXPECT_TRUE(messages.errors()[0].startsWith(QStringLiteral("Użytkownik: nazwa może zawierać tylko")));
    users.Uzytkownik->setText(QStringLiteral("EWA"));
    users.UsunClick();
    EXPECT_FALSE(users.IBQuery1->locate(QStringLiteral("UZYTKOWNIK"), QStringLiteral("EWA")));
    EXPECT_EQ(mayUse(QStringLiteral("drugie-2")), QStringLiteral("no login"));
    users.hide();
    main.hide();

    // An ordinary user does not see the command.
    db.define([&] { Statement(db).exec(QStringLiteral("create or alter user OLA password 'ola-1'")); });
    db.action([&] { Statement(db).exec(QStringLiteral("grant \"DELEGACJE\" to OLA")); });
    Database ola(Credentials{QStringLiteral("OLA"), QStringLiteral("ola-1")});
    ola.connect(name());
    Windows hers(ola);
    hers.Form1->CurrentEmployeeId = 1;
    hers.Form1->show();
    EXPECT_FALSE(hers.Form1->Uzytkownicy1->isVisible());
    hers.Form1->hide();
}
