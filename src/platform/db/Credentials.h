#pragma once
#include <QString>

// Who the program is to the database engine: one value handed to the connection, to the second
// connection that checks a backup, and to the engine's backup tool.
struct Credentials {
    QString user;
    QString password;
    // The account of a database file opened by the embedded engine, which checks no password. A
    // server needs a person's own login: the program carries no server password.
    static Credentials embedded() { return {QStringLiteral("SYSDBA"), QString()}; }
};
