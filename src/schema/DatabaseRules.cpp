/*
 * Installs the database-side rules of the Firebird database, in the order that install() calls
 * them. First the program's role loses the rights its windows never use. Next come the shared
 * exception, the change-trail table and the open-trip check. Then come BEFORE triggers that refuse
 * changes to settled trips, to closed mileage periods and to exchange rates used in a settlement,
 * followed by the registers whose primary keys keep trip numbers and invoice numbers unique. Last,
 * each traced table gets an AFTER trigger that writes the trail. Every trigger first tests
 * ToolWrites and does nothing for an administrator session flagged by AsTool. The objects are
 * created with existence checks or CREATE OR ALTER, so install can run again on the same database.
 */
#include "schema/DatabaseRules.h"
#include "trips/ClosedTrips.h"
#include "vehicles/MileagePeriods.h"
#include "platform/db/Catalog.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include <QStringList>

namespace DatabaseRules {
namespace {
void exec(Database& db, const QString& sql) { Statement(db).exec(sql); }

int count(Database& db, const QString& sql)
{
    Statement st(db);
    st.exec(sql);
    // Returns the first column of the statement's result as an integer, which is used here for
    // count(*) queries.
    return int(st.asInteger());
}


// The database tool's own writing, for an administrator only.
const char* const ToolFlag = "DELEGACJE_NARZEDZIE";
// This condition is substituted as the first test of every trigger, which exits when it holds. It
// holds only when the session's flag is '1' and the user is SYSDBA or holds RDB$ADMIN, so setting
// the flag alone does not bypass the rules.
const char* const ToolWrites =
    "coalesce(rdb$get_context('USER_SESSION', 'DELEGACJE_NARZEDZIE'), '') = '1' and (current_user = 'SYSDBA' or current_role = 'RDB$ADMIN')";

// The parts of a trip: each names its trip by "ID_D".
const char* const TripParts[] = {"Kilometrowka", "DelegacjeZagraniczne", "DelegacjeEtapy", "DelegacjePrywatne", "DietyPrzepisy", "DelegacjePolecenie"};

// What the trail records.
const char* const Traced[] = {"Delegacje",      "Faktury",     "FakturyWaluta", "Kilometrowka", "DelegacjeZagraniczne",
                              "DelegacjeEtapy", "DelegacjePrywatne", "DietyPrzepisy", "EwidencjaPrzebiegu", "StanyLicznika",
                              "Stawki",         "Ustawienia",  "KursyWalut",    "DietyZagraniczne", "DelegacjePolecenie"};

void makeObjects(Database& db)
{
    // Each object is created only when it is missing, so running install again does not fail on
    // objects that already exist.
    if (count(db, QStringLiteral("Select count(*) from RDB$EXCEPTIONS where RDB$EXCEPTION_NAME='E_ODMOWA'")) == 0)
        exec(db, QStringLiteral("CREATE EXCEPTION E_ODMOWA 'Odmowa zapisu'"));
    if (!Catalog::generatorExists(db, QStringLiteral("GEN_HISTORIA")))
        exec(db, QStringLiteral("CREATE GENERATOR GEN_HISTORIA"));
    if (!Catalog::tableExists(db, QStringLiteral("HistoriaZmian"))) {
        exec(db, QStringLiteral("CREATE TABLE \"HistoriaZmian\" (\"ID_HZ\" BIGINT NOT NULL, \"Tabela\" VARCHAR(31) NOT NULL, \"Klucz\" VARCHAR(100), "
                                "\"ID_D\" INTEGER, \"Zmiana\" VARCHAR(1) NOT NULL, \"Kolumna\" VARCHAR(31), \"Stara\" VARCHAR(500), \"Nowa\" VARCHAR(500), "
                                "\"Uzytkownik\" VARCHAR(63), \"Czas\" TIMESTAMP, \"Transakcja\" BIGINT, CONSTRAINT \"PK_HistoriaZmian\" PRIMARY KEY (\"ID_HZ\"))"));
        exec(db, QStringLiteral("CREATE INDEX \"IX_HistoriaZmian_ID_D\" ON \"HistoriaZmian\" (\"ID_D\")"));
        exec(db, QStringLiteral("CREATE INDEX \"IX_HistoriaZmian_Tabela\" ON \"HistoriaZmian\" (\"Tabela\", \"Klucz\")"));
    }
    // Users read the trail; only the engine's triggers write it (granted below, trigger by trigger).
    exec(db, QStringLiteral("GRANT SELECT ON \"HistoriaZmian\" TO ROLE \"DELEGACJE\""));
    // The trail triggers are granted INSERT one by one, so rows reach the trail only through those
    // triggers.
    exec(db, QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON \"HistoriaZmian\" FROM ROLE \"DELEGACJE\""));

