#pragma once
#include <QList>
#include <QPair>
#include <QString>

class Database;

// What still refers to a row, before it may be deleted: each entry is a label ("delegacje") and
// a count subquery ("Select count(*) from ... where ...=?"). Returns "delegacje (3), przeglądy (1)"
// for the counts above zero, empty when nothing refers to the row.
// Each '?' in the subqueries is the row's `key`.
QString describeUses(Database& db, const QList<QPair<QString, QString>>& counts, qint64 key);
