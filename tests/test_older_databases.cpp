// An office's existing database, written by older programs from the published schema alone (never by
// this program's own schema code), at several versions and in the character sets a Windows program
// used, comes up in the real start window to the same database as the one delivered today.
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "core/Start.h"
#include "dictionaries/ExchangeRates.h"
#include "trips/ForeignTripForm.h"
#include "trips/Kilometrowka.h"
#include "trips/Nowa_DEL.h"
#include "vehicles/MileageRecordForm.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
const char* const Sections[] = {"0.0", "1.3", "2.5", "3.2"};

// One section of the test's own file.
QString section(const QString& name)
{
    // The path comes from the OLDER_DB_SQL build definition, and the whole file is read again on
    // every call, so each section costs one full read.
    QFile file(QStringLiteral(OLDER_DB_SQL));
    if (!file.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("cannot read ") + file.fileName());
    const QString all = QString::fromUtf8(file.readAll());
    // The marker ends in a newline, so asking for "1.3" cannot match a line such as "-- section
    // 1.30"; the returned text starts with this marker line.
    const QString marker = QStringLiteral("-- section %1\n").arg(name);
    const int from = all.indexOf(marker);
    if (from < 0) throw AppError(QStringLiteral("no section ") + name);
    // The search for the next marker starts after this one's text; with none found, the section
    // runs to the end of the file. For example, from=100 and to=250 give mid(100, 150).
    const int to = all.indexOf(QStringLiteral("-- section "), from + marker.size());
    return all.mid(from, to < 0 ? -1 : to - from);
}

// The statements up to (and with) the section of `version`, then any further sections named.
QString scriptUpTo(const QString& version, const QStringList& more = {})
{
    QString out;
    // Sections are joined in the order of the array, and the loop stops right after the requested
    // one; a version not in the array yields all four sections.
    for (const char* s : Sections) {
        out += section(QLatin1String(s));
        if (version == QLatin1String(s)) break;
    }
    // Extra sections such as "year" are appended after the version's statements, so they run
    // against the finished older schema.
    for (const QString& name : more) out += section(name);
    return out;
}

// Builds the database with isql-fb, an independent client. A NONE database gets the raw Windows code
// page bytes of its texts, as a Windows program that never declared an encoding left them.
void buildOlderDatabase(const QString& path, const QString& charset, const QString& version, const QStringList& more = {})
{
    // Removed first so that CREATE DATABASE does not fail on a file left by an earlier run.
    QFile::remove(path);
    const QString script = QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PASSWORD 'masterkey' DEFAULT CHARACTER SET %2;\n")
                               .arg(path, charset)
                           + scriptUpTo(version, more);
    // For NONE the whole script, CREATE line included, is encoded as windows-1250; every other
    // character set gets UTF-8 bytes.
    const bool rawBytes = charset == QLatin1String("NONE");
    QByteArray bytes = script.toUtf8();
    if (rawBytes) {
        QStringEncoder cp1250("windows-1250");
        // ASSERT_* in a void helper only returns from the helper, so callers check HasFatalFailure
        // afterwards.
        ASSERT_TRUE(cp1250.isValid());
        bytes = cp1250.encode(script);
    }
    // From a file: isql-fb reading its standard input drops the bytes of the Windows code page.
    QFile file(path + QStringLiteral(".sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QProcess isqlFb;
    // -bail stops at the first failing statement, and -ch sets the connection character set to the
    // one the file's bytes are in, WIN1250 for raw bytes and UTF8 otherwise.
    isqlFb.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"),
                                             rawBytes ? QStringLiteral("WIN1250") : QStringLiteral("UTF8"), QStringLiteral("-i"), file.fileName()});
    // Allows 60 seconds, and a timeout fails the build outright.
    ASSERT_TRUE(isqlFb.waitForFinished(60000));
    // Both output streams are joined so that a nonzero exit code prints whatever isql-fb said.
    const QString said = QString::fromUtf8(isqlFb.readAllStandardOutput() + isqlFb.readAllStandardError());
    ASSERT_EQ(isqlFb.exitCode(), 0) << said.toStdString();
}

