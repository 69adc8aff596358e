#pragma once
#include <QString>

class Database;

// What the database holds, read from its system tables: the schema steps and the database's own
// rules make each object only when it is missing.
namespace Catalog {
bool tableExists(Database& db, const QString& table);
bool columnExists(Database& db, const QString& table, const QString& column);
bool indexExists(Database& db, const QString& index);
bool generatorExists(Database& db, const QString& generator);
// A quoted, case-sensitive identifier: "Delegacje".
QString identifier(const QString& name);
}
