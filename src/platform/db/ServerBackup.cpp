/*
 * Makes and restores copies of a server database with gbak, passing the login through the
 * environment. toFile backs the database up to a transfer file next to the target, then creates a
 * database file from it under a temporary name that replaces the target only when complete.
 * fromFile turns a database file into a transfer file and replaces the server database with it.
 * otherAttachments counts the user connections other than this one.
 */
#include "platform/db/ServerBackup.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include <QFile>
#include <QFileInfo>

namespace {
const QString Tool = QStringLiteral("gbak");

// The user and password go through the environment, never on a command line others can read.
QStringList environment(const Credentials& credentials)
{
    return {QStringLiteral("ISC_USER=") + credentials.user, QStringLiteral("ISC_PASSWORD=") + credentials.password};
}

// gbak's own transfer format, written next to `file` and removed afterwards in any case.
struct TransferFile {
    explicit TransferFile(const QString& file) : path(Files::temporarySibling(file) + QStringLiteral(".fbk")) {}
    ~TransferFile() { QFile::remove(path); }
    QString path;
};
}

namespace ServerBackup {
void toFile(const QString& connection, const QString& file, const Credentials& credentials, const std::atomic_bool* cancelled)
{
    const QString target = QFileInfo(file).absoluteFilePath();
    Files::removeLeftovers(target);  // of an earlier copy cut off
    TransferFile transfer(target);
    const QString fresh = Files::temporarySibling(target);
    // A failure here throws before `fresh` exists; the transfer file's destructor still removes
    // it.
    Process::run(Tool, {QStringLiteral("-b"), QStringLiteral("-g"), connection, transfer.path}, environment(credentials), cancelled);
    try {
        Process::run(Tool, {QStringLiteral("-c"), transfer.path, fresh}, environment(credentials), cancelled);
    } catch (...) {
        // A partial file from a cut-off create is removed, so the target stays as it was.
        QFile::remove(fresh);
        throw;
    }
    Files::commitTemporary(fresh, target);
}

void fromFile(const QString& file, const QString& connection, const Credentials& credentials, const std::atomic_bool* cancelled)
{
    const QString source = QFileInfo(file).absoluteFilePath();
    TransferFile transfer(source);
    // The source file is first made into gbak's own transfer format; -rep then replaces the
    // database at `connection` with it.
    Process::run(Tool, {QStringLiteral("-b"), QStringLiteral("-g"), source, transfer.path}, environment(credentials), cancelled);
    Process::run(Tool, {QStringLiteral("-rep"), transfer.path, connection}, environment(credentials), cancelled);
}

int otherAttachments(Database& db)
{
    Statement st(db);
    // current_connection leaves this program's own attachment out, and mon$system_flag = 0 leaves
    // out the engine's system attachments.
    st.exec(QStringLiteral("select count(*) from mon$attachments where mon$attachment_id <> current_connection "
                           "and mon$system_flag = 0"));
    return int(st.asInteger());
}
}
