/*
 * Field converts one stored QVariant into text, integers, floats, money or dates, and NULL reads
 * as zero or empty. DataSet::open runs a query through Database::execute and copies every row into
 * memory. It takes column names, types, scales and lengths from the prepared statement, or from
 * the driver's record when that description fails. The cursor methods then move over this copy,
 * and the reset and currentRowChanged signals follow every open and close.
 */
#include "platform/db/DataSet.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/Database.h"
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <ibase.h>
#include <vector>

namespace {
// Four parallel lists, each indexed by column position.
struct Columns {
    QStringList names;
    QVector<int> scales, types, lengths;
};

// The result's columns as the prepared statement describes them: names, types, a decimal's scale,
// a text's length. The client keeps this from the statement's preparing: no request to the server.
// (The driver's own record() asks the server once more for every decimal column: a round trip each
// over a slow link.) Nothing when the statement cannot be described; the record is asked then.
std::optional<Columns> describe(const QSqlQuery& q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    // The driver's handle is used only when its size equals isc_stmt_handle's; any other handle
    // falls back to the record.
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_stmt_handle))) return std::nullopt;
    isc_stmt_handle stmt = *static_cast<const isc_stmt_handle*>(h.data());
    if (!stmt) return std::nullopt;
    std::vector<char> memory;
    XSQLDA* da = nullptr;
    // The first description makes room for 32 columns. When the engine reports more (sqld > sqln),
    // for example 40, the buffer is rebuilt for 40 and the statement is described again.
    for (short n = 32;;) {
        memory.assign(XSQLDA_LENGTH(n), 0);
        da = reinterpret_cast<XSQLDA*>(memory.data());
        da->version = SQLDA_VERSION1;
        da->sqln = n;
        ISC_STATUS_ARRAY status;
        if (isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da)) return std::nullopt;
        if (da->sqld <= da->sqln) break;
        n = da->sqld;
    }
    Columns c;
    for (int i = 0; i < da->sqld; ++i) {
        const XSQLVAR& v = da->sqlvar[i];
        c.names << QString::fromUtf8(v.aliasname, v.aliasname_length).simplified();
        int type = QMetaType::UnknownType;
        // The low bit of sqltype flags a nullable column, so it is masked off before the type is
        // matched.
        switch (v.sqltype & ~1) {
        case SQL_VARYING:
        case SQL_TEXT: type = QMetaType::QString; break;
        case SQL_SHORT:
        // A scaled integer, as NUMERIC or DECIMAL is stored, reads as Double. A sqlscale of -2
        // gives a Double with scale 2.
        case SQL_LONG: type = v.sqlscale < 0 ? QMetaType::Double : QMetaType::Int; break;
        case SQL_INT64: type = v.sqlscale < 0 ? QMetaType::Double : QMetaType::LongLong; break;
        case SQL_FLOAT:
        case SQL_DOUBLE: type = QMetaType::Double; break;
        case SQL_TIMESTAMP: type = QMetaType::QDateTime; break;
        case SQL_TYPE_TIME: type = QMetaType::QTime; break;
        case SQL_TYPE_DATE: type = QMetaType::QDate; break;
        case SQL_BLOB: type = QMetaType::QByteArray; break;
        case SQL_BOOLEAN: type = QMetaType::Bool; break;
        default: type = QMetaType::UnknownType; break;
        }
        c.types << type;
        c.scales << (type == QMetaType::Double ? std::abs(int(v.sqlscale)) : 0);
        c.lengths << (type == QMetaType::QString ? int(v.sqllen) : 0);
    }
    return c;
}
}

QString Field::asString() const
{
    if (isNull()) return QString();
    switch (v_.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Text::number(v_.toDouble());
    case QMetaType::QDate:
        return Text::date(v_.toDate());
    case QMetaType::QDateTime:
        return v_.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return v_.toString();
    }
}

qint64 Field::asInteger() const
{
    if (isNull()) return 0;
    switch (v_.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
        return qint64(std::llround(v_.toDouble()));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return v_.toLongLong();
    default:
        return Text::toInteger(v_.toString());
    }
}

double Field::asFloat() const
{
    if (isNull()) return 0;
    switch (v_.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Text::toFloat(v_.toString());
    default:
        return v_.toDouble();
    }
}

Money Field::asMoney() const
{
    if (isNull()) return Money();
    switch (v_.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Money::parse(v_.toString());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // A whole number counts as units, so 45 becomes 4500 grosze.
        return Money::grosze(v_.toLongLong() * 100);
    default:
        return Money::fromDouble(v_.toDouble());
    }
}

