// Backup, restore and the choice of another database file, on real files.
#include <QProcess>
#include <QDeadlineTimer>
#include "MainFixture.h"
#include "core/ChangeDataBase.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/db/Statement.h"
#include "platform/ui/FileDialogs.h"
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QThread>

namespace {
// Drives the main window's backup export, import and database-change menu items against real files
// in the working directory. Export writes backup/DELEGACJA_kopia.GDB. Import checks that copy,
// keeps the database it replaces as backup/DELEGACJA_przed_importem.GDB and reconnects to the
// database in use. The change window writes the browsed path to conf.txt. Scripted message, file
// and modal objects answer the dialogs, and isql reads a file directly once the connection is
// closed. The seeded database lists trips 1 and 2 and holds 6 trips.
class DatabaseFiles : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        t.db().disconnect();  // the files are copied with no connection open
    }
    // Counts through the live connection, so db must be connected. The seeded 6 trips become 7
    // after one insert, which tells the restored backup apart from the live data.
    int tripsInDatabase()
    {
        Statement st(db);
        st.exec(QStringLiteral("Select count(*) from \"Delegacje\""));
        return int(st.asInteger());
    }
};
}

TEST_F(DatabaseFiles, ExportCreatesTheBackupFolderAndReplacesTheCopy)
{
    ASSERT_FALSE(QDir(QStringLiteral("backup")).exists());
    // Row 1 is selected first, to show that the export keeps the selection.
    main->IBQuery1->setCurrentRow(1);
    main->EksportBazyDanych1->trigger();
    // Exactly one question is asked, and the export went ahead.
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Czy zrobic kopie bazy?")});
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("Backup"));
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wykonano kopie zapasowa bazy w katalogu backup")});
    ASSERT_TRUE(QFile::exists(QStringLiteral("backup/DELEGACJA_kopia.GDB")));
    // The export leaves the program connected, with the same list and row shown.
    EXPECT_TRUE(db.isConnected());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
    EXPECT_EQ(main->IBQuery1->currentRow(), 1);  // the trip stays selected

    // A second export replaces the first: the copy holds the trip added in between.
    db.define([&] { Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\") VALUES ('50','9')")); });
    main->EksportBazyDanych1->trigger();
    db.disconnect();
    // isql can read the copy only after db disconnects. The copy holds 7 trips: the seeded 6 plus
    // trip 50.
    const QString out = isql(QStringLiteral("backup/DELEGACJA_kopia.GDB"), QStringLiteral("select count(*) from \"Delegacje\";"));
    EXPECT_TRUE(out.contains(QLatin1String("7"))) << out.toStdString();
}

TEST_F(DatabaseFiles, AFailedCopyShowsTheErrorNotSuccessAndKeepsWorking)
{
    // A plain file named backup blocks the folder from being created, so the copy fails.
    QFile blocker(QStringLiteral("backup"));  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    main->EksportBazyDanych1->trigger();
    // Exactly one error is shown, and no success message.
    EXPECT_EQ(messages.errors().size(), 1u);
    EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty());
    EXPECT_TRUE(db.isConnected());
    messages.boxes.clear();
    // Unchecking and rechecking RB_Nroz reloads the list, which shows the connection still answers
    // queries.
    main->RB_Nroz->setChecked(false);
    main->RB_Nroz->setChecked(true);
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(DatabaseFiles, ImportRestoresTheCopyAndReconnectsToTheDatabaseInUse)
{
    // The backup is taken at 6 trips and the live database then grows to 7, so a count of 6 after
    // import proves the restore.
    main->EksportBazyDanych1->trigger();
    db.define([&] { Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\") VALUES ('50','9')")); });
    ASSERT_EQ(tripsInDatabase(), 7);
    messages.boxes.clear();
    // RB_Roz is chosen before the import. Afterwards RB_Nroz is checked again, so import returns
    // the list to that view.
    main->RB_Roz->setChecked(true);
    main->ImportBazyDanych1->trigger();
    // Two boxes are shown: the import warning and the success message.
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("Czy napewno wgrac bazę z archiwum?\rUwaga nie zapisane dane zostaną utracone!"));
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("Import Danych"));
    EXPECT_EQ(messages.boxes[1].text, QStringLiteral("Baza zostala wgrana pomyslnie"));
    EXPECT_EQ(tripsInDatabase(), 6);
    // The reconnect is to the database in use, not to the backup file.
    EXPECT_EQ(db.name(), t.path());
    EXPECT_TRUE(main->RB_Nroz->isChecked());
    EXPECT_EQ(listedIds(), (QStringList{"1", "2"}));
}

