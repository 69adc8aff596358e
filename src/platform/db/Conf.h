#pragma once
#include <QString>
#include <optional>

class Database;

// The database's own settings row by row ("Conf"): row 1 holds the schema version, row 2 whether
// the program looks for updates at start.
namespace Conf {
// The schema version as stored ("3.9"); nothing when the row or its value is missing.
std::optional<QString> version(Database& db);
bool updateCheck(Database& db);
void setUpdateCheck(Database& db, bool on);
}
