#pragma once
#include <QString>

class Database;

// The delivered database: the nine base tables the program expects to exist, the generator,
// the default rows and the city list, then the program's own ladder and the list indexes.
namespace DeliveredDb {
// Creates an empty database file (embedded engine); throws AppError when the engine refuses.
void createFile(const QString& path);
// The base tables as they stood before the ladder (no "Conf"), with the default rows.
void createBaseTables(Database& db, const QString& cityListPath);
// Runs the ladder silently to the current version (its last step adds the list indexes)
// and leaves the update check at start switched off.
void upgrade(Database& db);
// A few employees, cars with insurance and inspections, trips, invoices and mileage to try the program on.
void fillDemo(Database& db);
// One employee with many trips and invoices, for the benchmarks.
void fillBench(Database& db, int trips, int invoices);
}
