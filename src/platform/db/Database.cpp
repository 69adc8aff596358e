#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/Error.h"
#include <QAtomicInt>
#include <QSqlDriver>
#include <QSqlError>
#include <QRegularExpression>
#include <QSqlQuery>
#include <sys/socket.h>
#include <unistd.h>
#include <QSet>
#include <QFile>
#include <QDir>
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <ibase.h>
#include <mutex>
#include <thread>

namespace {
std::function<void(bool)>& busyIndicator()
{
    static std::function<void(bool)> indicator;
    return indicator;
}
void indicateBusy(bool busy)
{
    if (busyIndicator()) busyIndicator()(busy);
}

isc_db_handle nativeHandle(const QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    if (h.isValid() && h.metaType().sizeOf() == int(sizeof(isc_db_handle))) return *static_cast<const isc_db_handle*>(h.data());
    return 0;
}
}

// A thread that runs an action once a deadline passes, unless disarmed before: the lock watch
// cancels a statement waiting for a locked row, the silence watch cuts a server that stopped answering.
struct Database::Watch {
    std::mutex mutex;
    std::condition_variable changed;
    bool armed = false, quit = false, fired = false;
    std::chrono::steady_clock::time_point deadline;
    std::function<void()> action;
    std::thread thread{[this] { run(); }};

    ~Watch()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
        }
        changed.notify_all();
        thread.join();
    }
    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            if (!armed) {
                changed.wait(lock);
            } else if (changed.wait_until(lock, deadline) == std::cv_status::timeout && armed) {
                action();
                armed = false;
                fired = true;
            }
        }
    }
    void arm(int seconds, std::function<void()> onExpiry)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            action = std::move(onExpiry);
            deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
            armed = true;
            fired = false;
        }
        changed.notify_all();
    }
    // Stops the watch (once it returns, it cannot fire for this arming); whether it fired.
    bool disarm()
    {
        std::lock_guard<std::mutex> lock(mutex);
        armed = false;
        return fired;
    }
    bool hasFired()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return fired;
    }
    void forget()
    {
        std::lock_guard<std::mutex> lock(mutex);
        fired = false;
    }
};

namespace {
// Shuts down the process's established TCP connections to `remotePort` (found by their inodes in
// /proc/net/tcp*, then among the process's descriptors), so that the client library's wait for an
// answer ends with a broken connection (it has no time limit of its own).
void cutConnections(int remotePort)
{
    QSet<QByteArray> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile f{QString::fromLatin1(table)};
        if (!f.open(QIODevice::ReadOnly)) continue;
        f.readLine();
        while (!f.atEnd()) {
            const QList<QByteArray> cols = f.readLine().simplified().split(' ');
            if (cols.size() < 10 || cols[3] != "01") continue;  // established only
            if (cols[2].mid(cols[2].lastIndexOf(':') + 1).toInt(nullptr, 16) == remotePort) inodes.insert(cols[9]);
        }
    }
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[128] = {};
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
        const QByteArray link(target, n > 0 ? n : 0);  // "socket:[inode]"
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8).chopped(1))) ::shutdown(fd.toInt(), SHUT_RDWR);
    }
}
}

bool Database::silencedNow() const { return silenceWatch_ && silenceWatch_->hasFired(); }

void Database::failSilenced() const
{
    if (silenceWatch_) silenceWatch_->forget();  // said once: a later failure is its own
    lost_ = true;
    throw AppError(QStringLiteral("Serwer bazy danych nie odpowiada od %1 s (połączenie sieciowe przerwane albo serwer zatrzymany). "
                                  "Ta operacja nie została zapisana; wpisane dane zostały w oknie. Sprawdź połączenie z siecią "
                                  "(VPN) i spróbuj ponownie: program połączy się od nowa.")
                       .arg(ServerSilenceSeconds));
}

Database::ServerCall::ServerCall(Database& db) : db_(db)
{
    // Only a server's exchanges, outside the definitions (the ladder's may take long on a big database).
    if (db_.serverCalls_++ > 0 || !db_.onServer() || db_.defining_ > 0 || db_.ServerSilenceSeconds <= 0) return;
    const QString name = db_.name_;
    const int slash = name.indexOf(QLatin1Char('/')), colon = name.indexOf(QLatin1Char(':'));
    const int port = slash > 0 && slash < colon ? name.mid(slash + 1, colon - slash - 1).toInt() : 3050;
    if (!db_.silenceWatch_) db_.silenceWatch_ = std::make_unique<Watch>();
    db_.silenceWatch_->arm(db_.ServerSilenceSeconds, [port] { cutConnections(port); });
    armed_ = true;
}

