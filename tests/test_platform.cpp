// Platform layer: text forms, SQL quoting, in-memory data sets, actions and the guard.
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include "platform/Files.h"
#include "TestSupport.h"
#include "platform/Error.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QKeyEvent>
#include "platform/ui/Widgets.h"
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlField>
#include <gtest/gtest.h>

// Text::number writes the shortest text that reads back as the value, so 0.1 + 0.2 gives "0.3".
// Text::money rounds to cents with halves going away from zero, even where the binary value lies
// just below the half: 1.005 becomes 1.01, 2.675 becomes 2.68 and -12.345 becomes -12.35. A value
// that rounds to zero, such as -0.004, prints "0.00" with no minus sign.
TEST(Text, NumbersAndMoney)
{
    struct Case { double v; const char* number; const char* money; };
    const Case cases[] = {
        {0, "0", "0.00"},         {1.0, "1", "1.00"},           {3.2, "3.2", "3.20"},
        {0.1 + 0.2, "0.3", "0.30"}, {1234.5, "1234.5", "1234.50"}, {-0.004, "-0.004", "0.00"},
        {1.005, "1.005", "1.01"}, {2.675, "2.675", "2.68"},     {123456789.125, "123456789.125", "123456789.13"},
        {-12.345, "-12.345", "-12.35"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text::number(c.v), QLatin1String(c.number)) << c.v;
        EXPECT_EQ(Text::money(c.v), QLatin1String(c.money)) << c.v;
    }
}

// The program's own texts are read strictly. Only a dot separates decimals, and an empty text, a
// comma, letters, two dots and "inf" are all refused with the same sentence about the text.
// toInteger also refuses a fraction such as "4.5".
TEST(Text, StrictParsingOfTheProgramsOwnTexts)
{
    EXPECT_DOUBLE_EQ(Text::toFloat(QStringLiteral("12.5")), 12.5);
    EXPECT_EQ(Text::toInteger(QStringLiteral("42")), 42);
    for (const char* bad : {"", "12,5", "abc", "1.2.3", "inf"}) {
        try {
            Text::toFloat(QLatin1String(bad));
            ADD_FAILURE() << bad;
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("„%1” nie jest poprawną liczbą.").arg(QLatin1String(bad)));
        }
    }
    EXPECT_THROW(Text::toInteger(QStringLiteral("4.5")), AppError);
}

