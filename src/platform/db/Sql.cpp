/*
 * Makes values fit for statement text or parameters: quoting only doubles single quotes, LIKE
 * escaping puts a backslash before wildcards and before the backslash itself, and each bind turns
 * an absent value into a NULL of its own type.
 */
#include "platform/db/Sql.h"

namespace Sql {
QString quote(const QString& value)
{
    QString s = value;
    return s.replace(QLatin1Char('\''), QLatin1String("''"));
}

QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString likeLiteral(const QString& value)
{
    QString out;
    for (QChar c : value) {
        // Example: 50%_x becomes 50\%\_x, then quoted; escaping '\' too keeps a typed backslash
        // literal under ESCAPE '\'.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return quote(out);
}

QVariant bind(Money amount) { return amount.text(); }
QVariant bind(std::optional<qint64> key) { return key ? QVariant(*key) : QVariant(QMetaType::fromType<qint64>()); }
QVariant bind(const QDateTime& t) { return t.isValid() ? QVariant(t) : QVariant(QMetaType::fromType<QDateTime>()); }
QVariant bind(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>()); }
}
