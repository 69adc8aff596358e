#pragma once
#include <QString>
#include <QVector>
#include "platform/ui/DataGrid.h"

// What the operating-cost invoice screens share.
namespace CostInvoices {
// The list columns that name the payment kind and the car in words.
QString paymentWords();        // CASE "Platnosc" ... END "Platnosc2"
QString carWords();            // CASE "FakturyEksp"."ID_S" WHEN '0' THEN 'Nie' ... END "Samochod"
// The list's columns: key, number, seller, date, payment and amount, then the window's own.
QVector<GridColumn> listColumns(std::initializer_list<GridColumn> more);
}