// What users type into number boxes: the value the program stores, or the one Polish sentence.
TEST(Text, TypedNumbersAsPolesTypeThem)
{
    // Each case either stores a text or is refused with a sentence that starts with the field
    // label. Comma or dot may separate decimals, and plain or non-breaking spaces may group
    // thousands. A bare ",5" reads as 0.5. Mixed separators ("1.234,50"), badly placed spaces ("12
    // 34"), exponents, units and a doubled sign are refused. A 16-digit value is refused as too
    // large.
    struct Case { const char* typed; const char* stored; const char* refusal; };
    const Case numbers[] = {
        {"1.50", "1.5", nullptr},         {"1,50", "1.5", nullptr},        {" 12,5 ", "12.5", nullptr},
        {"1 234,50", "1234.5", nullptr},  {"1\u00a0234\u00a0567,25", "1234567.25", nullptr},
        {"-3,75", "-3.75", nullptr},      {",5", "0.5", nullptr},          {"7", "7", nullptr},
        {"1,239", "1.239", nullptr},      // more decimals than a grosz: kept; money boxes round to cents
        {"", nullptr, "Kwota: wpisz liczbę."},
        {"abc", nullptr, "Kwota: „abc” nie jest poprawną liczbą."},
        {"12 zł", nullptr, "Kwota: „12 zł” nie jest poprawną liczbą."},
        {"1e5", nullptr, "Kwota: „1e5” nie jest poprawną liczbą."},
        {"1,2,3", nullptr, "Kwota: „1,2,3” nie jest poprawną liczbą."},
        {"1.234,50", nullptr, "Kwota: „1.234,50” nie jest poprawną liczbą."},
        {"12 34", nullptr, "Kwota: „12 34” nie jest poprawną liczbą."},
        {"--1", nullptr, "Kwota: „--1” nie jest poprawną liczbą."},
        {"9999999999999999", nullptr, "Kwota: liczba „9999999999999999” jest za duża."},
    };
    for (const Case& c : numbers) {
        const QString typed = QString::fromUtf8(c.typed);
        // The "(refused)" and "(accepted)" markers make a case that took the wrong path fail with
        // a readable mismatch.
        try {
            const QString stored = Text::typedNumber(typed, QStringLiteral("Kwota"));
            EXPECT_EQ(stored, QString::fromUtf8(c.stored ? c.stored : "(refused)")) << c.typed;
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal ? c.refusal : "(accepted)")) << c.typed;
        }
    }
    // parseNumber keeps 1.235 as typed; money() then rounds the half up to 1.24.
    EXPECT_EQ(Text::money(Text::parseNumber(QStringLiteral("1,235"), QStringLiteral("Kwota"))), QStringLiteral("1.24"));

    // Integers accept spaces and a sign. A fraction gets its own sentence ("nie jest liczbą
    // całkowitą"), and 11 digits are too large.
    const Case integers[] = {
        {"42", "42", nullptr}, {"1 000", "1000", nullptr}, {"-7", "-7", nullptr},
        {"4,5", nullptr, "Rok: „4,5” nie jest liczbą całkowitą."},
        {"rok", nullptr, "Rok: „rok” nie jest poprawną liczbą."},
        {"99999999999", nullptr, "Rok: liczba „99999999999” jest za duża."},
    };
    for (const Case& c : integers) {
        try {
            EXPECT_EQ(QString::number(Text::parseInteger(QString::fromUtf8(c.typed), QStringLiteral("Rok"))), QString::fromUtf8(c.stored ? c.stored : "(refused)")) << c.typed;
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.refusal ? c.refusal : "(accepted)")) << c.typed;
        }
    }

    // ISO dates and day.month.year dates are accepted, with one or two digits for day and month.
    for (const char* date : {"2025-01-31", "31.01.2025", "31.1.2025"})
        EXPECT_EQ(Text::parseDate(QString::fromUtf8(date), QStringLiteral("Data")), QDate(2025, 1, 31)) << date;
    // An impossible day, slashes and words are refused.
    for (const char* bad : {"31.02.2025", "2025/01/31", "jutro"})
        EXPECT_THROW(Text::parseDate(QString::fromUtf8(bad), QStringLiteral("Data")), AppError) << bad;
    try {
        Text::parseDate(QStringLiteral("30.02.2027"), QStringLiteral("Data do"));
    } catch (const AppError& e) {
        // Only the start of the message is compared: the label, the text as typed and the reason.
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Data do: „30.02.2027” nie jest poprawną datą"))) << e.text().toStdString();
    }
}

