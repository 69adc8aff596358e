#pragma once
#include <QString>

class Database;

// The key for a new row: the largest key in use plus one (1 for an empty table), in 64-bit integers.
qint64 nextKey(Database& db, const QString& table, const QString& keyField);
