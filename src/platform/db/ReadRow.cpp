/*
 * Reads one row together with its record version, so that a later save can be made conditional on
 * it, and turns a save that matched nothing into a message naming what another workstation
 * changed. read() fills the table, key, columns, values and version that where(), unchanged(),
 * exists(), reread() and refuse() then reuse; a key of 0 marks that nothing was read. refuse()
 * reads again and compares the old values with the new ones column by column.
 */
#include "platform/db/ReadRow.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"

namespace {
// A value as the message shows it: fixed-width text without its padding, nothing as "(puste)".
QString shown(const QString& value)
{
    QString v = value;
    while (v.endsWith(QLatin1Char(' '))) v.chop(1);
    // Only trailing spaces are dropped (fixed-width padding): "AB  " shows as „AB”, and "   "
    // shows as (puste).
    return v.isEmpty() ? QStringLiteral("(puste)") : QStringLiteral("„%1”").arg(v);
}
}

void ReadRow::read(Database& db, const QString& table, const QString& keyField, qint64 key, const QList<Column>& columns)
{
    table_ = table;
    keyField_ = keyField;
    columns_ = columns;
    // Cleared first, so that a missing row leaves isRead() false and no stale version or values
    // behind.
    key_ = 0;
    values_.clear();
    version_.clear();
    // The record version comes first, so column c of `columns` is read from index c + 1.
    QStringList fields{QStringLiteral("RDB$RECORD_VERSION")};
    for (const Column& c : columns) fields << QLatin1Char('"') + c.field + QLatin1Char('"');
    DataSet row(db);
    row.open(QStringLiteral("Select %1 from \"%2\" where \"%3\"='%4'").arg(fields.join(QLatin1Char(',')), table, keyField).arg(key));
    if (row.recordCount() == 0) return;
    version_ = row.displayText(0, 0);
    for (int c = 0; c < columns.size(); ++c) values_ << row.displayText(0, c + 1);
    key_ = key;
}

QString ReadRow::where() const
{
    return QStringLiteral("\"%1\"='%2' and ").arg(keyField_).arg(key_) + unchanged();
}

QString ReadRow::unchanged() const
{
    // An empty version is replaced by -1, so that the condition stays well-formed.
    return QStringLiteral("RDB$RECORD_VERSION=") + (version_.isEmpty() ? QStringLiteral("-1") : version_);
}

bool ReadRow::exists(Database& db) const
{
    DataSet row(db);
    row.open(QStringLiteral("Select 1 from \"%1\" where \"%2\"='%3'").arg(table_, keyField_).arg(key_));
    return row.recordCount() > 0;
}

void ReadRow::reread(Database& db)
{
    if (key_ != 0) read(db, table_, keyField_, key_, columns_);
}

void ReadRow::refuse(Database& db)
{
    // Taken before read(), which replaces values_; when the row is gone, read() leaves key_ at 0
    // and the deletion is reported.
    const QStringList before = values_;
    read(db, table_, keyField_, key_ == 0 ? -1 : key_, columns_);
    if (key_ == 0) throw deletedElsewhere();
    QStringList changes;
    for (int c = 0; c < columns_.size(); ++c)
        if (before.value(c) != values_.value(c)) changes << change(columns_[c].label, before.value(c), values_.value(c));
    throw changedElsewhere(changes);
}

QString ReadRow::change(const QString& label, const QString& before, const QString& after)
{
    return QStringLiteral("%1: %2 → %3").arg(label, shown(before), shown(after));
}

AppError ReadRow::changedElsewhere(const QStringList& changes)
{
    // With changes {"Kwota: „10” → „12”"}, the sentence gets " (Kwota: „10” → „12”)"; with no
    // changes it gets nothing.
    const QString what = changes.isEmpty() ? QString() : QStringLiteral(" (") + changes.join(QStringLiteral("; ")) + QLatin1Char(')');
    return AppError(QStringLiteral("Ten wpis zmieniono w międzyczasie na innym stanowisku%1; nic nie zapisano. "
                                   "Wpisane wartości zostały w oknie: sprawdź je i zapisz ponownie.").arg(what));
}

AppError ReadRow::deletedElsewhere()
{
    return AppError(QStringLiteral("Ten wpis usunięto w międzyczasie na innym stanowisku; nic nie zapisano."));
}