// A float widened to double is printed as it was typed: 98765.4, not the float's binary expansion.
// 1234567.25 is exact in a float and is printed in full. Large whole numbers such as 1e8 have no
// exponent.
TEST(Text, ASinglePrecisionValueIsWrittenAsTyped)
{
    EXPECT_EQ(Text::number(double(98765.4f)), QStringLiteral("98765.4"));
    EXPECT_EQ(Text::number(double(0.1f)), QStringLiteral("0.1"));
    EXPECT_EQ(Text::number(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(Text::number(1e8), QStringLiteral("100000000"));
    EXPECT_EQ(Text::number(1234567.25), QStringLiteral("1234567.25"));  // exactly a float, but a real amount
}

// Shows that Polish translations and the Polish locale are in force: button texts, Monday as the
// first day of the week and the nominative month name.
TEST(Polish, TheToolkitSpeaksPolish)
{
    QDialogButtonBox buttons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
    EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Zachowaj"));
    EXPECT_EQ(QLocale().firstDayOfWeek(), Qt::Monday);
    EXPECT_EQ(QLocale().standaloneMonthName(12), QStringLiteral("grudzień"));
}

TEST(Sql, QuoteDoublesApostrophesOnly)
{
    // Only apostrophes are doubled. Percent signs and double quotes pass unchanged, because the
    // value sits inside single quotes.
    EXPECT_EQ(Sql::quote(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    EXPECT_EQ(Sql::quote(QStringLiteral("50% \"x\"")), QStringLiteral("50% \"x\""));
    // Dates are written as year-month-day with zero padding.
    EXPECT_EQ(Sql::date(QDate(2026, 3, 7)), QStringLiteral("2026-03-07"));
}

TEST(Sql, QuotedValuesRoundTripAndLikeLiteralMatchesExactly)
{
    TestDb t;
    const QString name = QStringLiteral("Zażółć gęślą jaźń O'Hara 100%");
    // A name with Polish letters, an apostrophe and a percent sign must read back unchanged once
    // quoted.
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('2','") + Sql::quote(name) + QStringLiteral("')"));
    // This second name differs only after "100", so an unescaped % in a LIKE pattern would match
    // it too.
    t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES ('3','Zażółć gęślą jaźń O''Hara 1000')"));
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Nazwa\" from \"Firmy\" where \"ID_F\"='2'")).toString(), name);
    const QString exact = QStringLiteral("Select count(*) from \"Firmy\" where \"Nazwa\" like '") + Sql::likeLiteral(name)
                          + QLatin1String("'") + QLatin1String(Sql::likeEscapeClause());
    // likeLiteral with its escape clause makes % literal, so only the exact name counts: 1.
    EXPECT_EQ(t.scalar(exact).toInt(), 1);
}

TEST(DataSet, RowsStayReadableAfterCommitAndConvertLikeTheToolkit)
{
    TestDb t;
    DataSet set(t.db());
    set.open(QStringLiteral("Select \"ID_ST\",\"Wartosc\",\"Parent\",\"Uwagi\" from \"Stawki\" where \"ID_ST\"<=2 order by \"ID_ST\""));
    ASSERT_EQ(set.recordCount(), 2);
    // The action commits the UPDATE while the set is open. The set still shows the rows it read
    // before.
    t.db().action([&] { t.exec(QStringLiteral("UPDATE \"Stawki\" SET \"Wartosc\"='50'")); });
    EXPECT_TRUE(set.isOpen());
    EXPECT_EQ(set.fieldByName(QStringLiteral("parent")).asString(), QStringLiteral("1d"));  // names are case-insensitive
    // 45, the value read at open, not the 50 written afterwards: the set holds its own copy of the
    // rows.
    EXPECT_EQ(set.field(1).asInteger(), 45);
    set.next();
    // Moving past the end sets eof() but does not leave the set without a current row.
    set.next();  // past the end: the last row stays current
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(set.field(0).asInteger(), 2);
    // locate finds the first row whose ID_ST is "1" and makes it current.
    EXPECT_TRUE(set.locate(QStringLiteral("ID_ST"), QStringLiteral("1")));
    EXPECT_EQ(set.currentRow(), 0);

    // A query that returns no rows reads as an empty text and 0, not as an error.
    set.open(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"ID_ST\"='99'"));
    EXPECT_EQ(set.field(0).asString(), QString());
    EXPECT_EQ(set.field(0).asInteger(), 0);
    Statement st(t.db());
    st.exec(QStringLiteral("Select max(\"Wartosc\") from \"Stawki\" where \"ID_ST\"='99'"));
    // max over no rows is SQL NULL; asFloat reads it as 0.
    EXPECT_TRUE(st.value().isNull());
    EXPECT_EQ(st.asFloat(), 0.0);
}

