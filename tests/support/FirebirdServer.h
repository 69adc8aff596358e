#pragma once
// Debian's Firebird server, run for a test suite from a folder of its own: its own configuration
// (loopback only, a free port, wire encryption required) and its own copy of the user database
// with its own administrator password.
#include "platform/db/Credentials.h"
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The test server's own administrator password: a person's login, never one the program carries.
extern const Credentials ServerLogin;

class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    // The server stopped and started again, as an administrator restarts it: every connection is cut.
    void restart();
    bool running() const { return why.isEmpty(); }
    QString connection(const QString& path) const;
    quint16 portNumber() const { return port; }

    QString why;  // why it is not running

private:
    void start();
    void stop();
    void write(const QString& name, const QString& text);
    QTemporaryDir root;
    QProcess server;
    quint16 port = 0;
};
