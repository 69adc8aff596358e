// Start-up: conf.txt, the connection, the 28 windows, the ladder, the employee choice and "info".
#include <QInputDialog>
#include <QProcess>
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "schema/SchemaLadder.h"
#include "core/Start.h"
#include "staff/Nowy.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QDir>
#include <cctype>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {
// The program as it starts in the working folder: its message boxes scripted, its connection, its
// windows (the start window connects to the database conf.txt names when it is made).
struct Program {
    ScriptedMessages messages;
    Database db;
    Windows windows{db};
    TForm7& start = *windows.Form7;
};

void addEmployees(TestDb& t)
{
    t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
    t.addEmployee(2, QStringLiteral("Zofia"), QStringLiteral("Wójcik-Łęcka"), QStringLiteral("Księgowa"));
}
}

TEST(Start, CreatesTheWindowsInOrderAndConnectsToTheDatabaseInConf)
{
    TestDb t(TestDb::Kind::Delivered, false);
    t.makeWorkingFolder();
    Program app;
        QStringList captions;
    for (QWidget* w : app.windows.all()) captions << w->windowTitle();
    const QStringList expected = {
        "Start", "Delegacje dla Kelvaro SP. z o.o.", "Nowa Delegacja", "Edycja Delegacji", "-", "Edycja Faktury",
        "Zmiana Pracownika", "Rozliczenie", "Dodaj/Usuń Pracownika", "Usuń Fakturę", "Nowy Samochód", "Faktury", "Miasto",
        "Slownik Firm", "Słownik Hoteli", "Szukanie Delegacji", "Refakturowanie", "Stawki", "Diety zagraniczne", "Kursy walut", "Ewidencja przebiegu pojazdu (VAT)", "Zestawienia",
        "Kilometrówka",
        "Wybór bazy danych", "Szukanie Faktur", "Ubezpieczenia", "Przeglądy", "Faktury Obce", "Znajdź Fakturę",
        "Pozycje Faktury", "Wybierz Dzial", "Wybierz Program"};
    EXPECT_EQ(captions, expected);
    EXPECT_TRUE(app.db.isConnected());
    EXPECT_EQ(app.db.name(), t.path());
    EXPECT_TRUE(app.messages.boxes.empty());
    // The main window was created without reading anything: nobody's list is there to read yet.
    EXPECT_FALSE(app.windows.Form1->IBQuery1->isOpen());
    EXPECT_EQ(app.windows.Form1->IBQuery1->recordCount(), 0);
    EXPECT_EQ(app.windows.Form1->Edit_Saldo->text(), QStringLiteral("0.00"));
}

TEST(Start, ConfIsReadByteForByteAsTheDatabaseName)
{
    TestDb t(TestDb::Kind::Delivered, false);
    // A path with blanks and Polish letters, no line break: connects unchanged.
    const QString folder = t.dir() + QStringLiteral("/Moje Dane ąę");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/Firma 1.GDB");
    ASSERT_TRUE(QFile::copy(t.path(), path));
    t.makeWorkingFolder(path.toUtf8());
    Program app;
        EXPECT_TRUE(app.messages.errors().isEmpty());
    EXPECT_EQ(app.db.name(), path);
}