Database::ServerCall::~ServerCall()
{
    --db_.serverCalls_;
    if (armed_) db_.silenceWatch_->disarm();  // a cut exchange stays known until said or armed again
}

void Database::setBusyIndicator(std::function<void(bool)> indicator) { busyIndicator() = std::move(indicator); }

bool Database::isServerName(const QString& name)
{
    const int colon = name.indexOf(QLatin1Char(':'));
    return colon > 1;
}

void Database::armLockWatch()
{
    const isc_db_handle h = nativeHandle(handle());
    if (!h) return;
    if (!lockWatch_) lockWatch_ = std::make_unique<Watch>();
    lockWatch_->arm(LockWaitSeconds, [connection = isc_db_handle(h)]() mutable {
        ISC_STATUS_ARRAY status;
        fb_cancel_operation(status, &connection, fb_cancel_raise);
    });
}

void Database::disarmLockWatch()
{
    // A cancel raised just as the statement finished would stay pending and hit the next statement:
    // it is withdrawn.
    if (!lockWatch_ || !lockWatch_->disarm()) return;
    isc_db_handle h = nativeHandle(QSqlDatabase::database(connectionName_, false));
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &h, fb_cancel_disable);
    fb_cancel_operation(status, &h, fb_cancel_enable);
    lockWatch_->forget();
}

namespace {
QAtomicInt connectionCounter;
// This thread's user steps in progress, and its connections holding a shared read transaction.
thread_local int readSteps = 0;
thread_local QList<Database*> readers;
}

Database::ReadStep::ReadStep() { ++readSteps; }

Database::ReadStep::~ReadStep()
{
    if (--readSteps == 0) endReads();
}

void Database::endReads()
{
    const QList<Database*> holding = readers;
    for (Database* db : holding) db->endRead();
}

void Database::beginRead()
{
    if (reading_ || actionDepth_ > 0 || readSteps == 0) return;
    QSqlDatabase db = handle();
    if (!db.transaction()) return;  // the statement runs in its own transaction, as outside a step
    reading_ = true;
    readers << this;
    // Over a network a step may take a while: the wait cursor shows until it ends.
    if (onServer()) indicateBusy(true);
    // Ended when the program waits for the user again: nothing is held while a window stands open.
    if (readers.size() == 1 && QCoreApplication::instance()) QTimer::singleShot(0, [] { endReads(); });
}

void Database::endRead()
{
    if (!reading_) return;
    reading_ = false;
    readers.removeAll(this);
    if (onServer()) indicateBusy(false);
    if (QSqlDatabase::contains(connectionName_)) {
        const ServerCall call(*this);
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) db.commit();  // it read only: a failure leaves nothing behind
    }
}

Database::Database(Credentials credentials)
    : credentials_(std::move(credentials)), connectionName_(QStringLiteral("delegacje-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    try {
        disconnect();
    } catch (...) {
    }
    readers.removeAll(this);
    QSqlDatabase::removeDatabase(connectionName_);
}

