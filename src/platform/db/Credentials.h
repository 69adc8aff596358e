#pragma once
#include <QString>

// Who the program is to the database engine: one value handed to the connection, to the second
// connection that checks a backup, and to the engine's backup tool.
struct Credentials {
    QString user;
    QString password;
    // The account the program uses until someone logs in (the embedded engine's and the delivered
    // server installation's).
    static Credentials builtIn() { return {QStringLiteral("SYSDBA"), QStringLiteral("quillpond")}; }
};
