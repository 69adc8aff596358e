// The schema ladder on real database files of every older shape.
#include "TestSupport.h"
#include "schema/SchemaLadder.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <gtest/gtest.h>

namespace {
// Shows each step to the user, as the start window does, so the scripted messages see them.
struct ShownToUser : SchemaLadder::Listener {
    // Forwards each step's text to Messages::info, so a ScriptedMessages in scope records it under
    // "info". The tests compare exactly those texts.
    void told(const QString& text) override { Messages::info(text); }
} shown;

// Builds the announcement the ladder is expected to show before the step to version v.
QString msg(const char* v) { return QStringLiteral("Baza zostanie teraz zaktualizowana do wersji ") + QLatin1String(v); }
// Fix31 and Fix32 are extra notes expected right after the 3.1 and 3.2 announcements, with the
// "\r" just as the ladder emits it.
const QString Fix31 = QStringLiteral("Poprawki: \rPoprawiony blad konwersji przy edycji faktury");
const QString Fix32 = QStringLiteral("Poprawki: \rDodano opcje wlaczania/wylaczania aktualizacji");

// Builds the expected info sequence in the order given: each version's announcement, followed by
// Fix31 after "3.1" and Fix32 after "3.2". For example, {"3.0","3.1","3.2"} gives msg 3.0, msg
// 3.1, Fix31, msg 3.2, Fix32.
QStringList messagesFrom(std::initializer_list<const char*> versions)
{
    QStringList out;
    for (const char* v : versions) {
        out << msg(v);
        if (QLatin1String(v) == QLatin1String("3.1")) out << Fix31;
        if (QLatin1String(v) == QLatin1String("3.2")) out << Fix32;
    }
    return out;
}

// A database brought silently to an older version, as it stood in the field.
void bringTo(TestDb& t, const char* version)
{
    // Setup messages land in this local ScriptedMessages, which ends with the function. It is gone
    // before any ScriptedMessages the test opens afterwards.
    ScriptedMessages silent;
    // Given a target version, the run stops once that step is done. Tests then run the ladder
    // again from that point.
    SchemaLadder(t.db(), shown).run(QLatin1String(version));
}

void expectCurrent(TestDb& t)
{
    // Conf row 1 must read 4.0 and row 2 must read 1. Each select below names columns that only
    // later steps add, so it fails if any of them is missing.
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=1")).toDouble(), 4.0);
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=2")).toInt(), 1);
    // The columns and triggers of the later steps are in place.
    t.exec(QStringLiteral("Select \"Paliwo\",\"ID_DZIAL\",\"ID_PROD\" from \"Faktury\""));
    t.exec(QStringLiteral("Select \"Data_P\",\"Data_R\" from \"Delegacje\""));
    t.exec(QStringLiteral("Select \"Zaliczka\",\"ID_S\",\"Przebieg\" from \"FakturyEksp\""));
    t.exec(QStringLiteral("Select \"ID_FV\" from \"Produkt\""));
    t.exec(QStringLiteral("Select \"Status\" from \"Samochody\""));
    t.exec(QStringLiteral("Select \"ID_D\",\"Wyjazd\",\"Powrot\",\"Sniadania\",\"Obiady\",\"Kolacje\" from \"DietyPrzepisy\""));
    t.exec(QStringLiteral("Select \"Klucz\",\"Wartosc\" from \"Ustawienia\""));
    // Exactly four TRIG_ triggers are expected. A missing trigger changes the count, and so does
    // one created twice.
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME starting with 'TRIG_'")).toInt(), 4);
}
}

TEST(Ladder, FromADatabaseWithoutConfShowsEveryStepAndEndsAtCurrent)
{
    // A Base database has no Conf, so the ladder starts from its very first step, 0.9, and
    // announces all 32 steps up to 4.0.
    TestDb t(TestDb::Kind::Base);
    // This row exists before the step that adds "Uwagi". The check below shows that the step
    // filled existing rows with "brak uwag".
    t.exec(QStringLiteral("INSERT INTO \"Stawki\" VALUES ('3','30','0','2d')"));
    {
        ScriptedMessages messages;
        SchemaLadder(t.db(), shown).run();
        EXPECT_EQ(messages.texts(QStringLiteral("info")),
                  messagesFrom({"0.9", "1.0", "1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0", "2.1",
                                "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"}));
        // No step may report an error on the way up.
        EXPECT_TRUE(messages.errors().isEmpty());
    }
    expectCurrent(t);
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Uwagi\" from \"Stawki\" where \"ID_ST\"=3")).toString().trimmed(),
              QStringLiteral("brak uwag"));
    // Hotel row 1 must end with the same "Uwagi" value as the Stawki row.
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Uwagi\" from \"Hotel\" where \"ID_H\"=1")).toString().trimmed(),
              QStringLiteral("brak uwag"));
    // Every step was committed: an independent client sees the result.
    t.db().disconnect();
    // isql is a separate client reading the file after the disconnect. It shows 4.0000 only if the
    // final step was committed.
    const QString out = isql(t.path(), QStringLiteral("select \"ID_C\", \"Ver\" from \"Conf\" order by 1;"));
    EXPECT_TRUE(out.contains(QLatin1String("4.0000"))) << out.toStdString();
}

