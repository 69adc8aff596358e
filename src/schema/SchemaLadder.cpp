#include "schema/SchemaLadder.h"
#include "schema/DatabaseRules.h"
#include "schema/UnicodeColumns.h"
#include "dictionaries/ForeignRates.h"
#include "trips/PrivateCar.h"
#include "platform/Error.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/db/DataSet.h"
#include "platform/db/Catalog.h"
#include <functional>
#include <optional>
#include <vector>

namespace {
const char* const ConfDdl =
    "Create Table \"Conf\" (\"ID_C\" INTEGER NOT NULL, \"Ver\" DOUBLE PRECISION, CONSTRAINT \"PK_Conf\" PRIMARY KEY (\"ID_C\"));";
const char* const FakturyEkspDdl =
    "Create Table \"FakturyEksp\" (\"ID_FE\" INTEGER NOT NULL, \"ID_P\" INTEGER NOT NULL, \"Nr_Fv\" CHAR(20), \"Data\" DATE, "
    "\"Roz\" INTEGER NOT NULL, \"Platnosc\" DOUBLE PRECISION, \"Wystawil\" INTEGER NOT NULL, \"Towar\" CHAR(20), "
    "\"Kwota\" VARCHAR(24),CONSTRAINT \"PK_FakturyEksp\" PRIMARY KEY (\"ID_FE\"));";
const char* const UbezpieczeniaDdl =
    "Create Table \"Ubezpieczenia\" (\"ID_UB\" INTEGER NOT NULL, \"ID_P\" INTEGER NOT NULL, \"ID_S\" INTEGER NOT NULL, "
    "\"Ubezpieczyciel\" CHAR(100), \"DataOD\" DATE, \"DataDO\" DATE, \"NR_P\" CHAR(20),CONSTRAINT \"PK_Ubezpieczenia\" "
    "PRIMARY KEY (\"ID_UB\"));";
const char* const PrzegladyDdl =
    "Create Table \"Przeglady\" (\"ID_PR\" INTEGER NOT NULL, \"ID_P\" INTEGER NOT NULL, \"ID_S\" INTEGER NOT NULL, "
    "\"Wystawil\" CHAR(100), \"Data_Od\" DATE, \"Data_Do\" DATE,CONSTRAINT \"PK_Przeglady\" PRIMARY KEY (\"ID_PR\"));";
const char* const FakturyEkspPozDdl =
    "Create Table \"FakturyEkspPoz\" (\"ID_Poz\" INTEGER NOT NULL, \"ID_FE\" INTEGER NOT NULL, \"Nazwa\" CHAR(100), "
    "\"Kwota\" VARCHAR(24),CONSTRAINT \"PK_FakturyEkspPoz\" PRIMARY KEY (\"ID_Poz\"));";
const char* const ProduktDdl =
    "Create Table \"Produkt\" (\"ID_PROD\" INTEGER NOT NULL, \"ProduktA\" INTEGER, \"ProduktB\" INTEGER, \"ProduktC\" INTEGER, "
    "\"ProduktD\" INTEGER, \"ProduktE\" INTEGER, \"ProduktF\" INTEGER, \"ProduktG\" INTEGER, \"ProduktH\" INTEGER, "
    "\"ProduktI\" INTEGER, \"ProduktJ\" INTEGER, \"Ogolne\" INTEGER, \"Inne\" VARCHAR(50),CONSTRAINT \"PK_Produkt\" "
    "PRIMARY KEY (\"ID_PROD\"));";

QString trigger(const char* name, const char* table, const char* key)
{
    return QStringLiteral("CREATE TRIGGER %1 FOR \"%2\" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.%3 = GEN_ID(GEN_PB,1); END")
        .arg(QLatin1String(name), QLatin1String(table), QLatin1String(key));
}

// The indexes of the columns the trip list, the balance, the invoice lists and the summaries join
// and filter by: a database of any age gets them (an office's database has many years of trips).
const struct { const char* name; const char* table; const char* columns; } Indexes[] = {
    {"IX_Faktury_ID_D", "Faktury", "\"ID_D\""},
    {"IX_Faktury_Wystawil", "Faktury", "\"Wystawil\""},
    {"IX_Delegacje_ID_P", "Delegacje", "\"ID_P\", \"Roz\""},
    {"IX_Delegacje_Hotel", "Delegacje", "\"Hotel\""},
    {"IX_Samochody_Nr_rej", "Samochody", "\"Nr_rej\""},
    {"IX_Kilometrowka_ID_D", "Kilometrowka", "\"ID_D\""},
    {"IX_JST_Nazwa", "JST", "\"Nazwa\""},
    {"IX_FakturyEksp_Roz", "FakturyEksp", "\"Roz\", \"Platnosc\""},
    {"IX_FakturyEkspPoz_ID_FE", "FakturyEkspPoz", "\"ID_FE\""},
    {"IX_Ubezpieczenia_ID_S", "Ubezpieczenia", "\"ID_S\""},
    {"IX_Przeglady_ID_S", "Przeglady", "\"ID_S\""},
    {"IX_Produkt_ID_FV", "Produkt", "\"ID_FV\""},
};

QString updateMessage(const QString& v) { return QStringLiteral("Baza zostanie teraz zaktualizowana do wersji ") + v; }

// Stops the ladder after the step a caller asked for.
struct StopHere {};
}

QString SchemaLadder::versionText() const { return Text::number(version_); }

void SchemaLadder::announce(const QString& version)
{
    current_ = version;
    listener_.told(updateMessage(version));
}

