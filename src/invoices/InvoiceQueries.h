#pragma once
#include <QDate>
#include <QString>

class Database;
class Statement;

// Statements about trip invoices that several windows share.
namespace InvoiceQueries {
// The department of an invoice by name, as every invoice list shows it (column DZIAL).
QString departmentName();
// Deletes the product allocation rows of the invoices matching `invoiceCondition` (a condition on
// "Faktury", e.g. "\"ID_F\"='12'"), whether or not the invoice still points at them, so a later
// invoice that reuses a key inherits nothing. Runs inside the caller's action.
void deleteAllocations(Statement& st, const QString& invoiceCondition);

// A trip invoice as the new-invoice window writes it. Inside the caller's action.
struct NewInvoice {
    QString employee, trip, company, goods, amount, number, fuel;  // amount and fuel: "12.50"
    QDate date;
    QString currency;      // a foreign trip's currency the amount is in; empty: złoty
    bool lodging = false;  // a hotel invoice (the country's limit counts it)
};
// Inserts it with the next key; the key. An invoice in a currency keeps its amount beside it, its
// złoty amount is left to the trip's conversion (ForeignTrip::convert, the caller's next step).
qint64 insert(Database& db, const NewInvoice& invoice);
}
