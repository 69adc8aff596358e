// The update check at start against a real FTP server on loopback, and the update switch.
#include "AppFixture.h"
#include "core/Main.h"
#include "core/Start.h"
#include "platform/Process.h"
#include "platform/db/DataSet.h"
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace {
// pyftpdlib serving a folder on 127.0.0.1, for as long as the object lives.
class FtpServer {
public:
    // `bytesPerSecond` > 0 sends downloads at that pace (a trickling server).
    explicit FtpServer(int bytesPerSecond = 0)
    {
        // Binding to port 0 lets the system choose a free port. It is read and released at once,
        // then handed to the server.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        // The folder the client changes into; update files are placed in it by put().
        QDir().mkpath(root.filePath(QStringLiteral("_Kastrel/Delegacje")));
        // Merged channels put whatever the server logs onto one stream, so log() sees it.
        server.setProcessChannelMode(QProcess::MergedChannels);
        if (bytesPerSecond > 0) {
            // The throttled variant needs a script: ThrottledDTPHandler.write_limit caps
            // data-connection bytes per second, and perm 'elr' allows listing and reading only.
            const QString script = QStringLiteral(
                "from pyftpdlib.authorizers import DummyAuthorizer\n"
                "from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler\n"
                "from pyftpdlib.servers import FTPServer\n"
                "a = DummyAuthorizer(); a.add_user('delegacje1', 'kastre', '%1', perm='elr')\n"
                "ThrottledDTPHandler.write_limit = %2\n"
                "FTPHandler.authorizer = a; FTPHandler.dtp_handler = ThrottledDTPHandler\n"
                "FTPServer(('127.0.0.1', %3), FTPHandler).serve_forever()\n").arg(root.path()).arg(bytesPerSecond).arg(port);
            server.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
        } else {
            // The plain variant uses pyftpdlib's command-line entry on the chosen port, serving
            // root.
            server.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-i"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("-p"), QString::number(port), QStringLiteral("-u"), QStringLiteral("delegacje1"),
                          QStringLiteral("-P"), QStringLiteral("kastre"), QStringLiteral("-d"), root.path()});
        }
        QElapsedTimer wait;
        wait.start();
        // Connections are attempted for up to 10 s, each waiting 200 ms with 50 ms between tries.
        // These probes connect but never log in.
        while (wait.elapsed() < 10000) {  // until it accepts connections
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            if (s.waitForConnected(200)) break;
            QThread::msleep(50);
        }
    }
    ~FtpServer()
    {
        // The server is killed and given up to 5 s to end, so its port is free before the next
        // fixture binds another.
        server.kill();
        server.waitForFinished(5000);
    }
    void put(const QString& name, const QByteArray& bytes)
    {
        QFile f(root.filePath(QStringLiteral("_Kastrel/Delegacje/") + name));
        // The QFile is closed by its destructor at the end of put(), so the bytes are on disk
        // before the next statement runs.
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
    // The recorder is installed as the process starter for its lifetime, and the previous starter
    // is put back on destruction.
    RecordingStarter() { previous_ = Process::setStarter(this); }
    ~RecordingStarter() override { Process::setStarter(previous_); }
    bool startDetached(const QString& program) override
    {
        started << program;
        // The file's executable flag and bytes are captured at the moment of starting, which shows
        // whether the download was complete before the start.
        executableAtStart = QFileInfo(program).isExecutable();
        QFile f(program);
        if (f.open(QIODevice::ReadOnly)) contentAtStart = f.readAll();
        // Tests set result to false to make starting fail.
        return result;
    }
    QStringList started;
    QByteArray contentAtStart;
    bool executableAtStart = false;
    bool result = true;

private:
    ProcessStarter* previous_;
};

class UpdateCheck : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        // Ver 1 in Conf row 2 turns the update switch on, as the switch test's reads confirm.
        t.exec(QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=1 where \"ID_C\"=2"));
        start = windows->Form7;
        start->IdFTP1.Host = QStringLiteral("127.0.0.1");
        start->IdFTP1.Port = ftp.port;
        // A zero delay lets the check run as soon as show() schedules it.
        start->UpdateDelayMs = 0;
        program.resize(300 * 1024);
        // 300 KiB of random bytes, so an equal content at start proves the whole file arrived.
        for (char& c : program) c = char(QRandomGenerator::global()->bounded(256));
        ftp.put(QStringLiteral("delegacje_upg.exe"), program);
    }
    // Shows the start window and waits until the update check it schedules has ended.
    void showStart()
    {
        start->show();
        // waitUntil polls until UpdatePending clears. A failed ASSERT here returns only from
        // showStart(); the calling test goes on.
        ASSERT_TRUE(waitUntil([this] { return !start->UpdatePending; }));
    }
    FtpServer ftp;
    RecordingStarter starter;
    QByteArray program;
    TForm7* start = nullptr;
};
}

