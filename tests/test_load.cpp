// Four workstations on one server for a bounded time (DELEGACJE_LOAD_SECONDS, 20 s unless set), each
// doing what an office does at once through the program's own code: new trips with numbers others
// type too, invoices on trips others are settling, the same e-invoices booked on trips and as
// operating costs, settlements. Afterwards every action that was told "saved" is there once, every
// refusal left nothing, and no unsettled invoice sits on a settled trip. Prints what was done.
#include "FirebirdServer.h"
#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"
#include "trips/ClosedTrips.h"
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Kinds counts the four action kinds and sizes both the tally arrays and the random draw, so
// KindNames must keep the same order as the enum because the report indexes it by kind.
enum Kind { NewTrip, Invoice, EInvoice, Settle, Kinds };
const char* const KindNames[] = {"nowa delegacja", "faktura do delegacji", "ta sama e-faktura", "rozliczenie"};

// All four threads share one Tally, so every counter is atomic. saved and refused are per kind,
// while invoicesSaved and costInvoicesSaved count rows by target table, because an e-invoice lands
// in either Faktury or FakturyEksp and the final row counts compare against these two.
struct Tally {
    std::atomic<int> saved[Kinds] = {}, refused[Kinds] = {};
    std::atomic<int> otherErrors = 0;
    std::atomic<int> invoicesSaved = 0, costInvoicesSaved = 0;
};

// Runs one query and returns its first value as an integer; callers take 0 as "no trip found", for
// example when the skip offset passes the last row.
qint64 scalar(Database& db, const QString& sql)
{
    Statement st(db);
    st.exec(sql);
    return st.asInteger();
}

// One workstation: random actions until the time is up; `id` keeps its own numbers apart.
void workstation(const QString& connection, int id, qint64 until, Tally& tally)
{
    // Each workstation opens its own connection, so no Database object is shared between threads.
    Database db(ServerLogin);
    db.connect(connection);
    // Seeding from the id gives each thread a different but repeatable sequence of actions: id 1
    // seeds 7920, id 4 seeds 31677.
    QRandomGenerator random(quint32(id * 7919 + 1));
    // A per-thread counter makes invoice numbers of the form W<id>/<n>, so plain invoices from
    // different workstations never share a number.
    int own = 0;
    while (QDateTime::currentMSecsSinceEpoch() < until) {
        // bounded(4) yields 0 to 3, so each of the four kinds is drawn with equal chance.
        const Kind kind = Kind(random.bounded(int(Kinds)));
        try {
            switch (kind) {
            case NewTrip: {
                // Numbers from a small pool: the workstations type the same ones.
                const QString number = QStringLiteral("L/%1").arg(random.bounded(60));
                // Numbers come from a pool of 60 shared by all threads. The final check that
                // distinct Nr_Del equals saved trips means a second trip with the same number must
                // end in an AppError.
                db.action([&] {
                    insertWithNextKey(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), [&](qint64 key) {
                        Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Roz\",\"Diety\",\"Zaliczka\",\"Hotel\") "
                                                          "VALUES (%1,1,'%2',0,45,0,1)").arg(key).arg(number));
                    });
                });
                break;
            }
            case Invoice: {
                // Picks one of the eight newest trips, settled or not, so some invoices target a
                // trip another thread is settling; an offset past the last row gives 0.
                const qint64 trip = scalar(db, QStringLiteral("select first 1 skip %1 \"ID_D\" from \"Delegacje\" order by \"ID_D\" desc")
                                                   .arg(random.bounded(8)));
                // continue skips the increment of saved below, so an action with no trip counts as
                // neither saved nor refused.
                if (trip == 0) continue;
                const QString number = QStringLiteral("W%1/%2").arg(id).arg(++own);
                db.action([&] {
                    insertWithNextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"), [&](qint64 key) {
                        Statement(db).exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Kwota\",\"Nr_Fv\") "
                                                          "VALUES (%1,1,%2,0,1,10,'%3')").arg(key).arg(trip).arg(number));
                    });
                });
                // Counted only after db.action returned without throwing, so the tally holds
                // exactly the rows reported as stored.
                ++tally.invoicesSaved;
                break;
            }
            case EInvoice: {
                // The same e-invoices arrive at every workstation: booked on a trip or as an operating cost.
                const QString number = QStringLiteral("KSEF/%1").arg(random.bounded(40));
                // The 40 numbers are shared across threads and both tables, and the final union
                // query allows each trimmed number at most once, so a repeat must be refused
                // whichever table it targets.
                const bool asCost = random.bounded(2) == 0;
                const qint64 trip = scalar(db, QStringLiteral("select first 1 \"ID_D\" from \"Delegacje\" where \"Roz\"=0 order by \"ID_D\" desc"));
                // A cost booking needs no trip; only a booking on a trip is abandoned when no
                // unsettled trip exists.
                if (!asCost && trip == 0) continue;
                db.action([&] {
                    if (asCost)
                        insertWithNextKey(db, QStringLiteral("FakturyEksp"), QStringLiteral("ID_FE"), [&](qint64 key) {
                            Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Roz\",\"Wystawil\",\"Kwota\") "
                                                              "VALUES (%1,1,'%2',0,1,'20.00')").arg(key).arg(number));
                        });
                    else
                        insertWithNextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"), [&](qint64 key) {
                            Statement(db).exec(QStringLiteral("INSERT INTO \"Faktury\" (\"ID_F\",\"ID_P\",\"ID_D\",\"Roz\",\"Wystawil\",\"Kwota\",\"Nr_Fv\") "
                                                              "VALUES (%1,1,%2,0,1,20,'%3')").arg(key).arg(trip).arg(number));
                        });
                });
                // The counter chosen here must mirror the branch taken inside the action, or the
                // table counts checked at the end will not match.
                ++(asCost ? tally.costInvoicesSaved : tally.invoicesSaved);
                break;
            }
            case Settle: {
                // Only the three oldest unsettled trips are candidates, a small window that makes
                // threads race to settle the same trip.
                const qint64 trip = scalar(db, QStringLiteral("select first 1 skip %1 \"ID_D\" from \"Delegacje\" where \"Roz\"=0 order by \"ID_D\"")
                                                   .arg(random.bounded(3)));
                if (trip == 0) continue;
                db.action([&] {
                    ClosedTrips::open(db, {trip});
                    Statement st(db);
                    // The Roz=0 condition leaves the trip untouched if another thread settled it
                    // first. The invoices are then marked settled, which the last check of the
                    // test relies on.
                    st.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Roz\"=1, \"Data_R\"=CURRENT_DATE WHERE \"ID_D\"=%1 AND \"Roz\"=0").arg(trip));
                    st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Roz\"=1 WHERE \"ID_D\"=%1").arg(trip));
                });
                break;
            }
            default:
                break;
            }
            // Reached only when the action returned normally; every continue above bypasses it.
            ++tally.saved[kind];
        } catch (const AppError& e) {
            // A refusal is one of the program's Polish sentences; anything else is a fault.
            const QString t = e.text();
            // Texts saying a record already exists, an invoice is already booked, a trip is
            // settled, or data is being changed elsewhere count as refusals; any other AppError is
            // counted in otherErrors, which must stay 0.
            if (t.contains(QStringLiteral("już istnieje")) || t.contains(QStringLiteral("już zaksięgowana")) || t.contains(QStringLiteral("jest rozliczona"))
                || t.startsWith(QStringLiteral("Dane są właśnie zmieniane")))
                ++tally.refused[kind];
            else {
                ++tally.otherErrors;
                // The workstation id is printed with the text so a nonzero otherErrors can be
                // traced to its thread.
                std::fprintf(stderr, "workstation %d: %s\n", id, qPrintable(t));
            }
        }
    }
}
}