TEST(Start, ShowRunsTheLadderListsEmployeesAndInfoShowsBothVersions)
{
    TestDb t(TestDb::Kind::Base);
    addEmployees(t);
    t.db().disconnect();
    t.makeWorkingFolder();
    Program app;
        // The ladder switches the update check on; no server answers on this port.
    app.start.IdFTP1.Host = QStringLiteral("127.0.0.1");
    app.start.IdFTP1.Port = 9;
    app.start.show();  // runs FormShow, which schedules the update check
    ASSERT_TRUE(waitUntil([&] { return !app.start.UpdatePending; }));
    const QStringList infos = app.messages.texts(QStringLiteral("info"));
    ASSERT_EQ(infos.size(), 35);
    EXPECT_EQ(infos.last(), QStringLiteral("blad polaczenia"));
    EXPECT_EQ(app.messages.errors().size(), 1u) << app.messages.errors().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(app.start.IBQuery1->recordCount(), 2);
    EXPECT_EQ(app.start.DBGrid1->cell(0).asString(), QStringLiteral("Jan"));
    EXPECT_TRUE(app.start.DBGrid1->isColumnHidden(3));

    app.messages.boxes.clear();
    app.start.Button1->setFocus();
    app.start.Button1Click();
    EXPECT_EQ(app.start.focusWidget(), app.start.DBGrid1);  // Down and Enter go on choosing from the list
    ASSERT_EQ(app.messages.boxes.size(), 1u);
    const QStringList lines = app.messages.boxes[0].text.split(QLatin1Char('\r'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("wersja aplikacji: 4.0"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("wersja serwera: ")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("3.0"))) << lines[1].toStdString();
    app.start.hide();
}

TEST(Start, WybierzHandsTheChosenEmployeeToTheMainWindow)
{
    TestDb t;
    addEmployees(t);
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\","
                          "\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\") "
                          "VALUES ('7','2','Gdańsk','0','1','1','0','2026-05-04','2026-05-04','D/7','45','')"));
    t.db().disconnect();
    t.makeWorkingFolder();
    Program app;
        app.start.show();
    app.start.DBGrid1->setCurrentIndex(app.start.DBGrid1->model()->index(1, 0));

    qint64 shownId = -1;
    QString label;
    int rows = -1;
    ScriptedModal modal([&](QDialog&) {
        shownId = app.windows.Form1->CurrentEmployeeId;
        label = app.windows.Form1->Label2->text();
        rows = app.windows.Form1->IBQuery1->recordCount();
        return 0;
    });
    app.start.BitBtn2Click();
    EXPECT_EQ(modal.shown, QStringList{QStringLiteral("Delegacje dla Kelvaro SP. z o.o.")});
    EXPECT_EQ(shownId, 2);
    EXPECT_EQ(label, QStringLiteral("Zofia Wójcik-Łęcka"));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(app.windows.Form1->Edit_Saldo->text(), QStringLiteral("45.00"));
    // The main window closed: so did the start window, and the connection with it.
    EXPECT_FALSE(app.start.isVisible());
    EXPECT_FALSE(app.db.isConnected());
    EXPECT_TRUE(app.messages.errors().isEmpty());
}

// A new installation (no employee yet): "Wybierz" does nothing; the window guides to the company
// name and the first employee, then lists them; the main window carries the company's name.
TEST(Start, AFirstStartAddsTheCompanyNameAndTheFirstEmployee)
{
    TestDb t(TestDb::Kind::Delivered, false);
    t.makeWorkingFolder();
    Program app;
        app.start.show();
    EXPECT_EQ(app.start.IBQuery1->recordCount(), 0);
    EXPECT_TRUE(app.start.DodajPracownika->isVisibleTo(&app.start));
    EXPECT_FALSE(app.start.BitBtn2->isEnabled());
    EXPECT_TRUE(app.start.Label1->text().contains(QStringLiteral("Dodaj pracownika")));
    QStringList shown;
    QString caption;
    ScriptedModal modal([&](QDialog& d) {
        shown << d.windowTitle();
        if (auto* name = qobject_cast<QInputDialog*>(&d)) {
            name->setTextValue(QStringLiteral("  Żuraw O'Brien Sp. z o.o. "));
            name->accept();
        } else if (&d == app.windows.Form10) {
            app.windows.Form10->Edit1->setText(QStringLiteral("Ewa"));
            app.windows.Form10->Edit2->setText(QStringLiteral("Nowak"));
            app.windows.Form10->Edit3->setText(QStringLiteral("Księgowa"));
            app.windows.Form10->BitBtn2Click();
        } else if (&d == app.windows.Form1) {
            caption = d.windowTitle();
        }
        return 0;
    });
    app.start.BitBtn2Click();  // nobody to work as: no main window
    EXPECT_TRUE(shown.isEmpty());
    app.start.DodajPracownikaClick();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Nazwa firmy"), app.windows.Form10->windowTitle()}));
    ASSERT_EQ(app.start.IBQuery1->recordCount(), 1);
    EXPECT_FALSE(app.start.DodajPracownika->isVisibleTo(&app.start));
    EXPECT_TRUE(app.start.BitBtn2->isEnabled());
    EXPECT_EQ(app.start.Label1->text(), QStringLiteral("Wybierz pracownika"));
    app.start.BitBtn2Click();
    EXPECT_EQ(app.windows.Form1->CurrentEmployeeName, QStringLiteral("Ewa Nowak"));
    EXPECT_EQ(caption, QStringLiteral("Delegacje dla Żuraw O'Brien Sp. z o.o."));
    EXPECT_TRUE(app.messages.errors().isEmpty());
}