QString Database::explain(const QString& engineText)
{
    // The engine's refusals of everyday typos, said in Polish; its own text stays below for support.
    static const QRegularExpression length(QStringLiteral("expected length (\\d+)"));
    static const QRegularExpression conversion(QStringLiteral("conversion error from string \"([^\"]*)\""));
    // The program's own rules in the database speak Polish already: their sentence says everything.
    static const QRegularExpression rule(QStringLiteral("^exception \\d+\\W+E_ODMOWA\\s*-\\s*(.+?)\\s*(?:-\\s*At (?:trigger|procedure) .*)?$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    if (const auto r = rule.match(engineText); r.hasMatch()) return r.captured(1).trimmed();
    // A text too long: the Polish sentence says all the engine says (it names no column).
    if (const auto m = length.match(engineText); m.hasMatch())
        return QStringLiteral("Wpisany tekst jest za długi: to pole mieści najwyżej %1 znaków.").arg(m.captured(1));
    QString polish;
    if (const auto c = conversion.match(engineText); c.hasMatch())
        polish = QStringLiteral("Wartość „%1” nie jest poprawną liczbą ani datą.").arg(c.captured(1));
    else if (engineText.contains(QLatin1String("numeric overflow")) || engineText.contains(QLatin1String("out of range")))
        polish = QStringLiteral("Wpisana liczba jest poza dozwolonym zakresem.");
    else if (engineText.contains(QLatin1String("lock conflict")) || engineText.contains(QLatin1String("deadlock"))
             || engineText.contains(QLatin1String("operation was cancelled")))
        polish = QStringLiteral("Dane są właśnie zmieniane na innym stanowisku. Spróbuj ponownie za chwilę.");
    else if (engineText.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY")))
        polish = QStringLiteral("Taki wpis już istnieje (klucz zajęty).");
    else if (engineText.contains(QLatin1String("No space left on device")))
        polish = QStringLiteral("Na dysku z bazą danych zabrakło miejsca: tej operacji nie zapisano. Zwolnij miejsce na dysku (na serwerze: "
                                "poproś o to administratora) i spróbuj ponownie.");
    else if (engineText.contains(QLatin1String("no permission for")))
        polish = QStringLiteral("Brak uprawnień do tej operacji na serwerze bazy danych. Poproś administratora bazy o nadanie "
                                "roli programu (Opcje > Użytkownicy).");
    // The engine's words, in English, for whoever helps: below a line that says whose they are.
    return polish.isEmpty() ? engineText : polish + QStringLiteral("\n\n") + EngineTextLine + engineText;
}

namespace {
// The engine's own words for an error, or the driver's where the engine said nothing.
QString engineText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}
}

void Database::fail(const QSqlError& error)
{
    QString text = engineText(error);
    if (text.isEmpty()) text = QStringLiteral("Nieznany błąd bazy danych");
    throw AppError(explain(text));
}

bool Database::isLostConnection(const QSqlError& error)
{
    static const QRegularExpression lost(QStringLiteral("Error (writing|reading) data (to|from) the connection|Unable to complete network request|"
                                                        "connection (lost|shutdown)|Connection reset"),
                                         QRegularExpression::CaseInsensitiveOption);
    return lost.match(engineText(error)).hasMatch();
}

void Database::setFlag(FlagScope scope, const QString& name, const QString& value)
{
    Statement(*this).exec(QStringLiteral("select rdb$set_context('%1', ?, cast(? as varchar(255))) from rdb$database")
                              .arg(scope == FlagScope::Transaction ? QStringLiteral("USER_TRANSACTION") : QStringLiteral("USER_SESSION")),
                          {name, value.isEmpty() ? QVariant() : QVariant(value)});
}

bool Database::isAdministrator()
{
    if (administrator_) return *administrator_;
    Statement st(*this);
    st.exec(QStringLiteral("select iif(current_user = 'SYSDBA' or current_role = 'RDB$ADMIN' "
                           "or current_user = (select first 1 trim(rdb$owner_name) from rdb$relations where rdb$relation_name = 'RDB$DATABASE'), 1, 0) "
                           "from rdb$database"));
    administrator_ = st.asInteger() == 1;
    return *administrator_;
}

bool Database::mayUseProgram()
{
    if (isAdministrator()) return true;
    Statement st(*this);
    st.exec(QStringLiteral("select iif(current_role = '%1', 1, 0) from rdb$database").arg(QLatin1String(ProgramRole)));
    return st.asInteger() == 1;
}

bool Database::isLoginRefused(const QString& engineText)
{
    return engineText.contains(QLatin1String("user name and password are not defined"), Qt::CaseInsensitive);
}

void Database::failed(const QSqlError& error) const
{
    const QString text = engineText(error);
    if (silencedNow()) failSilenced();
    if (!isLostConnection(error)) fail(error);
    lost_ = true;
    throw AppError(QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane (na przykład serwer uruchomiono ponownie). "
                                  "Ta operacja nie została zapisana; wpisane dane zostały w oknie. Przy następnej operacji program "
                                  "połączy się ponownie.\n\n")
                   + text);
}

void Database::reconnectAfter(const QSqlError& error)
{
    if (actionDepth_ > 0 || !isLostConnection(error)) return;
    lost_ = true;
    handle();
}

bool Database::isWrite(const QString& sql)
{
    static const QRegularExpression read(QStringLiteral("^\\s*(select|with)\\b"), QRegularExpression::CaseInsensitiveOption);
    return !read.match(sql).hasMatch();
}

namespace {
bool run(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    if (params.isEmpty()) return q.exec(sql);
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : params) {
        // A text is a text even when empty: the driver would send a null QString as NULL. NULL is
        // asked for with an empty QVariant (or a null value of another type).
        if (v.typeId() == QMetaType::QString && v.toString().isNull()) q.addBindValue(QStringLiteral(""));
        else q.addBindValue(v);
    }
    return q.exec();
}
}