TEST_F(UpdateCheck, ANewerVersionIsOfferedDownloadedWholeAndStarted)
{
    ftp.put(QStringLiteral("Ver.txt"), "4.1");
    showStart();
    ASSERT_EQ(messages.boxes.size(), 1u) << errorsText();
    EXPECT_EQ(messages.boxes[0].text, QStringLiteral("Czy pobrac poprawki?"));
    EXPECT_EQ(messages.boxes[0].caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(starter.started, QStringList{QStringLiteral("delegacje_upg.exe")});
    EXPECT_EQ(starter.contentAtStart, program);  // complete before it was started
    EXPECT_TRUE(starter.executableAtStart);
    EXPECT_FALSE(start->isVisible());             // the program ends for the update
    const QString log = ftp.log();
    // pyftpdlib logs full paths under root with the reply code, so a 250 after the CWD shows the
    // change into _Kastrel succeeded.
    EXPECT_TRUE(log.contains(QStringLiteral("CWD ") + ftp.root.filePath(QStringLiteral("_Kastrel")) + QStringLiteral(" 250")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("RETR ") + ftp.root.filePath(QStringLiteral("_Kastrel/Delegacje/Ver.txt"))));
}

TEST_F(UpdateCheck, VersionsAreComparedAsNumbers)
{
    struct Case { const char* remote; bool offered; };
    // Trailing CR/LF and surrounding spaces are accepted, "abc" is never offered, and 3.10 stays
    // below 4.10.
    const Case cases[] = {{"3.2", false}, {"4.0\r\n", false}, {" 3.10 ", false}, {"abc", false}, {"4.10", true}, {"5", true}};
    for (const Case& c : cases) {
        ftp.put(QStringLiteral("Ver.txt"), c.remote);
        messages.boxes.clear();
        // Each offer is answered No, so no case reaches the download, and the starter stays empty.
        messages.answers = {false};  // declined: nothing is downloaded
        showStart();
        EXPECT_EQ(messages.texts(QStringLiteral("ask")).size(), c.offered ? 1 : 0) << c.remote;
        EXPECT_TRUE(start->isVisible()) << c.remote;
        EXPECT_EQ(start->IBQuery1->recordCount(), 1) << c.remote;
        start->hide();
    }
    EXPECT_TRUE(starter.started.isEmpty());
    // The file is looked up relative to the working directory, where a download would land.
    EXPECT_FALSE(QFile::exists(QStringLiteral("delegacje_upg.exe")));
    EXPECT_TRUE(messages.errors().isEmpty()) << errorsText();
}

TEST_F(UpdateCheck, WithTheSwitchOffNothingIsAskedOfTheNetwork)
{
    t.exec(QStringLiteral("UPDATE \"Conf\" SET \"Ver\"=0 where \"ID_C\"=2"));
    ftp.put(QStringLiteral("Ver.txt"), "9.9");
    showStart();
    EXPECT_TRUE(messages.boxes.empty());
    // The readiness probe only connected, so any login in the log would come from the check.
    EXPECT_FALSE(ftp.log().contains(QStringLiteral("logged in")));  // (the readiness probe only connects)
    EXPECT_FALSE(QFile::exists(QStringLiteral("Ver.txt")));
}

TEST_F(UpdateCheck, FailuresEndTheCheckAndLeaveTheEmployeeListUsable)
{
    // No version file, then no update folder on the server: the server's reply, no connection message.
    for (int missingFolder = 0; missingFolder < 2; ++missingFolder) {
        // In the first pass only Ver.txt is absent; in the second the whole folder is gone. Both
        // must report the server's 550 reply.
        if (missingFolder) QDir(ftp.root.filePath(QStringLiteral("_Kastrel/Delegacje"))).removeRecursively();
        messages.boxes.clear();
        showStart();
        ASSERT_EQ(messages.errors().size(), 1u);
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("Ver.txt"))) << errorsText();
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("Odpowiedź serwera: 550"))) << errorsText();
        EXPECT_TRUE(messages.texts(QStringLiteral("info")).isEmpty());
        EXPECT_EQ(start->IBQuery1->recordCount(), 1);
        start->hide();
    }
    QDir().mkpath(ftp.root.filePath(QStringLiteral("_Kastrel/Delegacje")));
    // The folder and program are restored for the later parts of this test.
    ftp.put(QStringLiteral("delegacje_upg.exe"), program);

    // No server at all.
    messages.boxes.clear();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // A freed port with nothing listening, so the connection is refused.
    start->IdFTP1.Port = probe.serverPort();
    probe.close();
    showStart();
    EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("blad polaczenia")});
    EXPECT_EQ(messages.errors().size(), 1u);
    EXPECT_EQ(start->IBQuery1->recordCount(), 1);
    start->hide();

    // An update program that does not start: said so, and the program goes on.
    messages.boxes.clear();
    start->IdFTP1.Port = ftp.port;
    ftp.put(QStringLiteral("Ver.txt"), "4.1");
    // With starting made to fail, the error names the program, and the start window stays open.
    starter.result = false;
    showStart();
    EXPECT_EQ(messages.errors(), QStringList{QStringLiteral("Nie można uruchomić programu aktualizacji delegacje_upg.exe")});
    EXPECT_TRUE(start->isVisible());
    start->hide();
}

