// Two workstations on a real Firebird server on 127.0.0.1: saves at the same moment, a row held by
// the other workstation, and the backup and restore of the server database through the engine.
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/Error.h"
#include "platform/db/Keys.h"
#include "platform/db/Statement.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>
#include <future>
#include <thread>

namespace {
const QString ServerBinary = QStringLiteral("/usr/sbin/firebird");
const QString EngineRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString SecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");

// Debian's Firebird server, run for the suite from a folder of its own: its own configuration
// (loopback only, a free port) and its own copy of the user database with this program's password.
class FirebirdServer {
public:
    FirebirdServer()
    {
        if (!QFileInfo(ServerBinary).isExecutable() || !QFile::exists(SecurityDatabase)) {
            why = QStringLiteral("the Firebird server (firebird3.0-server) is not installed");
            return;
        }
        for (const QFileInfo& entry : QDir(EngineRoot).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.fileName() != QLatin1String("firebird.conf") && entry.fileName() != QLatin1String("databases.conf"))
                QFile::link(entry.absoluteFilePath(), root.filePath(entry.fileName()));
        const QString security = root.filePath(QStringLiteral("security3.fdb"));
        QFile::copy(SecurityDatabase, security);
        QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        write(QStringLiteral("firebird.conf"),
              QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nUdfAccess = None\n").arg(port));
        write(QStringLiteral("databases.conf"), QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n").arg(security));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD"), root.path());
        QProcess password;
        password.setProcessEnvironment(env);
        password.setProcessChannelMode(QProcess::MergedChannels);
        password.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
        password.waitForStarted();
        password.write(QStringLiteral("create or alter user SYSDBA password '%1'; commit;\n").arg(Credentials::builtIn().password).toUtf8());
        password.closeWriteChannel();
        password.waitForFinished(20000);
        if (password.exitCode() != 0) {
            why = QStringLiteral("cannot set the server's password: ") + QString::fromLocal8Bit(password.readAll());
            return;
        }
        server.setProcessEnvironment(env);
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(ServerBinary, {});
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 15000) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(200)) return;
            QThread::msleep(100);
        }
        why = QStringLiteral("the Firebird server did not start: ") + QString::fromLocal8Bit(server.readAll());
    }
    ~FirebirdServer()
    {
        server.terminate();
        if (!server.waitForFinished(5000)) server.kill();
        server.waitForFinished(5000);
    }
    bool running() const { return why.isEmpty(); }
    QString connection(const QString& path) const { return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path); }

    QString why;

private:
    void write(const QString& name, const QString& text)
    {
        QFile f(root.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    }
    QTemporaryDir root;
    QProcess server;
    quint16 port = 0;
};

FirebirdServer* server = nullptr;

class OnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new FirebirdServer; }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server->running()) GTEST_SKIP() << "Skipped: " << server->why.toStdString();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.db().disconnect();
        t.makeWorkingFolder(name().toUtf8());
        db.connect(name());
    }
    QString name() const { return server->connection(t.path()); }
    int trips(Database& on)
    {
        Statement st(on);
        st.exec(QStringLiteral("select count(*) from \"Delegacje\""));
        return int(st.asInteger());
    }
    static qint64 insertTrip(Database& on, const QString& number)
    {
        return insertWithNextKey(on, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), [&](qint64 key) {
            Statement(on).exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Roz\") VALUES ('%1','1','%2','0')")
                                   .arg(key)
                                   .arg(number));
        });
    }

    TestDb t;
    ScriptedMessages messages;
    Database db;
};
}

TEST_F(OnServer, TwoWorkstationsSavingAtOnceBothLandWithDistinctKeys)
{
    std::promise<void> firstInserted, firstCommitted;
    std::future<qint64> second;
    const qint64 first = db.action([&] {
        const qint64 key = insertTrip(db, QStringLiteral("A/1"));
        // The other workstation reads the same largest key and saves while this one is still open.
        second = std::async(std::launch::async, [&, connection = name()] {
            Database other;
            other.connect(connection);
            firstInserted.set_value();
            return other.action([&] { return insertTrip(other, QStringLiteral("B/1")); });
        });
        firstInserted.get_future().wait();
        QThread::msleep(500);  // the other insert now waits for this action
        return key;
    });
    const qint64 secondKey = second.get();
    EXPECT_NE(first, secondKey);
    EXPECT_EQ(trips(db), 2);
    Statement st(db);
    st.exec(QStringLiteral("select count(distinct \"ID_D\") from \"Delegacje\" where \"Nr_Del\" in ('A/1','B/1')"));
    EXPECT_EQ(st.asInteger(), 2);
}

