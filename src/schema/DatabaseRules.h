#pragma once

class Database;

// The rules the database keeps itself, whoever writes to it (this program, an older copy, another
// workstation, a plain client):
// - a settled trip is closed: its row, its invoices, legs, foreign part, stages and private car are
//   changed only in a transaction that opened it (ClosedTrips::open, after the user said yes); the
//   engine refuses anything else with a Polish sentence naming the trip. An invoice added to a trip
//   locks the trip's row, so it and a settlement on another workstation never pass each other;
// - every insert, change and delete of the trips and what belongs to them, the VAT mileage record,
//   the rates and the settings is written to "HistoriaZmian" by the engine: table, key, trip, column,
//   old and new value, login and time. Users read it; only the engine's triggers write it.
// The database tool and the ladder's own rewriting (as administrator, with a session flag) write
// without either.
namespace DatabaseRules {
// Makes or remakes the rule and trail objects for the tables as they stand (idempotent; a later
// step that adds a column calls it again so the trail covers the column).
void install(Database& db);
// For its lifetime, the connection writes as the database tool: generated data and the ladder's
// rewriting pass the rules and leave no trail. Honoured for an administrator of the database only.
class AsTool {
public:
    explicit AsTool(Database& db);
    ~AsTool();
    AsTool(const AsTool&) = delete;
    AsTool& operator=(const AsTool&) = delete;
private:
    Database& db_;
};
}