TEST(Load, FourWorkstationsAtOnceLoseNothingAndBookNothingTwice)
{
    FirebirdServer server;
    // Without a running Firebird server the test is skipped rather than failed, and the server's
    // reason is reported.
    if (!server.running()) GTEST_SKIP() << "Skipped: " << server.why.toStdString();
    TestDb t;
    // Employee 1 must exist before the load, since every insert uses ID_P 1.
    t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
    // The setup connection is closed before the workstations connect to the same file through the
    // server.
    t.db().disconnect();
    const QString connection = server.connection(t.path());
    // DELEGACJE_LOAD_SECONDS overrides the 20-second default; Qt returns 0 for a value that is not
    // a number.
    const int seconds = qEnvironmentVariableIsSet("DELEGACJE_LOAD_SECONDS") ? qEnvironmentVariableIntValue("DELEGACJE_LOAD_SECONDS") : 20;
    // One deadline for all threads: now plus 20000 ms by default.
    const qint64 until = QDateTime::currentMSecsSinceEpoch() + seconds * 1000LL;
    Tally tally;
    std::vector<std::thread> workstations;
    // id is captured by value because the loop variable changes. connection and tally are captured
    // by reference, and both outlive the threads, which are joined below.
    for (int id = 1; id <= 4; ++id) workstations.emplace_back([&, id] { workstation(connection, id, until, tally); });
    for (std::thread& w : workstations) w.join();

    // A fresh connection reads the final state only after every thread has joined.
    Database db(ServerLogin);
    db.connect(connection);
    int actions = 0, refusals = 0;
    for (int k = 0; k < Kinds; ++k) {
        std::printf("%-22s zapisano %5d, odmówiono %5d\n", KindNames[k], tally.saved[k].load(), tally.refused[k].load());
        actions += tally.saved[k] + tally.refused[k];
        refusals += tally.refused[k];
    }
    std::printf("razem %d akcji w %d s, %d odmów\n", actions, seconds, refusals);
    EXPECT_EQ(tally.otherErrors, 0);
    // Requires that at least one settlement happened; otherwise the check for unsettled invoices
    // on settled trips would pass with nothing tested.
    EXPECT_GT(tally.saved[Settle], 0);
    // Nothing lost, nothing doubled.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from \"Delegacje\"")), tally.saved[NewTrip]);
    // With a pool of only 60 numbers, a distinct count equal to the saved count proves no number
    // got in twice.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(distinct \"Nr_Del\") from \"Delegacje\"")), tally.saved[NewTrip]);
    // invoicesSaved also includes e-invoices booked on trips, so this count covers both kinds of
    // rows in Faktury.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from \"Faktury\"")), tally.invoicesSaved);
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from \"FakturyEksp\"")), tally.costInvoicesSaved);
    // Groups trimmed numbers from both invoice tables; any group with more than one row means an
    // e-invoice was booked twice.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from (select u.n from (select trim(\"Nr_Fv\") n from \"Faktury\" union all "
                                        "select trim(\"Nr_Fv\") from \"FakturyEksp\") u group by u.n having count(*) > 1)")),
              0);
    // No unsettled invoice on a settled trip.
    EXPECT_EQ(scalar(db, QStringLiteral("select count(*) from \"Faktury\" f join \"Delegacje\" d on d.\"ID_D\"=f.\"ID_D\" where d.\"Roz\"=1 and f.\"Roz\"=0")), 0);
}
