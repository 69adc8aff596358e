#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include "platform/Money.h"

// The single place where a typed value enters SQL text.
namespace Sql {
// Doubles single quotes and adds nothing else: the fragments around it keep their own quotes.
QString quote(const QString& value);
// The date text statements use: yyyy-MM-dd (the Polish short date form).
QString date(const QDate& d);
// A quoted date or time for a nullable column, or NULL for none: '2026-06-01', '2026-06-01 08:00:00'.
QString dateOrNull(const QDate& d);
QString timestampOrNull(const QDateTime& t);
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
