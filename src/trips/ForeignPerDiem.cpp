/*
 * Turns the time between the two border crossings into the foreign per diem and adds one text line
 * for each step. It also sizes the hotel, local transport and station lump sums from the country's
 * rate and limit. perDiem and startedDays both count whole minutes clamped at zero. The meal limit
 * that callers check against startedDays therefore matches the dobas paid here.
 */
#include "trips/ForeignPerDiem.h"
#include "platform/Text.h"

namespace ForeignPerDiem {
int startedDays(const QDateTime& borderOut, const QDateTime& borderBack)
{
    const qint64 minutes = std::max<qint64>(0, borderOut.secsTo(borderBack) / 60);
    // Ceiling division: 1500 minutes (25 h) gives (1500 + 1439) / 1440 = 2 started dobas.
    return int((minutes + 24 * 60 - 1) / (24 * 60));
}

Result perDiem(const QDateTime& borderOut, const QDateTime& borderBack, Money rate, Meals meals, const QString& currency, bool fullBoard)
{
    Result r;
    const qint64 minutes = std::max<qint64>(0, borderOut.secsTo(borderBack) / 60);
    const qint64 day = 24 * 60, eight = 8 * 60, twelve = 12 * 60;
    // For example 3420 minutes gives days = 2 and rest = 540 (9 h), so the rest earns half the
    // rate.
    const qint64 days = minutes / day, rest = minutes % day;
    r.startedDays = int(days + (rest > 0 ? 1 : 0));
    Money amount = rate * days;
    // The time abroad as the regulation counts it, in dobas and hours: "2 doby 9 h", "7 h 59 min".
    auto hours = [](qint64 m) {
        QStringList words;
        if (m / 60 > 0 || m % 60 == 0) words << QStringLiteral("%1 h").arg(m / 60);
        if (m % 60 > 0) words << QStringLiteral("%1 min").arg(m % 60);
        return words.join(QLatin1Char(' '));
    };
    QStringList abroad;
    if (days > 0) abroad << Text::counted(days, QStringLiteral("doba"), QStringLiteral("doby"), QStringLiteral("dób"));
    // A stay under one doba with nothing left over still shows as "0 h".
    if (rest > 0 || days == 0) abroad << hours(rest);
    r.breakdown << QStringLiteral("Za granicą ") + abroad.join(QLatin1Char(' '));
    if (days > 0)
        r.breakdown << QStringLiteral("%1 × %2 = %3 %4")
                           .arg(Text::counted(days, QStringLiteral("pełna doba"), QStringLiteral("pełne doby"), QStringLiteral("pełnych dób")),
                                rate.text(), amount.text(), currency);
    Money part;
    if (rest > 0) {
        part = rest <= eight ? rate.share(1, 3) : rest <= twelve ? rate.share(1, 2) : rate;
        const QString which = rest <= eight ? QStringLiteral("1/3 diety") : rest <= twelve ? QStringLiteral("1/2 diety") : QStringLiteral("cała dieta");
        amount += part;
        r.breakdown << QStringLiteral("Rozpoczęta doba (%1): %2 = %3 %4").arg(hours(rest), which, part.text(), currency);
    }
    if (fullBoard) {
        // Full board ignores the meal counts and leaves a quarter of the whole amount, the started
        // doba included.
        r.amount = amount.share(25, 100);
        r.breakdown << QStringLiteral("Zapewnione całodzienne wyżywienie: 25% z %1 %2").arg(amount.text(), currency);
    } else {
        // A doba's meals take their share of its per diem: those of the full dobas first, the rest on
        // the started doba, where they take at most what it earns.
        auto share = [&](int b, int l, int d) { return rate.share(15 * b + 30 * l + 30 * d, 100); };
        // Meals beyond the full dobas fall on the started one: with days = 2 and 3 breakfasts, fb
        // = 2 and one breakfast is deducted there, capped at part.
        const int fb = int(std::min<qint64>(meals.breakfasts, days)), fl = int(std::min<qint64>(meals.lunches, days)),
                  fd = int(std::min<qint64>(meals.dinners, days));
        const Money onFullDays = share(fb, fl, fd);
        const Money onRest = std::min(part, share(meals.breakfasts - fb, meals.lunches - fl, meals.dinners - fd));
        const Money meal = onFullDays + onRest;
        if (meal > Money()) r.breakdown << QStringLiteral("Zapewnione posiłki: −%1 %2").arg(meal.text(), currency);
        // Clamped so deductions never make the per diem negative.
        r.amount = std::max(Money(), amount - meal);
    }
    r.breakdown << QStringLiteral("Dieta zagraniczna: %1 %2").arg(r.amount.text(), currency);
    return r;
}

Money hotelLumpSum(Money limit, int nights) { return limit.share(25, 100) * std::max(0, nights); }

Money hotelRefund(Money invoices, Money limit, int nights, bool consentAboveLimit)
{
    if (consentAboveLimit) return invoices;
    // A negative night count counts as zero; with consent the whole invoice is refunded whatever
    // its nights.
    return std::min(invoices, limit * std::max(0, nights));
}

Money localTransport(Money rate, int startedDays) { return rate.share(10, 100) * std::max(0, startedDays); }

Money stationTransfers(Money rate, int towns) { return rate * std::max(0, towns); }
}
