#pragma once
#include "platform/Money.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;

// "Diety zagraniczne": each destination country's per diem a doba and hotel limit a night, in the
// currency the regulation names. Delivered with the statutory table as far as public sources
// confirm it (`certainty`: 2 two sources agree, 1 one, 0 none found) and corrected by the user when
// the regulation changes.
namespace ForeignRates {
// The day the delivered table's rates came into force.
inline const QDate InForceSince{2013, 3, 1};
struct Country {
    qint64 id = 0;
    QString name;       // "Niemcy"
    QString currency;   // "EUR"
    Money perDiem;      // a doba
    Money hotelLimit;   // a night
    int certainty = 0;
};
// The delivered table (built into the program); throws AppError when it cannot be read.
QList<Country> delivered();
// Fills the empty table "DietyZagraniczne" with the delivered one; inside the caller's action.
void deliver(Database& db);
std::optional<Country> find(Database& db, qint64 id);
// Every country, by name.
QList<Country> all(Database& db);
}
