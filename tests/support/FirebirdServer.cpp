/*
 * Runs a private Firebird server for the tests. The constructor links the installed engine files
 * into a temporary folder and copies the system user database there. It then picks a free loopback
 * port, writes its own firebird.conf and databases.conf, and sets the administrator password in
 * the copy with isql-fb. Finally it starts the server and waits until the port accepts
 * connections. A failure at any step leaves its reason in why, which running() reports. restart
 * and the destructor stop the process, killing it when terminate is not enough.
 */
#include "FirebirdServer.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

const Credentials ServerLogin{QStringLiteral("SYSDBA"), QStringLiteral("serwer-testowy-7")};
namespace {
const QString ServerBinary = QStringLiteral("/usr/sbin/firebird");
const QString EngineRoot = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
const QString SecurityDatabase = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
}

FirebirdServer::FirebirdServer()
{
    // Without the binary or the system user database nothing is set up, and why says so.
    if (!QFileInfo(ServerBinary).isExecutable() || !QFile::exists(SecurityDatabase)) {
        why = QStringLiteral("the Firebird server (firebird3.0-server) is not installed");
        return;
    }
    // Every engine entry except the two configuration files is linked in, so the folder serves as
    // the engine root while the files written below take the configuration's place.
    for (const QFileInfo& entry : QDir(EngineRoot).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != QLatin1String("firebird.conf") && entry.fileName() != QLatin1String("databases.conf"))
            QFile::link(entry.absoluteFilePath(), root.filePath(entry.fileName()));
    const QString security = root.filePath(QStringLiteral("security3.fdb"));
    QFile::copy(SecurityDatabase, security);
    QFile::setPermissions(security, QFile::ReadOwner | QFile::WriteOwner);
    // Listening on port 0 lets the system choose a free port. The probe is closed at once so the
    // server can bind that port.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
    probe.close();
    // Every database of this server keeps its users in the copy: the machine's own user database
    // is never touched by the users the tests create.
    write(QStringLiteral("firebird.conf"),
          QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nUdfAccess = None\nWireCrypt = Required\n"
                         "SecurityDatabase = %2\n").arg(port).arg(security));
    // The security.db alias points at the copy, with remote access to it turned off.
    write(QStringLiteral("databases.conf"), QStringLiteral("security.db = %1\n{\n  RemoteAccess = false\n}\n").arg(security));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD points both isql-fb and the server at the temporary root, so they read the
    // configuration and user database written there.
    env.insert(QStringLiteral("FIREBIRD"), root.path());
    QProcess password;
    password.setProcessEnvironment(env);
    password.setProcessChannelMode(QProcess::MergedChannels);
    // isql-fb opens the copied user database directly as SYSDBA and reads the statement from
    // standard input. A nonzero exit leaves its merged output in why.
    password.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), security});
    password.waitForStarted();
    password.write(QStringLiteral("create or alter user SYSDBA password '%1'; commit;\n").arg(ServerLogin.password).toUtf8());
    password.closeWriteChannel();
    password.waitForFinished(20000);
    if (password.exitCode() != 0) {
        why = QStringLiteral("cannot set the server's password: ") + QString::fromLocal8Bit(password.readAll());
        return;
    }
    server.setProcessEnvironment(env);
    server.setProcessChannelMode(QProcess::MergedChannels);
    start();
}

FirebirdServer::~FirebirdServer() { stop(); }

void FirebirdServer::restart()
{
    stop();
    start();
}

QString FirebirdServer::connection(const QString& path) const { return QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(path); }

void FirebirdServer::start()
{
    // Readiness is judged only by the port. Each round tries a connection for up to 200 ms and
    // then sleeps 100 ms, for at most 15 s in all.
    server.start(ServerBinary, {});
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 15000) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(200)) return;
        QThread::msleep(100);
    }
    // After 15 s without a connection, why keeps the server's output; the process is left as it
    // is.
    why = QStringLiteral("the Firebird server did not start: ") + QString::fromLocal8Bit(server.readAll());
}

void FirebirdServer::stop()
{
    // terminate asks the process to end; if it has not exited within 5 s it is killed and waited
    // for once more.
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    server.waitForFinished(5000);
}

void FirebirdServer::write(const QString& name, const QString& text)
{
    QFile f(root.filePath(name));
    // Overwrites the named file in the temporary root.
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
}
