#pragma once
#include <QString>
#include <optional>
#include "platform/Money.h"

class Database;

// The rates ("Stawki"): the domestic per diem ("1d" a day, "2d" for a longer trip) and the
// kilometre rates of a private car, each by its code; one row of a code is the current one.
namespace Rates {
// The current rate of a code; nothing when there is none (or it is empty).
std::optional<Money> current(Database& db, const QString& code);
// The current domestic per diem of a day; throws the Polish sentence when it is missing.
Money dayRate(Database& db);
// Whether any rate of the code is stored (current or not).
bool known(Database& db, const QString& code);
// Adds a current rate of the code.
void add(Database& db, const QString& code, Money value, const QString& remarks);
}