QDate Field::asDate() const
{
    if (isNull()) return QDate();
    if (v_.typeId() == QMetaType::QDate) return v_.toDate();
    if (v_.typeId() == QMetaType::QDateTime) return v_.toDateTime().date();
    // Other values must read as yyyy-MM-dd once trimmed; anything else throws AppError quoting the
    // value.
    const QDate d = QDate::fromString(v_.toString().trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) throw AppError(QStringLiteral("„%1” nie jest poprawną datą.").arg(v_.toString()));
    return d;
}

DataSet::DataSet(Database& db, QObject* parent) : QObject(parent), db_(db) {}

void DataSet::open(const QString& sql, const QVariantList& params)
{
    // Closing first means a throw further on leaves the set closed and empty, since no member is
    // set again until every row has been read.
    close();
    sql_ = sql;
    const Database::ServerCall call(db_);  // the rows are fetched after the statement: one exchange
    QSqlQuery q;
    if (!db_.execute(q, sql, params)) db_.failed(q.lastError());  // a read inside an action waits no longer than a write
    std::optional<Columns> described = describe(q);
    if (!described) {
        const QSqlRecord rec = q.record();
        described = Columns();
        for (int i = 0; i < rec.count(); ++i) {
            described->names << rec.fieldName(i);
            const QSqlField f = rec.field(i);
            // The fallback takes a double's precision as its scale and never lets it go below 0.
            described->scales << (f.metaType().id() == QMetaType::Double ? qMax(0, f.precision()) : 0);
            described->types << f.metaType().id();
            described->lengths << (f.metaType().id() == QMetaType::QString ? qMax(0, f.length()) : 0);
        }
    }
    const QStringList& names = described->names;
    const QVector<int>&scales = described->scales, &types = described->types, &lengths = described->lengths;
    QVector<QVector<QVariant>> rows;
    const int n = int(names.size());
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) row[i] = q.value(i);
        rows.push_back(std::move(row));
    }
    // An error while fetching rows throws here, before any member changes.
    if (q.lastError().isValid()) db_.failed(q.lastError());
    names_ = names;
    scales_ = scales;
    types_ = types;
    lengths_ = lengths;
    rows_ = std::move(rows);
    open_ = true;
    // With rows, the first one becomes current; an empty result gives -1 and eof.
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
    emit reset();
    emit currentRowChanged(current_);
}

void DataSet::close()
{
    // Closing a set that is already empty emits no signals.
    if (!open_ && rows_.isEmpty() && names_.isEmpty()) return;
    open_ = false;
    rows_.clear();
    names_.clear();
    scales_.clear();
    types_.clear();
    lengths_.clear();
    current_ = -1;
    eof_ = true;
    emit reset();
    emit currentRowChanged(current_);
}

int DataSet::fieldIndex(const QString& name) const
{
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field DataSet::value(int row, int col) const
{
    // An index out of range gives a NULL Field, which reads as 0 or empty.
    if (row < 0 || row >= rows_.size() || col < 0 || col >= names_.size()) return Field();
    return Field(rows_[row][col]);
}

QString DataSet::displayText(int row, int col) const
{
    const Field f = value(row, col);
    const int scale = fieldScale(col);
    // A Double with scale 2 shows as fixed-point: 45.0 becomes "45.00".
    if (scale > 0 && f.value().typeId() == QMetaType::Double) return QString::number(f.value().toDouble(), 'f', scale);
    // Fixed-width text comes padded with blanks; people (and exports) see it without them.
    if (f.value().typeId() == QMetaType::QString) return Text::unpadded(f.asString());
    return f.asString();
}

Field DataSet::field(int i) const { return value(current_, i); }

Field DataSet::fieldByName(const QString& name) const
{
    // A closed set reads as NULL; on an open set, an unknown name throws.
    if (!open_) return Field();
    const int i = fieldIndex(name);
    if (i < 0) throw AppError(QStringLiteral("Field '%1' not found").arg(name));
    return field(i);
}

void DataSet::setCurrentRow(int row)
{
    if (rows_.isEmpty()) {
        eof_ = true;
        return;
    }
    // The row is clamped: asking for 10 on three rows makes row 2 current. eof is cleared even
    // when the row stays the same, and the signal is sent only on a change.
    row = qBound(0, row, int(rows_.size()) - 1);
    eof_ = false;
    if (row == current_) return;
    current_ = row;
    emit currentRowChanged(current_);
}

void DataSet::next()
{
    // At the last row only eof is set; the cursor does not move and no signal is sent.
    if (rows_.isEmpty() || current_ >= rows_.size() - 1) {
        eof_ = true;  // the last row stays current, as the toolkit does
        return;
    }
    setCurrentRow(current_ + 1);
}

bool DataSet::locate(const QString& fieldName, const QString& val)
{
    const int col = fieldIndex(fieldName);
    if (col < 0) return false;
    for (int r = 0; r < rows_.size(); ++r)
        if (Field(rows_[r][col]).asString() == val) {
            setCurrentRow(r);
            return true;
        }
    return false;
}