bool Database::execute(QSqlQuery& q, const QString& sql, const QVariantList& params)
{
    const bool write = isWrite(sql);
    if (write && actionDepth_ == 0 && defining_ == 0)
        throw AppError(QStringLiteral("Błąd programu: zapis poza operacją użytkownika został odrzucony.\n\n") + sql);
    // A definition commits on its own, never inside the shared read transaction; a read in a step joins it.
    if (write && actionDepth_ == 0) endReads();
    else if (!write) beginRead();
    q = QSqlQuery(handle());
    q.setForwardOnly(true);
    bool ok = false;
    {
        const ServerCall call(*this);
        watched([&] { ok = run(q, sql, params); });
    }
    if (ok || write || actionDepth_ > 0 || silencedNow() || !isLostConnection(q.lastError())) return ok;
    lost_ = true;  // handle() opens the connection again
    if (reading_ && onServer()) indicateBusy(false);
    reading_ = false;
    readers.removeAll(this);
    q = QSqlQuery(handle());
    q.setForwardOnly(true);
    return run(q, sql, params);
}

void Database::connect(const QString& name)
{
    disconnect();
    administrator_.reset();
    settings_.clear();
    QSqlDatabase db = QSqlDatabase::contains(connectionName_)
                          ? QSqlDatabase::database(connectionName_, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), connectionName_);
    if (!db.isValid())
        throw AppError(QStringLiteral("Brak sterownika bazy danych Firebird (QIBASE)"));
    name_ = name;
    db.setDatabaseName(name);
    db.setUserName(credentials_.user);
    db.setPassword(credentials_.password);
    // On a server a person works through the program's role, which holds the rights on its tables.
    db.setConnectOptions(isServerName(name) ? QStringLiteral("ISC_DPB_LC_CTYPE=UTF8;ISC_DPB_SQL_ROLE_NAME=") + QLatin1String(ProgramRole)
                                            : QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) fail(db.lastError());
}

void Database::disconnect()
{
    if (!QSqlDatabase::contains(connectionName_)) return;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    if (!db.isOpen()) return;
    endRead();
    rollback();
    const ServerCall call(*this);  // a silent server does not hold the program up at its end either
    db.close();
}

bool Database::isConnected() const
{
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    if (lost_ && actionDepth_ == 0 && QSqlDatabase::contains(connectionName_)) {
        // The connection died with the server: open it again with the same name and login.
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
        if (reading_ && onServer()) indicateBusy(false);
        reading_ = false;
        readers.removeAll(const_cast<Database*>(this));
        if (!db.open() && silencedNow()) failSilenced();
        if (!db.isOpen())
            throw AppError(QStringLiteral("Nie można ponownie połączyć się z serwerem bazy danych. Sprawdź, czy serwer działa, "
                                          "i spróbuj jeszcze raz.\n\n")
                           + engineText(db.lastError()));
        lost_ = false;
    }
    ensureConnected();
    return QSqlDatabase::database(connectionName_, false);
}

void Database::ensureConnected() const
{
    if (!QSqlDatabase::contains(connectionName_) || !QSqlDatabase::database(connectionName_, false).isOpen())
        throw AppError(QStringLiteral("Brak połączenia z bazą danych"));
}

QString Database::serverVersion()
{
    QSqlDatabase db = handle();
    if (isc_db_handle dbh = nativeHandle(db)) {
        ISC_STATUS_ARRAY status;
        const char items[] = {isc_info_firebird_version, isc_info_end};
        char buffer[512] = {};
        if (!isc_database_info(status, &dbh, sizeof(items), items, sizeof(buffer), buffer)
            && buffer[0] == isc_info_firebird_version) {
            // item, 2-byte length, count, then length-prefixed texts; the first one is the full version
            const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer) + 3;
            if (p[0] > 0) {
                int len = p[1];
                return QString::fromLatin1(reinterpret_cast<const char*>(p + 2), len);
            }
        }
    }
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("select rdb$get_context('SYSTEM','ENGINE_VERSION') from rdb$database")) && q.next())
        return QStringLiteral("Firebird ") + q.value(0).toString();
    return QString();
}

int Database::openActions_ = 0;

void Database::begin()
{
    endReads();  // the action reads what is there now, and so do the reads after it
    const ServerCall call(*this);
    QSqlDatabase db = handle();
    if (!db.transaction()) {
        // Nothing has happened yet: a connection lost with a restarted server is opened again and the action goes on.
        reconnectAfter(db.lastError());
        db = handle();
        if (!db.transaction()) failed(db.lastError());
    }
    actionDepth_ = 1;
    ++openActions_;
    indicateBusy(true);
}

void Database::commit()
{
    const ServerCall call(*this);
    QSqlDatabase db = handle();
    if (!db.commit()) failed(db.lastError());  // rollback() follows through action()'s handler
    actionDepth_ = 0;
    --openActions_;
    indicateBusy(false);
}

void Database::rollback()
{
    if (actionDepth_ == 0) return;
    actionDepth_ = 0;
    --openActions_;
    indicateBusy(false);
    if (QSqlDatabase::contains(connectionName_)) {
        const ServerCall call(*this);
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen()) db.rollback();
    }
}
