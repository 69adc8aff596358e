#pragma once
#include <QString>

// Fuel over distance, as the charts and the invoice import show it. Above 50 l/100 km no car burns:
// such a figure means litres of more trips on one invoice (a fleet card's monthly invoice) or
// kilometres not entered, and is pointed out rather than drawn.
namespace Consumption {
constexpr double ImplausiblePer100km = 50;
// Litres per 100 km; 0 without kilometres.
inline double per100km(double litres, double km) { return km > 0 ? litres / km * 100 : 0; }
inline bool implausible(double litres, double km) { return km > 0 && per100km(litres, km) > ImplausiblePer100km; }
// What a reader should know of these litres: "brak km" without kilometres, the figure with
// "sprawdź" above the limit, nothing otherwise.
QString warning(double litres, double km);
}