TEST(Start, KoniecCommitsNothingNewAndEnds)
{
    TestDb t(TestDb::Kind::Delivered, false);
    t.makeWorkingFolder();
    Program app;
        app.start.show();
    app.start.BitBtn3Click();
    EXPECT_FALSE(app.db.isConnected());
    EXPECT_FALSE(app.start.isVisible());
    const QString out = isql(t.path(), QStringLiteral("select count(*) from \"Conf\";"));
    EXPECT_TRUE(out.contains(QLatin1String("2"))) << out.toStdString();
}

TEST(Start, BadConfigurationShowsTheUnderlyingErrorAndKeepsGoing)
{
    struct Case { const char* name; std::function<void(TestDb&)> prepare; QString expectedText; };
    const Case cases[] = {
        {"missing conf.txt", [](TestDb& t) {
             t.makeWorkingFolder();
             QFile::remove(QStringLiteral("conf.txt"));
         }, QStringLiteral("conf.txt")},
        {"missing database file", [](TestDb& t) { t.makeWorkingFolder(QByteArray("BRAK_BAZY.GDB")); },
         QStringLiteral("BRAK_BAZY.GDB")},
        {"not a database", [](TestDb& t) {
             t.makeWorkingFolder(QByteArray("conf.txt"));
         }, QStringLiteral("conf.txt")},
    };
    for (const Case& c : cases) {
        TestDb t(TestDb::Kind::Delivered, false);
        c.prepare(t);
        Program app;
                ASSERT_EQ(app.messages.errors().size(), 1u) << c.name;
        EXPECT_TRUE(app.messages.errors()[0].contains(c.expectedText)) << c.name << ": " << app.messages.errors()[0].toStdString();
        EXPECT_FALSE(app.db.isConnected()) << c.name;
        // Without a connection the start window offers only "Koniec" and another database.
        app.start.show();
        EXPECT_EQ(app.messages.errors().size(), 1u) << c.name;
        EXPECT_FALSE(app.start.IBQuery1->isOpen()) << c.name;
        EXPECT_FALSE(app.start.BitBtn2->isEnabled()) << c.name;
        EXPECT_FALSE(app.start.ZmienBaze->isHidden()) << c.name;
        ScriptedModal modal;
        app.start.BitBtn2Click();
        EXPECT_TRUE(modal.shown.isEmpty()) << c.name << ": no main window";
        app.start.hide();
    }
}

TEST(Start, ConfTextSavedByATextEditorStillNamesTheDatabase)
{
    for (const QByteArray ending : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("  \r\n\n"), QByteArray(" ")}) {
        TestDb t(TestDb::Kind::Delivered, false);
        t.makeWorkingFolder(t.path().toUtf8() + ending);
        Program app;
                EXPECT_TRUE(app.db.isConnected()) << ending.toHex().toStdString();
        EXPECT_TRUE(app.messages.errors().isEmpty()) << app.messages.errors().join(QLatin1Char('\n')).toStdString();
    }
}

