#pragma once
#include <QString>

class Database;
struct EInvoice;

// The seller of an e-invoice in the company dictionary `Firmy`, found by its tax number.
namespace Sellers {
// The company with the seller's tax number (compared as digits); empty when none.
QString find(Database& db, const EInvoice& invoice);
// Adds the seller (name, street, postcode and town from the address); its key.
QString add(Database& db, const EInvoice& invoice);
// The seller found, or added when the user agrees; empty otherwise.
QString findOrAsk(Database& db, const EInvoice& invoice);
}