    // A trip may be changed when it is not settled, or when this transaction opened it.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER PROCEDURE \"DELEGACJA_OTWARTA\" (\"ID\" INTEGER, \"ZABLOKUJ\" SMALLINT) AS "
                 "DECLARE r INTEGER; DECLARE nr VARCHAR(1000); DECLARE dr DATE; "
                 "BEGIN "
                 "  IF (\"ID\" IS NULL) THEN EXIT; "
                 "  IF (COALESCE(RDB$GET_CONTEXT('USER_TRANSACTION', '%1' || \"ID\"), '') = '1') THEN EXIT; "
                 "  IF (\"ZABLOKUJ\" = 1) THEN "
                 "    SELECT \"Roz\", \"Nr_Del\", \"Data_R\" FROM \"Delegacje\" WHERE \"ID_D\" = :\"ID\" WITH LOCK INTO :r, :nr, :dr; "
                 "  ELSE "
                 "    SELECT \"Roz\", \"Nr_Del\", \"Data_R\" FROM \"Delegacje\" WHERE \"ID_D\" = :\"ID\" INTO :r, :nr, :dr; "
                 "  IF (r = 1) THEN EXCEPTION E_ODMOWA 'Delegacja ' || COALESCE(TRIM(nr), '') || ' jest rozliczona' "
                 "    || COALESCE(' (' || dr || ')', '') || '. Zmianę rozliczonej delegacji trzeba najpierw potwierdzić w programie.'; "
                 "END")
                 .arg(QLatin1String(ClosedTrips::ContextPrefix)));
    // It reads the trip, and locks it for a new invoice, whoever calls it.
    exec(db, QStringLiteral("GRANT SELECT, UPDATE ON \"Delegacje\" TO PROCEDURE \"DELEGACJA_OTWARTA\""));
    // DELEGACJA_OTWARTA allows a change in several cases: the ID is null; the transaction set the
    // context variable built from ClosedTrips::ContextPrefix and the trip ID to '1'; the trip is
    // missing; or its "Roz" is not 1. In any other case it raises E_ODMOWA with the trip's number
    // and date. With ZABLOKUJ = 1 it reads the trip WITH LOCK, so a concurrent change of that
    // trip's row in another transaction conflicts with the one making the insert.
    exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO PROCEDURE \"DELEGACJA_OTWARTA\""));
}

// The rule's trigger may call the check and read what it needs, whatever the user's own rights.
void grantRule(Database& db, const QString& trigger, const QString& reads = QString())
{
    exec(db, QStringLiteral("GRANT EXECUTE ON PROCEDURE \"DELEGACJA_OTWARTA\" TO TRIGGER \"%1\"").arg(trigger));
    // Only the procedure's EXECUTE right is always granted. The extra SELECT is granted only when
    // a trigger has to read another table to find its trip.
    if (!reads.isEmpty()) exec(db, QStringLiteral("GRANT SELECT ON \"%1\" TO TRIGGER \"%2\"").arg(reads, trigger));
}

