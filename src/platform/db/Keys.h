#pragma once
#include <QString>
#include <functional>

class Database;

// The key for a new row: the largest key in use plus one (1 for an empty table), in 64-bit integers.
qint64 nextKey(Database& db, const QString& table, const QString& keyField);

// Inserts a new row with the next key: `insert` runs its statement with the key it is given. When
// another workstation took that key meanwhile, the same insert is tried with the following key
// (inside the caller's action). Returns the key the row got.
qint64 insertWithNextKey(Database& db, const QString& table, const QString& keyField,
                         const std::function<void(qint64 key)>& insert);
