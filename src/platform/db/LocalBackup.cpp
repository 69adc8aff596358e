#include "platform/db/LocalBackup.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
// How long the reconnection after a replacement waits for another program that attached to the new
// file meanwhile (the engine lets one program at a time use a local file).
const int ReconnectWaitMs = 15000;

// The engine's backup lock: the main file stays as it is while changes go to a side file, merged back
// when the lock ends. A lock left by a copy that was cut off (the program ended mid-way) is ended first.
struct BackupLock {
    explicit BackupLock(Database& db) : db(db)
    {
        Statement state(db);
        state.exec(QStringLiteral("select mon$backup_state from mon$database"));
        db.define([&] {
            if (state.asInteger() != 0) Statement(db).exec(QStringLiteral("alter database end backup"));
            Statement(db).exec(QStringLiteral("alter database begin backup"));
        });
    }
    ~BackupLock()
    {
        try {
            db.define([&] { Statement(db).exec(QStringLiteral("alter database end backup")); });
        } catch (const AppError&) {
            // Left locked, the database works on; the next copy ends the lock first.
        }
    }
    Database& db;
};
}

namespace LocalBackup {
void toFile(Database& db, const QString& file)
{
    const QString target = QFileInfo(file).absoluteFilePath();
    Files::removeLeftovers(target);  // of an earlier copy cut off
    const QString fresh = Files::temporarySibling(target);
    try {
        {
            BackupLock lock(db);
            Files::copyAtomically(db.name(), fresh);
        }
        // The copy still carries the lock's mark; the engine's tool clears it so the copy opens alone.
        Process::run(QStringLiteral("nbackup"), {QStringLiteral("-F"), fresh});
    } catch (...) {
        QFile::remove(fresh);
        throw;
    }
    Files::commitTemporary(fresh, target);
}

void replaceWith(Database& db, const QString& file)
{
    const QString name = db.name();
    // The new file keeps the database's own permissions (a backup may be read-only), and takes the
    // name over the old file, which this connection still holds.
    const QString fresh = Files::temporarySibling(name);
    Files::copyAtomically(file, fresh);
    QFile::setPermissions(fresh, QFile::permissions(name));
    Files::moveOver(fresh, name);
    db.disconnect();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return db.connect(name);
        } catch (const AppError&) {
            if (waited.elapsed() > ReconnectWaitMs) throw;
            QThread::msleep(100);
        }
    }
}
}
