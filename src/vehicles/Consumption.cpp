/*
 * Turns litres and kilometres into a short warning for a reader, built from the per-100-km figure
 * and its limit.
 */
#include "vehicles/Consumption.h"
#include "platform/Text.h"

QString Consumption::warning(double litres, double km)
{
    if (litres <= 0) return QString();
    if (km <= 0) return QStringLiteral("brak km");
    if (!implausible(litres, km)) return QString();
    return QStringLiteral("%1 l/100 km – sprawdź (ponad %2)").arg(Text::money(per100km(litres, km))).arg(int(ImplausiblePer100km));
}