TEST(DataSet, FailedOpenLeavesTheSetClosedWithTheEngineText)
{
    TestDb t;
    DataSet set(t.db());
    set.open(QStringLiteral("Select \"ID_ST\" from \"Stawki\""));
    try {
        // The second open names a missing column. Its error carries the engine's text, which names
        // that column.
        set.open(QStringLiteral("Select \"Nope\" from \"Stawki\""));
        FAIL();
    } catch (const AppError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("Nope"))) << e.text().toStdString();
    }
    // The failed open also drops the rows from the first open.
    EXPECT_FALSE(set.isOpen());
    EXPECT_EQ(set.recordCount(), 0);
}

// A set's columns are described from the prepared statement itself: names, types, a decimal's
// scale and a text's length, as the toolkit's record describes them (without its extra reads).
TEST(DataSet, ColumnsAreDescribedFromTheStatement)
{
    TestDb t;
    DataSet set(t.db());
    // The columns cover the types compared below: a rate with its own scale, text, a date, a
    // numeric(18,2) under a Polish alias, a count and a double. "rows 1" keeps the result to one
    // row.
    set.open(QStringLiteral("Select \"Kurs\",\"Waluta\",\"Data\",cast(1.5 as numeric(18,2)) as \"Kwota zł\",count(*) as N,"
                            "cast(2.5 as double precision) as D from \"KursyWalut\" group by 1,2,3 rows 1"));
    // QSqlQuery runs the same SQL, so its record gives the expected names, types, scales and
    // lengths.
    QSqlQuery q(t.db().handle());
    q.exec(set.sql());
    const QSqlRecord rec = q.record();
    ASSERT_EQ(set.fieldCount(), rec.count());
    for (int c = 0; c < rec.count(); ++c) {
        EXPECT_EQ(set.fieldName(c), c == 3 ? QStringLiteral("Kwota zł") : rec.fieldName(c)) << c;  // an alias in Polish is read whole
        EXPECT_EQ(set.fieldType(c), rec.field(c).metaType().id()) << c;
        // A scale is compared only for columns the toolkit reads as Double, and a length only for
        // text columns; every other column must report 0.
        EXPECT_EQ(set.fieldScale(c), rec.field(c).metaType().id() == QMetaType::Double ? rec.field(c).precision() : 0) << c;
        EXPECT_EQ(set.fieldLength(c), rec.field(c).metaType().id() == QMetaType::QString ? rec.field(c).length() : 0) << c;
    }
    // The rate column's own scale (10) and the cast's scale (2) are read from the statement.
    EXPECT_EQ(set.fieldScale(0), 10);
    EXPECT_EQ(set.fieldScale(3), 2);
}

