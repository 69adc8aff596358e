/*
 * Builds a delivered database in three calls the tool makes in order. createFile makes an empty
 * UTF8 file through the embedded engine's C API. createBaseTables runs the fixed DDL in one
 * define, then inserts the default rows and the city list in one action. upgrade runs the schema
 * ladder silently and then edits Conf, a table the base DDL does not create, so it must come after
 * the ladder.
 */
#include "Schema.h"
#include "schema/SchemaLadder.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <ibase.h>

namespace {
// Each statement runs on its own short-lived Statement, made and destroyed within the call.
void exec(Database& db, const QString& sql)
{
    Statement st(db);
    st.exec(sql);
}

// Names are ordered as a Polish dictionary orders them: Lublin, Łomża, Łódź, Sopot, Śrem.
const char* const BaseTables[] = {
    "CREATE COLLATION PL_PL FOR UTF8 FROM UNICODE 'LOCALE=pl_PL'",
    "CREATE TABLE \"Pracownicy\" (\"ID_P\" INTEGER NOT NULL, \"Imie\" VARCHAR(40) COLLATE PL_PL, \"Nazwisko\" VARCHAR(60) COLLATE PL_PL, "
    "\"Stanowisko\" VARCHAR(60), CONSTRAINT \"PK_Pracownicy\" PRIMARY KEY (\"ID_P\"))",
    "CREATE TABLE \"Samochody\" (\"ID_S\" INTEGER NOT NULL, \"Producent\" VARCHAR(40), \"Marka\" VARCHAR(40), "
    "\"Pojemnosc\" VARCHAR(10), \"Rok\" VARCHAR(4), \"Nr_rej\" VARCHAR(12), CONSTRAINT \"PK_Samochody\" PRIMARY KEY (\"ID_S\"))",
    "CREATE TABLE \"Delegacje\" (\"ID_D\" INTEGER NOT NULL, \"ID_P\" INTEGER, \"Miasto\" VARCHAR(100), "
    "\"Zaliczka\" NUMERIC(18,2), \"Ilosc_dni\" INTEGER, \"Hotel\" INTEGER, \"Roz\" INTEGER, \"Data_Od\" DATE, "
    "\"Data_Do\" DATE, \"Nr_Del\" VARCHAR(30), \"Diety\" NUMERIC(18,2), \"Samochod\" VARCHAR(40), "
    "CONSTRAINT \"PK_Delegacje\" PRIMARY KEY (\"ID_D\"))",
    "CREATE TABLE \"Faktury\" (\"ID_F\" INTEGER NOT NULL, \"ID_P\" INTEGER, \"ID_D\" INTEGER, \"Roz\" INTEGER, "
    "\"Wystawil\" INTEGER, \"Towar\" VARCHAR(100), \"Kwota\" NUMERIC(18,2), \"Nr_Fv\" VARCHAR(30), \"Data\" DATE, "
    "CONSTRAINT \"PK_Faktury\" PRIMARY KEY (\"ID_F\"))",
    "CREATE TABLE \"Firmy\" (\"ID_F\" INTEGER NOT NULL, \"Nazwa\" VARCHAR(200) COLLATE PL_PL, \"Ulica\" VARCHAR(100), "
    "\"Miasto\" VARCHAR(100), \"Kod\" VARCHAR(10), \"Nip\" VARCHAR(20), \"telefon\" VARCHAR(30), "
    "CONSTRAINT \"PK_Firmy\" PRIMARY KEY (\"ID_F\"))",
    "CREATE TABLE \"Hotel\" (\"ID_H\" INTEGER NOT NULL, \"Nazwa\" VARCHAR(200) COLLATE PL_PL, \"Ulica\" VARCHAR(100), "
    "\"Miasto\" VARCHAR(100), \"Kod\" VARCHAR(10), \"Nip\" VARCHAR(20), \"Telefon\" VARCHAR(30), "
    "CONSTRAINT \"PK_Hotel\" PRIMARY KEY (\"ID_H\"))",
    "CREATE TABLE \"JST\" (\"ID\" INTEGER NOT NULL, \"Nazwa\" VARCHAR(100) COLLATE PL_PL, CONSTRAINT \"PK_JST\" PRIMARY KEY (\"ID\"))",
    "CREATE TABLE \"Kilometrowka\" (\"ID_K\" INTEGER NOT NULL, \"Data\" DATE, \"Skad\" VARCHAR(100), "
    "\"Dokad\" VARCHAR(100), \"Kilometry\" DOUBLE PRECISION, \"ID_D\" INTEGER, \"ID_P\" INTEGER, "
    "CONSTRAINT \"PK_Kilometrowka\" PRIMARY KEY (\"ID_K\"))",
    "CREATE TABLE \"Stawki\" (\"ID_ST\" INTEGER NOT NULL, \"Wartosc\" NUMERIC(18,2), \"Aktualne\" VARCHAR(1), "
    "\"Parent\" VARCHAR(10), CONSTRAINT \"PK_Stawki\" PRIMARY KEY (\"ID_ST\"))",
    "CREATE GENERATOR GEN_PB",
};

}

