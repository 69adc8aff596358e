#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class Database;

// The VAT mileage record of a company car: from the day it was started (with the odometer reading
// then) to the day it ended, each use of the car (a leg of a trip made in it) with a consecutive
// entry number, its date, purpose, route, kilometres and the person who drove (the trip's
// employee); for each settlement period (a month or a quarter) the odometer reading at its end, the
// kilometres of its entries and of the whole record, and whether the entries add up to the
// odometer's difference. Kilometres are kept in hundredths, readings in whole kilometres.
namespace MileageRecord {
enum class Period { Month, Quarter };

struct Record {
    qint64 carId = 0;
    QDate started;
    qint64 startReading = 0;
    QDate ended = {};                    // none while the record goes on
    std::optional<qint64> endReading = {};
    Period period = Period::Month;
    qint64 id = 0;                       // the record's key; 0 for one not stored yet
};

struct Entry {
    int number = 0;
    QDate date;
    QString purpose, from, to, driver;
    qint64 km = 0;  // hundredths
};

struct PeriodFigures {
    QDate first, last;                  // within the record
    QString title;                      // "kwiecień 2026", "II kwartał 2026"
    QList<Entry> entries;
    qint64 km = 0;                      // hundredths: the period's entries
    qint64 kmSinceStart = 0;            // hundredths: every entry from the record's start to the period's end
    std::optional<qint64> startReading, endReading;
    bool endsRecord = false;
    // Odometer kilometres less the entries', in hundredths; nothing while a reading is missing.
    std::optional<qint64> difference() const;
};

// The first day of the period holding `day`, and the period's title.
QDate periodStart(Period period, const QDate& day);
QDate periodEnd(Period period, const QDate& day);
QString periodTitle(Period period, const QDate& day);
// "1 234" for whole kilometres, "12.5" with a fraction.
QString km(qint64 hundredths);

// The car's latest record (a car keeps its earlier, ended ones).
std::optional<Record> load(Database& db, qint64 car);
// Stores the record (inside the caller's action): changes the stored one of its key, or adds a new
// one with a key of its own. Returns the key.
qint64 store(Database& db, const Record& record);
// The odometer readings at the ends of periods.
QMap<QDate, qint64> readings(Database& db, qint64 car);
// An odometer only goes forward: the readings of the record's periods (the stored ones with
// `typed` over them; a typed nothing removes one) never go below the start reading or the period
// before, and the end reading never below the last period's. A Polish refusal naming both
// readings, or nothing.
QString readingProblem(const Record& record, QMap<QDate, qint64> readings, const QList<std::pair<QDate, std::optional<qint64>>>& typed = {});
// Stores (or, given none, removes) the reading at the end of the period ending `periodEnd`.
void storeReading(Database& db, qint64 car, const QDate& periodEnd, std::optional<qint64> reading);
// The last odometer reading typed on the car's operating-cost invoices on or before `day`, and its day.
std::optional<std::pair<qint64, QDate>> invoiceReading(Database& db, qint64 car, const QDate& day);


// The uses of the car within the record, numbered from 1 in the order of their dates (a trip made in
// the employee's own car under the same number plate is not one).
QList<Entry> entries(Database& db, const Record& record);
// The periods that begin from `from` to `to` (within the record), with their entries and readings.
QList<PeriodFigures> periods(const Record& record, const QList<Entry>& all, const QMap<QDate, qint64>& readings, const QDate& from,
                             const QDate& to);
}
