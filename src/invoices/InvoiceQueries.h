#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include "platform/Money.h"

class Database;
class DataSet;

// The trip invoices ("Faktury", with their currency "FakturyWaluta" and product allocation
// "Produkt"): every statement that reads or writes them.
namespace InvoiceQueries {
// The department of an invoice by name, as every invoice list shows it (column DZIAL).
QString departmentName();

// The lists of a trip's invoices.
enum class List {
    NewInvoice,    // the new-invoice window: unsettled, with department and allocation
    EditInvoice,   // the edit window: the same with the seller's key
    Shown,         // "Pokaż Faktury": every invoice of the trip
    Deletable,     // "Usuń Fakturę"
};
void openList(DataSet& list, List which, qint64 trip, qint64 employee);


// A trip invoice as the new-invoice window writes it. Inside the caller's action.
struct NewInvoice {
    qint64 employee = 0, trip = 0;
    qint64 company = 0;
    QString goods;
    Money amount, fuel;
    QString number;
    QDate date;
    QString currency;      // a foreign trip's currency the amount is in; empty: złoty
    bool lodging = false;  // a hotel invoice (the country's limit counts it)
    int nights = 0;        // the nights a hotel invoice pays for (0: not said)
};
// Inserts it with the next key; the key. An invoice in a currency keeps its amount beside it, its
// złoty amount is left to the trip's conversion (ForeignTrip::convert, the caller's next step).
qint64 insert(Database& db, const NewInvoice& invoice);

// An invoice as the edit window writes it, while the row is still as read (`where`: its stale-save condition).
struct Edited {
    qint64 seller = 0;
    QString goods, number;
    std::optional<Money> zloty;  // none: an invoice in a currency, whose złoty amount follows the conversion
    QDate date;
    Money fuel;
};
int save(Database& db, const Edited& invoice, const QString& where);
// The amount of an invoice in a currency; nothing for a złoty invoice.
struct InCurrency {
    QString currency;
    Money amount;
};
std::optional<InCurrency> currencyOf(Database& db, qint64 invoice);
void setCurrencyAmount(Database& db, qint64 invoice, Money amount);

// The trip of an invoice (0 when it is gone).
qint64 tripOf(Database& db, qint64 invoice);
// Deletes the invoice with its currency and product allocation; invoices deleted.
int remove(Database& db, qint64 invoice);
// Deletes every invoice of a trip with its currency and product allocation (also rows an invoice no
// longer points at), so a later trip or invoice that reuses a key inherits nothing.
void removeOfTrip(Database& db, qint64 trip);

// The department ("0", "1", "2"; empty when none; nothing when the invoice is gone) and its change
// while it is still `read`; rows written.
std::optional<QString> department(Database& db, qint64 invoice);
int setDepartment(Database& db, qint64 invoice, int department, const QString& read);

// The product allocation: ten ticks ("0"/"1"), general, other.
struct Allocation {
    QStringList products;
    QString general, other;
};
void openAllocation(DataSet& row, qint64 product);
// Writes the allocation while it is as read (`unchanged`); rows written.
int saveAllocation(Database& db, qint64 product, const Allocation& allocation, const QString& unchanged);
// The allocation an invoice points at (0 when none).
qint64 allocationOf(Database& db, qint64 invoice);
// Gives the invoice a new allocation; its key.
qint64 addAllocation(Database& db, qint64 invoice, const Allocation& allocation);

// The goods bought from a seller (the new-invoice window's suggestions) and the first goods
// starting with `start`.
void openGoodsOf(DataSet& list, qint64 seller);
QString goodsStartingWith(Database& db, const QString& start);

// "Szukaj Faktur": the invoices whose number, goods, amount, trip and town hold what was typed.
struct Search {
    QString number, goods, amount, tripNumber, town;
    qint64 seller = 0;     // 0: any
    int settled = 2;       // 0, 1; 2: both
    std::optional<QDate> from, to;
};
void openSearch(DataSet& list, const Search& search);
}