TEST(Ladder, AtCurrentVersionRunsNothingAndSaysNothing)
{
    // A default TestDb is already at the current version.
    TestDb t;
    ScriptedMessages messages;
    SchemaLadder ladder(t.db(), shown);
    ladder.run();
    // No message box of any kind appears when nothing has to run.
    EXPECT_TRUE(messages.boxes.empty());
    // The stored version reads back as "4", not "4.0".
    EXPECT_EQ(ladder.versionText(), QStringLiteral("4"));
}

TEST(Ladder, OlderVersionsResumeAtTheRightStep)
{
    // Each case brings a Base database to `from` silently. A fresh ladder must then announce only
    // the steps after it, in order, and still finish at the current shape.
    struct Case { const char* from; QStringList expected; };
    const Case cases[] = {
        // 1.0 reads as "1", below every later text test.
        {"1.0", messagesFrom({"1.1", "1.2", "1.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.9", "2.0", "2.1", "2.2", "2.3",
                              "2.4", "2.5", "2.6", "2.7", "2.8", "2.9", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"})},
        // "1.9" sorts before "2", and "2" before "2.1".
        {"1.9", messagesFrom({"2.0", "2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"})},
        {"2.0", messagesFrom({"2.1", "2.2", "2.3", "2.4", "2.5", "2.6", "2.7", "2.8", "2.9", "3.0", "3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"})},
        {"3.0", messagesFrom({"3.1", "3.2", "3.3", "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"})},
    };
    for (const Case& c : cases) {
        TestDb t(TestDb::Kind::Base);
        bringTo(t, c.from);
        SchemaLadder before(t.db(), shown);
        ScriptedMessages messages;
        before.run();
        // The `from` text is streamed so a failing case names its starting version.
        EXPECT_EQ(messages.texts(QStringLiteral("info")), c.expected) << c.from;
        expectCurrent(t);
    }
}

// A FakturyEksp table made at 1.3 already holds what step 1.4 would create. The ladder must pass
// over 1.4 without announcing it, then go on with 1.5 and 1.6.
TEST(Ladder, ExistingOperatingInvoiceTableSkipsStep14Silently)
{
    TestDb t(TestDb::Kind::Base);
    bringTo(t, "1.3");
    t.exec(QStringLiteral("Create Table \"FakturyEksp\" (\"ID_FE\" INTEGER NOT NULL, \"ID_P\" INTEGER NOT NULL, \"Nr_Fv\" CHAR(20), "
                          "\"Data\" DATE, \"Roz\" INTEGER NOT NULL, \"Platnosc\" DOUBLE PRECISION, \"Wystawil\" INTEGER NOT NULL, "
                          "\"Towar\" CHAR(20), \"Kwota\" VARCHAR(24),CONSTRAINT \"PK_FakturyEksp\" PRIMARY KEY (\"ID_FE\"));"));
    ScriptedMessages messages;
    SchemaLadder(t.db(), shown).run();
    // From here on `shown` is this list of texts, not the listener passed on the line above.
    const QStringList shown = messages.texts(QStringLiteral("info"));
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[0], msg("1.5"));
    // The skipped step must not appear anywhere, not only at position 0.
    EXPECT_FALSE(shown.contains(msg("1.4")));
    EXPECT_EQ(shown[1], msg("1.6"));
    expectCurrent(t);
}

TEST(Ladder, Step10PointsTripsAtTheFirstCarOfTheirMake)
{
    TestDb t(TestDb::Kind::Base);
    // Two Octavias (IDs 1 and 2) test which car is picked. Punto's registration holds a quote,
    // doubled in SQL, to test escaping in step 1.0. Trabant has no car at all.
    t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('1','Skoda','Octavia','1.9','2004','WA 111')"));
    t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('2','Skoda','Octavia','2.0','2006','WA 222')"));
    t.exec(QStringLiteral("INSERT INTO \"Samochody\" VALUES ('3','Fiat','Punto','1.2','2003','KR O''K')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"Samochod\") VALUES ('1','Octavia')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"Samochod\") VALUES ('2','Punto')"));
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"Samochod\") VALUES ('3','Trabant')"));
    // Trips are inserted before step 1.0 runs. That step rewrites each trip's car text.
    bringTo(t, "1.0");
    DataSet trips(t.db());
    trips.open(QStringLiteral("Select \"Samochod\" from \"Delegacje\" order by \"ID_D\""));
    QStringList cars;
    for (trips.first(); !trips.eof(); trips.next()) cars << trips.field(0).asString();
    // The expected result: 'Octavia' becomes car 1's WA 111, not car 2's. 'Punto' becomes KR O'K
    // with a single quote. 'Trabant', with no matching car, stays as it was.
    EXPECT_EQ(cars, (QStringList{QStringLiteral("WA 111"), QStringLiteral("KR O'K"), QStringLiteral("Trabant")}));
}