void SchemaLadder::exec(const QString& sql)
{
    Statement st(db_);
    st.exec(sql);
}

void SchemaLadder::readVersion()
{
    Statement st(db_);
    st.exec(read_ == Read::Quoted ? QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"='1';")
                                  : QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=1;"));
    version_ = st.asFloat();
}

void SchemaLadder::setVersion(const QString& v)
{
    // Steps up to 1.6 name the key column unquoted, later ones quoted; both reach the same column.
    const bool early = Text::toFloat(v) < 1.7;
    exec(QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=") + v
         + (early ? QStringLiteral(" where ID_C=1;") : QStringLiteral(" where \"ID_C\"=1;")));
    readVersion();
}

bool SchemaLadder::due(const QString& step, Test test) const
{
    if (test == Test::Numeric) return version_ < Text::toFloat(step);
    return versionText() < step;  // byte order of the texts: "1.9" < "2" < "2.1"
}

void SchemaLadder::run(const QString& lastStep)
{
    // Definitions commit statement by statement where a step cannot share one transaction.
    db_.define([&] { climb(lastStep); });
}

void SchemaLadder::climb(const QString& lastStep)
{
    // The ladder is a table of rungs, each with the version it brings, how it is found due, and its
    // statements, in one of three kinds:
    //   Plain: only announced, the version raised;
    //   Together: its statements and the new version written in one transaction (the engine takes
    //     several definitions in one transaction);
    //   Own: it commits its definitions itself (a column the engine must see committed before it can be
    //     filled, definitions made one by one) and raises the version last.
    // Each rung is announced to the listener ("Baza zostanie teraz zaktualizowana do wersji …").
    enum class Kind { Plain, Together, Own };
    struct Rung {
        const char* version;
        Test test;
        Kind kind;
        std::function<void()> statements;
        std::function<bool()> wanted;  // besides being due (a table made only when missing); none: always
        const char* dueAs = nullptr;   // the version compared, where it is written otherwise ("2" for 2.0)
    };
    std::vector<Rung> rungs;
    auto plainStep = [&](const char* v, Test test) { rungs.push_back({v, test, Kind::Plain, {}, {}}); };
    auto step = [&](const char* v, Test test, std::function<void()> body) { rungs.push_back({v, test, Kind::Together, std::move(body), {}}); };
    auto ownStep = [&](const char* v, Test test, std::function<void()> body, const char* dueAs = nullptr) {
        rungs.push_back({v, test, Kind::Own, std::move(body), {}, dueAs});
    };
    // Adds a column and then fills it: the engine sees a new column only after its definition is
    // committed, so the two go in turn. A start cut off between them finds the column there and goes
    // on with the filling.
    auto columnStep = [&](const char* v, Test test, const char* table, const char* column, const char* type, const QString& fill) {
        ownStep(v, test, [this, v, table, column, type, fill] {
            if (!Catalog::columnExists(db_, QLatin1String(table), QLatin1String(column)))
                exec(QStringLiteral("ALTER TABLE \"%1\" ADD \"%2\" %3;").arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
            db_.action([&] {
                exec(fill);
                setVersion(QLatin1String(v));
            });
        });
    };
    // Makes its table when missing; 1.4 and 1.5 stay silent and keep the version when it exists.
    auto tableStep = [&](const char* v, const char* table, const char* ddl) {
        rungs.push_back({v, Test::Text, Kind::Together, [this, ddl] { exec(QLatin1String(ddl)); },
                         [this, table] { return !Catalog::tableExists(db_, QLatin1String(table)); }});
    };
    auto stopAfter = [&](const char* step) {
        current_.clear();
        if (!lastStep.isEmpty() && lastStep == QLatin1String(step)) throw StopHere{};
    };

    try {
        read_ = Read::Quoted;
        // The ladder's state in one read: the version row, when its table is there (an up-to-date
        // database costs one statement here, a round trip or two over a network).
        std::optional<double> version;
        try {
            DataSet row(db_);
            row.open(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=1"));
            if (row.recordCount() > 0) version = row.value(0, 0).asFloat();
        } catch (const AppError&) {
            if (Catalog::tableExists(db_, QStringLiteral("Conf"))) throw;  // not the missing table: said as it is
            announce(QLatin1String("0.9"));
            exec(QLatin1String(ConfDdl));
        }
        // The version row comes after its table is committed; a start cut off between them adds it now.
        if (!version) {
            exec(QStringLiteral("Insert INTO \"Conf\" (\"ID_C\",\"Ver\") Values (1,0.9);"));
            readVersion();
        } else {
            version_ = *version;
        }
        stopAfter("0.9");
        // Before any step writes a text: an older database's texts become UTF8 (and its names get the
        // Polish order), so nothing is ever stored in two encodings.
        if (version_ < Text::toFloat(QLatin1String(CurrentVersion))) {
            const UnicodeColumns::Plan plan = UnicodeColumns::pending(db_);
            if (!plan.empty()) {
                current_ = QLatin1String(CurrentVersion);
                if (!plan.columns.isEmpty())
                    listener_.told(QStringLiteral("Teksty bazy zostaną teraz zapisane w Unicode, a nazwy uporządkowane po polsku "
                                                  "(kolumn do przepisania: %1). To może chwilę potrwać.").arg(plan.columns.size()));
                UnicodeColumns::convert(db_, plan);
            }
        }

        step("1.0", Test::Numeric, [&] {
            // Trips named their car by make; point them at the registration instead, car by car in key order.
            DataSet keys(db_);
            keys.open(QStringLiteral("Select \"ID_S\" from \"Samochody\" order by \"ID_S\";"));
            for (int r = 0; r < keys.recordCount(); ++r) {
                DataSet car(db_);
                car.open(QStringLiteral("Select \"Marka\",\"Nr_rej\" from \"Samochody\" where \"ID_S\"='")
                         + keys.value(r, 0).asString() + QStringLiteral("';"));
                exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Samochod\"='") + Sql::quote(car.field(1).asString())
                     + QStringLiteral("' where \"Samochod\"='") + Sql::quote(car.field(0).asString())
                     + QStringLiteral("';"));
            }
        });
        step("1.1", Test::Numeric, [&] { addColumns("Faktury", {{"Paliwo", "Float"}}, QStringLiteral("ALTER TABLE \"Faktury\" ADD \"Paliwo\" Float;")); });
        columnStep("1.2", Test::Numeric, "Stawki", "Uwagi", "Char(100)", QStringLiteral("UPDATE \"Stawki\" SET \"Uwagi\"='brak uwag';"));
        columnStep("1.3", Test::Text, "Hotel", "Uwagi", "Char(500)", QStringLiteral("UPDATE \"Hotel\" SET \"Uwagi\"='brak uwag';"));
        tableStep("1.4", "FakturyEksp", FakturyEkspDdl);
        tableStep("1.5", "Ubezpieczenia", UbezpieczeniaDdl);
        ownStep("1.6", Test::Text, [&] {
            const bool exists = Catalog::tableExists(db_, QStringLiteral("Przeglady"));
            db_.action([&] {
                if (!exists) exec(QLatin1String(PrzegladyDdl));
                setVersion(QStringLiteral("1.6"));
            });
        });
        plainStep("1.7", Test::Numeric);
        step("1.8", Test::Text,
             [&] { addColumns("FakturyEksp", {{"Zaliczka", "DOUBLE PRECISION"}}, QStringLiteral("ALTER TABLE \"FakturyEksp\" ADD \"Zaliczka\" DOUBLE PRECISION;"));
             });
        plainStep("1.9", Test::Text);
        ownStep("2.0", Test::Text, [&] {
            db_.action([&] {
                addColumns("FakturyEksp", {{"ID_S", "Integer"}}, QStringLiteral("ALTER TABLE \"FakturyEksp\" ADD \"ID_S\" Integer;"));
                setVersion(QStringLiteral("2.0"));
            });
        }, "2");
        ownStep("2.1", Test::Text, [&] {
            const bool exists = Catalog::tableExists(db_, QStringLiteral("FakturyEkspPoz"));
            db_.action([&] {
                if (!exists) exec(QLatin1String(FakturyEkspPozDdl));
                setVersion(QStringLiteral("2.1"));
            });
        });
        step("2.2", Test::Text, [&] {
            createTrigger("TRIG_Ubezpieczenia_1", "Ubezpieczenia", "ID_UB");
            createTrigger("TRIG_Przeglady_1", "Przeglady", "ID_PR");
        });
        step("2.3", Test::Text, [&] {
            addColumns("FakturyEksp", {{"Przebieg", "FLOAT"}}, QStringLiteral("ALTER TABLE \"FakturyEksp\" ADD \"Przebieg\" FLOAT;"));
        });
        plainStep("2.4", Test::Text);
        step("2.5", Test::Text, [&] {
            addColumns("Samochody", {{"Status", "CHAR(12)"}}, QStringLiteral("ALTER TABLE \"Samochody\" ADD \"Status\" CHAR(12);"));
        });
        step("2.6", Test::Text, [&] { createTrigger("TRIG_JST_1", "JST", "ID"); });
        ownStep("2.7", Test::Text, [&] {
            const bool exists = Catalog::tableExists(db_, QStringLiteral("Produkt"));
            db_.action([&] {
                if (!exists) exec(QLatin1String(ProduktDdl));
                createTrigger("TRIG_PROD_1", "Produkt", "ID_PROD");
                addColumns("Faktury", {{"ID_DZIAL", "INTEGER"}, {"ID_PROD", "INTEGER"}},
                           QStringLiteral("ALTER TABLE \"Faktury\" ADD \"ID_DZIAL\" INTEGER, ADD \"ID_PROD\" INTEGER;"));
                setVersion(QStringLiteral("2.7"));
            });
        });
        step("2.8", Test::Text, [&] { addColumns("Produkt", {{"ID_FV", "INTEGER"}}, QStringLiteral("ALTER TABLE \"Produkt\" ADD \"ID_FV\" INTEGER;")); });
        plainStep("2.9", Test::Text);
        step("3.0", Test::Numeric,
             [&] {
                 addColumns("Delegacje", {{"Data_P", "Date"}, {"Data_R", "Date"}},
                            QStringLiteral("ALTER TABLE \"Delegacje\" ADD \"Data_P\" Date, ADD \"Data_R\" Date;"));
             });
        ownStep("3.1", Test::Text, [&] {
            listener_.told(QStringLiteral("Poprawki: \rPoprawiony blad konwersji przy edycji faktury"));
            setVersion(QStringLiteral("3.1"));
        });
        ownStep("3.2", Test::Text, [&] {
            listener_.told(QStringLiteral("Poprawki: \rDodano opcje wlaczania/wylaczania aktualizacji"));
            db_.action([&] {
                Statement row(db_);
                row.exec(QStringLiteral("Select count(*) from \"Conf\" where \"ID_C\"=2;"));
                if (row.asInteger() == 0) exec(QStringLiteral("INSERT INTO \"Conf\" (\"ID_C\",\"Ver\") Values(2,1);"));
                setVersion(QStringLiteral("3.2"));
            });
        });
        // What the statutory per diem calculator decided for a trip, and the program's own settings
        // (the company name of the captions and printouts). New tables: the columns other
        // workstations' inserts list by position stay as they are.
        step("3.3", Test::Text, [&] {
            if (!Catalog::tableExists(db_, QStringLiteral("DietyPrzepisy")))
                exec(QStringLiteral("CREATE TABLE \"DietyPrzepisy\" (\"ID_D\" INTEGER NOT NULL, \"Wyjazd\" TIMESTAMP, \"Powrot\" TIMESTAMP, "
                                    "\"Sniadania\" SMALLINT, \"Obiady\" SMALLINT, \"Kolacje\" SMALLINT, "
                                    "CONSTRAINT \"PK_DietyPrzepisy\" PRIMARY KEY (\"ID_D\"));"));
            if (!Catalog::tableExists(db_, QStringLiteral("Ustawienia")))
                exec(QStringLiteral("CREATE TABLE \"Ustawienia\" (\"Klucz\" VARCHAR(40) NOT NULL, \"Wartosc\" VARCHAR(500), "
                                    "CONSTRAINT \"PK_Ustawienia\" PRIMARY KEY (\"Klucz\"));"));
        });
        // The program's role: what an ordinary user of a server database needs, the rights on the
        // program's tables and on its key generator (an administrator grants it to each user).
        step("3.4", Test::Text, [&] {
            Statement st(db_);
            st.exec(QStringLiteral("Select count(*) from RDB$ROLES where RDB$ROLE_NAME='DELEGACJE'"));
            if (st.asInteger() == 0) exec(QStringLiteral("CREATE ROLE \"DELEGACJE\""));
            DataSet tables(db_);
            tables.open(QStringLiteral("Select trim(RDB$RELATION_NAME) from RDB$RELATIONS where RDB$SYSTEM_FLAG=0 and RDB$VIEW_BLR is null "
                                       "order by 1"));
            for (int r = 0; r < tables.recordCount(); ++r)
                exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"%1\" TO ROLE \"DELEGACJE\"").arg(tables.value(r, 0).asString()));
            DataSet generators(db_);
            generators.open(QStringLiteral("Select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where RDB$SYSTEM_FLAG=0 order by 1"));
            for (int r = 0; r < generators.recordCount(); ++r)
                exec(QStringLiteral("GRANT USAGE ON GENERATOR %1 TO ROLE \"DELEGACJE\"").arg(generators.value(r, 0).asString()));
        });
        // Foreign trips: the destination countries' per diem and hotel limits (delivered filled) and the
        // central bank's exchange rates. Tables are defined and committed first, so the filling sees them.
        ownStep("3.5", Test::Text, [&] {
            // Older databases have no Polish order of their own: the countries' names get it.
            UnicodeColumns::ensurePolishCollation(db_);
            if (!Catalog::tableExists(db_, QStringLiteral("DietyZagraniczne")))
                exec(QStringLiteral("CREATE TABLE \"DietyZagraniczne\" (\"ID_DZ\" INTEGER NOT NULL, \"Panstwo\" VARCHAR(80) COLLATE PL_PL, "
                                    "\"Waluta\" CHAR(3), \"Dieta\" NUMERIC(18,2), \"Limit_Noclegu\" NUMERIC(18,2), \"Pewnosc\" SMALLINT, "
                                    "CONSTRAINT \"PK_DietyZagraniczne\" PRIMARY KEY (\"ID_DZ\"));"));
            if (!Catalog::tableExists(db_, QStringLiteral("KursyWalut")))
                exec(QStringLiteral("CREATE TABLE \"KursyWalut\" (\"ID_KW\" INTEGER NOT NULL, \"Data\" DATE NOT NULL, \"Waluta\" CHAR(3) NOT NULL, "
                                    "\"Kurs\" NUMERIC(18,6), \"Tabela\" VARCHAR(30), CONSTRAINT \"PK_KursyWalut\" PRIMARY KEY (\"ID_KW\"), "
                                    "CONSTRAINT \"UQ_KursyWalut\" UNIQUE (\"Data\",\"Waluta\"));"));
            // A foreign trip's part abroad (kept beside the trip: its columns stay as other workstations list them),
            // and the currency of an invoice booked on it.
            if (!Catalog::tableExists(db_, QStringLiteral("DelegacjeZagraniczne")))
                exec(QStringLiteral("CREATE TABLE \"DelegacjeZagraniczne\" (\"ID_D\" INTEGER NOT NULL, \"ID_DZ\" INTEGER, "
                                    "\"Panstwo\" VARCHAR(80), \"Waluta\" CHAR(3), \"Stawka\" NUMERIC(18,2), \"Limit_Noclegu\" NUMERIC(18,2), "
                                    "\"Wyjazd\" TIMESTAMP, \"Powrot\" TIMESTAMP, \"Granica_Wyjazd\" TIMESTAMP, \"Granica_Powrot\" TIMESTAMP, \"Sniadania\" SMALLINT, \"Obiady\" SMALLINT, "
                                    "\"Kolacje\" SMALLINT, \"Noclegi_Faktura\" SMALLINT, \"Noclegi_Ryczalt\" SMALLINT, \"Zgoda_Limit\" SMALLINT, "
                                    "\"Komunikacja\" SMALLINT, \"Dojazdy\" SMALLINT, \"Zaliczka_Waluta\" NUMERIC(18,2), \"Data_Zaliczki\" DATE, "
                                    "\"Dieta_Krajowa\" NUMERIC(18,2), \"Zaliczka_PLN\" NUMERIC(18,2), \"Kurs\" NUMERIC(18,6), "
                                    "\"Kurs_Tabela\" VARCHAR(30), \"Kurs_Data\" DATE, \"Kurs_Ostateczny\" SMALLINT, "
                                    "CONSTRAINT \"PK_DelegacjeZagraniczne\" PRIMARY KEY (\"ID_D\"));"));
            // The domestic calculator's lump sums: nights without a hotel invoice, local transport.
            if (!Catalog::columnExists(db_, QStringLiteral("DietyPrzepisy"), QStringLiteral("Noclegi_Ryczalt")))
                exec(QStringLiteral("ALTER TABLE \"DietyPrzepisy\" ADD \"Noclegi_Ryczalt\" SMALLINT, ADD \"Komunikacja\" SMALLINT;"));
            if (!Catalog::tableExists(db_, QStringLiteral("FakturyWaluta")))
                exec(QStringLiteral("CREATE TABLE \"FakturyWaluta\" (\"ID_F\" INTEGER NOT NULL, \"Waluta\" CHAR(3), "
                                    "\"Kwota_Waluta\" NUMERIC(18,2), \"Nocleg\" SMALLINT, CONSTRAINT \"PK_FakturyWaluta\" PRIMARY KEY (\"ID_F\"));"));
            db_.action([&] {
                ForeignRates::deliver(db_);
                for (const char* table : {"DietyZagraniczne", "KursyWalut", "DelegacjeZagraniczne", "FakturyWaluta"})
                    exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"%1\" TO ROLE \"DELEGACJE\"").arg(QLatin1String(table)));
                setVersion(QStringLiteral("3.5"));
            });
        });
        // Foreign trips through several countries (one per stage after the destination's first), and an
        // advance in the currency paid out in złoty at its own day's rate.
        ownStep("3.6", Test::Text, [&] {
            if (!Catalog::tableExists(db_, QStringLiteral("DelegacjeEtapy")))
                exec(QStringLiteral("CREATE TABLE \"DelegacjeEtapy\" (\"ID_D\" INTEGER NOT NULL, \"Nr\" SMALLINT NOT NULL, \"Od\" TIMESTAMP, "
                                    "\"ID_DZ\" INTEGER, \"Panstwo\" VARCHAR(80), \"Waluta\" CHAR(3), \"Stawka\" NUMERIC(18,2), "
                                    "\"Limit_Noclegu\" NUMERIC(18,2), \"Sniadania\" SMALLINT, \"Obiady\" SMALLINT, \"Kolacje\" SMALLINT, "
                                    "\"Noclegi_Faktura\" SMALLINT, \"Noclegi_Ryczalt\" SMALLINT, \"Dojazdy\" SMALLINT, \"Kurs\" NUMERIC(18,6), "
                                    "\"Kurs_Tabela\" VARCHAR(30), \"Kurs_Data\" DATE, CONSTRAINT \"PK_DelegacjeEtapy\" PRIMARY KEY (\"ID_D\",\"Nr\"));"));
            if (!Catalog::columnExists(db_, QStringLiteral("DelegacjeZagraniczne"), QStringLiteral("Zaliczka_W_Zl")))
                exec(QStringLiteral("ALTER TABLE \"DelegacjeZagraniczne\" ADD \"Zaliczka_W_Zl\" SMALLINT, ADD \"Zaliczka_Kurs\" NUMERIC(18,6), "
                                    "ADD \"Zaliczka_Kurs_Tabela\" VARCHAR(30), ADD \"Zaliczka_Kurs_Data\" DATE;"));
            db_.action([&] {
                exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"DelegacjeEtapy\" TO ROLE \"DELEGACJE\""));
                setVersion(QStringLiteral("3.6"));
            });
        });
        // Mileage records by law: the VAT record of a company car (its start and end with their odometer
        // readings, a reading at the end of each settlement period), and a private car on a trip with the
        // rate a kilometre it is refunded at (the statutory rates delivered in "Stawki").
        ownStep("3.7", Test::Text, [&] {
            // The refund goes last in the trip's row (its readers by position read the columns before it),
            // and before the private cars' table: the main list counts it once that table is there.
            if (!Catalog::columnExists(db_, QStringLiteral("Delegacje"), QStringLiteral("Zwrot_Km")))
                exec(QStringLiteral("ALTER TABLE \"Delegacje\" ADD \"Zwrot_Km\" NUMERIC(18,2);"));
            // The summaries of a year read the trips and invoices of its dates.
            for (const auto& [index, table, column] : {std::tuple{"IX_Delegacje_Data_Od", "Delegacje", "Data_Od"},
                                                       std::tuple{"IX_Faktury_Data", "Faktury", "Data"},
                                                       std::tuple{"IX_FakturyEksp_Data", "FakturyEksp", "Data"}})
                if (!Catalog::indexExists(db_, QLatin1String(index)))
                    exec(QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" (\"%3\");").arg(QLatin1String(index), QLatin1String(table), QLatin1String(column)));
            if (!Catalog::tableExists(db_, QStringLiteral("EwidencjaPrzebiegu")))
                exec(QStringLiteral("CREATE TABLE \"EwidencjaPrzebiegu\" (\"ID_S\" INTEGER NOT NULL, \"Data_Od\" DATE NOT NULL, "
                                    "\"Stan_Od\" INTEGER NOT NULL, \"Data_Do\" DATE, \"Stan_Do\" INTEGER, \"Okres\" CHAR(1) DEFAULT 'M' NOT NULL, "
                                    "CONSTRAINT \"PK_EwidencjaPrzebiegu\" PRIMARY KEY (\"ID_S\"));"));
            if (!Catalog::tableExists(db_, QStringLiteral("StanyLicznika")))
                exec(QStringLiteral("CREATE TABLE \"StanyLicznika\" (\"ID_S\" INTEGER NOT NULL, \"Data\" DATE NOT NULL, \"Stan\" INTEGER NOT NULL, "
                                    "CONSTRAINT \"PK_StanyLicznika\" PRIMARY KEY (\"ID_S\",\"Data\"));"));
            if (!Catalog::tableExists(db_, QStringLiteral("DelegacjePrywatne")))
                exec(QStringLiteral("CREATE TABLE \"DelegacjePrywatne\" (\"ID_D\" INTEGER NOT NULL, \"Nr_rej\" VARCHAR(20), "
                                    "\"Pojemnosc\" INTEGER, \"Rodzaj\" VARCHAR(10), \"Stawka\" NUMERIC(18,2), "
                                    "CONSTRAINT \"PK_DelegacjePrywatne\" PRIMARY KEY (\"ID_D\"));"));
            // The private-car rates are kilometre rates in grosze with codes of up to 7 letters: an older
            // table may hold whole numbers and four-letter codes.
            widenText(QStringLiteral("Stawki"), QStringLiteral("Parent"), 10);
            makeDecimal(QStringLiteral("Stawki"), QStringLiteral("Wartosc"));
            db_.action([&] {
                PrivateCar::deliverRates(db_);
                for (const char* table : {"EwidencjaPrzebiegu", "StanyLicznika", "DelegacjePrywatne"})
                    exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"%1\" TO ROLE \"DELEGACJE\"").arg(QLatin1String(table)));
                setVersion(QStringLiteral("3.7"));
            });
        });
        // Databases of any age: the indexes the lists and balances need.
        step("3.8", Test::Text, [&] {
            for (const auto& ix : Indexes)
                if (!Catalog::indexExists(db_, QLatin1String(ix.name)))
                    exec(QStringLiteral("CREATE INDEX \"%1\" ON \"%2\" (%3)")
                             .arg(QLatin1String(ix.name), QLatin1String(ix.table), QLatin1String(ix.columns)));
        });
        // Settled is closed, and the database keeps the trail of every change (see DatabaseRules).
        // Its definitions are committed one by one (the registers are filled once their tables are
        // there); each is made only when missing, so a start cut off in the middle finishes it.
        ownStep("3.9", Test::Text, [&] {
            // A car keeps its earlier VAT records: each record has a key of its own.
            if (!Catalog::columnExists(db_, QStringLiteral("EwidencjaPrzebiegu"), QStringLiteral("ID_EP"))) {
                if (!Catalog::generatorExists(db_, QStringLiteral("GEN_EWIDENCJA"))) exec(QStringLiteral("CREATE GENERATOR GEN_EWIDENCJA"));
                exec(QStringLiteral("ALTER TABLE \"EwidencjaPrzebiegu\" ADD \"ID_EP\" INTEGER"));
            }
            // The exchange rates, too, take their keys from a generator of their own, after those in use.
            if (!Catalog::generatorExists(db_, QStringLiteral("GEN_KURSY"))) {
                exec(QStringLiteral("CREATE GENERATOR GEN_KURSY"));
                Statement rates(db_);
                rates.exec(QStringLiteral("Select coalesce(max(\"ID_KW\"),0) from \"KursyWalut\""));
                exec(QStringLiteral("SET GENERATOR GEN_KURSY TO %1").arg(rates.asInteger()));
                exec(QStringLiteral("GRANT USAGE ON GENERATOR GEN_KURSY TO ROLE \"DELEGACJE\""));
            }
            Statement keyed(db_);
            keyed.exec(QStringLiteral("Select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME='UQ_EwidencjaPrzebiegu'"));
            if (keyed.asInteger() == 0) {
                // Each part only when not yet done: a start cut off in the middle goes on from there.
                auto count = [&](const QString& sql) {
                    Statement st(db_);
                    st.exec(sql);
                    return st.asInteger();
                };
                db_.action([&] { exec(QStringLiteral("UPDATE \"EwidencjaPrzebiegu\" SET \"ID_EP\"=GEN_ID(GEN_EWIDENCJA,1) WHERE \"ID_EP\" IS NULL")); });
                if (count(QStringLiteral("Select count(*) from RDB$RELATION_CONSTRAINTS c join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME=c.RDB$INDEX_NAME "
                                         "where c.RDB$CONSTRAINT_NAME='PK_EwidencjaPrzebiegu' and s.RDB$FIELD_NAME='ID_S'")) > 0)
                    exec(QStringLiteral("ALTER TABLE \"EwidencjaPrzebiegu\" DROP CONSTRAINT \"PK_EwidencjaPrzebiegu\""));
                if (count(QStringLiteral("Select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME='EwidencjaPrzebiegu' "
                                         "and RDB$FIELD_NAME='ID_EP' and coalesce(RDB$NULL_FLAG,0)=1")) == 0)
                    exec(QStringLiteral("ALTER TABLE \"EwidencjaPrzebiegu\" ALTER COLUMN \"ID_EP\" SET NOT NULL"));
                if (count(QStringLiteral("Select count(*) from RDB$RELATION_CONSTRAINTS where RDB$CONSTRAINT_NAME='PK_EwidencjaPrzebiegu'")) == 0)
                    exec(QStringLiteral("ALTER TABLE \"EwidencjaPrzebiegu\" ADD CONSTRAINT \"PK_EwidencjaPrzebiegu\" PRIMARY KEY (\"ID_EP\")"));
                exec(QStringLiteral("ALTER TABLE \"EwidencjaPrzebiegu\" ADD CONSTRAINT \"UQ_EwidencjaPrzebiegu\" UNIQUE (\"ID_S\", \"Data_Od\")"));
                exec(QStringLiteral("GRANT USAGE ON GENERATOR GEN_EWIDENCJA TO ROLE \"DELEGACJE\""));
            }
            DatabaseRules::install(db_);
            db_.action([&] { setVersion(QStringLiteral("3.9")); });
        });

        // Exchange rates exactly as the central bank publishes them (IDR to eight decimals, the
        // archive's quotes per 10 000 units): the rate columns take ten decimals. The engine does not
        // widen a numeric's scale in place, so each column is copied into a new one that takes its
        // name and place; the trail and rule triggers that name it are remade afterwards.
        // The part abroad also records free full board and which day's rate was asked for; a hotel
        // invoice in a currency, the nights it pays for (the limit is a limit a night); a trip, its
        // order (purpose, who ordered it, the means of transport); an employee, the address.
        ownStep("4.0", Test::Text, [&] {
            for (const auto& [table, column, type] : {std::tuple{"DelegacjeZagraniczne", "Pelne_Wyzywienie", "SMALLINT"},
                                                      std::tuple{"DelegacjeZagraniczne", "Kurs_Dzien", "DATE"},
                                                      std::tuple{"DelegacjeEtapy", "Pelne_Wyzywienie", "SMALLINT"},
                                                      std::tuple{"DelegacjeEtapy", "Kurs_Dzien", "DATE"},
                                                      std::tuple{"FakturyWaluta", "Noclegi", "SMALLINT"}})
                if (Catalog::tableExists(db_, QLatin1String(table)) && !Catalog::columnExists(db_, QLatin1String(table), QLatin1String(column)))
                    exec(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(Catalog::identifier(QLatin1String(table)), Catalog::identifier(QLatin1String(column)),
                                                                        QLatin1String(type)));
            // The trip's order as the form asks for it: purpose, who ordered it, the means of transport.
            if (!Catalog::tableExists(db_, QStringLiteral("DelegacjePolecenie"))) {
                exec(QStringLiteral("CREATE TABLE \"DelegacjePolecenie\" (\"ID_D\" INTEGER NOT NULL, \"Cel\" VARCHAR(200), \"Polecil\" VARCHAR(80), "
                                    "\"Polecil_Stanowisko\" VARCHAR(80), \"Srodek\" VARCHAR(20), \"Klasa\" VARCHAR(20), "
                                    "CONSTRAINT \"PK_DelegacjePolecenie\" PRIMARY KEY (\"ID_D\"))"));
                exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"DelegacjePolecenie\" TO ROLE \"DELEGACJE\""));
            }
            // An employee's address (the private car's record names it), beside the employee's four columns.
            if (!Catalog::tableExists(db_, QStringLiteral("PracownicyAdresy"))) {
                exec(QStringLiteral("CREATE TABLE \"PracownicyAdresy\" (\"ID_P\" INTEGER NOT NULL, \"Adres\" VARCHAR(200), "
                                    "CONSTRAINT \"PK_PracownicyAdresy\" PRIMARY KEY (\"ID_P\"))"));
                exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"PracownicyAdresy\" TO ROLE \"DELEGACJE\""));
            }
            {
                const DatabaseRules::AsTool rewriting(db_);
                for (const auto& [table, column] : {std::pair{"KursyWalut", "Kurs"}, std::pair{"DelegacjeZagraniczne", "Kurs"},
                                                    std::pair{"DelegacjeZagraniczne", "Zaliczka_Kurs"}, std::pair{"DelegacjeEtapy", "Kurs"}})
                    widenScale(QLatin1String(table), QLatin1String(column), CurrencyRate::Decimals);
            }
            DatabaseRules::install(db_);
            db_.action([&] { setVersion(QStringLiteral("4.0")); });
        }, "4");

        for (const Rung& r : rungs) {
            // Steps up to 1.7 read the version by a quoted key, later ones by a number.
            read_ = Text::toFloat(QLatin1String(r.version)) < 1.8 ? Read::Quoted : Read::Plain;
            if (due(QLatin1String(r.dueAs ? r.dueAs : r.version), r.test) && (!r.wanted || r.wanted())) {
                announce(QLatin1String(r.version));
                switch (r.kind) {
                case Kind::Plain:
                    setVersion(QLatin1String(r.version));
                    break;
                case Kind::Together:
                    db_.action([&] {
                        r.statements();
                        setVersion(QLatin1String(r.version));
                    });
                    break;
                case Kind::Own:
                    r.statements();
                    break;
                }
            }
            stopAfter(r.version);
        }
    } catch (const StopHere&) {
    } catch (const AppError& e) {
        if (current_.isEmpty()) throw;
        throw AppError(QStringLiteral("Nie udało się uaktualnić bazy do wersji %1: baza pozostaje w wersji %2, a program nie pokaże listy "
                                      "pracowników, dopóki uaktualnienie się nie uda. Przy następnym uruchomieniu program dokończy je od tego "
                                      "kroku; jeśli błąd się powtórzy, przekaż administratorowi bazy komunikat poniżej i kopię bazy.\n\n"
                                      "Komunikat bazy danych:\n%3")
                           .arg(current_, versionText(), e.text()));
    }
}

