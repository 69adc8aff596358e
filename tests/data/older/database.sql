-- An office's database as programs before this one made it, written from the published schema alone:
-- the nine base tables with the lengths and number types an older program chose, then each version's
-- own statements, with Polish texts in every table. The test runs the sections up to the version it
-- wants, after a CREATE DATABASE of the character set it wants.

-- section 0.0
CREATE TABLE "Pracownicy" ("ID_P" INTEGER NOT NULL PRIMARY KEY, "Imie" VARCHAR(30), "Nazwisko" VARCHAR(40), "Stanowisko" VARCHAR(40));
CREATE TABLE "Samochody" ("ID_S" INTEGER NOT NULL PRIMARY KEY, "Producent" VARCHAR(30), "Marka" VARCHAR(30), "Pojemnosc" VARCHAR(10),
  "Rok" VARCHAR(4), "Nr_rej" VARCHAR(10));
CREATE TABLE "Delegacje" ("ID_D" INTEGER NOT NULL PRIMARY KEY, "ID_P" INTEGER, "Miasto" VARCHAR(50), "Zaliczka" DOUBLE PRECISION,
  "Ilosc_dni" INTEGER, "Hotel" INTEGER, "Roz" SMALLINT, "Data_Od" DATE, "Data_Do" DATE, "Nr_Del" VARCHAR(20), "Diety" DOUBLE PRECISION,
  "Samochod" VARCHAR(30));
CREATE TABLE "Faktury" ("ID_F" INTEGER NOT NULL PRIMARY KEY, "ID_P" INTEGER, "ID_D" INTEGER, "Roz" SMALLINT, "Wystawil" INTEGER,
  "Towar" VARCHAR(40), "Kwota" NUMERIC(15,2), "Nr_Fv" VARCHAR(20), "Data" DATE);
CREATE TABLE "Firmy" ("ID_F" INTEGER NOT NULL PRIMARY KEY, "Nazwa" VARCHAR(100), "Ulica" VARCHAR(60), "Miasto" VARCHAR(40), "Kod" VARCHAR(6),
  "Nip" VARCHAR(13), "telefon" VARCHAR(20));
CREATE TABLE "Hotel" ("ID_H" INTEGER NOT NULL PRIMARY KEY, "Nazwa" VARCHAR(100), "Ulica" VARCHAR(60), "Miasto" VARCHAR(40), "Kod" VARCHAR(6),
  "Nip" VARCHAR(13), "Telefon" VARCHAR(20));
CREATE TABLE "JST" ("ID" INTEGER NOT NULL PRIMARY KEY, "Nazwa" VARCHAR(60));
CREATE TABLE "Kilometrowka" ("ID_K" INTEGER NOT NULL PRIMARY KEY, "Data" DATE, "Skad" VARCHAR(50), "Dokad" VARCHAR(50), "Kilometry" FLOAT,
  "ID_D" INTEGER, "ID_P" INTEGER);
