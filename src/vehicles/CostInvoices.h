#pragma once
#include <QString>

class Windows;

// What the operating-cost invoice screens share.
namespace CostInvoices {
// The list columns that name the payment kind and the car in words.
QString paymentWords();        // CASE "Platnosc" ... END "Platnosc2"
QString carWords();            // CASE "FakturyEksp"."ID_S" WHEN '0' THEN 'Nie' ... END "Samochod"
// Shows the items of an invoice (read-only or not); false when there is no invoice to show.
bool showItems(Windows& windows, qint64 invoiceId, bool readOnly);
}