void SchemaLadder::addColumns(const char* table, std::initializer_list<std::pair<const char*, const char*>> columns, const QString& sql)
{
    // A column an earlier start (or an earlier program) already added is not added again.
    QList<std::pair<const char*, const char*>> missing;
    for (const auto& c : columns)
        if (!Catalog::columnExists(db_, QLatin1String(table), QLatin1String(c.first))) missing << c;
    if (missing.size() == int(columns.size())) return exec(sql);
    for (const auto& [column, type] : missing)
        exec(QStringLiteral("ALTER TABLE \"%1\" ADD \"%2\" %3;").arg(QLatin1String(table), QLatin1String(column), QLatin1String(type)));
}

void SchemaLadder::createTrigger(const char* name, const char* table, const char* key)
{
    Statement st(db_);
    st.exec(QStringLiteral("Select count(*) from RDB$TRIGGERS where RDB$TRIGGER_NAME='%1'").arg(QString::fromLatin1(name).toUpper()));
    if (st.asInteger() == 0) exec(trigger(name, table, key));
}

void SchemaLadder::widenText(const QString& table, const QString& column, int length)
{
    DataSet f(db_);
    f.open(QStringLiteral("Select f.RDB$FIELD_TYPE, coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) from RDB$RELATION_FIELDS rf "
                          "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME='%1' and rf.RDB$FIELD_NAME='%2'")
               .arg(Sql::quote(table), Sql::quote(column)));
    if (f.recordCount() == 0 || f.field(1).asInteger() >= length) return;
    const int type = int(f.field(0).asInteger());
    if (type != 14 && type != 37) return;  // not a text column: left as it is
    // The engine keeps the column's character set and order; only its length grows.
    exec(QStringLiteral("ALTER TABLE \"%1\" ALTER COLUMN \"%2\" TYPE %3(%4)")
             .arg(table, column, type == 14 ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR"))
             .arg(length));
}

void SchemaLadder::widenScale(const QString& table, const QString& column, int decimals)
{
    const QString fresh = column + QStringLiteral("_N");
    auto scaleOf = [&](const QString& name) -> std::optional<int> {
        DataSet f(db_);
        f.open(QStringLiteral("Select -coalesce(f.RDB$FIELD_SCALE,0) from RDB$RELATION_FIELDS rf "
                              "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME=? and rf.RDB$FIELD_NAME=?"),
               {table, name});
        if (f.recordCount() == 0) return std::nullopt;
        return int(f.field(0).asInteger());
    };
    const auto old = scaleOf(column);
    if (old && *old >= decimals) return;
    const QString t = Catalog::identifier(table), c = Catalog::identifier(column), n = Catalog::identifier(fresh);
    if (old) {
        // The column's place, kept for readers by position.
        Statement place(db_);
        place.exec(QStringLiteral("Select RDB$FIELD_POSITION from RDB$RELATION_FIELDS where RDB$RELATION_NAME=? and RDB$FIELD_NAME=?"),
                   {table, column});
        const qint64 position = place.asInteger() + 1;
        if (!scaleOf(fresh)) exec(QStringLiteral("ALTER TABLE %1 ADD %2 NUMERIC(18,%3)").arg(t, n).arg(decimals));
        db_.action([&] { exec(QStringLiteral("UPDATE %1 SET %2=%3").arg(t, n, c)); });
        // The triggers that name the column go with it; the caller remakes them.
        DataSet triggers(db_);
        triggers.open(QStringLiteral("Select distinct trim(RDB$DEPENDENT_NAME) from RDB$DEPENDENCIES where RDB$DEPENDED_ON_NAME=? "
                                     "and RDB$FIELD_NAME=? and RDB$DEPENDENT_TYPE=2"),
                      {table, column});
        for (int r = 0; r < triggers.recordCount(); ++r)
            exec(QStringLiteral("DROP TRIGGER %1").arg(Catalog::identifier(triggers.value(r, 0).asString())));
        exec(QStringLiteral("ALTER TABLE %1 DROP %2").arg(t, c));
        exec(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(t, n, c));
        exec(QStringLiteral("ALTER TABLE %1 ALTER %2 POSITION %3").arg(t, c).arg(position));
    } else if (scaleOf(fresh)) {
        // A start cut off after the old column went: the new one takes its name.
        exec(QStringLiteral("ALTER TABLE %1 ALTER %2 TO %3").arg(t, n, c));
    }
}

void SchemaLadder::makeDecimal(const QString& table, const QString& column)
{
    DataSet f(db_);
    f.open(QStringLiteral("Select f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE,0) from RDB$RELATION_FIELDS rf "
                          "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME='%1' and rf.RDB$FIELD_NAME='%2'")
               .arg(Sql::quote(table), Sql::quote(column)));
    if (f.recordCount() == 0) return;
    const int type = int(f.field(0).asInteger());
    // SMALLINT, INTEGER, BIGINT without decimals; floating and exact decimal columns hold grosze already.
    if ((type == 7 || type == 8 || type == 16) && f.field(1).asInteger() == 0)
        exec(QStringLiteral("ALTER TABLE \"%1\" ALTER COLUMN \"%2\" TYPE NUMERIC(18,2)").arg(table, column));
}