// Reads during one user step share a read transaction; a write (an action, another connection's
// action, a definition) ends it, so what was written is read afterwards, and outside a step every
// read is fresh.
TEST(Database, AStepsReadsShareOneTransactionThatEndsBeforeAnyWrite)
{
    TestDb t;
    // A second connection to the same file, so its writes come from outside t.db().
    Database other;
    other.connect(t.path());
    auto employees = [&](Database& db) {
        Statement st(db);
        st.exec(QStringLiteral("Select count(*) from \"Pracownicy\""));
        return st.asInteger();
    };
    {
        // While this object lives, t.db()'s reads share one read transaction.
        const Database::ReadStep step;
        EXPECT_EQ(employees(t.db()), 0);
        other.action([&] { Statement(other).exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES (1,'Jan','Kowalski','x')")); });
        EXPECT_EQ(employees(t.db()), 1);  // the other connection's action ended the shared read
        t.db().define([&] { Statement(t.db()).exec(QStringLiteral("create table X (N integer)")); });
        // The definition also ended the shared read, so this count is read anew and still finds
        // the row.
        EXPECT_EQ(employees(t.db()), 1);
    }
    // The definition was committed on its own, not kept in a read transaction.
    other.disconnect();
    // Both connections are closed before isql checks the file, so only committed work can be seen.
    t.db().disconnect();
    EXPECT_TRUE(isql(t.path(), QStringLiteral("select count(*) from rdb$relations where rdb$relation_name='X';")).contains(QLatin1String("1")));
}

TEST(Database, ActionCommitsWholeOrRollsBackWhole)
{
    TestDb t;
    ScriptedMessages messages;
    // guard turns the AppError into one error message, which the scripted messages collect.
    guard([&] {
        t.db().action([&] {
            t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Jan','Kowalski','x')"));
            // The repeated ID_P breaks the primary key. The whole action rolls back, including the
            // first, valid insert.
            t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Duplikat','Klucza','x')"));  // fails
        });
    });
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("PK_Pracownicy"))) << messages.errors()[0].toStdString();
    EXPECT_EQ(t.scalar(QStringLiteral("Select count(*) from \"Pracownicy\"")).toInt(), 0);

    t.db().action([&] {
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Jan','Kowalski','x')"));
        // An action nested in another commits together with the outer one.
        t.db().action([&] { t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('2','Anna','Nowak','y')")); });
    });
    t.db().disconnect();
    // An independent client sees both rows: the action was committed.
    EXPECT_TRUE(isql(t.path(), QStringLiteral("select count(*) from \"Pracownicy\";")).contains(QLatin1String("2")));
}

// Every change belongs to one user action: a write outside one is refused before it reaches the
// engine (the tools' definitions have their own door), while reads need none; values are bound,
// so a typed "%3" or a quote is stored as typed.
TEST(Database, AWriteOutsideAnActionIsRefusedAndValuesAreBound)
{
    TestDb t;
    Database& db = t.db();
    // Every kind of change is refused before it reaches the engine, including a table definition
    // outside define().
    for (const char* sql : {"INSERT INTO \"Pracownicy\" VALUES (1,'Jan','Kowalski','x')", "update \"Pracownicy\" set \"Imie\"='Ola'",
                            "delete from \"Pracownicy\"", "create table X (N integer)"}) {
        try {
            Statement(db).exec(QLatin1String(sql));
            ADD_FAILURE() << sql;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Błąd programu: zapis poza operacją użytkownika"))) << e.text().toStdString();
        }
    }
    // Nothing from the refused statements reached the table.
    EXPECT_EQ(t.count(QStringLiteral("Select count(*) from \"Pracownicy\"")), 0);
    const QString typed = QStringLiteral("O'Brien %3 %1");
    db.action([&] {
        // The values are bound, not spliced into the SQL. "%3 %1" is stored as typed, the
        // apostrophe needs no doubling, and "%2" in the fourth value is not replaced.
        Statement(db).exec(QStringLiteral("INSERT INTO \"Pracownicy\" (\"ID_P\",\"Imie\",\"Nazwisko\",\"Stanowisko\") VALUES (?,?,?,?)"),
                           {1, typed, QString(), QStringLiteral("%2")});
    });
    Statement read(db);
    read.exec(QStringLiteral("Select \"Imie\" || '|' || \"Nazwisko\" || '|' || \"Stanowisko\" from \"Pracownicy\" where \"ID_P\"=?"), {1});
    // In SQL, NULL joined with || gives NULL. A result with an empty middle part therefore proves
    // the empty QString was stored as an empty text.
    EXPECT_EQ(read.asString(), typed + QStringLiteral("||%2"));  // an empty text stays a text, never NULL
    // A definition goes through define(), the one path a write may take outside an action.
    db.define([&] { Statement(db).exec(QStringLiteral("create table X (N integer)")); });
}

TEST(Database, ConnectFailureCarriesTheEngineText)
{
    Database db;
    try {
        db.connect(QStringLiteral("/nonexistent/folder/BRAK.GDB"));
        FAIL();
    } catch (const AppError& e) {
        // The failure message names the file, so the user can see which database could not be
        // opened.
        EXPECT_TRUE(e.text().contains(QStringLiteral("BRAK.GDB"))) << e.text().toStdString();
    }
    EXPECT_FALSE(db.isConnected());
}

TEST(DataGrid, FollowsTheCurrentRowAndReadsCellsByPosition)
{
    TestDb t;
    DataSet set(t.db());
    DataGrid grid(set);
    // Each column gives the field, a header title, whether it is visible and a width; the second
    // also asks for the money format. Columns are found by position, as cell() reads them.
    grid.setColumns({{QStringLiteral("ID_ST"), QString(), false, 10},
                     {QStringLiteral("Wartosc"), QStringLiteral("Stawka"), true, 50, GridColumn::Format::Money},
                     {QStringLiteral("Parent"), QString(), true, 50}});
    // With the set closed, a cell reads as an empty text.
    EXPECT_EQ(grid.cell(0).asString(), QString());  // closed list
    set.open(QStringLiteral("Select \"ID_ST\",\"Wartosc\",\"Parent\" from \"Stawki\" order by \"ID_ST\""));
    EXPECT_TRUE(grid.isColumnHidden(0));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Stawka"));
    // The money format prints 45 as "45.00".
    EXPECT_EQ(grid.model()->index(0, 1).data().toString(), QStringLiteral("45.00"));
    grid.setCurrentIndex(grid.model()->index(1, 2));
    // Selecting a grid cell moves the set's current row.
    EXPECT_EQ(set.currentRow(), 1);
    EXPECT_EQ(grid.cell(2).asString(), QStringLiteral("2d"));
    set.first();
    // Moving the set back to its first row moves the grid's selection too; the two follow each
    // other both ways.
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(DateBox, ADateTypedInFullSetsTheWholeDate)
{
    DateBox box;
    box.setDate(QDate(2026, 12, 12));
    box.show();
    box.setFocus();
    auto typeIn = [&](const QString& text) {
        box.selectAll();
        for (const QChar c : text) {
            // Digits map to their key codes and the dot to Key_Period. Any other character is sent
            // as Key_Minus, which covers the ISO date's dashes.
            const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_Minus;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&box, &press);
        }
        // Enter commits what was typed; date() is read only after it.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        return box.date();
    };
    EXPECT_EQ(typeIn(QStringLiteral("01.02.2025")), QDate(2025, 2, 1));
    EXPECT_EQ(typeIn(QStringLiteral("7.3.2024")), QDate(2024, 3, 7));
    EXPECT_EQ(typeIn(QStringLiteral("2023-11-30")), QDate(2023, 11, 30));
    // Whatever form is typed, the box shows the date in ISO form.
    EXPECT_EQ(box.text(), QStringLiteral("2023-11-30"));
}

TEST(Text, AmountsInPolishWords)
{
    struct Case { double amount; const char* words; };
    // The currency word agrees with the last number word: 1 is złoty, 2 to 4 are złote (also 22),
    // and 5 or more, 12 and 21 are złotych. Grosze are always written as two digits over 100.
    // 0.004 rounds to zero and reads "zero złotych 00/100".
    const Case cases[] = {
        {0, "zero złotych 00/100"},
        {1, "jeden złoty 00/100"},
        {2, "dwa złote 00/100"},
        {5, "pięć złotych 00/100"},
        {11, "jedenaście złotych 00/100"},
        {12, "dwanaście złotych 00/100"},
        {21, "dwadzieścia jeden złotych 00/100"},
        {22, "dwadzieścia dwa złote 00/100"},
        {100, "sto złotych 00/100"},
        {101, "sto jeden złotych 00/100"},
        {250.5, "dwieście pięćdziesiąt złotych 50/100"},
        {1000, "tysiąc złotych 00/100"},
        {1001, "tysiąc jeden złotych 00/100"},
        {2000, "dwa tysiące złotych 00/100"},
        {5000, "pięć tysięcy złotych 00/100"},
        {12345.67, "dwanaście tysięcy trzysta czterdzieści pięć złotych 67/100"},
        {22000, "dwadzieścia dwa tysiące złotych 00/100"},
        {1000000, "milion złotych 00/100"},
        {3004012, "trzy miliony cztery tysiące dwanaście złotych 00/100"},
        {-12.5, "minus dwanaście złotych 50/100"},
        {0.004, "zero złotych 00/100"},
    };
    for (const Case& c : cases) EXPECT_EQ(Money::fromDouble(c.amount).inWords(), QString::fromUtf8(c.words)) << c.amount;
}

// Amounts are whole grosze: the largest a column holds goes in and comes back to the grosz, typed
// the Polish way or read from a file; sums and shares never drift.
TEST(Money, AmountsKeepEveryGrosz)
{
    struct Case { const char* typed; const char* text; };
    // Typed amounts round to whole grosze with halves going away from zero: 0,005 becomes 0.01 and
    // -0,005 becomes -0.01. "-0" loses its sign. The largest amount, 99999999999999.99, is
    // 9999999999999999 grosze and comes back exact.
    const Case cases[] = {{"99999999999999.99", "99999999999999.99"}, {"99 999 999 999 999,99", "99999999999999.99"},
                          {"-99999999999999,99", "-99999999999999.99"}, {"0,005", "0.01"}, {"-0,005", "-0.01"},
                          {"1.004", "1.00"}, {"150,5", "150.50"}, {"-0", "0.00"}, {"0", "0.00"}};
    for (const Case& c : cases) EXPECT_EQ(Money::typed(QString::fromUtf8(c.typed), QStringLiteral("Kwota")).text(), QLatin1String(c.text)) << c.typed;
    EXPECT_EQ(Money::fromDecimal(QStringLiteral("99999999999999.99"))->grosze(), 9999999999999999LL);
    // fromDecimal reads only the program's own form: a dot, no spaces, no exponent and at most 14
    // integer digits. Anything else gives an empty result, with no message.
    for (const char* bad : {"1,5", "1 234.50", "abc", "", "1e5", "1000000000000000"})
        EXPECT_FALSE(Money::fromDecimal(QLatin1String(bad))) << bad;
    auto refusal = [](const char* typed) {
        try {
            Money::typed(QString::fromUtf8(typed), QStringLiteral("Kwota"));
        } catch (const AppError& e) {
            return e.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal("abc"), QString::fromUtf8("Kwota: „abc” nie jest poprawną liczbą."));
    EXPECT_EQ(refusal("1000000000000000"), QString::fromUtf8("Kwota: liczba „1000000000000000” jest za duża."));

    Money sum;
    // 1000 additions of 0.10 give exactly 100.00 because the sum is kept in whole grosze, with no
    // binary drift.
    for (int i = 0; i < 1000; ++i) sum += Money::parse(QStringLiteral("0.10"));
    EXPECT_EQ(sum.text(), QStringLiteral("100.00"));
    // 4501 grosze times 0.5 gives 2250.5, which rounds up to 2251, so the text is 22.51.
    EXPECT_EQ(Money::parse(QStringLiteral("45.01")).times(0.5).text(), QStringLiteral("22.51"));
    EXPECT_EQ(Money::parse(QStringLiteral("2000000000000")).inWords(), QString::fromUtf8("dwa biliony złotych 00/100"));
}

// A disk that fills up during a copy: the copy is not left behind and the message gives the real
// cause, not the text of the cancelled write that follows it. (The file size limit stands in for
// a full disk: the write fails the same way, with the cause in errno.)
TEST(Files, ACopyThatCannotBeWrittenWholeSaysWhy)
{
    QTemporaryDir dir;
    const QString from = dir.filePath(QStringLiteral("baza.GDB")), to = dir.filePath(QStringLiteral("kopia.GDB"));
    // The source file is 3 MiB, well over the 256 KiB limit set below, so the copy must fail
    // partway.
    Files::writeAtomically(from, QByteArray(3 << 20, 'x'));
    // With SIGXFSZ ignored, a write past the file size limit fails with EFBIG instead of ending
    // the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString text;
    try {
        Files::copyAtomically(from, to);
    } catch (const AppError& e) {
        text = e.text();
    }
    // The limit and the signal are restored before the checks, so a failed check does not leave
    // later tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Nie można zapisać pliku"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromLocal8Bit(strerror(EFBIG)))) << text.toStdString() << " / " << strerror(EFBIG);
    EXPECT_FALSE(QFile::exists(to));
    // The only file left is the source: neither the copy nor a temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left behind
}

// Counts with their Polish forms, wherever a count is printed.
TEST(Text, CountsTakeTheirPolishForm)
{
    struct Case { qint64 n; const char* days; const char* doby; };
    // Polish counts take three forms. 1 takes the singular. Counts ending in 2 to 4 take the
    // second form, except 12 to 14, so 22 and 102 give "doby". All others, including 112, take the
    // third form.
    const Case cases[] = {{0, "0 dni", "0 dób"},    {1, "1 dzień", "1 doba"},  {2, "2 dni", "2 doby"},   {4, "4 dni", "4 doby"},
                          {5, "5 dni", "5 dób"},    {12, "12 dni", "12 dób"}, {14, "14 dni", "14 dób"}, {22, "22 dni", "22 doby"},
                          {25, "25 dni", "25 dób"}, {102, "102 dni", "102 doby"}, {112, "112 dni", "112 dób"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text::days(c.n), QString::fromUtf8(c.days));
        EXPECT_EQ(Text::counted(c.n, QStringLiteral("doba"), QStringLiteral("doby"), QStringLiteral("dób")), QString::fromUtf8(c.doby));
    }
}

// Tab follows the layout as the window reads (a grid row by row, a group box through its own
// layout), whatever order the controls were made in; a window that gave its own order keeps it.
TEST(Form, TabFollowsTheLayoutUnlessTheWindowSetItsOwn)
{
    // Walks the focus chain from first, keeping line edits and buttons that take Tab, until count
    // are found or the chain comes back to first.
    auto chain = [](QWidget* first, int count) {
        QList<QWidget*> order{first};
        for (QWidget* w = first->nextInFocusChain(); order.size() < count && w != first; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && !order.contains(w) && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w))) order << w;
        return order;
    };
    Form form(QStringLiteral("Próba"));
    // The button is made first but added to the layout last, so creation order and layout order
    // differ.
    auto* ok = new QPushButton(QStringLiteral("OK"), &form);  // made first, laid out last
    auto* group = new QGroupBox(&form);
    auto* second = new QLineEdit(group);
    auto* first = new QLineEdit(group);
    auto* inGroup = new QGridLayout(group);
    // The grid cells are filled in reverse: the edit made first sits in the lower row.
    inGroup->addWidget(second, 1, 0);
    inGroup->addWidget(first, 0, 0);
    auto* top = new QLineEdit(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(top);
    layout->addWidget(group);
    layout->addWidget(ok);
    form.show();
    // The Tab order follows the window's layout: the top edit, then the group's grid row by row,
    // then the button.
    EXPECT_EQ(chain(top, 4), (QList<QWidget*>{top, first, second, ok}));
    form.hide();

    Form own(QStringLiteral("Własna"));
    auto* a = new QLineEdit(&own);
    auto* b = new QLineEdit(&own);
    auto* ownLayout = new QVBoxLayout(&own);
    ownLayout->addWidget(a);
    ownLayout->addWidget(b);
    // The window gives its own order, b before a, against its layout; that order is kept when it
    // is shown.
    Ui::tabOrder({b, a});
    own.show();
    EXPECT_EQ(chain(b, 2), (QList<QWidget*>{b, a}));
}
