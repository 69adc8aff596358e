/*
 * Reads all counts at once as the columns of a single-row select from RDB$DATABASE, binding the
 * key once for each '?' in subquery order, then names only the labels whose count is above zero.
 */
#include "platform/db/Usage.h"
#include "platform/db/DataSet.h"
#include <QStringList>

QString describeUses(Database& db, const QList<QPair<QString, QString>>& counts, qint64 key)
{
    QStringList columns;
    QVariantList keys;
    for (const auto& c : counts) {
        columns << QLatin1Char('(') + c.second + QLatin1Char(')');
        // Example: subqueries with one and two '?' bind the key three times.
        for (int i = int(c.second.count(QLatin1Char('?'))); i > 0; --i) keys << key;
    }
    DataSet row(db);
    row.open(QStringLiteral("Select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from RDB$DATABASE"), keys);
    QStringList used;
    for (int i = 0; i < counts.size(); ++i) {
        const qint64 n = row.field(i).asInteger();
        if (n > 0) used << QStringLiteral("%1 (%2)").arg(counts[i].first).arg(n);
    }
    return used.join(QStringLiteral(", "));
}