// A second copy of the program on the same file gets no main window and touches no file.
TEST(Start, ASecondCopyOnAFileInUseGetsNoMainWindowAndChangesNothing)
{
    TestDb t(TestDb::Kind::Delivered, false);
    t.makeWorkingFolder(QByteArray("DELEGACJA.GDB"));
    QFile::copy(t.path(), QStringLiteral("DELEGACJA.GDB"));
    QDir().mkpath(QStringLiteral("backup"));
    QFile::copy(t.path(), QStringLiteral("backup/DELEGACJA_kopia.GDB"));
    isql(QStringLiteral("DELEGACJA.GDB"), QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('7','Tylko','Tutaj','x');"));
    // Another process holds the file: isql-fb with the database open, waiting for input.
    QProcess holder;
    holder.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), Credentials::embedded().user, QStringLiteral("DELEGACJA.GDB")});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("select 1 from rdb$database;\n");
    ASSERT_TRUE(holder.waitForReadyRead(10000));

    Program app;
        EXPECT_FALSE(app.db.isConnected());
    ASSERT_EQ(app.messages.errors().size(), 1u);
    EXPECT_TRUE(app.messages.errors()[0].startsWith(QStringLiteral("Baza danych jest już otwarta w innym programie")))
        << app.messages.errors()[0].toStdString();
    ScriptedModal modal;
    app.start.show();
    app.start.BitBtn2Click();
    EXPECT_TRUE(modal.shown.isEmpty());
    // The file commands refuse without this program's own connection.
    guard([&] { app.windows.Form1->ImportBazyDanych1Click(); });
    guard([&] { app.windows.Form1->EksportBazyDanych1Click(); });
    EXPECT_EQ(app.messages.errors().size(), 3u);
    app.start.hide();
    holder.closeWriteChannel();
    holder.waitForFinished(10000);
    // The working file is still the one the other program had open: not replaced by the backup.
    EXPECT_TRUE(isql(QStringLiteral("DELEGACJA.GDB"), QStringLiteral("select \"Nazwisko\" from \"Pracownicy\";")).contains(QStringLiteral("Tutaj")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("backup/DELEGACJA_przed_importem.GDB")));
}

TEST(Start, AFailingLadderStepLeavesTheEmployeeListClosed)
{
    TestDb t(TestDb::Kind::Base);
    addEmployees(t);
    {
        struct Quiet : SchemaLadder::Listener {
            void told(const QString&) override {}
        } quiet;
        SchemaLadder(t.db(), quiet).run(QStringLiteral("2.1"));
    }
    t.exec(QStringLiteral("DROP TABLE \"Przeglady\""));  // a database that lost a table: step 2.2 fails on it
    t.db().disconnect();
    t.makeWorkingFolder();
    Program app;
        app.start.show();
    EXPECT_EQ(app.messages.texts(QStringLiteral("info")),
              QStringList{QStringLiteral("Baza zostanie teraz zaktualizowana do wersji 2.2")});
    ASSERT_EQ(app.messages.errors().size(), 1u) << app.messages.errors().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(app.messages.errors()[0].startsWith(QStringLiteral("Nie udało się uaktualnić bazy do wersji 2.2"))) << app.messages.errors()[0].toStdString();
    EXPECT_TRUE(app.messages.errors()[0].contains(QStringLiteral("Przeglady"))) << app.messages.errors()[0].toStdString();
    EXPECT_FALSE(app.start.IBQuery1->isOpen());
    app.start.hide();
}

// A database file made where the Unicode library (ICU) had another version: the engine attaches it
// but refuses every Polish-sorted name ("COLLATION PL_PL … is not installed"). The start repairs it
// with the engine's tool after a copy, says so, and the employees are listed as ever.
TEST(Start, ADatabaseFromASystemWithAnotherIcuIsRepairedAfterACopy)
{
    TestDb t;
    addEmployees(t);
    t.db().disconnect();
    {
        QFile file(t.path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        int changed = 0;
        for (int at = bytes.indexOf("COLL-VERSION="); at >= 0; at = bytes.indexOf("COLL-VERSION=", at + 1)) {
            int end = at + 13;
            while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == '.')) ++end;
            bytes[end - 1] = bytes[end - 1] == '9' ? '8' : '9';  // the same length, another version
            ++changed;
        }
        ASSERT_GT(changed, 0);
        file.seek(0);
        file.write(bytes);
    }
    t.makeWorkingFolder();
    Program app;
    EXPECT_TRUE(app.messages.errors().isEmpty()) << app.messages.errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app.messages.texts(QStringLiteral("info")).size(), 1);
    EXPECT_TRUE(app.messages.texts(QStringLiteral("info"))[0].contains(QStringLiteral("backup/DELEGACJA_przed_naprawa.GDB")));
    EXPECT_TRUE(QFile::exists(QStringLiteral("backup/DELEGACJA_przed_naprawa.GDB")));
    app.start.show();
    ASSERT_EQ(app.start.IBQuery1->recordCount(), 2);
    EXPECT_EQ(app.start.DBGrid1->cell(1).asString(), QStringLiteral("Kowalski"));
    app.start.hide();
}
