#pragma once
#include <QString>

class Database;

// Copies of a database file on this computer, made and put back through the program's own open
// connection. While the connection is open the engine lets no other program attach to the file, so
// neither the copy nor the replacement leaves a moment in which another program could write to a
// file that is being copied or is about to be replaced.
namespace LocalBackup {
// Writes a copy of `db`'s database file to `file`, taken while the engine holds the database still
// (its changes go to a side file meanwhile); the copy appears only when complete.
void toFile(Database& db, const QString& file);
// Puts the database file `file` in place of `db`'s own and connects `db` to it. The new file takes
// the name in one step while the old one is still held open, so another program attaches either
// not at all or to the new file (and what it writes there stays).
void replaceWith(Database& db, const QString& file);
}