TEST_F(UpdateCheck, ABuildWithoutAnUpdateServerAsksNothingOfTheNetwork)
{
    ftp.put(QStringLiteral("Ver.txt"), "9.9");
    // With an empty host, the check is skipped: no box, no login, no file.
    start->IdFTP1.Host.clear();
    showStart();
    EXPECT_TRUE(messages.boxes.empty()) << errorsText();
    EXPECT_FALSE(ftp.log().contains(QStringLiteral("logged in")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("Ver.txt")));
}

namespace {
QProgressDialog* visibleProgress()
{
    // The first visible QProgressDialog among the top-level widgets, or nullptr.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible()) return p;
    return nullptr;
}
}

TEST_F(UpdateCheck, ASilentOrTricklingServerIsGivenUpWithinTheLimitWithTheWindowShown)
{
    // Accepts connections (the system does, the test never answers) and stays silent.
    QTcpServer silent;
    // The socket listens but the test never accepts or answers, so the connection opens while the
    // FTP greeting never comes.
    silent.listen(QHostAddress::LocalHost, 0);
    // Answers, then sends the version file a few bytes a second.
    FtpServer trickling(20);
    QFile big(trickling.root.filePath(QStringLiteral("_Kastrel/Delegacje/Ver.txt")));
    big.open(QIODevice::WriteOnly);
    // 4003 bytes at 20 bytes a second would take about 200 s, far beyond the 2 s limit.
    big.write(QByteArray("4.1") + QByteArray(4000, ' '));
    big.close();

    start->VersionTimeLimitSeconds = 2;
    for (const quint16 port : {silent.serverPort(), trickling.port}) {
        messages.boxes.clear();
        start->IdFTP1.Port = port;
        QElapsedTimer timer;
        timer.start();
        // The check runs its own event loop: a timer looks at the screen meanwhile.
        bool progressOverShownWindow = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            // Samples every 50 ms inside the check's event loop. The flag is set only if the
            // progress dialog is up while the start window shows its one-row list.
            if (visibleProgress() && start->isVisible() && start->IBQuery1->recordCount() == 1) progressOverShownWindow = true;
        });
        look.start(50);
        showStart();
        EXPECT_LT(timer.elapsed(), 5000) << port;
        EXPECT_TRUE(progressOverShownWindow) << port;
        EXPECT_EQ(messages.texts(QStringLiteral("info")), QStringList{QStringLiteral("blad polaczenia")}) << port;
        ASSERT_EQ(messages.errors().size(), 1u) << port;
        // The error names the limit that applies, here 2 s.
        EXPECT_TRUE(messages.errors()[0].contains(QStringLiteral("brak odpowiedzi serwera w ciągu 2 s"))) << errorsText();
        EXPECT_TRUE(start->isVisible());
        EXPECT_FALSE(QFile::exists(QStringLiteral("Ver.txt")));
        start->hide();
    }
}

TEST_F(UpdateCheck, AnulujEndsTheCheckAtOnceAndSilently)
{
    FtpServer trickling(20);
    QFile big(trickling.root.filePath(QStringLiteral("_Kastrel/Delegacje/Ver.txt")));
    big.open(QIODevice::WriteOnly);
    big.write(QByteArray("4.1") + QByteArray(4000, ' '));
    big.close();
    start->IdFTP1.Port = trickling.port;
    QElapsedTimer sinceCancel;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        // On the first sight of the progress dialog, the cancel time is recorded and its Anuluj
        // button clicked. The isValid test keeps this to a single press.
        if (QProgressDialog* p = visibleProgress(); p && !sinceCancel.isValid()) {
            sinceCancel.start();
            for (QPushButton* b : p->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Anuluj")) b->click();
        }
    });
    press.start(100);
    showStart();
    ASSERT_TRUE(sinceCancel.isValid());
    // The check ends within 2 s of the press, with no message at all.
    EXPECT_LT(sinceCancel.elapsed(), 2000);
    EXPECT_TRUE(messages.boxes.empty()) << errorsText();
    EXPECT_TRUE(start->isVisible());
    EXPECT_FALSE(QFile::exists(QStringLiteral("Ver.txt")));
}

TEST_F(AppFixture, TheUpdateSwitchFlipsAndShowsItsState)
{
    TForm1& main = *windows->Form1;
    // Opcje2Click refreshes the menu item's check mark, which starts unchecked here.
    main.Opcje2Click();
    EXPECT_FALSE(main.Aktualizacje1->isChecked());
    // Each trigger flips the Ver value in Conf and reports the new state with one info message, in
    // order.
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
