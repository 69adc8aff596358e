#pragma once
#include <QString>
#include <QVector>
#include "platform/ui/DataGrid.h"

// What the operating-cost invoice screens share.
namespace CostInvoices {
// The list's columns: key, number, seller, date, payment and amount, then the window's own.
QVector<GridColumn> listColumns(std::initializer_list<GridColumn> more);
}
