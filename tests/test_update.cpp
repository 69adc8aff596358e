// The update check at start against a real FTP server on loopback, and the update switch.
#include "AppFixture.h"
#include "core/Main.h"
#include "core/Start.h"
#include "platform/Process.h"
#include "platform/db/DataSet.h"
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {
// pyftpdlib serving a folder on 127.0.0.1, for as long as the object lives.
class FtpServer {
public:
    FtpServer()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        QDir().mkpath(root.filePath(QStringLiteral("_Kastrel/Delegacje")));
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                      QStringLiteral("-p"), QString::number(port), QStringLiteral("-u"), QStringLiteral("delegacje1"),
                      QStringLiteral("-P"), QStringLiteral("kastre"), QStringLiteral("-d"), root.path()});
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 10000) {  // until it accepts connections
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(200)) break;
            QThread::msleep(50);
        }
    }
    ~FtpServer()
    {
        server.kill();
        server.waitForFinished(5000);
    }
    void put(const QString& name, const QByteArray& bytes)
    {
        QFile f(root.filePath(QStringLiteral("_Kastrel/Delegacje/") + name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QString log()
    {
        while (server.waitForReadyRead(300)) logText += QString::fromUtf8(server.readAll());
        logText += QString::fromUtf8(server.readAll());
        return logText;
    }
    QTemporaryDir root;
    QProcess server;
    quint16 port = 0;
    QString logText;
};

class RecordingStarter : public ProcessStarter {
public:
    RecordingStarter() { previous_ = Process::setStarter(this); }
    ~RecordingStarter() override { Process::setStarter(previous_); }
    bool startDetached(const QString& program) override
    {
        started << program;
        QFile f(program);
        if (f.open(QIODevice::ReadOnly)) contentAtStart = f.readAll();
        return result;
    }
    QStringList started;
    QByteArray contentAtStart;
    bool result = true;

private:
    ProcessStarter* previous_;
};

class UpdateCheck : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.exec(QStringLiteral("INSERT INTO \"Pracownicy\" VALUES ('1','Jan','Kowalski','Handlowiec')"));
        t.exec(QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=1 where \"ID_C\"=2"));
        start = windows->Form7;
        start->IdFTP1.Host = QStringLiteral("127.0.0.1");
        start->IdFTP1.Port = ftp.port;
        program.resize(300 * 1024);
        for (char& c : program) c = char(QRandomGenerator::global()->bounded(256));
        ftp.put(QStringLiteral("delegacje_upg.exe"), program);
    }
    FtpServer ftp;
    RecordingStarter starter;
    QByteArray program;
    TForm7* start = nullptr;
};
}

TEST_F(UpdateCheck, ANewerVersionIsOfferedDownloadedWholeAndStarted)
{
    ftp.put(QStringLiteral("Ver.txt"), "3.3");
    start->show();
    ASSERT_EQ(messages.boxes.size(), 1u) << errorsText();
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("Czy pobrac poprawki?"));
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(starter.started, QStringList{QStringLiteral("delegacje_upg.exe")});
    EXPECT_EQ(starter.contentAtStart, program);  // complete before it was started
    EXPECT_FALSE(start->isVisible());             // the program ends for the update
    const QString log = ftp.log();
    EXPECT_TRUE(log.contains(QStringLiteral("CWD ") + ftp.root.filePath(QStringLiteral("_Kastrel")) + QStringLiteral(" 250")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("RETR ") + ftp.root.filePath(QStringLiteral("_Kastrel/Delegacje/Ver.txt"))));
}

TEST_F(UpdateCheck, VersionsAreComparedAsNumbers)
{
    struct Case { const char* remote; bool offered; };
    const Case cases[] = {{"3.2", false}, {"3.2\r\n", false}, {" 3.1 ", false}, {"abc", false}, {"3.10", true}, {"4", true}};
    for (const Case& c : cases) {
        ftp.put(QStringLiteral("Ver.txt"), c.remote);
        messages.boxes.clear();
        messages.answers = {false};  // declined: nothing is downloaded
        start->show();
        EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), c.offered ? 1 : 0) << c.remote;
        EXPECT_TRUE(start->isVisible()) << c.remote;
        EXPECT_EQ(start->IBQuery1->recordCount(), 1) << c.remote;
        start->hide();
    }
    EXPECT_TRUE(starter.started.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("delegacje_upg.exe")));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(UpdateCheck, WithTheSwitchOffNothingIsAskedOfTheNetwork)
{
    t.exec(QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=0 where \"ID_C\"=2"));
    ftp.put(QStringLiteral("Ver.txt"), "9.9");
    start->show();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_FALSE(ftp.log().contains(QStringLiteral("logged in")));  // (the readiness probe only connects)
    EXPECT_FALSE(QFile::exists(QStringLiteral("Ver.txt")));
}

TEST_F(UpdateCheck, FailuresEndTheCheckAndLeaveTheEmployeeListUsable)
{
    // No version file on the server: the server's reply, no connection message.
    start->show();
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("Ver.txt"))) << errorsText();
    EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty());
    EXPECT_EQ(start->IBQuery1->recordCount(), 1);
    start->hide();

    // No server at all.
    messages.boxes.clear();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    start->IdFTP1.Port = probe.serverPort();
    probe.close();
    start->show();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("blad polaczenia")});
    EXPECT_EQ(messages.errors().size(), 1u);
    EXPECT_EQ(start->IBQuery1->recordCount(), 1);
    start->hide();

    // An update program that does not start: said so, and the program goes on.
    messages.boxes.clear();
    start->IdFTP1.Port = ftp.port;
    ftp.put(QStringLiteral("Ver.txt"), "3.3");
    starter.result = false;
    start->show();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Nie można uruchomić programu aktualizacji delegacje_upg.exe")});
    EXPECT_TRUE(start->isVisible());
    start->hide();
}

TEST_F(AppFixture, TheUpdateSwitchFlipsAndShowsItsState)
{
    TForm1& main = *windows->Form1;
    main.Opcje2Click();
    EXPECT_FALSE(main.Aktualizacje1->isChecked());
    main.Aktualizacje1->trigger();
    main.Opcje2Click();
    EXPECT_TRUE(main.Aktualizacje1->isChecked());
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=2")).toInt(), 1);
    main.Aktualizacje1->trigger();
    main.Opcje2Click();
    EXPECT_FALSE(main.Aktualizacje1->isChecked());
    EXPECT_EQ(t.scalar(QStringLiteral("Select \"Ver\" from \"Conf\" where \"ID_C\"=2")).toInt(), 0);
    EXPECT_EQ(messages.texts(QStringLiteral("info")), (QStringList{QStringLiteral("Automatyczne aktualizacje zostaly wlaczone"),
                                                                    QStringLiteral("Automatyczne aktualizacje zostaly wylaczone")}));
}
