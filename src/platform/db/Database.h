#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>

// The one connection of the program. Reads outside an action run in the driver's own
// short transactions; every writing user action runs inside action(), which commits
// when it completes and rolls back whole when anything in it fails.
class Database {
public:
    static constexpr const char* UserName = "SYSDBA";
    static constexpr const char* Password = "quillpond";

    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database named as in conf.txt: a file path (embedded engine) or host:path.
    // Throws AppError with the engine's text when the attach fails.
    void connect(const QString& name);
    // Closes the connection; an open action is committed first.
    void disconnect();
    bool isConnected() const;
    QString name() const { return name_; }
    // The server's version text, e.g. "LI-V3.0.11.33703 Firebird 3.0".
    QString serverVersion();

    // Runs fn as one transaction; a nested call joins the outer action.
    void action(const std::function<void()>& fn);
    bool inAction() const { return actionDepth_ > 0; }

    QSqlDatabase handle() const;
    // Throws AppError carrying the driver's text of the last error.
    [[noreturn]] static void fail(const QSqlError& error);

private:
    void ensureConnected() const;
    QString connectionName_;
    QString name_;
    int actionDepth_ = 0;
};
