#pragma once
#include <QString>

// Statements about trips that several windows share, so the list, the search and the
// settlement always show the same figures.
namespace TripQueries {
// The sum of a trip's invoices (every invoice booked on it), in a statement over "Delegacje".
QString invoicesSum();
// The trip balance: invoices + per diem - advance, to the cent (a foreign trip's in złoty).
QString balance();
// A foreign trip's country, "(kurs wstępny)" beside it until the settlement fixes the rate; empty
// for a domestic trip (a statement over "Delegacje").
QString abroad();
}
