#pragma once
#include <QString>

// What the operating-cost invoice screens share.
namespace CostInvoices {
// The list columns that name the payment kind and the car in words.
QString paymentWords();        // CASE "Platnosc" ... END "Platnosc2"
QString carWords();            // CASE "FakturyEksp"."ID_S" WHEN '0' THEN 'Nie' ... END "Samochod"
}
