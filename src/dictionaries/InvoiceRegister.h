#pragma once
#include <QString>

class Database;

// The registers that keep one invoice booked once: by seller and number over the trip invoices
// ("Faktury") and the operating-cost ones ("FakturyEksp"), and by national-system number ("FakturyKSeF").
namespace InvoiceRegister {
// Whether the seller's invoice with this number is already booked in `table` or in the other one.
bool numberBooked(Database& db, const QString& table, const QString& number, qint64 seller);
bool ksefBooked(Database& db, const QString& ksefNumber);
// Keeps the national-system number with the invoice just booked; the database holds it unique.
void keepKsefNumber(Database& db, const QString& ksefNumber, const QString& table, qint64 key);
}
