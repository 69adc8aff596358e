/*
 * Builds the column list the cost-invoice grids share, so each window only adds its own columns
 * after them.
 */
#include "vehicles/CostInvoices.h"
#include "platform/ui/Messages.h"
#include "vehicles/FE_Pozycje.h"

namespace CostInvoices {
QVector<GridColumn> listColumns(std::initializer_list<GridColumn> more)
{
    QVector<GridColumn> columns = {{QStringLiteral("ID_FE"), QString(), false, 30},
                                   {QStringLiteral("Nr_Fv"), QString(), true, 110},
                                   {QStringLiteral("Nazwa"), QStringLiteral("Sprzedajacy"), true, 170},
                                   {QStringLiteral("Data"), QString(), true, 85},
                                   {QStringLiteral("Platnosc2"), QStringLiteral("Platnosc"), true, 70},
                                   {QStringLiteral("Kwota"), QString(), true, 80}};
    // The extra columns follow the six shared ones in the order given.
    for (const GridColumn& c : more) columns << c;
    return columns;
}
}
