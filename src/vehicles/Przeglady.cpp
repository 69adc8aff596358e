/*
 * Sets up the inspections window as a CarRecords over the Przeglady table keyed by ID_PR, with its
 * column names, visibility and widths; ID_P and ID_S stay hidden. It exposes the base's grid,
 * table and navigator under this form's own names.
 */
#include "vehicles/Przeglady.h"
#include "platform/ui/DataGrid.h"

TPrzeglad_Form::TPrzeglad_Form(Database& db, QWidget* parent)
    : CarRecords(QStringLiteral("Przeglądy"),
                 {QStringLiteral("Przeglady"), QStringLiteral("ID_PR"), QStringLiteral("Informacje o przeglądzie"),
                  {{QStringLiteral("ID_PR"), QStringLiteral("ID_Przegladu"), true, 100},
                   {QStringLiteral("ID_P"), QString(), false, 30},
                   {QStringLiteral("ID_S"), QString(), false, 30},
                   {QStringLiteral("Wystawil"), QString(), true, 200},
                   {QStringLiteral("Data_Od"), QString(), true, 90},
                   {QStringLiteral("Data_Do"), QString(), true, 90}}},
                 db, parent),
      DBGPrzeglad(detailGrid_), IBTPrzeglad(detailTable_), DBNPrzeglad(navigator_)
{
}