// A period of a car's VAT mileage record closed by an odometer reading keeps its entries: a leg of a
// trip in the car dated on or before the last reading is added, changed or deleted, and a trip with
// such legs deleted or given another car, only in a transaction that opened the car's record.
void makeClosedPeriodRules(Database& db)
{
    if (!Catalog::tableExists(db, QStringLiteral("StanyLicznika"))) return;
    exec(db, QStringLiteral(
                 "CREATE OR ALTER PROCEDURE \"OKRES_OTWARTY\" (\"NR_REJ\" VARCHAR(100), \"ID_D\" INTEGER, \"DZIEN\" DATE) AS "
                 "DECLARE s INTEGER; DECLARE zamkniety DATE; "
                 "BEGIN "
                 "  IF (\"NR_REJ\" IS NULL OR \"DZIEN\" IS NULL) THEN EXIT; "
                 "  IF (EXISTS (SELECT 1 FROM \"DelegacjePrywatne\" v WHERE v.\"ID_D\" = :\"ID_D\")) THEN EXIT; "
                 "  SELECT FIRST 1 \"ID_S\" FROM \"Samochody\" WHERE \"Nr_rej\" = :\"NR_REJ\" INTO :s; "
                 "  IF (s IS NULL) THEN EXIT; "
                 "  IF (COALESCE(RDB$GET_CONTEXT('USER_TRANSACTION', '%1' || s), '') = '1') THEN EXIT; "
                 "  SELECT MAX(x.d) FROM (SELECT \"Data\" d FROM \"StanyLicznika\" WHERE \"ID_S\" = :s "
                 "    UNION ALL SELECT \"Data_Do\" FROM \"EwidencjaPrzebiegu\" WHERE \"ID_S\" = :s) x INTO :zamkniety; "
                 "  IF (zamkniety IS NOT NULL AND \"DZIEN\" <= zamkniety) THEN "
                 "    EXCEPTION E_ODMOWA 'Wpis z dnia ' || \"DZIEN\" || ' należy do okresu ewidencji przebiegu (VAT) samochodu ' "
                 "      || TRIM(\"NR_REJ\") || ' zamkniętego stanem licznika z dnia ' || zamkniety || '. Okres trzeba najpierw otworzyć w programie.'; "
                 "END")
                 .arg(QLatin1String(MileagePeriods::ContextPrefix)));
    // OKRES_OTWARTY allows the change in several cases: the car or the day is null; the trip has a
    // row in DelegacjePrywatne; no car has that registration; or this transaction set the context
    // variable built from MileagePeriods::ContextPrefix and the car's ID_S to '1'. Otherwise the
    // closing day is the latest of the car's reading dates and its records' Data_Do. A day on or
    // before it is refused, while a day after it, or a car with neither readings nor records,
    // passes.
    exec(db, QStringLiteral("GRANT SELECT ON \"Samochody\" TO PROCEDURE \"OKRES_OTWARTY\""));
    exec(db, QStringLiteral("GRANT SELECT ON \"StanyLicznika\" TO PROCEDURE \"OKRES_OTWARTY\""));
    exec(db, QStringLiteral("GRANT SELECT ON \"EwidencjaPrzebiegu\" TO PROCEDURE \"OKRES_OTWARTY\""));
    exec(db, QStringLiteral("GRANT SELECT ON \"DelegacjePrywatne\" TO PROCEDURE \"OKRES_OTWARTY\""));
    exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO PROCEDURE \"OKRES_OTWARTY\""));
    // The same tool test opens each trigger below.
    const QString tool = QLatin1String(ToolWrites);
    // An update that leaves all five columns alone passes. Otherwise, the old row is checked
    // against the old trip's car and the new row against the new trip's car, so a leg cannot be
    // moved out of a closed period either. Position 11 runs it after the settled-trip triggers at
    // position 10.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"OKRES_Kilometrowka\" FOR \"Kilometrowka\" ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 11 AS "
                 "DECLARE car VARCHAR(100); "
                 "BEGIN IF (%1) THEN EXIT; "
                 "  IF (UPDATING AND OLD.\"Data\" IS NOT DISTINCT FROM NEW.\"Data\" AND OLD.\"Kilometry\" IS NOT DISTINCT FROM NEW.\"Kilometry\" "
                 "    AND OLD.\"ID_D\" IS NOT DISTINCT FROM NEW.\"ID_D\" AND OLD.\"Skad\" IS NOT DISTINCT FROM NEW.\"Skad\" "
                 "    AND OLD.\"Dokad\" IS NOT DISTINCT FROM NEW.\"Dokad\") THEN EXIT; "
                 "  IF (NOT INSERTING) THEN BEGIN "
                 "    car = NULL; SELECT \"Samochod\" FROM \"Delegacje\" WHERE \"ID_D\" = OLD.\"ID_D\" INTO :car; "
                 "    EXECUTE PROCEDURE \"OKRES_OTWARTY\" car, OLD.\"ID_D\", OLD.\"Data\"; "
                 "  END "
                 "  IF (NOT DELETING) THEN BEGIN "
                 "    car = NULL; SELECT \"Samochod\" FROM \"Delegacje\" WHERE \"ID_D\" = NEW.\"ID_D\" INTO :car; "
                 "    EXECUTE PROCEDURE \"OKRES_OTWARTY\" car, NEW.\"ID_D\", NEW.\"Data\"; "
                 "  END "
                 "END")
                 .arg(tool));
    // A trip whose legs are in a closed period keeps its car, and is deleted only with the period opened.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"OKRES_Delegacje\" FOR \"Delegacje\" ACTIVE BEFORE UPDATE OR DELETE POSITION 11 AS "
                 "DECLARE dzien DATE; "
                 "BEGIN IF (%1) THEN EXIT; "
                 "  IF (UPDATING AND OLD.\"Samochod\" IS NOT DISTINCT FROM NEW.\"Samochod\") THEN EXIT; "
                 "  SELECT MIN(\"Data\") FROM \"Kilometrowka\" WHERE \"ID_D\" = OLD.\"ID_D\" INTO :dzien; "
                 "  IF (dzien IS NULL) THEN EXIT; "
                 "  EXECUTE PROCEDURE \"OKRES_OTWARTY\" OLD.\"Samochod\", OLD.\"ID_D\", dzien; "
                 "  IF (UPDATING) THEN EXECUTE PROCEDURE \"OKRES_OTWARTY\" NEW.\"Samochod\", OLD.\"ID_D\", dzien; "
                 "END")
                 .arg(tool));
    // A record whose periods are closed keeps its start, its reading then and its periods: a new start
    // would drop the periods already printed and confirmed. Its car is not deleted from under it (a
    // car added later would take the key, and the record with it).
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"OKRES_EwidencjaPrzebiegu\" FOR \"EwidencjaPrzebiegu\" ACTIVE BEFORE UPDATE OR DELETE POSITION 11 AS "
                 "DECLARE zamkniety DATE; DECLARE nr VARCHAR(100); "
                 "BEGIN IF (%1) THEN EXIT; "
                 "  IF (UPDATING AND OLD.\"Data_Od\" IS NOT DISTINCT FROM NEW.\"Data_Od\" AND OLD.\"Stan_Od\" IS NOT DISTINCT FROM NEW.\"Stan_Od\" "
                 "    AND OLD.\"Okres\" IS NOT DISTINCT FROM NEW.\"Okres\") THEN EXIT; "
                 "  IF (COALESCE(RDB$GET_CONTEXT('USER_TRANSACTION', '%2' || OLD.\"ID_S\"), '') = '1') THEN EXIT; "
                 "  SELECT MAX(\"Data\") FROM \"StanyLicznika\" WHERE \"ID_S\" = OLD.\"ID_S\" AND \"Data\" >= OLD.\"Data_Od\" INTO :zamkniety; "
                 "  IF (zamkniety IS NULL) THEN EXIT; "
                 "  SELECT FIRST 1 \"Nr_rej\" FROM \"Samochody\" WHERE \"ID_S\" = OLD.\"ID_S\" INTO :nr; "
                 "  EXCEPTION E_ODMOWA 'Ewidencja przebiegu (VAT) samochodu ' || COALESCE(TRIM(nr), '') || ' ma okresy zamknięte stanem licznika "
                 "(do dnia ' || zamkniety || '): jej początku, stanu licznika na początek ani okresu rozliczeniowego nie można zmienić, bo "
                 "zamknięte okresy zostałyby utracone.'; "
                 "END")
                 .arg(tool, QLatin1String(MileagePeriods::ContextPrefix)));
    // A car is refused deletion as soon as any mileage record or any reading names it, whatever
    // their dates.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"OKRES_Samochody\" FOR \"Samochody\" ACTIVE BEFORE DELETE POSITION 11 AS "
                 "BEGIN IF (%1) THEN EXIT; "
                 "  IF (EXISTS (SELECT 1 FROM \"EwidencjaPrzebiegu\" WHERE \"ID_S\" = OLD.\"ID_S\") "
                 "    OR EXISTS (SELECT 1 FROM \"StanyLicznika\" WHERE \"ID_S\" = OLD.\"ID_S\")) THEN "
                 "    EXCEPTION E_ODMOWA 'Samochód ' || COALESCE(TRIM(OLD.\"Nr_rej\"), '') || ' ma ewidencję przebiegu (VAT): nie można go usunąć "
                 "(oznacz go jako nieaktywny).'; "
                 "END")
                 .arg(tool));
    // These two triggers read the tables directly and raise the exception themselves, rather than
    // calling OKRES_OTWARTY.
    for (const char* trigger : {"OKRES_EwidencjaPrzebiegu", "OKRES_Samochody"}) {
        exec(db, QStringLiteral("GRANT SELECT ON \"StanyLicznika\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        exec(db, QStringLiteral("GRANT SELECT ON \"EwidencjaPrzebiegu\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        exec(db, QStringLiteral("GRANT SELECT ON \"Samochody\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
    }
    // These two triggers go through OKRES_OTWARTY, and they read "Delegacje" and "Kilometrowka" to
    // find the car and the earliest leg date.
    for (const char* trigger : {"OKRES_Kilometrowka", "OKRES_Delegacje"}) {
        exec(db, QStringLiteral("GRANT EXECUTE ON PROCEDURE \"OKRES_OTWARTY\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        exec(db, QStringLiteral("GRANT SELECT ON \"Delegacje\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
        exec(db, QStringLiteral("GRANT SELECT ON \"Kilometrowka\" TO TRIGGER \"%1\"").arg(QLatin1String(trigger)));
    }
}

void makeClosedTripRules(Database& db)
{
    const QString tool = QLatin1String(ToolWrites);
    // Only a trip that is already settled (OLD "Roz" = 1) is checked, without a lock. So the
    // update that settles an open trip passes, and any later change needs the transaction's open
    // flag.
    exec(db, QStringLiteral("CREATE OR ALTER TRIGGER \"ZAMK_Delegacje\" FOR \"Delegacje\" ACTIVE BEFORE UPDATE OR DELETE POSITION 10 AS "
                            "BEGIN IF (%1) THEN EXIT; "
                            "  IF (OLD.\"Roz\" = 1) THEN EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" OLD.\"ID_D\", 0; END")
                 .arg(tool));
    grantRule(db, QStringLiteral("ZAMK_Delegacje"));
    // The settlement marks the invoices settled, an allocation names their department and product:
    // neither changes the money; anything else on an invoice of a settled trip does.
    exec(db, QStringLiteral("CREATE OR ALTER TRIGGER \"ZAMK_Faktury\" FOR \"Faktury\" ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS "
                            "BEGIN IF (%1) THEN EXIT; "
                            "  IF (INSERTING) THEN EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" NEW.\"ID_D\", 1; "
                            "  ELSE IF (DELETING) THEN EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" OLD.\"ID_D\", 0; "
                            "  ELSE IF (NEW.\"ID_F\" IS DISTINCT FROM OLD.\"ID_F\" OR NEW.\"ID_P\" IS DISTINCT FROM OLD.\"ID_P\" "
                            "    OR NEW.\"ID_D\" IS DISTINCT FROM OLD.\"ID_D\" OR NEW.\"Roz\" < OLD.\"Roz\" OR NEW.\"Wystawil\" IS DISTINCT FROM OLD.\"Wystawil\" "
                            "    OR NEW.\"Towar\" IS DISTINCT FROM OLD.\"Towar\" OR NEW.\"Kwota\" IS DISTINCT FROM OLD.\"Kwota\" "
                            "    OR NEW.\"Nr_Fv\" IS DISTINCT FROM OLD.\"Nr_Fv\" OR NEW.\"Data\" IS DISTINCT FROM OLD.\"Data\" "
                            "    OR NEW.\"Paliwo\" IS DISTINCT FROM OLD.\"Paliwo\") THEN BEGIN "
                            "    EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" OLD.\"ID_D\", 0; "
                            "    IF (NEW.\"ID_D\" IS DISTINCT FROM OLD.\"ID_D\") THEN EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" NEW.\"ID_D\", 1; "
                            "  END "
                            "END")
                 .arg(tool));
    // ZAMK_Faktury locks the new trip on insert and checks the old trip on delete. On update, only
    // the listed columns, or a lowered "Roz", trigger the check. Moving an invoice to another trip
    // checks the old trip and locks the new one, while raising "Roz" alone passes.
    grantRule(db, QStringLiteral("ZAMK_Faktury"));
    // Each trip-part table that exists gets the same rule. Insert locks the trip named by the new
    // row; delete checks the old trip; an update checks the old trip and, when the row changes
    // trip, also locks the new one.
    for (const char* part : TripParts) {
        if (!Catalog::tableExists(db, QLatin1String(part))) continue;
        exec(db, QStringLiteral("CREATE OR ALTER TRIGGER \"ZAMK_%2\" FOR \"%2\" ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS "
                                "BEGIN IF (%1) THEN EXIT; "
                                "  IF (NOT INSERTING) THEN EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" OLD.\"ID_D\", 0; "
                                "  IF (NOT DELETING AND (INSERTING OR NEW.\"ID_D\" IS DISTINCT FROM OLD.\"ID_D\")) THEN "
                                "    EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" NEW.\"ID_D\", 1; "
                                "END")
                     .arg(tool, QLatin1String(part)));
        grantRule(db, QStringLiteral("ZAMK_") + QLatin1String(part));
    }
    // A currency row names no trip, so its trip is read through its invoice's "ID_F" and checked
    // without a lock. A currency row whose invoice is not found leaves the trip null, and the
    // procedure lets it pass.
    if (Catalog::tableExists(db, QStringLiteral("FakturyWaluta")))
        exec(db, QStringLiteral("CREATE OR ALTER TRIGGER \"ZAMK_FakturyWaluta\" FOR \"FakturyWaluta\" ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 10 AS "
                                "DECLARE d INTEGER; "
                                "BEGIN IF (%1) THEN EXIT; "
                                "  SELECT \"ID_D\" FROM \"Faktury\" WHERE \"ID_F\" = IIF(DELETING, OLD.\"ID_F\", NEW.\"ID_F\") INTO :d; "
                                "  EXECUTE PROCEDURE \"DELEGACJA_OTWARTA\" d, 0; "
                                "END")
                     .arg(tool));
    // This trigger also needs SELECT on "Faktury", to find the trip.
    if (Catalog::tableExists(db, QStringLiteral("FakturyWaluta"))) grantRule(db, QStringLiteral("ZAMK_FakturyWaluta"), QStringLiteral("Faktury"));
}

// What must be unique across workstations is held by a key of the database, which makes the second
// of two simultaneous saves wait for the first and then fail: a trip's number; an invoice's seller
// (by its tax number) and number, across trip and operating-cost invoices. The registers are filled from what is stored
// (an older database's repeated numbers stay as they were, the first one registered) and kept by
// triggers (for the database tool's data too); a clash is refused with a Polish sentence.
void makeRegisters(Database& db)
{
    // An invoice's seller is its tax number (two entries of one company in the dictionary are one
    // seller); a company without one is itself.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER FUNCTION \"WYSTAWCA\" (\"ID\" INTEGER) RETURNS VARCHAR(40) AS "
                 "DECLARE nip VARCHAR(40); "
                 "BEGIN "
                 "  SELECT FIRST 1 SUBSTRING(REPLACE(REPLACE(REPLACE(UPPER(TRIM(\"Nip\")), '-', ''), ' ', ''), 'PL', '') FROM 1 FOR 30) "
                 "    FROM \"Firmy\" WHERE \"ID_F\" = :\"ID\" INTO :nip; "
                 "  RETURN COALESCE(NULLIF(nip, ''), 'ID ' || \"ID\"); "
                 "END"));
    // WYSTAWCA trims and upper-cases the tax number, then removes dashes, spaces and "PL" and cuts
    // the result to 30 characters. For example, " pl 12-34 " becomes "1234". A missing or emptied
    // tax number yields 'ID ' followed by the company's key, such as 'ID 7', so each such company
    // counts as its own seller.
    exec(db, QStringLiteral("GRANT SELECT ON \"Firmy\" TO FUNCTION \"WYSTAWCA\""));
    exec(db, QStringLiteral("GRANT EXECUTE ON FUNCTION \"WYSTAWCA\" TO ROLE \"DELEGACJE\""));
    if (!Catalog::tableExists(db, QStringLiteral("NumeryDelegacji")))
        exec(db, QStringLiteral("CREATE TABLE \"NumeryDelegacji\" (\"Nr_Del\" VARCHAR(100) NOT NULL, \"ID_D\" INTEGER NOT NULL, "
                                "CONSTRAINT \"PK_NumeryDelegacji\" PRIMARY KEY (\"Nr_Del\"))"));
    if (!Catalog::tableExists(db, QStringLiteral("NumeryFaktur")))
        exec(db, QStringLiteral("CREATE TABLE \"NumeryFaktur\" (\"Wystawca\" VARCHAR(40) NOT NULL, \"Nr_Fv\" VARCHAR(100) NOT NULL, "
                                "\"Tabela\" VARCHAR(31) NOT NULL, \"ID\" INTEGER NOT NULL, "
                                "CONSTRAINT \"PK_NumeryFaktur\" PRIMARY KEY (\"Wystawca\", \"Nr_Fv\"))"));
    // The national system's number of a booked e-invoice, kept with it and unique.
    if (!Catalog::tableExists(db, QStringLiteral("FakturyKSeF")))
        exec(db, QStringLiteral("CREATE TABLE \"FakturyKSeF\" (\"NrKSeF\" VARCHAR(36) NOT NULL, \"Tabela\" VARCHAR(31) NOT NULL, \"ID\" INTEGER NOT NULL, "
                                "CONSTRAINT \"PK_FakturyKSeF\" PRIMARY KEY (\"NrKSeF\"))"));
    // The role may add and remove e-invoice numbers directly, while the invoice triggers remove
    // the entry of a deleted invoice.
    exec(db, QStringLiteral("GRANT SELECT, INSERT, DELETE ON \"FakturyKSeF\" TO ROLE \"DELEGACJE\""));
    // Filled (again, after a start cut off here) with what is stored and not yet registered.
    db.action([&] {
        // Each trimmed trip number is registered once, with the smallest ID_D among the trips that
        // share it. NOT EXISTS makes a second run add only the numbers that are still missing.
        exec(db, QStringLiteral("INSERT INTO \"NumeryDelegacji\" SELECT TRIM(d.\"Nr_Del\"), MIN(d.\"ID_D\") FROM \"Delegacje\" d "
                                "WHERE d.\"Nr_Del\" IS NOT NULL AND NOT EXISTS (SELECT 1 FROM \"NumeryDelegacji\" n WHERE n.\"Nr_Del\" = TRIM(d.\"Nr_Del\")) "
                                "GROUP BY 1"));
        // "Faktury" is filled first. A seller and number that "FakturyEksp" shares with it is then
        // skipped by NOT EXISTS, so the register keeps the "Faktury" entry.
        for (const auto& [table, key] : {std::pair{"Faktury", "ID_F"}, std::pair{"FakturyEksp", "ID_FE"}})
            exec(db, QStringLiteral("INSERT INTO \"NumeryFaktur\" SELECT \"WYSTAWCA\"(f.\"Wystawil\"), TRIM(f.\"Nr_Fv\"), '%1', MIN(f.\"%2\") FROM \"%1\" f "
                                    "WHERE f.\"Nr_Fv\" IS NOT NULL AND f.\"Wystawil\" IS NOT NULL AND NOT EXISTS (SELECT 1 FROM \"NumeryFaktur\" n "
                                    "WHERE n.\"Wystawca\" = \"WYSTAWCA\"(f.\"Wystawil\") AND n.\"Nr_Fv\" = TRIM(f.\"Nr_Fv\")) GROUP BY 1, 2")
                         .arg(QLatin1String(table), QLatin1String(key)));
    });
    for (const char* table : {"NumeryDelegacji", "NumeryFaktur"})
        exec(db, QStringLiteral("GRANT SELECT ON \"%1\" TO ROLE \"DELEGACJE\"").arg(QLatin1String(table)));
    // A trip's number.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"NR_Delegacje\" FOR \"Delegacje\" ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 5 AS "
                 "BEGIN "
                 "  IF (UPDATING AND OLD.\"Nr_Del\" IS NOT DISTINCT FROM NEW.\"Nr_Del\") THEN EXIT; "
                 "  IF (NOT INSERTING) THEN DELETE FROM \"NumeryDelegacji\" WHERE \"ID_D\" = OLD.\"ID_D\" AND \"Nr_Del\" = TRIM(OLD.\"Nr_Del\"); "
                 "  IF (NOT DELETING AND NEW.\"Nr_Del\" IS NOT NULL) THEN BEGIN "
                 "    INSERT INTO \"NumeryDelegacji\" (\"Nr_Del\", \"ID_D\") VALUES (TRIM(NEW.\"Nr_Del\"), NEW.\"ID_D\"); "
                 "    WHEN GDSCODE unique_key_violation DO "
                 "      EXCEPTION E_ODMOWA 'Delegacja o numerze ' || TRIM(NEW.\"Nr_Del\") || ' już istnieje (także zapisana przed chwilą na innym "
                 "stanowisku). Wpisz inny numer.'; "
                 "  END "
                 "END"));
    // An invoice's seller and number, in either table.
    for (const auto& [table, key] : {std::pair{"Faktury", "ID_F"}, std::pair{"FakturyEksp", "ID_FE"}}) {
        const QString name = QStringLiteral("NR_") + QLatin1String(table);
        // The trigger exits when neither the number nor the seller changed, so an unrelated update
        // keeps its entries. Otherwise it removes this row's own entry, found by table and key. A
        // deletion also removes the row's e-invoice number. The new pair is then inserted, and a
        // clash with any invoice in either table is refused with the Polish message.
        exec(db, QStringLiteral(
                     "CREATE OR ALTER TRIGGER \"%1\" FOR \"%2\" ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 5 AS "
                     "BEGIN "
                     "  IF (UPDATING AND OLD.\"Nr_Fv\" IS NOT DISTINCT FROM NEW.\"Nr_Fv\" AND OLD.\"Wystawil\" IS NOT DISTINCT FROM NEW.\"Wystawil\") "
                     "    THEN EXIT; "
                     "  IF (NOT INSERTING) THEN DELETE FROM \"NumeryFaktur\" WHERE \"Tabela\" = '%2' AND \"ID\" = OLD.\"%3\"; "
                     "  IF (DELETING) THEN DELETE FROM \"FakturyKSeF\" WHERE \"Tabela\" = '%2' AND \"ID\" = OLD.\"%3\"; "
                     "  IF (NOT DELETING AND NEW.\"Nr_Fv\" IS NOT NULL AND NEW.\"Wystawil\" IS NOT NULL) THEN BEGIN "
                     "    INSERT INTO \"NumeryFaktur\" (\"Wystawca\", \"Nr_Fv\", \"Tabela\", \"ID\") "
                     "      VALUES (\"WYSTAWCA\"(NEW.\"Wystawil\"), TRIM(NEW.\"Nr_Fv\"), '%2', NEW.\"%3\"); "
                     "    WHEN GDSCODE unique_key_violation DO "
                     "      EXCEPTION E_ODMOWA 'Faktura ' || TRIM(NEW.\"Nr_Fv\") || ' tego wystawcy jest już zaksięgowana (w delegacji albo w fakturach "
                     "eksploatacyjnych, także przed chwilą na innym stanowisku). Jedna faktura może być zaksięgowana tylko raz.'; "
                     "  END "
                     "END")
                     .arg(name, QLatin1String(table), QLatin1String(key)));
        exec(db, QStringLiteral("GRANT SELECT, INSERT, DELETE ON \"NumeryFaktur\" TO TRIGGER \"%1\"").arg(name));
        exec(db, QStringLiteral("GRANT SELECT, DELETE ON \"FakturyKSeF\" TO TRIGGER \"%1\"").arg(name));
        exec(db, QStringLiteral("GRANT EXECUTE ON FUNCTION \"WYSTAWCA\" TO TRIGGER \"%1\"").arg(name));
        exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO TRIGGER \"%1\"").arg(name));
    }
    // NR_Delegacje removes the old entry only when it belongs to this trip, so a repeated number
    // that an older trip registered stays in place. A clash on the insert becomes E_ODMOWA, and
    // the statement that changed the trip fails with it.
    exec(db, QStringLiteral("GRANT SELECT, INSERT, DELETE ON \"NumeryDelegacji\" TO TRIGGER \"NR_Delegacje\""));
    exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO TRIGGER \"NR_Delegacje\""));
}