TEST_F(OnServer, ARowHeldByAnotherWorkstationEndsTheWaitWithAPolishMessage)
{
    db.action([&] { insertTrip(db, QStringLiteral("A/1")); });
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&, connection = name()] {
        Database other;
        other.connect(connection);
        other.action([&] {
            Statement(other).exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Gdańsk' where \"Nr_Del\"='A/1'"));
            held.set_value();
            release.get_future().wait();
        });
    });
    held.get_future().wait();
    db.LockWaitSeconds = 1;
    QElapsedTimer timer;
    timer.start();
    QString refusal;
    try {
        db.action([&] { Statement(db).exec(QStringLiteral("update \"Delegacje\" set \"Miasto\"='Sopot' where \"Nr_Del\"='A/1'")); });
    } catch (const AppError& e) {
        refusal = e.text();
    }
    release.set_value();
    holder.join();
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("Dane są właśnie zmieniane na innym stanowisku."))) << refusal.toStdString();
    // The connection goes on working; the other workstation's change landed.
    Statement st(db);
    st.exec(QStringLiteral("select \"Miasto\" from \"Delegacje\" where \"Nr_Del\"='A/1'"));
    EXPECT_EQ(st.asString(), QStringLiteral("Gdańsk"));
}

TEST_F(OnServer, ExportIsTheEnginesBackupAndImportRestoresItOnlyWithNobodyElseAttached)
{
    Windows windows(db);
    TForm1& main = *windows.Form1;
    db.action([&] { insertTrip(db, QStringLiteral("A/1")); });
    main.EksportBazyDanych1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Wykonano kopie zapasowa bazy w katalogu backup")})
        << messages.errors().join(QLatin1Char('\n')).toStdString();
    const QString copy = QDir::current().absoluteFilePath(QStringLiteral("backup/DELEGACJA_kopia.GDB"));
    const QString counted = isql(copy, QStringLiteral("select count(*) || '/' || (select count(*) from \"Pracownicy\") || '/' || "
                                                      "(select count(*) from \"JST\") from \"Delegacje\";"));
    Statement st(db);
    st.exec(QStringLiteral("select count(*) || '/' || (select count(*) from \"Pracownicy\") || '/' || (select count(*) from \"JST\") "
                           "from \"Delegacje\""));
    EXPECT_TRUE(counted.contains(st.asString())) << counted.toStdString() << " / " << st.asString().toStdString();

    // Another workstation attached: nothing is restored, and the user is told why.
    db.action([&] { insertTrip(db, QStringLiteral("A/2")); });
    {
        Database other;
        other.connect(name());
        messages.boxes.clear();
        try {
            main.ImportBazyDanych1Click();
        } catch (const AppError& e) {
            Messages::error(e.text());
        }
        ASSERT_EQ(messages.errors().size(), 1u);
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("pracuje teraz także inne stanowisko"))) << messages.errors()[0].toStdString();
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty());
        EXPECT_EQ(trips(db), 2);
    }

    // Alone: the backup comes back, the replaced database is kept, and the program is connected again.
    messages.boxes.clear();
    main.ImportBazyDanych1Click();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("Baza zostala wgrana pomyslnie")})
        << messages.errors().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(db.isConnected());
    EXPECT_EQ(db.name(), name());
    EXPECT_EQ(trips(db), 1);
    const QString kept = isql(QDir::current().absoluteFilePath(QStringLiteral("backup/DELEGACJA_przed_importem.GDB")),
                              QStringLiteral("select count(*) from \"Delegacje\";"));
    EXPECT_TRUE(kept.contains(QLatin1String("2"))) << kept.toStdString();
}
