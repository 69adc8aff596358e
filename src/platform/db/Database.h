#pragma once
#include <QHash>
#include <optional>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include "platform/db/Credentials.h"
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// The one connection of the program. Reads outside an action run in the driver's own
// short transactions; every writing user action runs inside action(), which commits
// when it completes and rolls back whole when anything in it fails.
class Database {
public:
    // Inside an action, a statement that waits this long for a row another workstation is
    // changing is cancelled: the action fails with a Polish message instead of freezing the program.
    int LockWaitSeconds = 5;
    // A server that has not answered a request for this long is given up: its connection is cut
    // and the step fails with a Polish message (not after the operating system's own hours).
    int ServerSilenceSeconds = 15;

    // One exchange with a server (a statement with its rows, a commit): watched for silence.
    class ServerCall {
    public:
        explicit ServerCall(Database& db);
        ~ServerCall();
        ServerCall(const ServerCall&) = delete;
        ServerCall& operator=(const ServerCall&) = delete;
    private:
        Database& db_;
        bool armed_ = false;
    };

    // Connects as `credentials` (the embedded engine's account unless given).
    explicit Database(Credentials credentials = Credentials::embedded());
    const Credentials& credentials() const { return credentials_; }
    // The login of the next connect (a person logging in to a server).
    void setCredentials(const Credentials& credentials) { credentials_ = credentials; }
    // Whether an engine text says the server refused the user name or password.
    static bool isLoginRefused(const QString& engineText);
    // The role that holds the program's rights on a server database; a connection to a server uses it.
    static constexpr const char* ProgramRole = "DELEGACJE";
    // Whether the logged-in user administers the database: SYSDBA, its owner, or a holder of RDB$ADMIN.
    // Asked once a connection (a login's rights do not change while it lasts).
    bool isAdministrator();
    // Whether the user works through the program's role (or administers the database).
    bool mayUseProgram();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the database named as in conf.txt: a file path (embedded engine) or host:path.
    // Throws AppError with the engine's text when the attach fails.
    void connect(const QString& name);
    // Closes the connection; an action still open is rolled back, never half-committed.
    void disconnect();
    bool isConnected() const;
    // "host:path" or "host/port:path" names a database on a Firebird server; a drive letter does not.
    static bool isServerName(const QString& name);
    bool onServer() const { return isServerName(name_); }
    QString name() const { return name_; }
    // The server's version text, e.g. "LI-V3.0.11.33703 Firebird 3.0".
    QString serverVersion();

    // Runs fn as one transaction and returns what it returns; a nested call joins the outer
    // action. Commits when fn completes, rolls back whole when anything escapes it. Show
    // messages after the action, never inside it.
    template <class F>
    auto action(F&& fn) -> std::invoke_result_t<F&>
    {
        using R = std::invoke_result_t<F&>;
        if (actionDepth_ > 0) return fn();
        begin();
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                commit();
            } else {
                R result = fn();
                commit();
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inAction() const { return actionDepth_ > 0; }
    // A flag the database's own rules read: for the current transaction (inside an action), or for
    // the whole connection; an empty value clears it.
    enum class FlagScope { Transaction, Session };
    void setFlag(FlagScope scope, const QString& name, const QString& value = QStringLiteral("1"));
    // Whether any connection has an action open: a message box now would hold its transaction
    // open while the user reads (the tests fail on one).
    static bool anyActionOpen() { return openActions_ > 0; }
    // Runs one statement; inside an action, under the lock-wait limit above.
    template <class F>
    void watched(F&& statement)
    {
        if (actionDepth_ == 0) return void(statement());
        armLockWatch();
        try {
            statement();
        } catch (...) {
            disarmLockWatch();
            throw;
        }
        disarmLockWatch();
    }
    // Told when an action starts (true) and ends (false): the user interface shows a wait cursor.
    static void setBusyIndicator(std::function<void(bool busy)> indicator);

    // The connection; one lost since (a server restarted) is opened again first, with the same login.
    QSqlDatabase handle() const;
    // Throws AppError carrying the driver's text of the last error.
    [[noreturn]] static void fail(const QSqlError& error);
    // The same for an error of this connection: a lost connection is said in Polish (nothing of the
    // action was saved) and the next statement connects again.
    [[noreturn]] void failed(const QSqlError& error) const;
    // Whether an error says the connection to the server is gone.
    static bool isLostConnection(const QSqlError& error);
    // Runs `sql` on a new forward-only query `q` of this connection with `params` bound to its
    // placeholders ('?', in order), inside an action under the lock-wait limit. A read cut off by a
    // lost connection outside an action (it did nothing) runs once more on the connection opened
    // again; a write never does. A write outside an action is refused: every change belongs to one
    // user action (definitions go through define()). Whether it succeeded; `q` holds its result.
    bool execute(QSqlQuery& q, const QString& sql, const QVariantList& params = {});
    // Runs fn with writes allowed outside an action, each statement committed on its own: the
    // ladder's and the tools' definitions (DDL cannot share a transaction with the rows it makes).
    template <class F>
    void define(F&& fn)
    {
        ++defining_;
        try {
            fn();
        } catch (...) {
            --defining_;
            throw;
        }
        --defining_;
    }
    bool defining() const { return defining_ > 0; }
    // Whether `sql` changes anything (rows, definitions, rights); a SELECT does not.
    static bool isWrite(const QString& sql);
    // An engine error as the user reads it: a Polish sentence for what can be corrected (not a number
    // or date, out of range, locked, key taken), then the engine's own text below `EngineTextLine`;
    // the Polish sentence alone where it says everything (a text too long, the program's own rules).
    static QString explain(const QString& engineText);
    static inline const QString EngineTextLine = QStringLiteral("Komunikat serwera bazy danych:\n");

    // One user step (a window being shown, a button's handler): the reads made during it share one
    // read transaction instead of each starting and committing its own, two round trips fewer a
    // statement over a network. The transaction ends with the outermost step, when the program next
    // waits for the user (the event loop runs), and before any write; polling outside a step reads
    // fresh each time as before.
    class ReadStep {
    public:
        ReadStep();
        ~ReadStep();
        ReadStep(const ReadStep&) = delete;
        ReadStep& operator=(const ReadStep&) = delete;
    };
    // Ends the shared read transactions of this thread's connections.
    static void endReads();
    // The settings read on this connection (see Settings): read once, kept while it lasts.
    QHash<QString, QString>& knownSettings() { return settings_; }

private:
    // Whether the server's silence cut the last exchange; its Polish message.
    bool silencedNow() const;
    [[noreturn]] void failSilenced() const;
    void beginRead();
    void endRead();
    mutable bool reading_ = false;
    std::optional<bool> administrator_;  // of this connection, once asked
    QHash<QString, QString> settings_;  // a shared read transaction is open (see ReadStep)
    // After a lost connection outside an action: opens it again now.
    void reconnectAfter(const QSqlError& error);
    void begin();
    void commit();    // throws AppError when the engine refuses the commit (the action is then rolled back)
    void rollback();  // ends an open action without keeping anything; never throws
    void ensureConnected() const;
    void armLockWatch();
    void disarmLockWatch();
    struct Watch;
    std::unique_ptr<Watch> lockWatch_;     // a statement in an action waiting for a locked row
    std::unique_ptr<Watch> silenceWatch_;  // a server that stopped answering
    int serverCalls_ = 0;     // ServerCall nesting
    Credentials credentials_;
    QString connectionName_;
    mutable bool lost_ = false;  // the server dropped the connection: the next use opens it again
    QString name_;
    int actionDepth_ = 0;
    int defining_ = 0;
    static int openActions_;
};