// Every part of a schema, one line each, in a fixed order. Text columns of the nine tables an office's
// database brought with it are compared without their length and numbers by their kind (those are the
// office's own); every column the program added, every table it made, is compared whole.
QStringList describeSchema(Database& db)
{
    // These tables' columns are compared loosely, by kind only, unless the column is also listed
    // in programColumns.
    static const QStringList officeTables = {"Pracownicy", "Samochody", "Delegacje", "Faktury", "Firmy",
                                             "Hotel",      "JST",       "Kilometrowka", "Stawki"};
    // Columns the program adds to office tables, named "Table.Column", which are compared with
    // their exact type like any program-made column.
    static const QStringList programColumns = {"Delegacje.Data_P", "Delegacje.Data_R", "Delegacje.Zwrot_Km", "Faktury.Paliwo",
                                               "Faktury.ID_DZIAL", "Faktury.ID_PROD",   "Hotel.Uwagi",        "Stawki.Uwagi",
                                               "Samochody.Status"};
    QStringList out;
    // Runs one query and turns each row into a line, with the prefix naming the kind of schema
    // object so lines of different kinds cannot collide.
    auto add = [&](const QString& prefix, const QString& sql, const std::function<QString(const DataSet&, int)>& line) {
        DataSet q(db);
        q.open(sql);
        for (int r = 0; r < q.recordCount(); ++r) out << prefix + line(q, r);
    };
    auto cells = [](const DataSet& q, int r) {
        QStringList c;
        // simplified() collapses whitespace, so CHAR padding and the layout of trigger or default
        // source do not make lines differ.
        for (int i = 0; i < q.fieldCount(); ++i) c << q.value(r, i).asString().simplified();
        return c.join(QLatin1Char(' '));
    };
    // The database's default character set is part of the comparison, so an upgraded WIN1250 or
    // NONE database must end with the delivered one's.
    add(QStringLiteral("default character set "), QStringLiteral("select trim(RDB$CHARACTER_SET_NAME) from RDB$DATABASE"), cells);
    // Character set and collation are left-joined, so non-text columns get empty strings; the
    // collation id falls back from the column to its domain and then to 0.
    add(QStringLiteral("column "),
        QStringLiteral("select trim(rf.RDB$RELATION_NAME), trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SCALE,0), "
                       "coalesce(f.RDB$FIELD_PRECISION,0), coalesce(f.RDB$CHARACTER_LENGTH,0), coalesce(trim(cs.RDB$CHARACTER_SET_NAME),''), "
                       "coalesce(trim(co.RDB$COLLATION_NAME),''), coalesce(rf.RDB$NULL_FLAG,0), coalesce(rf.RDB$DEFAULT_SOURCE,'') "
                       "from RDB$RELATION_FIELDS rf join RDB$RELATIONS r on r.RDB$RELATION_NAME=rf.RDB$RELATION_NAME "
                       "join RDB$FIELDS f on f.RDB$FIELD_NAME=rf.RDB$FIELD_SOURCE "
                       "left join RDB$CHARACTER_SETS cs on cs.RDB$CHARACTER_SET_ID=f.RDB$CHARACTER_SET_ID "
                       "left join RDB$COLLATIONS co on co.RDB$CHARACTER_SET_ID=f.RDB$CHARACTER_SET_ID "
                       "  and co.RDB$COLLATION_ID=coalesce(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) "
                       "where r.RDB$SYSTEM_FLAG=0 order by rf.RDB$RELATION_NAME, rf.RDB$FIELD_POSITION"),
        [](const DataSet& q, int r) {
            const QString table = q.value(r, 0).asString(), column = q.value(r, 1).asString();
            const int type = int(q.value(r, 2).asInteger()), scale = int(q.value(r, 3).asInteger());
            // A column counts as the office's only if its table is an office table and it is not
            // one of the columns the program adds.
            const bool theOffices = officeTables.contains(table) && !programColumns.contains(table + QLatin1Char('.') + column);
            QString kind;
            // The code treats field types 14 and 37 as CHAR and VARCHAR.
            if (type == 14 || type == 37) {
                // Office text columns drop their length but keep character set and collation, so
                // an office column of any length matches if it ends in the same character set and
                // collation.
                const QString text = theOffices ? QStringLiteral("text")
                                     : QStringLiteral("%1(%2)").arg(type == 14 ? QStringLiteral("CHAR") : QStringLiteral("VARCHAR")).arg(q.value(r, 5).asInteger());
                kind = QStringLiteral("%1 %2 %3").arg(text, q.value(r, 6).asString(), q.value(r, 7).asString());
            } else if (theOffices) {
                // Office numbers are reduced to three kinds: types 7, 8 and 16 with scale 0 are
                // whole numbers, type 12 is a date, and anything else is a number. So SMALLINT and
                // INTEGER compare equal.
                const bool whole = (type == 7 || type == 8 || type == 16) && scale == 0;
                kind = type == 12 ? QStringLiteral("date") : whole ? QStringLiteral("whole number") : QStringLiteral("number");
            } else {
                // Program-made columns must match exactly in type, scale and precision.
                kind = QStringLiteral("type %1 scale %2 precision %3").arg(type).arg(scale).arg(q.value(r, 4).asInteger());
            }
            // The null flag and the default's source are compared for every column, office columns
            // included.
            return QStringLiteral("%1.%2 %3 notnull=%4 %5")
                .arg(table, column, kind, q.value(r, 8).asString(), q.value(r, 9).asString().simplified());
        });
    // Keys and indexes by their table and columns (an older program left the key's name to the engine).
    add(QStringLiteral("index "),
        QStringLiteral("select trim(i.RDB$RELATION_NAME), coalesce(trim(c.RDB$CONSTRAINT_TYPE), trim(i.RDB$INDEX_NAME)), coalesce(i.RDB$UNIQUE_FLAG,0), coalesce(i.RDB$INDEX_TYPE,0), "
                       "(select list(trim(s.RDB$FIELD_NAME), ',') from (select s2.RDB$FIELD_NAME from RDB$INDEX_SEGMENTS s2 "
                       "  where s2.RDB$INDEX_NAME=i.RDB$INDEX_NAME order by s2.RDB$FIELD_POSITION) s) "
                       "from RDB$INDICES i left join RDB$RELATION_CONSTRAINTS c on c.RDB$INDEX_NAME=i.RDB$INDEX_NAME "
                       "where coalesce(i.RDB$SYSTEM_FLAG,0)=0 order by 1, 5, 2"),
        cells);
    // The trigger's full source, type, sequence and active flag are all compared, so any
    // difference in a trigger's body shows up.
    add(QStringLiteral("trigger "),
        QStringLiteral("select trim(RDB$TRIGGER_NAME), trim(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, RDB$TRIGGER_SEQUENCE, "
                       "coalesce(RDB$TRIGGER_INACTIVE,0), RDB$TRIGGER_SOURCE from RDB$TRIGGERS where coalesce(RDB$SYSTEM_FLAG,0)=0 order by 1"),
        cells);
    add(QStringLiteral("generator "), QStringLiteral("select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG,0)=0 order by 1"),
        cells);
    add(QStringLiteral("collation "),
        QStringLiteral("select trim(RDB$COLLATION_NAME), RDB$CHARACTER_SET_ID, trim(RDB$BASE_COLLATION_NAME), RDB$COLLATION_ATTRIBUTES, "
                       "RDB$SPECIFIC_ATTRIBUTES from RDB$COLLATIONS where coalesce(RDB$SYSTEM_FLAG,0)=0 order by 1"),
        cells);
    add(QStringLiteral("role "), QStringLiteral("select trim(RDB$ROLE_NAME) from RDB$ROLES where coalesce(RDB$SYSTEM_FLAG,0)=0 order by 1"), cells);
    // Only privileges granted to the DELEGACJE user are compared.
    add(QStringLiteral("grant "),
        QStringLiteral("select trim(RDB$USER), trim(RDB$PRIVILEGE), trim(RDB$RELATION_NAME), coalesce(trim(RDB$FIELD_NAME),'') "
                       "from RDB$USER_PRIVILEGES where RDB$USER='DELEGACJE' order by 1, 3, 2, 4"),
        cells);
    // The test compares these lines as two sets in both directions, so their order only helps
    // reading and a repeated line is not counted.
    return out;
}

