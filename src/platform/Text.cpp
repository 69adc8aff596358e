#include "platform/Text.h"
#include "platform/Error.h"
#include <cmath>

namespace Text {
QString number(double v)
{
    if (v == 0) return QStringLiteral("0");  // also folds -0
    QString s = QString::number(v, 'g', 15);
    return s;
}

double roundCents(double v)
{
    // Scale with a nudge so values such as 1.005 (stored as 1.00499999...) round as typed.
    const double scaled = v * 100.0;
    double r = std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7));
    return r / 100.0;
}

QString money(double v)
{
    double r = roundCents(v);
    if (r == 0) r = 0;  // no "-0.00"
    return QString::number(r, 'f', 2);
}

double toFloat(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = t.toDouble(&ok);
    if (!ok || t.isEmpty() || t.contains(QLatin1Char(',')) || !std::isfinite(v))
        throw AppError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

qint64 toInteger(const QString& text)
{
    bool ok = false;
    qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

QString date(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString unpadded(const QString& text)
{
    int end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}
}

namespace Text {
bool isNewerVersion(const QString& candidate, const QString& current)
{
    auto parts = [](const QString& text, QList<qint64>& out) {
        for (const QString& p : text.trimmed().split(QLatin1Char('.'))) {
            bool ok = false;
            const qint64 n = p.toLongLong(&ok);
            if (!ok || n < 0) return false;
            out << n;
        }
        return !out.isEmpty();
    };
    QList<qint64> a, b;
    if (!parts(candidate, a) || !parts(current, b)) return false;
    while (a.size() < b.size()) a << 0;
    while (b.size() < a.size()) b << 0;
    return a > b;
}
}
