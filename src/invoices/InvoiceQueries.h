#pragma once
#include <QString>

class Statement;

// Statements about trip invoices that several windows share.
namespace InvoiceQueries {
// The department of an invoice by name, as every invoice list shows it (column DZIAL).
QString departmentName();
// Deletes the product allocation rows of the invoices matching `invoiceCondition` (a condition on
// "Faktury", e.g. "\"ID_F\"='12'"), whether or not the invoice still points at them, so a later
// invoice that reuses a key inherits nothing. Runs inside the caller's action.
void deleteAllocations(Statement& st, const QString& invoiceCondition);
}