namespace DeliveredDb {
// Works on a raw handle rather than a Database: executing CREATE DATABASE with zero database and
// transaction handles creates the file and leaves db attached to it.
void createFile(const QString& path)
{
    // The path, user and password become SQL string literals, so each passes through Sql::quote.
    // The UTF8 default character set is what the COLLATE PL_PL columns below rely on, since that
    // collation is declared for UTF8.
    const QByteArray sql = (QStringLiteral("CREATE DATABASE '") + Sql::quote(path) + QStringLiteral("' USER '")
                            + Sql::quote(Credentials::embedded().user) + QStringLiteral("' PASSWORD '")
                            + Sql::quote(Credentials::embedded().password)
                            + QStringLiteral("' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8"))
                               .toUtf8();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // SQL_DIALECT_V6 makes a dialect 3 database, where the double-quoted mixed-case table and
    // column names below are identifiers rather than strings.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        // fb_interpret copies one message per call and advances p, returning zero after the last;
        // each message becomes a line of the AppError.
        char buf[512];
        const ISC_STATUS* p = status;
        QStringList parts;
        while (fb_interpret(buf, sizeof buf, &p)) parts << QString::fromLocal8Bit(buf);
        throw AppError(parts.join(QLatin1Char('\n')));
    }
    // The attachment is only needed for the creation; the tool connects again afterwards through
    // Database::connect.
    isc_detach_database(status, &db);
}

// The city list is read completely before any table is made, so a missing or unreadable list fails
// with AppError and nothing is created.
void createBaseTables(Database& db, const QString& cityListPath)
{
    QFile cities(cityListPath);
    if (!cities.open(QIODevice::ReadOnly | QIODevice::Text))
        throw AppError(QStringLiteral("Nie można otworzyć listy miejscowości %1: %2").arg(cityListPath, cities.errorString()));
    QStringList names;
    QTextStream in(&cities);
    // Read as UTF-8 whatever the locale, so Polish letters reach the PL_PL column intact.
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Blank lines and lines starting with # are skipped; duplicate names are kept and each
        // gets its own ID.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) names << line;
    }

    // The tables are made in define before the action begins, so the inserts run against committed
    // tables. The collation comes first in BaseTables because later columns name it.
    db.define([&] {
        for (const char* ddl : BaseTables) exec(db, QLatin1String(ddl));  // DDL commits on its own
    });
    db.action([&] {
        exec(db, QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"telefon\") VALUES (1, 'Firma nieokreślona', '', '', '', '', '')"));
        exec(db, QStringLiteral("INSERT INTO \"Hotel\" (\"ID_H\",\"Nazwa\",\"Ulica\",\"Miasto\",\"Kod\",\"Nip\",\"Telefon\") VALUES (1, 'Bez hotelu', '', '', '', '', '')"));
        // Polish statutory domestic per diem: 45 zł a day.
        exec(db, QStringLiteral("INSERT INTO \"Stawki\" (\"ID_ST\",\"Wartosc\",\"Aktualne\",\"Parent\") VALUES (1, 45, '1', '1d')"));
        exec(db, QStringLiteral("INSERT INTO \"Stawki\" (\"ID_ST\",\"Wartosc\",\"Aktualne\",\"Parent\") VALUES (2, 45, '1', '2d')"));
        // IDs follow file order from 1: three names get 1, 2 and 3, and the generator is then set
        // to 3. An empty list inserts nothing and sets it to 0.
        int id = 0;
        for (const QString& name : names)
            exec(db, QStringLiteral("INSERT INTO \"JST\" (\"ID\",\"Nazwa\") VALUES (%1, '%2')").arg(++id).arg(Sql::quote(name)));
        // The generator continues after the keys given here (the city trigger draws from it later).
        exec(db, QStringLiteral("SET GENERATOR GEN_PB TO %1").arg(id));
    });
}

void upgrade(Database& db)
{
    // A new file climbs every step at once: nobody is told about them.
    struct Quiet : SchemaLadder::Listener {
        // An empty told discards the text of each step the ladder reports.
        void told(const QString&) override {}
    } quiet;
    SchemaLadder(db, quiet).run();  // the ladder's last step makes the indexes, as on an office's older database
    // A new installation has no update server configured yet: the check at start stays off until
    // the user turns it on ("Opcje" > "Aktualizacje").
    db.action([&] { exec(db, QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=0 where \"ID_C\"=2")); });
}
}