CREATE TABLE "Stawki" ("ID_ST" INTEGER NOT NULL PRIMARY KEY, "Wartosc" INTEGER, "Aktualne" CHAR(1), "Parent" VARCHAR(4));
CREATE GENERATOR GEN_PB;
SET GENERATOR GEN_PB TO 100;
COMMIT;
INSERT INTO "Pracownicy" VALUES (1, 'Łukasz', 'Żółkiewski', 'Kierowca');
INSERT INTO "Pracownicy" VALUES (2, 'Zofia', 'Śliwa', 'Księgowa');
INSERT INTO "Pracownicy" VALUES (3, 'Jan', 'Lis', 'Handlowiec');
INSERT INTO "Pracownicy" VALUES (4, 'Ewa', 'Łoś', 'Dyrektor ds. sprzedaży');
INSERT INTO "Pracownicy" VALUES (5, 'Anna', 'Nowak', 'Asystentka');
INSERT INTO "Samochody" VALUES (1, 'Škoda', 'Octavia', '1968', '2012', 'GD 4567A');
INSERT INTO "Samochody" VALUES (2, 'Fiat', 'Dućato', '2287', '2015', 'GD 777KL');
INSERT INTO "Firmy" VALUES (1, 'Firma nieokreślona', '', '', '', '', '');
INSERT INTO "Firmy" VALUES (2, 'Stacja Paliw Północ Sp. z o.o.', 'ul. Źródlana 5', 'Gdańsk', '80-001', '5840000001', '58 300 00 00');
INSERT INTO "Hotel" VALUES (1, 'Bez hotelu', '', '', '', '', '');
INSERT INTO "Hotel" VALUES (2, 'Hotel Żuraw', 'ul. Wały Jagiellońskie 2', 'Gdańsk', '80-887', '5830000002', '58 301 00 00');
INSERT INTO "JST" VALUES (1, 'Gdańsk');
INSERT INTO "JST" VALUES (2, 'Łódź');
INSERT INTO "JST" VALUES (3, 'Kraków');
INSERT INTO "JST" VALUES (4, 'Świnoujście');
INSERT INTO "Delegacje" VALUES (1, 1, 'Łódź', 300, 2, 2, 1, '2011-03-14', '2011-03-15', 'D/1/2011', 60, 'Octavia');
INSERT INTO "Delegacje" VALUES (2, 2, 'Kraków', 0, 1, 1, 0, '2011-04-05', '2011-04-05', 'D/2/2011', 30, 'Octavia');
INSERT INTO "Delegacje" VALUES (3, 4, 'Świnoujście', 150.5, 3, 2, 0, '2011-05-09', '2011-05-11', 'D/Ś/3', 90, 'Dućato');
INSERT INTO "Faktury" VALUES (1, 1, 1, 1, 2, 'Olej napędowy', 250.5, 'FV/1/2011', '2011-03-14');
INSERT INTO "Faktury" VALUES (2, 1, 1, 1, 2, 'Nocleg, pokój 1-os.', 180, 'FV/2/2011', '2011-03-15');
INSERT INTO "Faktury" VALUES (3, 4, 3, 0, 2, 'Parking Śródmieście', 12.4, 'PŚ/44', '2011-05-09');
INSERT INTO "Kilometrowka" VALUES (1, '2011-03-14', 'Gdańsk', 'Łódź', 340, 1, 1);
INSERT INTO "Kilometrowka" VALUES (2, '2011-05-09', 'Gdańsk', 'Świnoujście', 365.5, 3, 4);
INSERT INTO "Stawki" VALUES (1, 30, '1', '1d');
INSERT INTO "Stawki" VALUES (2, 30, '1', '2d');
COMMIT;

-- section 1.3
Create Table "Conf" ("ID_C" INTEGER NOT NULL, "Ver" DOUBLE PRECISION, CONSTRAINT "PK_Conf" PRIMARY KEY ("ID_C"));
COMMIT;
Insert INTO "Conf" Values (1,1.3);
UPDATE "Delegacje" SET "Samochod"='GD 4567A' where "Samochod"='Octavia';
UPDATE "Delegacje" SET "Samochod"='GD 777KL' where "Samochod"='Dućato';
ALTER TABLE "Faktury" ADD "Paliwo" Float;
ALTER TABLE "Stawki" ADD "Uwagi" Char(100);
ALTER TABLE "Hotel" ADD "Uwagi" Char(500);
COMMIT;
UPDATE "Stawki" SET "Uwagi"='brak uwag';
UPDATE "Hotel" SET "Uwagi"='brak uwag';
UPDATE "Hotel" SET "Uwagi"='Śniadanie wliczone, parking płatny' WHERE "ID_H"=2;
UPDATE "Faktury" SET "Paliwo"=42.5 WHERE "ID_F"=1;
COMMIT;

