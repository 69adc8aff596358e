#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include "platform/Money.h"

// How values reach statements: bound to their placeholders, or (where a statement's text must be
// built) quoted here and nowhere else.
namespace Sql {
// Doubles single quotes and adds nothing else: the fragments around it keep their own quotes.
QString quote(const QString& value);
// The date text statements use: yyyy-MM-dd (the Polish short date form).
QString date(const QDate& d);
// Values bound to a statement's '?': an amount as its exact decimal text (the engine converts it to
// the column's scale); a missing key or an invalid date as NULL.
QVariant bind(Money amount);
QVariant bind(std::optional<qint64> key);
QVariant bind(const QDate& d);
QVariant bind(const QDateTime& t);
// Escapes LIKE wildcards (with '\') where an exact match is meant; pair with likeEscapeClause.
QString likeLiteral(const QString& value);
inline const char* likeEscapeClause() { return " ESCAPE '\\'"; }
}
