#pragma once
#include <QString>

class Database;

// The program's own settings kept in the database ("Ustawienia": a key and its text), so every
// workstation of one database works alike.
namespace Settings {
QString value(Database& db, const QString& key);
// Stores `value` under `key` (empty removes it); inside the caller's action, or on its own.
void store(Database& db, const QString& key, const QString& value);
}