-- section 2.5
Create Table "FakturyEksp" ("ID_FE" INTEGER NOT NULL, "ID_P" INTEGER NOT NULL, "Nr_Fv" CHAR(20), "Data" DATE, "Roz" INTEGER NOT NULL, "Platnosc" DOUBLE PRECISION, "Wystawil" INTEGER NOT NULL, "Towar" CHAR(20), "Kwota" VARCHAR(24),CONSTRAINT "PK_FakturyEksp" PRIMARY KEY ("ID_FE"));
Create Table "Ubezpieczenia" ("ID_UB" INTEGER NOT NULL, "ID_P" INTEGER NOT NULL, "ID_S" INTEGER NOT NULL, "Ubezpieczyciel" CHAR(100), "DataOD" DATE, "DataDO" DATE, "NR_P" CHAR(20),CONSTRAINT "PK_Ubezpieczenia" PRIMARY KEY ("ID_UB"));
Create Table "Przeglady" ("ID_PR" INTEGER NOT NULL, "ID_P" INTEGER NOT NULL, "ID_S" INTEGER NOT NULL, "Wystawil" CHAR(100), "Data_Od" DATE, "Data_Do" DATE,CONSTRAINT "PK_Przeglady" PRIMARY KEY ("ID_PR"));
ALTER TABLE "FakturyEksp" ADD "Zaliczka" DOUBLE PRECISION;
ALTER TABLE "FakturyEksp" ADD "ID_S" Integer;
Create Table "FakturyEkspPoz" ("ID_Poz" INTEGER NOT NULL, "ID_FE" INTEGER NOT NULL, "Nazwa" CHAR(100), "Kwota" VARCHAR(24),CONSTRAINT "PK_FakturyEkspPoz" PRIMARY KEY ("ID_Poz"));
SET TERM ^ ;
CREATE TRIGGER TRIG_Ubezpieczenia_1 FOR "Ubezpieczenia" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID_UB = GEN_ID(GEN_PB,1); END^
CREATE TRIGGER TRIG_Przeglady_1 FOR "Przeglady" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID_PR = GEN_ID(GEN_PB,1); END^
SET TERM ; ^
ALTER TABLE "FakturyEksp" ADD "Przebieg" FLOAT;
ALTER TABLE "Samochody" ADD "Status" CHAR(12);
UPDATE "Conf" SET "Ver"=2.5 where "ID_C"=1;
COMMIT;
UPDATE "Samochody" SET "Status"='aktywny' WHERE "ID_S"=1;
INSERT INTO "FakturyEksp" VALUES (1, 1, 'FV/Ż/12', '2012-05-10', 0, 0, 2, NULL, '123.45', 0, 1, 45678);
INSERT INTO "FakturyEkspPoz" VALUES (1, 1, 'Wymiana oleju, filtr powietrza', '123.45');
INSERT INTO "Ubezpieczenia" VALUES (0, 1, 1, 'Towarzystwo Ubezpieczeń „Śląsk”', '2012-01-01', '2012-12-31', 'PL/ŁÓ/1');
INSERT INTO "Przeglady" VALUES (0, 1, 1, 'Stacja Kontroli Pojazdów Łódź', '2012-02-01', '2013-01-31');
COMMIT;

