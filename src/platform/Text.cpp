/*
 * Reads and writes the texts of numbers, dates, versions and Polish counted nouns. Input typed by
 * a user goes through canonicalNumber(). It strips group spaces and makes a comma a full stop,
 * giving a plain decimal text for typedDecimal(), parseNumber() and parseInteger(). Each refusal
 * is an AppError with one sentence naming the box. polishForm() picks one of three noun forms by
 * the last digits, and counted(), days() and Money's words in złoty are built on it.
 */
#include "platform/Text.h"
#include "platform/Error.h"
#include "platform/Money.h"
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace Text {
QString number(double v)
{
    if (v == 0) return QStringLiteral("0");  // also folds -0
    // Fifteen significant digits, without the noise of a double's last digits.
    const QString full = QString::number(v, 'g', 15);
    // A single-precision column (the odometer) gives 98765.3984375 for the 98765.4 typed. A value
    // that is exactly a float yet needs more digits than a float holds (about 9) is such a value:
    // it is written as the shortest text that reads back as that float.
    const float f = float(v);
    int digits = 0;
    for (const QChar c : full) digits += c.isDigit() ? 1 : 0;
    // 98765.3984375 prints with 12 digits and is exactly a float, so to_chars gives the float's
    // shortest round-trip text, "98765.4"; a double like 0.1 is no exact float and keeps its own
    // text.
    if (digits > 9 && double(f) == v && std::isfinite(f) && !full.contains(QLatin1Char('e'))) {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, f);
        const QString shortest = QString::fromLatin1(buffer, int(r.ptr - buffer));
        // A shortest form with an exponent falls back to the 15-digit text, which has none.
        if (!shortest.contains(QLatin1Char('e'))) return shortest;
    }
    return full;
}

QString money(double v) { return Money::fromDouble(v).text(); }

double toFloat(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    double v = t.toDouble(&ok);
    // A comma is refused because the program's own texts use a full stop; infinities and NaN are
    // refused too.
    if (!ok || t.isEmpty() || t.contains(QLatin1Char(',')) || !std::isfinite(v))
        throw AppError(QStringLiteral("„%1” nie jest poprawną liczbą.").arg(text));
    return v;
}

qint64 toInteger(const QString& text)
{
    bool ok = false;
    // Leading and trailing blanks are allowed; a sign, a fraction or an out-of-range value gives
    // ok false.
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
    // Whole digits are either groups of three separated by a space, a no-break space or a narrow
    // no-break space, or one ungrouped run (which may be empty); "12 34" matches neither.
    static const QRegularExpression shape(
        QStringLiteral("^([+-]?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d*)(?:[.,](\\d*))?$"));
    const auto m = shape.match(typed.trimmed());
    if (!m.hasMatch()) return QString();
    QString whole = m.captured(2);
    whole.remove(QLatin1Char(' ')).remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString fraction = m.captured(3);
    // The separator is looked for in the text itself because "5," has an empty fraction capture
    // yet is no integer.
    const bool hasSeparator = m.capturedLength(3) > 0 || typed.contains(QLatin1Char(',')) || typed.contains(QLatin1Char('.'));
    // A lone sign or separator ("-", ",") is no number.
    if (whole.isEmpty() && fraction.isEmpty()) return QString();
    if (!allowFraction && hasSeparator) return QString();
    // A plus sign is dropped; "+,5" gives "0.5", and "-1 234,50" gives "-1234.50".
    QString out = m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString();
    out += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    return out;
}
}

QString typedDecimal(const QString& text, const QString& box)
{
    const QString typed = text.trimmed();
    // The empty box gets its own message, separate from the malformed one.
    if (typed.isEmpty()) throw AppError(QStringLiteral("%1: wpisz liczbę.").arg(box));
    const QString canonical = canonicalNumber(typed, true);
    if (canonical.isEmpty()) throw AppError(QStringLiteral("%1: „%2” nie jest poprawną liczbą.").arg(box, typed));
    return canonical;
}

double parseNumber(const QString& text, const QString& box)
{
    const QString canonical = typedDecimal(text, box);
    bool ok = false;
    const double v = canonical.toDouble(&ok);
    if (!ok) throw AppError(QStringLiteral("%1: „%2” nie jest poprawną liczbą.").arg(box, text.trimmed()));
    // Limited by magnitude, so -1e15 is refused just as 1e15 is.
    if (std::fabs(v) >= LargestNumber) throw AppError(QStringLiteral("%1: liczba „%2” jest za duża.").arg(box, text.trimmed()));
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
        // Text that would read as a number with a fraction, such as "1,5", is told it is not a
        // whole number, rather than not a number.
        if (!canonicalNumber(typed, true).isEmpty())
            throw AppError(QStringLiteral("%1: „%2” nie jest liczbą całkowitą.").arg(box, typed));
        throw AppError(QStringLiteral("%1: „%2” nie jest poprawną liczbą.").arg(box, typed));
    }
    // Symmetric, so -2147483648 is refused as well.
    if (v > LargestInteger || v < -LargestInteger) throw AppError(QStringLiteral("%1: liczba „%2” jest za duża.").arg(box, typed));
    return v;
}

QDate typedDate(const QString& text)
{
    const QString typed = text.trimmed();
    // Tried in this order; the first valid date wins, so "1.2.2025" is 1 February, read by the
    // last format.
    for (const char* format : {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        const QDate d = QDate::fromString(typed, QLatin1String(format));
        if (d.isValid()) return d;
    }
    return QDate();
}

QDate parseDate(const QString& text, const QString& box)
{
    // An empty text gives an invalid date here, and then the "wpisz datę" message below.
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
    // A wildcard search keeps its text, with commas made full stops and every space removed: "1
    // 234,5%" gives "1234.5%".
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
            // Every dotted piece must be a non-negative integer; "3." fails because its empty last
            // piece does not parse.
            if (!ok || n < 0) return false;
            out << n;
        }
        return !out.isEmpty();
    };
    QList<qint64> a, b;
    if (!parts(candidate, a) || !parts(current, b)) return false;
    while (a.size() < b.size()) a << 0;
    while (b.size() < a.size()) b << 0;
    // QList compares element by element: {3, 10} > {3, 2}.
    return a > b;
}
}

namespace Text {
QString polishForm(qint64 n, const QString& one, const QString& few, const QString& many)
{
    const qint64 a = n < 0 ? -n : n;
    const qint64 last = a % 10, lastTwo = a % 100;
    // Decided on the magnitude: 1 takes `one`; a last digit of 2–4 takes `few` unless the last two
    // are 12–14; everything else takes `many`, including 0, 11, 21 and 112.
    return a == 1 ? one : (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? few : many;
}
}

QString Text::counted(qint64 n, const QString& one, const QString& few, const QString& many)
{
    return QStringLiteral("%1 %2").arg(n).arg(polishForm(n, one, few, many));
}

namespace {
const char* const Months[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                              "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
const char* const ShortMonths[] = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};
}

// (month + 11) % 12 maps 1 to index 0 and 12 to index 11.
QString Text::monthName(int month) { return QString::fromUtf8(Months[(month + 11) % 12]); }
QString Text::monthShort(int month) { return QString::fromUtf8(ShortMonths[(month + 11) % 12]); }

// Both later forms are "dni", so only 1 and -1 differ.
QString Text::days(qint64 n) { return counted(n, QStringLiteral("dzień"), QStringLiteral("dni"), QStringLiteral("dni")); }
