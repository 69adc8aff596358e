/*
 * Edits one table's rows in place, through a Browse/Edit state kept in state_, editRow_, original_
 * and changed_. setText moves to a row, enters edit, which copies that row into original_, then
 * stores the typed text and marks its column. post turns the marked columns into one UPDATE by
 * key, guarded by each column's value as read, and reads the row back. A zero-row update goes
 * through refuseStale, which throws and leaves the row in edit; cancel puts original_ back.
 * Reopening, moving to another row and typing into another row each post a pending edit first.
 */
#include "platform/db/TableDataSet.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/Catalog.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/ReadRow.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"

TableDataSet::TableDataSet(Database& db, const QString& table, const QString& keyField, QObject* parent)
    : DataSet(db, parent), table_(table), key_(keyField), orderBy_(keyField)
{
}

void TableDataSet::setFilter(const QString& field, const QString& value)
{
    filterField_ = field;
    filterValue_ = value;
}

void TableDataSet::openTable()
{
    QString sql = QStringLiteral("Select * from ") + Catalog::identifier(table_);
    // The filter value goes into the text as a quoted literal, never as a bound parameter.
    if (!filterField_.isEmpty())
        sql += QStringLiteral(" where ") + Catalog::identifier(filterField_) + QStringLiteral("='") + Sql::quote(filterValue_) + QLatin1Char('\'');
    sql += QStringLiteral(" order by ") + Catalog::identifier(orderBy_) + (descending_ ? QStringLiteral(" desc") : QString());
    // The key breaks ties in ascending order even when the first column is descending: orderBy
    // "Data" desc with key "Id" gives order by "Data" desc, "Id".
    if (orderBy_ != key_ && !key_.isEmpty()) sql += QStringLiteral(", ") + Catalog::identifier(key_);
    // A pending edit is written before the rows are read again; if the write throws, the table is
    // not reopened and the edit remains.
    post();
    changed_.clear();
    editRow_ = -1;
    open(sql);
    setState(State::Browse);
}

void TableDataSet::refresh()
{
    // Unlike openTable, a refresh drops what was typed instead of saving it.
    if (state_ == State::Edit) cancel();
    // The current key is taken before reopening, so the same row can be found again afterwards; a
    // closed set skips the locate.
    const QString key = isOpen() ? fieldByName(key_).asString() : QString();
    openTable();
    if (!key.isEmpty()) locate(key_, key);
}

void TableDataSet::setState(State s)
{
    if (state_ == s) return;
    state_ = s;
    emit stateChanged(s);
}

bool TableDataSet::isEditable(int col) const
{
    const QString name = fieldName(col);
    // The key column is never editable, and read-only names match regardless of case.
    return isOpen() && name.compare(key_, Qt::CaseInsensitive) != 0 && !readOnly_.contains(name, Qt::CaseInsensitive);
}

void TableDataSet::edit()
{
    // Editing an already edited row returns at once; taking original_ again would capture values
    // already typed over and break the check in post.
    if (state_ == State::Edit || currentRow() < 0) return;
    editRow_ = currentRow();
    original_ = storedRow(editRow_);
    changed_.clear();
    setState(State::Edit);
}

void TableDataSet::setText(int row, int col, const QString& typed, const QString& label)
{
    if (!isEditable(col) || row < 0 || row >= recordCount()) return;
    // Typing into another row saves the row being edited first; if that save throws, nothing is
    // stored for the new cell.
    if (state_ == State::Edit && row != editRow_) post();
    labels_[col] = label.isEmpty() ? fieldName(col) : label;
    if (row != currentRow()) DataSet::setCurrentRow(row);
    edit();
    // Unchanged text in an untouched column marks nothing; a column already changed is still
    // written, even when it has been typed back to its old value.
    if (value(row, col).asString() == typed && !changed_.contains(col)) return;
    // Empty text is stored as NULL, and post then writes NULL for it.
    storeValue(row, col, typed.isEmpty() ? QVariant() : QVariant(typed));
    changed_.insert(col);
    emit rowChanged(row);
}

QString TableDataSet::columnText(int col, const QString& typed) const
{
    // What the user typed, read as a Pole types it and checked against the column before the
    // engine sees it: a refusal names the column and keeps the row in edit with the typed text.
    const QString box = labels_.value(col, fieldName(col));
    // Blank or whitespace-only text is returned as typed and is not checked against the column
    // type.
    if (typed.trimmed().isEmpty()) return typed;
    switch (fieldType(col)) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Text::typedNumber(typed, box);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Integers are written as the plain decimal text of the parsed number.
        return QString::number(Text::parseInteger(typed, box));
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Text::date(Text::parseDate(typed, box));
    case QMetaType::QString:
        // A length of zero or less is not checked.
        if (fieldLength(col) > 0 && typed.size() > fieldLength(col))
            throw AppError(QStringLiteral("%1: najwyżej %2 znaków.").arg(box).arg(fieldLength(col)));
        return typed;
    default:
        return typed;
    }
}