TEST_F(DatabaseFiles, ADamagedOrForeignBackupReplacesNothingAndTheReplacedFileIsKept)
{
    main->EksportBazyDanych1->trigger();
    // The bytes of a valid backup are kept, to be written back after the bad cases.
    const QByteArray good = [] { QFile f(QStringLiteral("backup/DELEGACJA_kopia.GDB")); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    // A Firebird database of another program: no "Conf" table.
    const QString foreign = QDir::current().absoluteFilePath(QStringLiteral("obca.fdb"));
    // isql-fb builds a valid database that lacks the Conf table. The embedded credentials are the
    // same ones the program connects with.
    QProcess create;
    create.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    create.waitForStarted();
    create.write(QStringLiteral("CREATE DATABASE '%1' USER '%2' PASSWORD '%3';\nCREATE TABLE T (A INTEGER);\nCOMMIT;\nQUIT;\n")
                     .arg(foreign, Credentials::embedded().user, Credentials::embedded().password).toUtf8());
    create.closeWriteChannel();
    ASSERT_TRUE(create.waitForFinished(20000));
    const QByteArray foreignBytes = [&] { QFile f(foreign); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_FALSE(foreignBytes.isEmpty());

    struct Case { const char* what; QByteArray bytes; };
    // The bad backups are an empty file, the first third of the good one, and the foreign
    // database.
    const Case cases[] = {{"empty", QByteArray()}, {"truncated", good.left(good.size() / 3)}, {"foreign", foreignBytes}};
    for (const Case& c : cases) {
        {
            // This scope closes the backup file before the import reads it.
            QFile backup(QStringLiteral("backup/DELEGACJA_kopia.GDB"));
            ASSERT_TRUE(backup.open(QIODevice::WriteOnly | QIODevice::Truncate));
            backup.write(c.bytes);
        }
        // &c - cases gives 0, 1 and 2, so the inserted trips are 60, 61 and 62. The live count
        // keeps drifting away from any backup's count.
        db.define([&] { Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\") VALUES ('%1','9')").arg(60 + int(&c - cases))); });
        const int trips = tripsInDatabase();
        messages.boxes.clear();
        main->ImportBazyDanych1->trigger();
        ASSERT_EQ(messages.errors().size(), 1u) << c.what;
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("nie jest poprawną kopią"))) << c.what;
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty()) << c.what;
        EXPECT_TRUE(db.isConnected()) << c.what;
        EXPECT_EQ(tripsInDatabase(), trips) << c.what;
        // A refused import keeps no pre-import copy, because nothing was replaced.
        EXPECT_FALSE(QFile::exists(QStringLiteral("backup/DELEGACJA_przed_importem.GDB"))) << c.what;
    }

    // A good backup replaces the database and keeps the one it replaced.
    { QFile backup(QStringLiteral("backup/DELEGACJA_kopia.GDB")); backup.open(QIODevice::WriteOnly | QIODevice::Truncate); backup.write(good); }
    messages.boxes.clear();
    main->ImportBazyDanych1->trigger();
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(tripsInDatabase(), 6);
    db.disconnect();
    // The kept copy is the database the good import replaced: 6 seeded trips plus the three
    // inserted by the bad cases, which makes 9.
    const QString kept = isql(QStringLiteral("backup/DELEGACJA_przed_importem.GDB"), QStringLiteral("select count(*) from \"Delegacje\";"));
    EXPECT_TRUE(kept.contains(QLatin1String("9"))) << kept.toStdString();
}

TEST_F(DatabaseFiles, ImportWithoutABackupReplacesNothing)
{
    // With no backup file, the error names the expected path, and the count stays at 6.
    main->ImportBazyDanych1->trigger();
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("backup/DELEGACJA_kopia.GDB")));
    EXPECT_EQ(tripsInDatabase(), 6);
    messages.boxes.clear();
    // Only the confirmation box appears, with no error and no success message.
    messages.answers = {false};  // declined: nothing at all happens
    main->ImportBazyDanych1->trigger();
    EXPECT_EQ(messages.boxes.size(), 1u);
}

