#pragma once
#include <QString>
#include <atomic>

class Database;
struct Credentials;

// Backups of a database on a Firebird server, made by the engine's own backup tool (gbak), never by
// copying a file the server has open. The backup is a database file of its own on this computer, so
// a server backup and a local one are opened, checked and restored alike.
namespace ServerBackup {
// Writes the server database `connection` ("host:path") into the local database file `file`; the
// file appears only when the backup is complete.
void toFile(const QString& connection, const QString& file, const Credentials& credentials,
            const std::atomic_bool* cancelled = nullptr);
// Replaces the server database `connection` with the local database file `file`. The server refuses
// while anyone is attached to it.
void fromFile(const QString& file, const QString& connection, const Credentials& credentials,
              const std::atomic_bool* cancelled = nullptr);
// How many connections other than `db`'s own (other workstations) use its database now.
int otherAttachments(Database& db);
}
