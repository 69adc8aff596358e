#pragma once
#include <QString>

class Database;
class DataSet;

// The towns of Poland ("JST"), the places of domestic trips.
namespace Towns {
// The towns whose names match the LIKE pattern (any case), by name.
void openMatching(DataSet& list, const QString& pattern);
// The places already used by foreign trips to `country` whose names match the pattern, by name: the
// places abroad are not in the Polish dictionary.
void openAbroad(DataSet& list, const QString& country, const QString& pattern);
// The first town whose name starts with `prefix` (any case); empty when none.
QString firstStartingWith(Database& db, const QString& prefix);
}