TEST_F(DatabaseFiles, KoniecOffersABackupTheMenuItemNeverAsks)
{
    // The Koniec button asks about a backup. "Nie" closes the window without a copy, while "Tak"
    // closes it and writes one.
    messages.answers = {false};
    main->BitBtn3Click();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(QFile::exists(QStringLiteral("backup/DELEGACJA_kopia.GDB")));

    main->show();
    messages.answers = {true};
    main->BitBtn3Click();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(QFile::exists(QStringLiteral("backup/DELEGACJA_kopia.GDB")));

    main->show();
    messages.boxes.clear();
    // The Koniec menu item closes the window without asking anything.
    main->Koniec1->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(DatabaseFiles, ChoosingAnotherDatabaseWritesExactlyThePathBrowsed)
{
    TChangeDB& change = *windows->ChangeDB;
    ScriptedFiles files;
    // The file dialog returns this path, spaces included.
    files.answer = QStringLiteral("/dane/firma/INNA BAZA.GDB");
    // The Change button is disabled until a file is browsed. Text typed into DBDir after browsing
    // does not change the path that gets saved.
    ScriptedModal modal([&](QDialog&) {
        EXPECT_FALSE(change.ChangeBitBtn->isEnabled());
        change.BitBtn1Click();
        EXPECT_EQ(change.DBDir->text(), files.answer);
        change.DBDir->setText(QStringLiteral("typed afterwards"));  // not what gets saved
        change.ChangeBitBtnClick();
        return 0;
    });
    main->Zmiebaz1->trigger();
    // DatabaseChanged is set to 1 and the main window hides.
    EXPECT_EQ(change.DatabaseChanged, 1);
    EXPECT_FALSE(main->isVisible());
    QFile conf(QStringLiteral("conf.txt"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    // conf.txt holds exactly the browsed path, with no trailing newline.
    EXPECT_EQ(conf.readAll(), QByteArray("/dane/firma/INNA BAZA.GDB"));
}

TEST_F(DatabaseFiles, CancellingOrNothingChosenLeavesConfAlone)
{
    TChangeDB& change = *windows->ChangeDB;
    // With no answer set, the file dialog counts as cancelled.
    ScriptedFiles files;  // the file dialog is cancelled
    ScriptedModal modal([&](QDialog&) {
        change.BitBtn1Click();
        // Change is enabled here, but pressing it with nothing chosen only shows an info message.
        EXPECT_TRUE(change.ChangeBitBtn->isEnabled());
        change.ChangeBitBtnClick();  // nothing was chosen: conf.txt is not emptied
        EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Nie wybrano pliku bazy danych.")});
        change.CancelBitBtnClick();
        return 0;
    });
    main->Zmiebaz1->trigger();
    // DatabaseChanged stays 0, the main window stays visible, and conf.txt still names the
    // database in use.
    EXPECT_EQ(change.DatabaseChanged, 0);
    EXPECT_TRUE(main->isVisible());
    QFile conf(QStringLiteral("conf.txt"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    EXPECT_EQ(conf.readAll(), t.path().toUtf8());
}

// A database its group may write (0660) gives a backup its group may only read; what an export cut
// off (the program killed) left beside the backup is removed by the next one.
TEST_F(DatabaseFiles, TheBackupIsNeverGroupWritableAndACutOffExportsLeftoversGo)
{
    // The database is made writable by its group, in User and Group terms 0660.
    ASSERT_TRUE(QFile::setPermissions(t.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup
                                                    | QFile::WriteGroup));
    QDir().mkpath(QStringLiteral("backup"));
    // The leftover is a hidden temporary file inside backup, of the kind the test's opening
    // comment describes.
    const QString leftover = QStringLiteral("backup/.DELEGACJA_kopia.GDB.0123456789abcdef.tmp");
    {
        QFile f(leftover);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    main->EksportBazyDanych1->trigger();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char(10)).toStdString();
    // Masking with 0x0fff drops Qt's Owner bits and keeps User, Group and Other. The expected
    // 0x0640 is ReadUser 0x0400 plus WriteUser 0x0200 plus ReadGroup 0x0040.
    EXPECT_EQ(QFile::permissions(QStringLiteral("backup/DELEGACJA_kopia.GDB")) & 0x0fff, 0x0640);  // rw-r-----
    EXPECT_FALSE(QFile::exists(leftover));
    // QDir::Hidden makes the dot-named leftover visible to the listing, so only the backup may
    // remain.
    EXPECT_EQ(QDir(QStringLiteral("backup")).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("DELEGACJA_kopia.GDB")});
}

// The backup takes the database file's permissions; a backup that is read-only is still a good
// backup: it is checked without being written to, and restored.
TEST_F(DatabaseFiles, TheBackupKeepsTheDatabasePermissionsAndAReadOnlyBackupIsRestored)
{
    // In User and Group terms the database becomes 0640, with no Other bits.
    const auto databaseOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;  // 0640
    ASSERT_TRUE(QFile::setPermissions(t.path(), databaseOnly | QFile::ReadUser | QFile::WriteUser));
    main->EksportBazyDanych1->trigger();
    ASSERT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char(10)).toStdString();
    const QString backup = QStringLiteral("backup/DELEGACJA_kopia.GDB");
    EXPECT_FALSE(QFile::permissions(backup) & (QFile::ReadOther | QFile::WriteOther));
    // The backup's User, Group and Other bits match the database file's.
    EXPECT_EQ(QFile::permissions(backup) & 0x0fff, QFile::permissions(t.path()) & 0x0fff);

    db.define([&] { Statement(db).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\") VALUES ('50','9')")); });
    // The backup is made read-only for everyone, so the import must check and restore it without
    // writing to it.
    ASSERT_TRUE(QFile::setPermissions(backup, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup));
    QFile before(backup);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray bytes = before.readAll();
    before.close();
    messages.boxes.clear();
    main->ImportBazyDanych1->trigger();
    EXPECT_TRUE(messages.errors().isEmpty()) << messages.errors().join(QLatin1Char(10)).toStdString();
    EXPECT_EQ(tripsInDatabase(), 6);
    QFile after(backup);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // The backup's bytes are identical before and after the import.
    EXPECT_TRUE(after.readAll() == bytes);  // the check never wrote to the backup
}

// Another program attaches to the file and writes in a loop while the database is exported and
// imported: every row it committed is in the database in use or in the kept pre-import copy (the
// copy kept by the last import holds everything up to it, the database what came after).
TEST_F(DatabaseFiles, ExportAndImportWhileAnotherProgramWritesLoseNothing)
{
    // The writer program adds its rows to this table.
    db.define([&] { Statement(db).exec(QStringLiteral("create table \"Piszacy\" (\"N\" integer)")); });
    // Keeps the positive integers found one per line. Headers and blank lines fail toInt and are
    // skipped.
    auto numbers = [](const QString& printed) {
        QSet<int> found;
        for (const QString& line : printed.split(QLatin1Char('\n'))) {
            bool ok = false;
            const int n = line.trimmed().toInt(&ok);
            if (ok && n > 0) found.insert(n);
        }
        return found;
    };
    auto rows = [&](const QString& file) { return numbers(isql(file, QStringLiteral("select \"N\" from \"Piszacy\";"))); };

    // Creating this file later tells the writer to stop.
    const QString stop = QDir::current().absoluteFilePath(QStringLiteral("koniec_pisania"));
    QProcess writer;
    Process::startWithoutOpenFiles(writer);
    writer.start(QStringLiteral(LOOPING_WRITER), {t.path(), stop});
    ASSERT_TRUE(writer.waitForStarted());
    // What it reports as committed, read as it goes: the handshake that it has written rows meanwhile.
    QString printed;
    // Reads the writer's output until at least more new numbers have appeared or 20 seconds pass,
    // and returns whether they arrived.
    auto committedRows = [&](int more) {
        const int before = int(numbers(printed).size());
        QDeadlineTimer deadline(20000);
        while (int(numbers(printed).size()) < before + more && !deadline.hasExpired()) {
            writer.waitForReadyRead(100);
            printed += QString::fromLocal8Bit(writer.readAllStandardOutput());
        }
        return int(numbers(printed).size()) >= before + more;
    };
    // Let it in, so that the copies have its rows too.
    db.disconnect();
    ASSERT_TRUE(committedRows(3));
    // Connecting may fail while the writer is attached. The loop retries every 20 ms and fails
    // after about 250 failed attempts.
    for (int tries = 0; !db.isConnected(); ++tries) {
        try {
            db.connect(t.path());
        } catch (const AppError& e) {
            ASSERT_LT(tries, 250) << e.text().toStdString();
            QThread::msleep(20);
        }
    }
    // Three rounds of export then import run while the writer keeps going, and each must end
    // connected with the success message.
    for (int round = 0; round < 3; ++round) {
        main->EksportBazyDanych1->trigger();
        main->ImportBazyDanych1->trigger();
        EXPECT_EQ(messages.texts(QStringLiteral("info")).last(), QStringLiteral("Baza zostala wgrana pomyslnie"));
        ASSERT_TRUE(db.isConnected());
    }
    db.disconnect();
    ASSERT_TRUE(committedRows(3));  // it writes to the imported database now

    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(writer.waitForFinished(20000));
    // Output still unread when the writer exits is added, so every row it committed counts.
    const QSet<int> committed = numbers(printed + QString::fromLocal8Bit(writer.readAllStandardOutput()));
    ASSERT_FALSE(committed.isEmpty());
    // Every committed number must be in the database in use or in the copy kept by the last
    // import.
    const QSet<int> kept = rows(t.path()) + rows(QStringLiteral("backup/DELEGACJA_przed_importem.GDB"));
    EXPECT_TRUE(kept.contains(committed)) << "lost: " << (committed - kept).size() << " of " << committed.size();
    // The export holds what was committed before it and opens on its own.
    EXPECT_FALSE(rows(QStringLiteral("backup/DELEGACJA_kopia.GDB")).isEmpty());
}
