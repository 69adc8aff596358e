#pragma once
#include <QString>

// Statements about trips that several windows share, so the list, the search and the
// settlement always show the same figures.
namespace TripQueries {
// The sum of a trip's invoices (every invoice booked on it), in a statement over "Delegacje".
QString invoicesSum();
// The trip balance: invoices + per diem - advance + a private car's refund, to the cent (a foreign
// trip's in złoty). `privateCars` false: a database before its private-car table (read before the
// ladder brings it up to date), where there is no refund.
QString balance(bool privateCars = true);
// A foreign trip's country, "(kurs wstępny)" beside it until the settlement fixes the rate; empty
// for a domestic trip (a statement over "Delegacje").
QString abroad();
}
