#pragma once
#include <QString>

class Database;

// The registers that keep one invoice booked once: by seller and number over the trip invoices
// ("Faktury") and the operating-cost ones ("FakturyEksp"), and by national-system number ("FakturyKSeF").
namespace InvoiceRegister {
// Whether the seller's invoice with this number is already booked in `table` ("Faktury", the trip
// invoices, or "FakturyEksp", the operating-cost ones) or in the other one: the same invoice is
// never booked twice.
bool numberBooked(Database& db, const QString& table, const QString& number, qint64 seller);
// Whether an invoice of this national-system number is booked (on a trip or as an operating cost).
bool ksefBooked(Database& db, const QString& ksefNumber);
// Keeps the national-system number with the invoice just booked (`table`, `key`); the database holds
// it unique, so the same e-invoice booked at another workstation meanwhile is refused.
void keepKsefNumber(Database& db, const QString& ksefNumber, const QString& table, qint64 key);
}
