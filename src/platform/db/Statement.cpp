#include "platform/db/Statement.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include <QSqlError>
#include <QSqlQuery>

void Statement::exec(const QString& sql)
{
    QSqlQuery q(db_.handle());
    q.setForwardOnly(true);
    if (!q.exec(sql)) Database::fail(q.lastError());
    value_ = QVariant();
    rowsAffected_ = q.isSelect() ? -1 : q.numRowsAffected();
    if (q.isSelect() && q.next()) value_ = q.value(0);
}

qint64 Statement::asInteger() const { return Field(value_).asInteger(); }
double Statement::asFloat() const { return Field(value_).asFloat(); }
QString Statement::asString() const { return Field(value_).asString(); }