TEST(Ladder, AFailingStepStopsTheRestSaysWhyInPolishAndTheNextStartResumesThere)
{
    TestDb t(TestDb::Kind::Base);
    bringTo(t, "2.6");
    // A database that lost its invoice table: step 2.7 makes "Produkt" and its trigger, then fails on "Faktury".
    const QString invoices = QStringLiteral("CREATE TABLE \"Faktury\" (\"ID_F\" INTEGER NOT NULL, \"ID_P\" INTEGER, \"ID_D\" INTEGER, "
                                            "\"Roz\" INTEGER, \"Wystawil\" INTEGER, \"Towar\" VARCHAR(100), \"Kwota\" NUMERIC(18,2), "
                                            "\"Nr_Fv\" VARCHAR(30), \"Data\" DATE, \"Paliwo\" FLOAT, CONSTRAINT \"PK_Faktury\" PRIMARY KEY (\"ID_F\"))");
    // Without "Faktury", step 2.7 gets as far as creating "Produkt" and then fails.
    t.exec(QStringLiteral("DROP TABLE \"Faktury\""));
    {
        ScriptedMessages messages;
        // guard runs the ladder, so its failure arrives as a recorded error and does not escape
        // the test.
        guard([&] { SchemaLadder(t.db(), shown).run(); });
        // Only 2.7 was announced, so nothing past the failing step was attempted.
        EXPECT_EQ(messages.texts(QStringLiteral("info")), messagesFrom({"2.7"}));
        ASSERT_EQ(messages.errors().size(), 1u);
        const QString error = messages.errors()[0];
        EXPECT_TRUE(error.startsWith(QStringLiteral("Nie udało się uaktualnić bazy do wersji 2.7: baza pozostaje w wersji 2.6"))) << error.toStdString();
        // The engine's own words stand below the Polish sentence.
        EXPECT_TRUE(error.contains(QStringLiteral("Komunikat bazy danych:\n")) && error.contains(QStringLiteral("Faktury"))) << error.toStdString();
    }
    // Nothing of the failed step was kept, nothing after it ran.
    EXPECT_EQ(t.count(QStringLiteral("Select count(*) from RDB$RELATIONS where RDB$RELATION_NAME='Produkt'")), 0);
    // Conf still says 2.6, so the next start begins again at 2.7.
    EXPECT_DOUBLE_EQ(t.scalar(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=1")).toDouble(), 2.6);

    // With the table restored, a new run starts at the failed step and completes the ladder.
    t.exec(invoices);
    ScriptedMessages messages;
    SchemaLadder(t.db(), shown).run();
    EXPECT_EQ(messages.texts(QStringLiteral("info")).value(0), msg("2.7"));
    EXPECT_TRUE(messages.errors().isEmpty());
    expectCurrent(t);
}

// What an earlier start (or an earlier program that committed statement by statement) left half done
// is finished, not refused: a column that is already there is not added again.
TEST(Ladder, AStepLeftHalfDoneIsFinished)
{
    // Each case brings a database to `at`, then runs one statement of the following step on its
    // own. This stands in for a start that committed that statement and stopped.
    struct Case { const char* at; const char* statement; };
    const Case cases[] = {
        {"2.4", "ALTER TABLE \"Samochody\" ADD \"Status\" CHAR(12);"},
        {"2.6", "ALTER TABLE \"Faktury\" ADD \"ID_DZIAL\" INTEGER;"},
        {"2.9", "ALTER TABLE \"Delegacje\" ADD \"Data_P\" Date;"},
        {"2.1", "CREATE TRIGGER TRIG_Ubezpieczenia_1 FOR \"Ubezpieczenia\" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID_UB = GEN_ID(GEN_PB,1); END"},
    };
    for (const Case& c : cases) {
        TestDb t(TestDb::Kind::Base);
        bringTo(t, c.at);
        t.exec(QLatin1String(c.statement));
        ScriptedMessages messages;
        SchemaLadder(t.db(), shown).run();
        EXPECT_TRUE(messages.errors().isEmpty()) << c.at;
        expectCurrent(t);
    }

    // Same idea for step 1.2: the "Uwagi" column already exists, but its rows were never filled.
    TestDb cut(TestDb::Kind::Base);
    bringTo(cut, "1.1");
    // Row 9 is inserted before "Uwagi" exists, so after the rerun it can only hold "brak uwag" if
    // the ladder fills the column even when it finds it already present.
    cut.exec(QStringLiteral("INSERT INTO \"Stawki\" (\"ID_ST\",\"Wartosc\",\"Aktualne\",\"Parent\") VALUES (9, 30, '0', '1d')"));
    cut.exec(QStringLiteral("ALTER TABLE \"Stawki\" ADD \"Uwagi\" Char(100);"));  // committed, then the start was cut off
    ScriptedMessages messages;
    SchemaLadder(cut.db(), shown).run();
    EXPECT_TRUE(messages.errors().isEmpty());
    EXPECT_EQ(cut.scalar(QStringLiteral("Select \"Uwagi\" from \"Stawki\" where \"ID_ST\"=9")).toString().trimmed(), QStringLiteral("brak uwag"));
    expectCurrent(cut);
}

// Rates of a 3.9 database keep their values and take the bank's eight decimals; the rules and the
// trail that named the old columns are there again, also when a start was cut off half way.
TEST(Ladder, RateColumnsTakeTenDecimalsAndKeepTheirValuesAndTrail)
{
    // Runs once on a plain 3.9 database and once on one where the rate step stopped midway.
    for (const bool cutOff : {false, true}) {
        TestDb t(TestDb::Kind::Base);
        bringTo(t, "3.9");
        // A rate of 0.011234 is used to check that the value survives the conversion.
        t.exec(QStringLiteral("INSERT INTO \"KursyWalut\" (\"ID_KW\",\"Data\",\"Waluta\",\"Kurs\",\"Tabela\") VALUES (1,'2026-06-26','HUF',0.011234,'123/A/NBP/2026')"));
        if (cutOff) {
            // The new column was filled and the old one dropped, then the start stopped.
            t.exec(QStringLiteral("ALTER TABLE \"KursyWalut\" ADD \"Kurs_N\" NUMERIC(18,10)"));
            t.exec(QStringLiteral("UPDATE \"KursyWalut\" SET \"Kurs_N\"=\"Kurs\""));
            t.exec(QStringLiteral("DROP TRIGGER \"HZ_KursyWalut\""));
            t.exec(QStringLiteral("DROP TRIGGER \"ZAMK_KursyWalut\""));
            t.exec(QStringLiteral("ALTER TABLE \"KursyWalut\" DROP \"Kurs\""));
        }
        ScriptedMessages messages;
        SchemaLadder(t.db(), shown).run();
        EXPECT_TRUE(messages.errors().isEmpty()) << cutOff;
        expectCurrent(t);
        // Ten decimals: 0.011234 cast to text reads 0.0112340000, so the value is unchanged and
        // the scale is 10.
        EXPECT_EQ(t.scalar(QStringLiteral("Select cast(\"Kurs\" as varchar(30)) from \"KursyWalut\"")).toString(), QStringLiteral("0.0112340000"));
        if (!cutOff) {  // the column keeps its place for readers by position
            DataSet order(t.db());
            // RDB$FIELD_POSITION gives column order. "Kurs" must stand fourth again, between
            // Waluta and Tabela.
            order.open(QStringLiteral("Select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME='KursyWalut' order by RDB$FIELD_POSITION"));
            QStringList names;
            for (int r = 0; r < order.recordCount(); ++r) names << order.value(r, 0).asString();
            EXPECT_EQ(names, (QStringList{"ID_KW", "Data", "Waluta", "Kurs", "Tabela"}));
        }
        // In each of the three tables, exactly one rate column (other than Kurs_Tabela, Kurs_Data
        // and Kurs_Ostateczny) must have scale -10.
        for (const char* table : {"KursyWalut", "DelegacjeZagraniczne", "DelegacjeEtapy"})
            EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE "
                                              "where rf.RDB$RELATION_NAME='%1' and rf.RDB$FIELD_NAME starting with 'Kurs' "
                                              "and rf.RDB$FIELD_NAME<>'Kurs_Tabela' and rf.RDB$FIELD_NAME<>'Kurs_Data' "
                                              "and rf.RDB$FIELD_NAME<>'Kurs_Ostateczny' and f.RDB$FIELD_SCALE=-10").arg(QLatin1String(table))).toInt(), 1)
                << table;
        // Both KursyWalut triggers must exist again after the ladder, even where the cut-off run
        // had dropped them.
        EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME in ('HZ_KursyWalut','ZAMK_KursyWalut')")).toInt(), 2);
        // The update runs inside db().action. The count below expects exactly one trail row for
        // KursyWalut afterwards, which shows the restored triggers fire on the new column.
        t.db().action([&] { Statement(t.db()).exec(QStringLiteral("UPDATE \"KursyWalut\" SET \"Kurs\"=0.00028155")); });
        EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"HistoriaZmian\" where \"Tabela\"='KursyWalut'")).toInt(), 1);
    }
}
