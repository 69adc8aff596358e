#pragma once
#include <QString>
#include <QVariantList>

class DataSet;

// The trail of changes the database keeps ("HistoriaZmian"): which lines of it belong to what.
namespace ChangeTrail {
// A condition on the trail's lines (alias h) with the values bound to its '?'.
struct Lines {
    QString where;
    QVariantList params;
};
// The trail's columns as people read them: when, who, what (in Polish), key, change, column, old, new.
QString describedColumns();
// The lines, newest first.
void open(DataSet& list, const Lines& lines);
// The lines of one trip and what belongs to it (invoices, legs, foreign part, stages, private car).
Lines ofTrip(qint64 trip);
// Every change made to a trip after it was settled, in other transactions than the settlement's own, oldest first.
void openAfterSettlement(DataSet& list, qint64 trip);
}
