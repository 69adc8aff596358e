#include "platform/Text.h"
#include "platform/Error.h"
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace Text {
QString number(double v)
{
    if (v == 0) return QStringLiteral("0");  // also folds -0
    const QString full = QString::number(v, 'g', 15);
    // A single-precision column (the odometer) gives 98765.3984375 for the 98765.4 typed. A value
    // that is exactly a float yet needs more digits than a float holds (about 9) is such a value:
    // it is written as the shortest text that reads back as that float.
    const float f = float(v);
    int digits = 0;
    for (const QChar c : full) digits += c.isDigit() ? 1 : 0;
    if (digits > 9 && double(f) == v && std::isfinite(f) && !full.contains(QLatin1Char('e'))) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
        const QString shortest = QString::fromLatin1(buffer, int(r.ptr - buffer));
        if (!shortest.contains(QLatin1Char('e'))) return shortest;
    }
    return full;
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
        throw AppError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(text));
    return v;
}

qint64 toInteger(const QString& text)
{
    bool ok = false;
    qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok) throw AppError(QStringLiteral("„%1” nie jest poprawną liczbą całkowitą.").arg(text));
    return v;
}

namespace {
// The largest amount the program's money columns (NUMERIC(18,2)) and its counts take, with room.
constexpr double LargestNumber = 1e15;
constexpr qint64 LargestInteger = 2147483647;

// Sign, whole part without group spaces, fraction; empty when the text is no number as typed.
QString canonicalNumber(const QString& typed, bool allowFraction)
{
    static const QRegularExpression shape(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d*)(?:[.,](\\d*))?$"));
    const auto m = shape.match(typed.trimmed());
    if (!m.hasMatch()) return QString();
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString fraction = m.captured(3);
    const bool hasSeparator = m.capturedLength(3) > 0 || typed.contains(QLatin1Char(',')) || typed.contains(QLatin1Char('.'));
    if (whole.isEmpty() && fraction.isEmpty()) return QString();
    if (!allowFraction && hasSeparator) return QString();
    QString out = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    out += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    return out;
}
}

double parseNumber(const QString& text, const QString& box)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) throw AppError(QStringLiteral("%1: wpisz liczbę.").arg(box));
    const QString canonical = canonicalNumber(typed, true);
    bool ok = false;
    const double v = canonical.toDouble(&ok);
    if (canonical.isEmpty() || !ok) throw AppError(QStringLiteral("%1: „%2” nie jest poprawną liczbą.").arg(box, typed));
    if (std::fabs(v) >= LargestNumber) throw AppError(QStringLiteral("%1: liczba „%2” jest za duża.").arg(box, typed));
    return v;
}

qint64 parseInteger(const QString& text, const QString& box)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty()) throw AppError(QStringLiteral("%1: wpisz liczbę.").arg(box));
    const QString canonical = canonicalNumber(typed, false);
    bool ok = false;
    const qint64 v = canonical.toLongLong(&ok);
    if (canonical.isEmpty() || !ok) {
        if (!canonicalNumber(typed, true).isEmpty())
            throw AppError(QStringLiteral("%1: „%2” nie jest liczbą całkowitą.").arg(box, typed));
        throw AppError(QStringLiteral("%1: „%2” nie jest poprawną liczbą.").arg(box, typed));
    }
    if (v > LargestInteger || v < -LargestInteger) throw AppError(QStringLiteral("%1: liczba „%2” jest za duża.").arg(box, typed));
    return v;
}

QDate typedDate(const QString& text)
{
    const QString typed = text.trimmed();
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(typed, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return QDate();
}

QDate parseDate(const QString& text, const QString& box)
{
    if (const QDate d = typedDate(text); d.isValid()) return d;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) throw AppError(QStringLiteral("%1: wpisz datę.").arg(box));
    throw AppError(QStringLiteral("%1: „%2” nie jest poprawną datą (wpisz na przykład 2025-01-31 albo 31.01.2025).").arg(box, typed));
}

QString typedNumber(const QString& text, const QString& box) { return number(parseNumber(text, box)); }

QString searchedNumber(const QString& text, const QString& box)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return t;
    if (t.contains(QLatin1Char('%')) || t.contains(QLatin1Char('_'))) return QString(t).replace(QLatin1Char(','), QLatin1Char('.')).remove(QLatin1Char(' '));
    return typedNumber(t, box);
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

namespace Text {
namespace {
// The three forms of a counted noun: 1, 2-4 (not 12-14), the rest.
QString form(qint64 n, const char* one, const char* few, const char* many)
{
    if (n == 1) return QString::fromUtf8(one);
    const qint64 last = n % 10, lastTwo = n % 100;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return QString::fromUtf8(few);
    return QString::fromUtf8(many);
}

// 1..999 in words.
QStringList hundreds(int n)
{
    static const char* const units[] = {"", "jeden", "dwa", "trzy", "cztery", "pięć", "sześć", "siedem", "osiem", "dziewięć"};
    static const char* const teens[] = {"dziesięć", "jedenaście", "dwanaście", "trzynaście", "czternaście", "piętnaście",
                                        "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
    static const char* const tens[] = {"", "", "dwadzieścia", "trzydzieści", "czterdzieści", "pięćdziesiąt", "sześćdziesiąt",
                                       "siedemdziesiąt", "osiemdziesiąt", "dziewięćdziesiąt"};
    static const char* const hundredWords[] = {"", "sto", "dwieście", "trzysta", "czterysta", "pięćset", "sześćset", "siedemset",
                                               "osiemset", "dziewięćset"};
    QStringList words;
    if (n / 100) words << QString::fromUtf8(hundredWords[n / 100]);
    const int rest = n % 100;
    if (rest >= 10 && rest < 20) {
        words << QString::fromUtf8(teens[rest - 10]);
    } else {
        if (rest / 10) words << QString::fromUtf8(tens[rest / 10]);
        if (rest % 10) words << QString::fromUtf8(units[rest % 10]);
    }
    return words;
}
}

QString inWords(double amount)
{
    const qint64 cents = qint64(std::llround(std::fabs(roundCents(amount)) * 100));
    qint64 whole = cents / 100;
    QStringList words;
    if (roundCents(amount) < 0) words << QStringLiteral("minus");
    if (whole == 0) {
        words << QStringLiteral("zero");
    } else {
        struct Group { qint64 size; const char *one, *few, *many; };
        static const Group groups[] = {{1000000000, "miliard", "miliardy", "miliardów"},
                                       {1000000, "milion", "miliony", "milionów"},
                                       {1000, "tysiąc", "tysiące", "tysięcy"}};
        for (const Group& g : groups) {
            const qint64 count = whole / g.size;
            whole %= g.size;
            if (count == 0) continue;
            if (count > 1) words << hundreds(int(count % 1000));  // "tysiąc", not "jeden tysiąc"
            words << form(count, g.one, g.few, g.many);
        }
        words << hundreds(int(whole));
    }
    const qint64 zlote = cents / 100;
    words << form(zlote, "złoty", "złote", "złotych");
    return words.join(QLatin1Char(' ')) + QStringLiteral(" %1/100").arg(cents % 100, 2, 10, QLatin1Char('0'));
}
}

QString Text::counted(qint64 n, const QString& one, const QString& few, const QString& many)
{
    const qint64 a = n < 0 ? -n : n;
    const qint64 last = a % 10, lastTwo = a % 100;
    const QString& form = a == 1 ? one : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few : many;
    return QStringLiteral("%1 %2").arg(n).arg(form);
}

QString Text::days(qint64 n) { return counted(n, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")); }