void TableDataSet::post()
{
    if (state_ != State::Edit) return;
    if (!changed_.isEmpty()) {
        const int keyCol = fieldIndex(key_);
        // The row is found by its key as read, taken from original_.
        const QString key = Field(original_.value(keyCol)).asString();
        QStringList sets;
        // Each changed column is written only while it still holds what was read: a value another
        // workstation saved meanwhile is never overwritten unseen. (A float column is not compared:
        // its text does not name its stored value exactly.)
        QStringList unchanged;
        for (int col : changed_) {
            const Field f = value(editRow_, col);
            sets << Catalog::identifier(fieldName(col)) + QLatin1Char('=')
                        + (f.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + Sql::quote(columnText(col, f.asString())) + QLatin1Char('\''));
            const Field before(original_.value(col));
            // Only float columns without a scale are skipped; scaled numbers that arrive as
            // doubles are still compared.
            if (fieldType(col) == QMetaType::Double && fieldScale(col) == 0) continue;
            unchanged << Catalog::identifier(fieldName(col))
                             + (before.isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT DISTINCT FROM '") + Sql::quote(before.asString()) + QLatin1Char('\''));
        }
        const QString update = QStringLiteral("Update ") + Catalog::identifier(table_) + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
                               + QStringLiteral(" where ") + rowCondition(key)
                               + (unchanged.isEmpty() ? QString() : QStringLiteral(" and ") + unchanged.join(QStringLiteral(" and ")));
        // fresh lives outside the action so its row is still there afterwards, and it is read
        // inside the same action as the write.
        DataSet fresh(db_);
        db_.action([&] {
            Statement st(db_);
            st.exec(update);
            // Zero rows means the key is gone or a guarded column changed; refuseStale throws, so
            // the code below that leaves edit is never reached.
            if (st.rowsAffected() == 0) refuseStale(key);
            // Read the row back, so the list shows what the database made of the typed text.
            fresh.open(QStringLiteral("Select * from ") + Catalog::identifier(table_) + QStringLiteral(" where ") + rowCondition(key));
        });
        // The grid row is replaced only when exactly one row comes back; columns are matched by
        // name, not by position.
        if (fresh.recordCount() == 1) {
            QVector<QVariant> row(fieldCount());
            for (int c = 0; c < fieldCount(); ++c) row[c] = fresh.value(0, fresh.fieldIndex(fieldName(c))).value();
            storeRow(editRow_, row);
        }
    }
    // Reached also when nothing was changed: the row simply leaves edit.
    const int row = editRow_;
    changed_.clear();
    editRow_ = -1;
    setState(State::Browse);
    emit rowChanged(row);
}

QString TableDataSet::rowCondition(const QString& key) const
{
    return Catalog::identifier(key_) + QStringLiteral("='") + Sql::quote(key) + QLatin1Char('\'');
}

void TableDataSet::refuseStale(const QString& key)
{
    DataSet now(db_);
    now.open(QStringLiteral("Select * from ") + Catalog::identifier(table_) + QStringLiteral(" where ") + rowCondition(key));
    // No row for the key means it was deleted, and no column comparison follows.
    if (now.recordCount() == 0) throw ReadRow::deletedElsewhere();
    QStringList changes;
    for (int col : changed_) {
        const QVariant stored = now.value(0, now.fieldIndex(fieldName(col))).value();
        const QString before = Field(original_.value(col)).asString(), after = Field(stored).asString();
        // Only the columns whose stored text differs from what was read are named.
        if (before != after) changes << ReadRow::change(fieldName(col), before, after);
        original_[col] = stored;  // the next save compares with what is stored now
    }
    throw ReadRow::changedElsewhere(changes);
}

void TableDataSet::cancel()
{
    if (state_ != State::Edit) return;
    const int row = editRow_;
    // Restores the values copied when edit began; the database is not touched.
    storeRow(row, original_);
    changed_.clear();
    editRow_ = -1;
    setState(State::Browse);
    emit rowChanged(row);
}

void TableDataSet::setCurrentRow(int row)
{
    if (state_ == State::Edit && row != editRow_) post();
    DataSet::setCurrentRow(row);
}

void TableDataSet::deleteCurrent()
{
    if (currentRow() < 0) return;
    // Cancelling instead of posting keeps the following openTable from writing a row that is about
    // to be deleted.
    if (state_ == State::Edit) cancel();
    const QString key = fieldByName(key_).asString();
    const int row = currentRow();
    db_.action([&] {
        Statement(db_).exec(QStringLiteral("Delete from ") + Catalog::identifier(table_) + QStringLiteral(" where ") + Catalog::identifier(key_)
                            + QStringLiteral("='") + Sql::quote(key) + QLatin1Char('\''));
    });
    openTable();
    // Selecting the same index after the reopen makes the row that moved into the deleted one's
    // place current.
    setCurrentRow(row);
}

qint64 TableDataSet::insertRow(const NewRow& row, const QString& generator)
{
    // The key column always comes first, followed by the given columns, each as a '?'.
    QStringList columns{Catalog::identifier(key_)}, marks{QStringLiteral("?")};
    for (const QString& c : row.columns) {
        columns << Catalog::identifier(c);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Catalog::identifier(table_), columns.join(QLatin1Char(',')),
                                                                          marks.join(QLatin1Char(',')));
    // The key is bound first and then the values in the order of row.columns, matching the
    // placeholder list.
    auto insert = [&](qint64 key) { Statement(db_).exec(sql, QVariantList{key} + row.values); };
    if (generator.isEmpty()) return insertWithNextKey(db_, table_, key_, insert);
    Statement next(db_);
    // gen_id with step 1 advances the generator and returns the new value; a Firebird generator
    // step is not undone by a rollback. The generator name goes into the text unquoted.
    next.exec(QStringLiteral("select gen_id(%1, 1) from rdb$database").arg(generator));
    insert(next.asInteger());
    // Returns the key that was inserted, read again from the value the statement kept.
    return next.asInteger();
}
