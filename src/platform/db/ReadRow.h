#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class AppError;
class Database;

// A stored row as a window read it, so that a save writes only while nobody has changed it since
// (the engine's record version), and says what changed when somebody did: two workstations never
// overwrite each other's values unseen.
class ReadRow {
public:
    // A column the window writes, with the name its box carries (for the message).
    struct Column {
        QString field;
        QString label;
    };

    // Reads the row of `table` whose `keyField` is `key`: its record version and the `columns`.
    // Nothing is remembered when there is no such row.
    void read(Database& db, const QString& table, const QString& keyField, qint64 key, const QList<Column>& columns);
    bool isRead() const { return key_ != 0; }
    qint64 key() const { return key_; }
    // The condition of a save: this row, still as it was read.
    QString where() const;
    // The part of it that a statement already naming the row adds: "RDB$RECORD_VERSION=…".
    QString unchanged() const;
    // Whether the row is still stored (changed or not).
    bool exists(Database& db) const;
    // After a save that changed nothing: reads the row again (the next save compares with that) and
    // throws AppError saying that the row was changed at another workstation and what changed, or
    // that it was deleted.
    [[noreturn]] void refuse(Database& db);
    // After a save that went through: the row as it is now.
    void reread(Database& db);

    // The refusals of a stale save, worded once for every window: `changes` are "label: before → after".
    static AppError changedElsewhere(const QStringList& changes);
    static AppError deletedElsewhere();
    // One change as the refusal names it (padding dropped, nothing shown as "(puste)").
    static QString change(const QString& label, const QString& before, const QString& after);

private:
    QString table_, keyField_;
    QList<Column> columns_;
    QStringList values_;
    qint64 key_ = 0;
    QString version_;
};
