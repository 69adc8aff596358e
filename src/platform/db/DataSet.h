#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include "platform/Money.h"

class Database;

// One value read from a data set or statement, with the toolkit's conversions:
// NULL (or a missing row) reads as 0 / empty text; bad text throws the conversion error.
class Field {
public:
    Field() = default;
    explicit Field(const QVariant& v) : v_(v) {}
    bool isNull() const { return v_.isNull() || !v_.isValid(); }
    QVariant value() const { return v_; }
    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    // An amount: a float rounded at the grosz, a text read exactly.
    Money asMoney() const;
    QDate asDate() const;
private:
    QVariant v_;
};

// A query result read wholly into memory when opened, so that a commit never closes what a window shows.
class DataSet : public QObject {
    Q_OBJECT
public:
    explicit DataSet(Database& db, QObject* parent = nullptr);
    ~DataSet() override = default;

    // Runs the SELECT and reads every row; on failure the set stays closed and AppError is thrown.
    void open(const QString& sql, const QVariantList& params = {});
    void close();
    bool isOpen() const { return open_; }
    QString sql() const { return sql_; }

    int recordCount() const { return int(rows_.size()); }
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const { return names_.value(i); }
    // Case-insensitive, as unquoted aliases come back in upper case; -1 when absent.
    int fieldIndex(const QString& name) const;

    // Fields of the current row (an empty or closed set reads as NULL).
    Field field(int i) const;
    Field fieldByName(const QString& name) const;
    Field value(int row, int col) const;
    // The value as shown to people: exact numerics with their scale ("45.00"), fixed-width text without
    // its padding, other values as asString.
    QString displayText(int row, int col) const;
    int fieldScale(int col) const { return scales_.value(col); }
    // The field's kind (QMetaType id: Double for FLOAT and NUMERIC, Int, QDate, QString...) and, for
    // text, its width in characters (0 when unknown).
    int fieldType(int col) const { return types_.value(col); }
    int fieldLength(int col) const { return lengths_.value(col); }

    int currentRow() const { return current_; }
    virtual void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void next();
    bool eof() const { return eof_; }
    // Makes the first row whose field equals value (compared as text) current.
    bool locate(const QString& field, const QString& value);

    // Editing in place (only TableDataSet allows it).
    virtual bool isEditable(int /*col*/) const { return false; }
    // `label` names the value in a refusal ("Wartość: „abc” nie jest poprawną liczbą."); empty: the field's name.
    virtual void setText(int /*row*/, int /*col*/, const QString& /*text*/, const QString& /*label*/ = QString()) {}

signals:
    void reset();                 // opened or closed: rows and fields replaced
    void currentRowChanged(int row);
    void rowChanged(int row);     // values of one row changed in place

protected:
    void storeValue(int row, int col, const QVariant& v) { rows_[row][col] = v; }
    QVector<QVariant> storedRow(int row) const { return rows_.value(row); }
    void storeRow(int row, const QVector<QVariant>& values) { rows_[row] = values; }

private:
protected:
    Database& db_;

private:
    QString sql_;
    bool open_ = false;
    bool eof_ = true;
    int current_ = -1;
    QStringList names_;
    QVector<int> scales_;   // decimal places of NUMERIC/DECIMAL fields, 0 otherwise
    QVector<int> types_, lengths_;
    QVector<QVector<QVariant>> rows_;
};