struct Column {
    QString name;
    // The type and length come from RDB$FIELDS. The length is the character length, or 0 when the
    // field has none.
    int type = 0, length = 0;
};

QString asText(const QString& value, const Column& c)
{
    // Fields of type 14 or 37 go into the trail as they are, cut to 500 characters when longer, to
    // fit "Stara" and "Nowa". Every other type is cast to VARCHAR(50).
    if (c.type == 14 || c.type == 37) return c.length > 500 ? QStringLiteral("SUBSTRING(%1 FROM 1 FOR 500)").arg(value) : value;
    return QStringLiteral("CAST(%1 AS VARCHAR(50))").arg(value);
}

// One trigger a table: an insert as one line, a change as one line a changed column, a deletion as
// one line a column that held a value (what was deleted can be read back).
void makeTrail(Database& db, const QString& table)
{
    DataSet fields(db);
    // Computed fields and fields of type 261 are left out. Columns keep their table order, which
    // is the order the trigger writes them in.
    fields.open(QStringLiteral("Select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$CHARACTER_LENGTH, 0) from RDB$RELATION_FIELDS rf "
                               "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME='%1' "
                               "and f.RDB$COMPUTED_BLR is null and f.RDB$FIELD_TYPE <> 261 order by rf.RDB$FIELD_POSITION")
                    .arg(Sql::quote(table)));
    QList<Column> columns;
    bool hasTrip = false;
    for (int r = 0; r < fields.recordCount(); ++r) {
        columns << Column{fields.value(r, 0).asString(), int(fields.value(r, 1).asInteger()), int(fields.value(r, 2).asInteger())};
        hasTrip = hasTrip || columns.last().name == QLatin1String("ID_D");
    }
    DataSet keys(db);
    keys.open(QStringLiteral("Select trim(s.RDB$FIELD_NAME) from RDB$RELATION_CONSTRAINTS k join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME=k.RDB$INDEX_NAME "
                             "where k.RDB$RELATION_NAME='%1' and k.RDB$CONSTRAINT_TYPE='PRIMARY KEY' order by s.RDB$FIELD_POSITION")
                  .arg(Sql::quote(table)));
    QStringList keyOld, keyNew;
    for (int r = 0; r < keys.recordCount(); ++r) {
        const QString k = Catalog::identifier(keys.value(r, 0).asString());
        Column c;
        for (const Column& col : columns)
            if (Catalog::identifier(col.name) == k) c = col;
        keyOld << asText(QStringLiteral("OLD.") + k, c);
        keyNew << asText(QStringLiteral("NEW.") + k, c);
    }
    // A table without a primary key gets no trail trigger at all.
    if (keyOld.isEmpty()) return;
    // :k and :d are the trigger's own variables, set once before any line is written. %3 to %5
    // take the column name and the old and new values, already in SQL form.
    const QString line = QStringLiteral(
        "INSERT INTO \"HistoriaZmian\" (\"ID_HZ\",\"Tabela\",\"Klucz\",\"ID_D\",\"Zmiana\",\"Kolumna\",\"Stara\",\"Nowa\",\"Uzytkownik\",\"Czas\","
        "\"Transakcja\") VALUES (GEN_ID(GEN_HISTORIA, 1), '%1', :k, :d, '%2', %3, %4, %5, CURRENT_USER, CURRENT_TIMESTAMP, CURRENT_TRANSACTION); ");
    QString changes, deletions;
    for (const Column& c : columns) {
        const QString col = Catalog::identifier(c.name);
        const QString changed = line.arg(table, QStringLiteral("U"), QLatin1Char('\'') + c.name + QLatin1Char('\''),
                                         asText(QStringLiteral("OLD.") + col, c), asText(QStringLiteral("NEW.") + col, c));
        // A row moved to another trip is in the history of both.
        const bool move = hasTrip && c.name == QLatin1String("ID_D");
        // A change of "ID_D" writes its line twice. The copy has :d replaced by OLD."ID_D", so the
        // line is filed under the old trip as well as the new one.
        changes += QStringLiteral("IF (OLD.%1 IS DISTINCT FROM NEW.%1) THEN ").arg(col)
                   + (move ? QStringLiteral("BEGIN ") + changed + QString(changed).replace(QStringLiteral(":d,"), QStringLiteral("OLD.\"ID_D\","))
                                 + QStringLiteral("END ")
                           : changed);
        // Only columns that held a value are written on deletion, so nulls add no lines.
        deletions += QStringLiteral("IF (OLD.%1 IS NOT NULL) THEN ").arg(col)
                     + line.arg(table, QStringLiteral("D"), QLatin1Char('\'') + c.name + QLatin1Char('\''), asText(QStringLiteral("OLD.") + col, c),
                                QStringLiteral("NULL"));
    }
    const QString name = QStringLiteral("HZ_") + table;
    // The trigger runs AFTER the change at position 20, so refused changes never reach the trail.
    // The key is the key columns joined with '/', taken from OLD on delete and from NEW otherwise.
    // For example, a two-column key with values 3 and 7 gives "3/7". An insert writes a single
    // line with null column and values.
    exec(db, QStringLiteral("CREATE OR ALTER TRIGGER %1 FOR %2 ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 20 AS "
                            "DECLARE k VARCHAR(100); DECLARE d INTEGER; "
                            "BEGIN IF (%3) THEN EXIT; "
                            "  k = IIF(DELETING, %4, %5); "
                            "  d = %6; "
                            "  IF (INSERTING) THEN %7 "
                            "  ELSE IF (DELETING) THEN BEGIN %8 END "
                            "  ELSE BEGIN %9 END "
                            "END")
                 .arg(Catalog::identifier(name), Catalog::identifier(table), QLatin1String(ToolWrites), keyOld.join(QStringLiteral(" || '/' || ")),
                      keyNew.join(QStringLiteral(" || '/' || ")),
                      hasTrip ? QStringLiteral("IIF(DELETING, OLD.\"ID_D\", NEW.\"ID_D\")") : QStringLiteral("NULL"),
                      line.arg(table, QStringLiteral("I"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL")), deletions,
                      changes));
    exec(db, QStringLiteral("GRANT INSERT ON \"HistoriaZmian\" TO TRIGGER %1").arg(Catalog::identifier(name)));
    exec(db, QStringLiteral("GRANT USAGE ON GENERATOR GEN_HISTORIA TO TRIGGER %1").arg(Catalog::identifier(name)));
}

// A rate a settled trip was converted with stays as it was: its trip's settlement names it.
void makeSettledRateRule(Database& db)
{
    if (!Catalog::tableExists(db, QStringLiteral("KursyWalut")) || !Catalog::tableExists(db, QStringLiteral("DelegacjeEtapy"))) return;
    // Only a change to "Kurs", "Data" or "Waluta" is checked. A rate counts as used when a settled
    // trip's foreign part has the same currency and its "Kurs_Data" or "Zaliczka_Kurs_Data" equals
    // the rate's date, or when one of that trip's stages has the same currency and "Kurs_Data".
    // The message names the first such trip found.
    exec(db, QStringLiteral(
                 "CREATE OR ALTER TRIGGER \"ZAMK_KursyWalut\" FOR \"KursyWalut\" ACTIVE BEFORE UPDATE OR DELETE POSITION 10 AS "
                 "DECLARE nr VARCHAR(1000); "
                 "BEGIN IF (%1) THEN EXIT; "
                 "  IF (UPDATING AND OLD.\"Kurs\" IS NOT DISTINCT FROM NEW.\"Kurs\" AND OLD.\"Data\" IS NOT DISTINCT FROM NEW.\"Data\" "
                 "    AND OLD.\"Waluta\" IS NOT DISTINCT FROM NEW.\"Waluta\") THEN EXIT; "
                 "  SELECT FIRST 1 TRIM(d.\"Nr_Del\") FROM \"Delegacje\" d JOIN \"DelegacjeZagraniczne\" z ON z.\"ID_D\" = d.\"ID_D\" "
                 "    WHERE d.\"Roz\" = 1 AND ((z.\"Waluta\" = OLD.\"Waluta\" AND (z.\"Kurs_Data\" = OLD.\"Data\" OR z.\"Zaliczka_Kurs_Data\" = OLD.\"Data\")) "
                 "      OR EXISTS (SELECT 1 FROM \"DelegacjeEtapy\" e WHERE e.\"ID_D\" = d.\"ID_D\" AND e.\"Waluta\" = OLD.\"Waluta\" "
                 "        AND e.\"Kurs_Data\" = OLD.\"Data\")) INTO :nr; "
                 "  IF (nr IS NOT NULL) THEN EXCEPTION E_ODMOWA 'Kursem ' || TRIM(OLD.\"Waluta\") || ' z dnia ' || OLD.\"Data\" "
                 "    || ' przeliczono rozliczoną delegację ' || nr || ': tego kursu nie można zmienić ani usunąć.'; "
                 "END")
                 .arg(QLatin1String(ToolWrites)));
    for (const char* table : {"Delegacje", "DelegacjeZagraniczne", "DelegacjeEtapy"})
        exec(db, QStringLiteral("GRANT SELECT ON \"%1\" TO TRIGGER \"ZAMK_KursyWalut\"").arg(QLatin1String(table)));
    exec(db, QStringLiteral("GRANT USAGE ON EXCEPTION E_ODMOWA TO TRIGGER \"ZAMK_KursyWalut\""));
}

// The program's role may do to each table what the windows do: no window deletes a rate, a country's
// figures, an exchange rate, a setting or the version, nor writes the version's row or the trail.
void narrowTheRole(Database& db)
{
    // DELETE is revoked only from the tables that exist, so a database without one of them does
    // not fail here.
    for (const char* table : {"Stawki", "DietyZagraniczne", "KursyWalut", "Ustawienia"})
        if (Catalog::tableExists(db, QLatin1String(table)))
            exec(db, QStringLiteral("REVOKE DELETE ON \"%1\" FROM ROLE \"DELEGACJE\"").arg(QLatin1String(table)));
    exec(db, QStringLiteral("REVOKE INSERT, DELETE ON \"Conf\" FROM ROLE \"DELEGACJE\""));
}
}

void install(Database& db)
{
    // The order matters. makeObjects creates the exception, procedure, generator and trail table
    // that the later triggers use, and the trail comes last, once every table it may trace is in
    // place.
    narrowTheRole(db);
    makeObjects(db);
    makeClosedTripRules(db);
    makeClosedPeriodRules(db);
    makeSettledRateRule(db);
    makeRegisters(db);
    for (const char* table : Traced)
        if (Catalog::tableExists(db, QLatin1String(table))) makeTrail(db, QLatin1String(table));
}

// The constructor sets the session flag that ToolWrites reads, for as long as this object lives.
// The triggers skip their rules only when the flag reads '1' and the user is SYSDBA or holds
// RDB$ADMIN.
AsTool::AsTool(Database& db) : db_(db) { db_.setFlag(Database::FlagScope::Session, QLatin1String(ToolFlag)); }

AsTool::~AsTool()
{
    try {
        // An empty value makes the coalesce test fail, so every trigger applies its rules again
        // for the rest of the session.
        db_.setFlag(Database::FlagScope::Session, QLatin1String(ToolFlag), QString());
    } catch (...) {  // the connection is gone, and its session flag with it
    }
}
}
