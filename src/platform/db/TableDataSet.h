#pragma once
#include <QHash>
#include "platform/db/DataSet.h"
#include <QSet>

// A whole table (or the slice of a detail table that belongs to one master key) edited in place.
// Typing into a cell puts its row into edit; Post writes the changed columns back by key in one
// action; Cancel restores the row; moving to another row posts first.
class TableDataSet : public DataSet {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit };

    TableDataSet(Database& db, const QString& table, const QString& keyField, QObject* parent = nullptr);
    // Limits the rows to those whose `field` equals `value` (master-detail); empty field: all rows.
    void setFilter(const QString& field, const QString& value);
    // The rows in the order of `field` (rows of equal value by the table's key); newest first where
    // `descending`.
    void setOrderBy(const QString& field, bool descending = false)
    {
        orderBy_ = field;
        descending_ = descending;
    }
    // Columns the user may not change.
    void setReadOnlyFields(const QStringList& fields) { readOnly_ = fields; }

    // Reads the rows afresh; a row being edited is posted first, so nothing typed is lost.
    void openTable();
    void refresh();
    State state() const { return state_; }
    bool isModified() const { return !changed_.isEmpty(); }

    void edit();     // the current row enters edit
    void post();     // writes the changed columns of the edited row; throws AppError and stays in edit on failure
    void cancel();   // restores the edited row
    void deleteCurrent();
    // Adds a row with these values besides its key: the key from `generator`, or (none) the largest
    // key + 1, retried when another workstation took it. Inside the caller's action.
    struct NewRow {
        QStringList columns;
        QVariantList values;
    };
    qint64 insertRow(const NewRow& row, const QString& generator = QString());  // deletes the current row by key in one action and re-reads the rows

    bool isEditable(int col) const override;
    // Reads a typed number, integer or date as a Pole types it and refuses, in Polish and before
    // anything is written, a value the column cannot take.
    void setText(int row, int col, const QString& text, const QString& label = QString()) override;
    void setCurrentRow(int row) override;

signals:
    void stateChanged(State state);

private:
    void setState(State s);
    QString columnText(int col, const QString& typed) const;
    QHash<int, QString> labels_;  // the grid's titles of the columns typed into
    QString table_, key_, filterField_, filterValue_, orderBy_;
    bool descending_ = false;
    QStringList readOnly_;
    State state_ = State::Inactive;
    int editRow_ = -1;
    QVector<QVariant> original_;
    // After a save that changed nothing: says what another workstation changed (or that it deleted the
    // row), keeps what was typed, and lets the next save compare with what is stored now.
    [[noreturn]] void refuseStale(const QString& key);
    // The row with this key, as a statement's condition.
    QString rowCondition(const QString& key) const;
    QSet<int> changed_;
};