// The program as an office starts it: the real start window on the database conf.txt names.
struct Program {
    ScriptedMessages messages;
    Database db;
    Windows windows{db};
    TForm7& start = *windows.Form7;
};

// Returns the first column of every row, trimmed so that CHAR padding is dropped.
QStringList column(Database& db, const QString& sql)
{
    DataSet q(db);
    q.open(sql);
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) out << q.value(r, 0).asString().trimmed();
    return out;
}

// Lines of `from` that are absent from `in`; a line present once in `in` satisfies any number of
// copies in `from`.
QStringList missing(const QStringList& from, const QStringList& in)
{
    QStringList out;
    for (const QString& line : from)
        if (!in.contains(line)) out << line;
    return out;
}
}

TEST(OlderDatabases, ComeUpToTheDeliveredDatabaseWithTheirPolishTexts)
{
    // A freshly delivered database whose description is the target for every upgraded one.
    TestDb delivered;
    const QStringList expected = describeSchema(delivered.db());
    // Guards against a broken description, because an empty list would make the comparison pass
    // trivially.
    ASSERT_GT(expected.size(), 100);

    // Three character sets times four versions give twelve older databases, each started and
    // compared on its own.
    for (const char* charset : {"UTF8", "WIN1250", "NONE"}) {
        for (const char* version : Sections) {
            SCOPED_TRACE(std::string(charset) + " " + version);
            TestDb t(TestDb::Kind::Delivered, false);
            buildOlderDatabase(t.path(), QLatin1String(charset), QLatin1String(version));
            // Stops the whole test when the helper's ASSERT failed, because that failure only
            // returned from the helper.
            if (::testing::Test::HasFatalFailure()) return;
            t.makeWorkingFolder();
            {
                Program app;
                // Showing the start window is what brings the older database up; the messages then
                // say what the user saw.
                app.start.show();
                EXPECT_TRUE(app.messages.errors().isEmpty()) << app.messages.errors().join(QLatin1Char('\n')).toStdString();
                const QStringList infos = app.messages.texts(QStringLiteral("info"));
                EXPECT_TRUE(infos.contains(QStringLiteral("Baza zostanie teraz zaktualizowana do wersji 3.8")));
                // The names had no Polish order (and a Windows database no UTF8): the user is told they are rewritten.
                EXPECT_TRUE(infos.value(0).startsWith(QStringLiteral("Teksty bazy")) || infos.value(1).startsWith(QStringLiteral("Teksty bazy")))
                    << infos.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(app.start.IBQuery1->recordCount(), 5);
                app.start.hide();
                app.db.disconnect();
            }
            t.db().connect(t.path());
            Database& db = t.db();
            const QStringList got = describeSchema(db);
            // Both differences must be empty, and each side's extra lines are printed separately.
            EXPECT_TRUE(missing(expected, got).isEmpty() && missing(got, expected).isEmpty())
                << "only delivered:\n" << missing(expected, got).join(QLatin1Char('\n')).toStdString() << "\nonly upgraded:\n"
                << missing(got, expected).join(QLatin1Char('\n')).toStdString();

            // What was put in reads back letter for letter, names in the Polish order.
            EXPECT_EQ(column(db, QStringLiteral("select \"Nazwisko\" from \"Pracownicy\" order by \"Nazwisko\"")),
                      (QStringList{"Lis", "Łoś", "Nowak", "Śliwa", "Żółkiewski"}));
            EXPECT_EQ(column(db, QStringLiteral("select \"Stanowisko\" from \"Pracownicy\" where \"ID_P\"=4")), QStringList{"Dyrektor ds. sprzedaży"});
            EXPECT_EQ(column(db, QStringLiteral("select \"Producent\" || '/' || \"Marka\" from \"Samochody\" order by \"ID_S\"")),
                      (QStringList{"Škoda/Octavia", "Fiat/Dućato"}));
            EXPECT_EQ(column(db, QStringLiteral("select \"Nazwa\" || '/' || \"Ulica\" from \"Firmy\" where \"ID_F\"=2")),
                      QStringList{"Stacja Paliw Północ Sp. z o.o./ul. Źródlana 5"});
            // Only the first four names are checked, so any further rows in JST do not matter.
            EXPECT_EQ(column(db, QStringLiteral("select \"Nazwa\" from \"JST\" order by \"Nazwa\"")).mid(0, 4),
                      (QStringList{"Gdańsk", "Kraków", "Łódź", "Świnoujście"}));
            EXPECT_EQ(column(db, QStringLiteral("select \"Miasto\" || '/' || \"Nr_Del\" || '/' || \"Samochod\" from \"Delegacje\" order by \"ID_D\"")),
                      (QStringList{"Łódź/D/1/2011/GD 4567A", "Kraków/D/2/2011/GD 4567A", "Świnoujście/D/Ś/3/GD 777KL"}));
            EXPECT_EQ(column(db, QStringLiteral("select \"Towar\" || '/' || \"Nr_Fv\" from \"Faktury\" order by \"ID_F\"")),
                      (QStringList{"Olej napędowy/FV/1/2011", "Nocleg, pokój 1-os./FV/2/2011", "Parking Śródmieście/PŚ/44"}));
            EXPECT_EQ(column(db, QStringLiteral("select \"Skad\" || '-' || \"Dokad\" from \"Kilometrowka\" order by \"ID_K\"")),
                      (QStringList{"Gdańsk-Łódź", "Gdańsk-Świnoujście"}));
            // The balance of every trip as the older program had it.
            EXPECT_EQ(column(db, QStringLiteral("select cast(cast(coalesce((select sum(f.\"Kwota\") from \"Faktury\" f where f.\"ID_D\"=d.\"ID_D\"),0) "
                                                "+ d.\"Diety\" - d.\"Zaliczka\" as numeric(18,2)) as varchar(20)) from \"Delegacje\" d order by d.\"ID_D\"")),
                      (QStringList{"190.50", "30.00", "-48.10"}));
            // The private-car rates of the latest step fit a table of four-letter codes and whole numbers.
            EXPECT_EQ(column(db, QStringLiteral("select cast(\"Wartosc\" as varchar(20)) from \"Stawki\" where \"Parent\"='km900'")), QStringList{"0.89"});
            EXPECT_EQ(column(db, QStringLiteral("select cast(\"Wartosc\" as varchar(20)) from \"Stawki\" where \"Parent\"='2d'")), QStringList{"30.00"});
            // These checks only apply to versions from 1.3 on, since 0.0 has no such text.
            if (QLatin1String(version) != QLatin1String("0.0")) {
                EXPECT_EQ(column(db, QStringLiteral("select \"Uwagi\" from \"Hotel\" where \"ID_H\"=2")), QStringList{"Śniadanie wliczone, parking płatny"});
            }
            // These tables and their rows are only checked for versions 2.5 and 3.2.
            if (QLatin1String(version) == QLatin1String("2.5") || QLatin1String(version) == QLatin1String("3.2")) {
                EXPECT_EQ(column(db, QStringLiteral("select \"Nr_Fv\" from \"FakturyEksp\"")), QStringList{"FV/Ż/12"});
                EXPECT_EQ(column(db, QStringLiteral("select \"Nazwa\" from \"FakturyEkspPoz\"")), QStringList{"Wymiana oleju, filtr powietrza"});
                EXPECT_EQ(column(db, QStringLiteral("select trim(\"Ubezpieczyciel\") || '/' || \"NR_P\" from \"Ubezpieczenia\"")),
                          QStringList{"Towarzystwo Ubezpieczeń „Śląsk”/PL/ŁÓ/1"});
                EXPECT_EQ(column(db, QStringLiteral("select \"Wystawil\" from \"Przeglady\"")), QStringList{"Stacja Kontroli Pojazdów Łódź"});
            }
            if (QLatin1String(version) == QLatin1String("3.2"))
                EXPECT_EQ(column(db, QStringLiteral("select \"Inne\" from \"Produkt\"")), QStringList{"Szkolenie „Łódź”"});
            // A name typed today is stored and read as typed, in the same encoding as the old ones.
            t.exec(QStringLiteral("UPDATE \"Pracownicy\" SET \"Imie\"='Małgorzata' WHERE \"ID_P\"=5"));
            EXPECT_EQ(column(db, QStringLiteral("select \"Imie\" from \"Pracownicy\" where \"Nazwisko\"='Nowak'")), QStringList{"Małgorzata"});
        }
    }
}

