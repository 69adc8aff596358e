/*
 * Converts amounts between texts, floats and whole grosze, always rounding half away from zero at
 * the grosz, and writes them as figures or as Polish words. parse() and typed() both end in
 * fromDecimal(), which alone decides range and rounding. typed() first turns the Polish way of
 * typing into that plain form. share() keeps the product of an amount and a rate in 128 bits, and
 * CurrencyRate::toZloty relies on it with its ten-billionths scale. inWords() splits the whole
 * złoty into groups of three digits, says each with hundreds(), and picks the Polish noun form
 * with form().
 */
#include "platform/Money.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
// Grosze from a scaled float, half away from zero, with a nudge so that values such as 1.005
// (stored as 1.00499999...) round as they were typed.
qint64 roundedGrosze(double scaled) { return qint64(std::llround(scaled + (scaled >= 0 ? 1e-7 : -1e-7))); }
}

// 1.005 * 100 is 100.49999999999999; the nudge makes it 100.5000001, so llround gives 101 grosze.
Money Money::fromDouble(double v) { return Money(roundedGrosze(v * 100.0)); }

std::optional<Money> Money::fromDecimal(const QString& text)
{
    // Groups are the sign, the whole digits and the optional fraction; a comma or digit grouping
    // does not match.
    static const QRegularExpression shape(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d+))?$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    QString whole = m.captured(2);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0'))) whole.remove(0, 1);
    // Counted after leading zeros are dropped ("0007" is one digit), so toLongLong below cannot
    // overflow.
    if (whole.size() > 15) return std::nullopt;
    // Three zeros are padded so that "5" reads as 50 grosze with a rounding digit of '0', and no
    // fraction reads as "000".
    const QString fraction = m.captured(3) + QStringLiteral("000");
    // "-0012.345" gives whole "12" and fraction "345000", so g = 1200 + 34 = 1234; the '5' below
    // makes it 1235, and the sign makes it -1235.
    qint64 g = whole.toLongLong() * 100 + fraction.left(2).toLongLong();
    if (fraction.at(2) >= QLatin1Char('5')) ++g;  // half away from zero: the sign is applied after
    // Checked on the magnitude, so both signs have the same limit: "999999999999999.995" rounds up
    // to exactly LimitGrosze and is refused.
    if (g >= LimitGrosze) return std::nullopt;
    return Money(m.captured(1).isEmpty() ? g : -g);
}

Money Money::parse(const QString& text)
{
    if (const auto m = fromDecimal(text)) return *m;
    throw AppError(QStringLiteral("„%1” nie jest poprawną kwotą.").arg(text));
}

Money Money::typed(const QString& text, const QString& box)
{
    const QString canonical = Text::typedDecimal(text, box);
    if (const auto m = fromDecimal(canonical)) return *m;
    throw AppError(QStringLiteral("%1: liczba „%2” jest za duża.").arg(box, text.trimmed()));
}

QString Money::text() const
{
    const qint64 a = g_ < 0 ? -g_ : g_;
    // -50 grosze: a = 50, giving "-", "0", "." and "50" zero-padded, that is "-0.50".
    return QStringLiteral("%1%2.%3").arg(g_ < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

Money Money::times(double factor) const { return Money(roundedGrosze(double(g_) * factor)); }

Money Money::share(qint64 numerator, qint64 denominator) const
{
    // 128-bit product: an amount near the limit times a rate still fits.
    const __int128 product = __int128(g_) * numerator;
    const __int128 magnitude = product < 0 ? -product : product;
    // Rounds the magnitude half up by adding half the denominator before dividing: 5 grosze * 1 /
    // 2 gives (10 + 2) / 4 = 3, and -5 gives -3.
    const __int128 rounded = (magnitude * 2 + denominator) / (denominator * 2);
    return Money(qint64(product < 0 ? -rounded : rounded));
}

std::optional<CurrencyRate> CurrencyRate::fromDecimal(const QString& text)
{
    // At most eight whole and ten decimal digits, with a full stop or a comma; a sign or an
    // eleventh decimal is refused.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,8})(?:[.,](\\d{1,10}))?$"));
    const auto m = shape.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // The fraction is padded to ten digits: "4,3215" gives 4 * Scale + 4321500000 = 43215000000.
    const qint64 r = m.captured(1).toLongLong() * Scale + (m.captured(2) + QString(Decimals, QLatin1Char('0'))).left(Decimals).toLongLong();
    // Refuses "0" and "0.000".
    if (r <= 0) return std::nullopt;
    return CurrencyRate(r);
}

QString CurrencyRate::text() const
{
    // Zero-padded to ten digits, then trailing zeros are chopped but at least four digits are
    // kept: a rate of exactly 1 gives "1.0000", and 43215000000 gives "4.3215".
    QString decimals = QStringLiteral("%1").arg(m_ % Scale, Decimals, 10, QLatin1Char('0'));
    while (decimals.size() > 4 && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    return QStringLiteral("%1.%2").arg(m_ / Scale).arg(decimals);
}

namespace {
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
    // Each table is indexed by one digit; 0 is never reached for hundreds and tens because those
    // words are only added when the digit is non-zero.
    if (n / 100) words << QString::fromUtf8(hundredWords[n / 100]);
    const int rest = n % 100;
    // 10–19 take one word of their own: 215 gives "dwieście piętnaście", and 0 gives an empty
    // list.
    if (rest >= 10 && rest < 20) {
        words << QString::fromUtf8(teens[rest - 10]);
    } else {
        if (rest / 10) words << QString::fromUtf8(tens[rest / 10]);
        if (rest % 10) words << QString::fromUtf8(units[rest % 10]);
    }
    return words;
}

QString form(qint64 n, const char* one, const char* few, const char* many)
{
    return Text::polishForm(n, QString::fromUtf8(one), QString::fromUtf8(few), QString::fromUtf8(many));
}
}

QString Money::inWords() const
{
    // The amount is worked on unsigned; "minus" alone carries the sign.
    const qint64 cents = g_ < 0 ? -g_ : g_;
    qint64 whole = cents / 100;
    QStringList words;
    if (g_ < 0) words << QStringLiteral("minus");
    if (whole == 0) {
        words << QStringLiteral("zero");
    } else {
        struct Group { qint64 size; const char *one, *few, *many; };
        static const Group groups[] = {{1000000000000, "bilion", "biliony", "bilionów"},
                                       {1000000000, "miliard", "miliardy", "miliardów"},
                                       {1000000, "milion", "miliony", "milionów"},
                                       {1000, "tysiąc", "tysiące", "tysięcy"}};
        // Largest group first, each taking its share off `whole`: 1 001 250 gives "milion",
        // "tysiąc", then "dwieście pięćdziesiąt".
        for (const Group& g : groups) {
            const qint64 count = whole / g.size;
            whole %= g.size;
            if (count == 0) continue;
            // A count of 1 adds the noun alone; 12 thousand gives "dwanaście tysięcy", because
            // form() gets the whole count.
            if (count > 1) words << hundreds(int(count % 1000));  // "tysiąc", not "jeden tysiąc"
            words << form(count, g.one, g.few, g.many);
        }
        words << hundreds(int(whole));
    }
    // The noun agrees with the whole złoty count: 2 gives "złote", 5 and 12 give "złotych", and 0
    // gives "złotych" after "zero".
    words << form(cents / 100, "złoty", "złote", "złotych");
    // The grosze always take two digits, so 1 001 250.05 ends in " złotych 05/100".
    return words.join(QLatin1Char(' ')) + QStringLiteral(" %1/100").arg(cents % 100, 2, 10, QLatin1Char('0'));
}