-- section 3.2
SET TERM ^ ;
CREATE TRIGGER TRIG_JST_1 FOR "JST" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID = GEN_ID(GEN_PB,1); END^
SET TERM ; ^
Create Table "Produkt" ("ID_PROD" INTEGER NOT NULL, "ProduktA" INTEGER, "ProduktB" INTEGER, "ProduktC" INTEGER, "ProduktD" INTEGER, "ProduktE" INTEGER, "ProduktF" INTEGER, "ProduktG" INTEGER, "ProduktH" INTEGER, "ProduktI" INTEGER, "ProduktJ" INTEGER, "Ogolne" INTEGER, "Inne" VARCHAR(50),CONSTRAINT "PK_Produkt" PRIMARY KEY ("ID_PROD"));
SET TERM ^ ;
CREATE TRIGGER TRIG_PROD_1 FOR "Produkt" ACTIVE BEFORE INSERT POSITION 0 AS BEGIN NEW.ID_PROD = GEN_ID(GEN_PB,1); END^
SET TERM ; ^
ALTER TABLE "Faktury" ADD "ID_DZIAL" INTEGER, ADD "ID_PROD" INTEGER;
ALTER TABLE "Produkt" ADD "ID_FV" INTEGER;
ALTER TABLE "Delegacje" ADD "Data_P" Date, ADD "Data_R" Date;
INSERT INTO "Conf" Values(2,1);
UPDATE "Conf" SET "Ver"=3.2 where "ID_C"=1;
COMMIT;
INSERT INTO "JST" ("ID", "Nazwa") VALUES (0, 'Żywiec');
INSERT INTO "Produkt" ("ProduktA","ProduktB","ProduktC","ProduktD","ProduktE","ProduktF","ProduktG","ProduktH","ProduktI","ProduktJ","Ogolne","Inne","ID_FV")
  VALUES (1,0,0,0,0,0,0,0,0,0,0,'Szkolenie „Łódź”',1);
UPDATE "Faktury" SET "ID_DZIAL"=1, "ID_PROD"=(SELECT MAX("ID_PROD") FROM "Produkt") WHERE "ID_F"=1;
UPDATE "Delegacje" SET "Data_P"='2011-03-16', "Data_R"='2011-03-20' WHERE "ID_D"=1;
COMMIT;

-- section year
-- A year of an office's work at 3.2: 180 trips of five people two days apart (the first 120 settled),
-- three invoices and one leg each, in both cars and both hotels.
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE i INTEGER = 0;
DECLARE d DATE;
BEGIN
  WHILE (i < 180) DO BEGIN
    d = DATEADD(2 * i DAY TO DATE '2025-01-02');
    INSERT INTO "Delegacje" VALUES (100 + :i, 1 + MOD(:i, 5), IIF(MOD(:i, 3) = 0, 'Łódź', 'Świnoujście'), MOD(:i, 4) * 50.5, 2,
      1 + MOD(:i, 2), IIF(:i < 120, 1, 0), :d, DATEADD(1 DAY TO :d), 'R/' || :i || '/2025', 45 * (1 + MOD(:i, 2)),
      IIF(MOD(:i, 2) = 0, 'GD 4567A', 'GD 777KL'), NULL, NULL);
    INSERT INTO "Faktury" VALUES (1000 + 3 * :i, 1 + MOD(:i, 5), 100 + :i, IIF(:i < 120, 1, 0), 2, 'Paliwo', 12.34 + MOD(:i, 10), 'P/' || :i, :d, 30.5, NULL, 0);
    INSERT INTO "Faktury" VALUES (1001 + 3 * :i, 1 + MOD(:i, 5), 100 + :i, IIF(:i < 120, 1, 0), 2, 'Nocleg', 189.99, 'N/' || :i, :d, NULL, NULL, 0);
    INSERT INTO "Faktury" VALUES (1002 + 3 * :i, 1 + MOD(:i, 5), 100 + :i, IIF(:i < 120, 1, 0), 2, 'Parking Śródmieście', 7.5 * MOD(:i, 3), 'PS/' || :i, :d, NULL, NULL, 0);
    INSERT INTO "Kilometrowka" VALUES (100 + :i, :d, 'Gdańsk', IIF(MOD(:i, 3) = 0, 'Łódź', 'Świnoujście'), 100 + MOD(:i, 50), 100 + :i, 1 + MOD(:i, 5));
    i = i + 1;
  END
END^
SET TERM ; ^
-- The older program let a trip's number be typed twice.
INSERT INTO "Delegacje" VALUES (999, 1, 'Łódź', 0, 1, 1, 0, '2025-12-30', '2025-12-30', 'R/5/2025', 45, 'GD 4567A', NULL, NULL);
COMMIT;