// A year of an office's work at 3.2, in the Windows code page: after the start every employee's list
// and balance are what the older program showed, and the windows of later versions work on it.
TEST(OlderDatabases, AnOfficesYearKeepsItsBalancesAndTakesTheNewKindsOfTrips)
{
    TestDb t(TestDb::Kind::Delivered, false);
    // The "year" section is run after all four version sections, in WIN1250.
    buildOlderDatabase(t.path(), QStringLiteral("WIN1250"), QStringLiteral("3.2"), {QStringLiteral("year")});
    if (::testing::Test::HasFatalFailure()) return;
    // The older program's balance of every unsettled trip, read before the start.
    QMap<qint64, QMap<qint64, QString>> before;  // employee -> trip -> balance
    QMap<qint64, QString> saldo;
    // Read through the test's own connection before the start window changes anything; only trips
    // with Roz=0 are taken.
    t.db().connect(t.path());
    {
        const QString balance = QStringLiteral("cast(coalesce((select sum(f.\"Kwota\") from \"Faktury\" f where f.\"ID_D\"=d.\"ID_D\"),0) "
                                               "+ d.\"Diety\" - d.\"Zaliczka\" as numeric(18,2))");
        DataSet trips(t.db());
        trips.open(QStringLiteral("select d.\"ID_P\", d.\"ID_D\", cast(%1 as varchar(20)) from \"Delegacje\" d where d.\"Roz\"=0").arg(balance));
        for (int r = 0; r < trips.recordCount(); ++r)
            before[trips.value(r, 0).asInteger()][trips.value(r, 1).asInteger()] = trips.value(r, 2).asString();
        DataSet sums(t.db());
        sums.open(QStringLiteral("select d.\"ID_P\", cast(sum(%1) as varchar(20)) from \"Delegacje\" d where d.\"Roz\"=0 group by 1").arg(balance));
        for (int r = 0; r < sums.recordCount(); ++r) saldo[sums.value(r, 0).asInteger()] = sums.value(r, 1).asString();
    }
    // Five employees have unsettled trips, and the window loop below visits each one.
    ASSERT_EQ(before.size(), 5);
    // Disconnected so the program opens the file itself, as in the first test.
    t.db().disconnect();
    t.makeWorkingFolder();

    ScriptedMessages messages;
    Database db;
    Windows windows(db);
    // Runs one statement on the program's connection and returns its single value.
    auto scalar = [&](const QString& sql) {
        Statement st(db);
        st.exec(sql);
        return st.value();
    };
    windows.Form7->show();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(windows.Form7->IBQuery1->recordCount(), 5);
    windows.Form7->hide();

    // The number typed twice stays on both trips; a third trip may not take it.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from \"Delegacje\" where \"Nr_Del\"='R/5/2025'")).toInt(), 2);
    EXPECT_THROW(db.action([&] {
        Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Hotel\",\"Roz\") VALUES (1000,1,'R/5/2025',1,0)"));
    }), AppError);

    TForm1& main = *windows.Form1;
    for (auto employee = before.cbegin(); employee != before.cend(); ++employee) {
        // The employee is set before show() so the window's query selects that employee's trips.
        main.CurrentEmployeeId = employee.key();
        main.show();
        QMap<qint64, QString> listed;
        // F_2 is read as money text, which must equal the numeric(18,2) text read before the
        // start, for example "190.50".
        for (int r = 0; r < main.IBQuery1->recordCount(); ++r)
            listed[main.IBQuery1->value(r, main.IBQuery1->fieldIndex(QStringLiteral("ID_D"))).asInteger()] =
                main.IBQuery1->value(r, main.IBQuery1->fieldIndex(QStringLiteral("F_2"))).asMoney().text();
        EXPECT_EQ(listed, employee.value()) << "employee " << employee.key();
        // The balance field must show the same per-employee sum that was computed in SQL before
        // the start.
        EXPECT_EQ(main.Edit_Saldo->text(), saldo.value(employee.key())) << "employee " << employee.key();
        main.hide();
    }

    // A trip in the employee's own car, with its legs refunded at the statutory rate.
    TForm2& trip = *windows.Form2;
    trip.EmployeeId = 2;
    trip.EmployeeName = QStringLiteral("Zofia Śliwa");
    trip.show();
    trip.Edit1->setText(QStringLiteral("P/1/2026"));
    trip.Edit2->setText(QStringLiteral("Poznań"));
    // A private car, with registration and engine capacity 1598, is set before the trip is saved.
    trip.Prywatny->setChecked(true);
    trip.PrywatnyNrRej->setText(QStringLiteral("GD 12345"));
    trip.PrywatnyPojemnosc->setValue(1598);
    trip.BitBtn2->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    // The saved trip is found by its number, and its id feeds the mileage form.
    const qint64 privateTrip = scalar(QStringLiteral("select \"ID_D\" from \"Delegacje\" where \"Nr_Del\"='P/1/2026'")).toLongLong();
    ASSERT_GT(privateTrip, 0);
    TKilom_Form& legs = *windows.Kilom_Form;
    legs.EmployeeId = 2;
    legs.TripId = privateTrip;
    legs.show();
    // One leg dated today from Gdańsk to Poznań over 300 km is added to the trip.
    legs.Data->setDate(QDate::currentDate());
    legs.ZEdit->setText(QStringLiteral("Gdańsk"));
    legs.DoEdit->setText(QStringLiteral("Poznań"));
    legs.LKEdit->setText(QStringLiteral("300"));
    legs.AddBitBtnClick();
    legs.hide();
    // 300 km times 1.15 gives 345.00 in the trip's refund column.
    EXPECT_EQ(Money::parse(scalar(QStringLiteral("select \"Zwrot_Km\" from \"Delegacje\" where \"ID_D\"=%1").arg(privateTrip)).toString()).text(),
              QStringLiteral("345.00"));  // 300 km at 1.15 zł

    // A trip to Germany, with the central bank's rate of the day before.
    ExchangeRates::store(db, {{QDate::currentDate().addDays(-3), QStringLiteral("1/A/NBP/2026"), QStringLiteral("EUR"), *CurrencyRate::fromDecimal(QStringLiteral("4.25"))}});
    const QDate start = QDate::currentDate().addDays(-30);
    // Answers the foreign-trip dialog with Germany and its dates and accepts it; any other dialog
    // gets 0.
    ScriptedModal modal([&](QDialog& d) {
        if (auto* abroad = qobject_cast<ForeignTripForm*>(&d)) {
            abroad->Panstwo->setCurrentIndex(abroad->Panstwo->findText(QStringLiteral("Niemcy (EUR)")));
            // The trip leaves at 06:00 and crosses the border at 10:00; the next day it crosses
            // back at 18:00 and returns at 22:00.
            abroad->Wyjazd->setDateTime(QDateTime(start, QTime(6, 0)));
            abroad->GranicaWyjazd->setDateTime(QDateTime(start, QTime(10, 0)));
            abroad->GranicaPowrot->setDateTime(QDateTime(start.addDays(1), QTime(18, 0)));
            abroad->Powrot->setDateTime(QDateTime(start.addDays(1), QTime(22, 0)));
            abroad->OkBtn->click();
            return int(QDialog::Accepted);
        }
        return 0;
    });
    trip.EmployeeId = 3;
    trip.EmployeeName = QStringLiteral("Jan Lis");
    trip.show();
    trip.Edit1->setText(QStringLiteral("Z/1/2026"));
    trip.Edit2->setText(QStringLiteral("Berlin"));
    // The foreign part is set up first, and the private-car details follow before the trip is
    // saved.
    trip.ZagranicaBtn->click();
    trip.Prywatny->setChecked(true);
    trip.PrywatnyNrRej->setText(QStringLiteral("GD 54321"));
    trip.PrywatnyPojemnosc->setValue(899);
    trip.BitBtn2->click();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    // The stored country is the name alone, without the "(EUR)" shown in the list.
    EXPECT_EQ(scalar(QStringLiteral("select z.\"Panstwo\" from \"DelegacjeZagraniczne\" z join \"Delegacje\" d on d.\"ID_D\"=z.\"ID_D\" "
                                      "where d.\"Nr_Del\"='Z/1/2026'")).toString(),
              QStringLiteral("Niemcy"));

    // The VAT record of the company car, begun at a reading and closed by the first month's.
    TMileageRecordForm& record = *windows.MileageRecordForm;
    record.show();
    // Starts a 2025 record on 1 January at a reading of 45000 km.
    record.Rok->setValue(2025);
    record.DataOd->setDate(QDate(2025, 1, 1));
    record.StanOd->setValue(45000);
    record.ZapiszBtnClick();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    // Saving must produce at least twelve periods.
    ASSERT_GE(record.Okresy->rowCount(), 12);
    // Exactly one record row exists after saving.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from \"EwidencjaPrzebiegu\"")).toInt(), 1);
    record.hide();
}
