#include "platform/db/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

void Statement::exec(const QString& sql, const QVariantList& params)
{
    const Database::ServerCall call(db_);
    QSqlQuery q;
    if (!db_.execute(q, sql, params)) db_.failed(q.lastError());
    value_ = QVariant();
    // Only writes have a count (the driver complains when asked about DDL).
    static const QRegularExpression write(QStringLiteral("^\\s*(update|insert|delete)\\b"), QRegularExpression::CaseInsensitiveOption);
    rowsAffected_ = write.match(sql).hasMatch() ? q.numRowsAffected() : -1;
    if (q.isSelect()) {
        if (q.next()) value_ = q.value(0);
        // The engine may refuse a row only when it is fetched (a text it cannot convert): that is a
        // failure, not an empty answer.
        else if (q.lastError().isValid()) db_.failed(q.lastError());
    }
}

qint64 Statement::asInteger() const { return Field(value_).asInteger(); }
double Statement::asFloat() const { return Field(value_).asFloat(); }
Money Statement::asMoney() const { return Field(value_).asMoney(); }
QString Statement::asString() const { return Field(value_).asString(); }
