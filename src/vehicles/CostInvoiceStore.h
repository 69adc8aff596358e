#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include "platform/Money.h"

class Database;
class DataSet;

// The operating-cost invoices ("FakturyEksp") and their items ("FakturyEkspPoz"): every statement
// that reads or writes them. An invoice's amount is the sum of its items.
namespace CostInvoiceStore {
// The list columns that name the payment kind and the car in words.
QString paymentWords();        // CASE "Platnosc" ... END "Platnosc2"
QString carWords();            // CASE "FakturyEksp"."ID_S" WHEN '0' THEN 'Nie' ... END "Samochod"

// An employee's invoices not yet settled, in key order (the entry window).
void openUnsettled(DataSet& list, qint64 employee);
// The sum of every unsettled invoice; nothing when there is none.
std::optional<Money> unsettledTotal(Database& db);
// What the unsettled invoices paid in cash still owe: their amounts less their advances.
Money unsettledCashBalance(Database& db);

struct Invoice {
    qint64 employee = 0;
    QString number;
    QDate date;
    int payment = 0;        // 0 cash, 1 transfer
    qint64 seller = 0;
    Money advance;
    qint64 car = 0;         // 0: no company car
    QString mileage;        // the odometer as typed ("0" when none)
};
// Adds the invoice with its items (an e-invoice file's), their total written as its amount; returns its key.
qint64 add(Database& db, const Invoice& invoice, const QList<QPair<QString, Money>>& items = {});
// Writes the sum of the invoice's items as its amount.
void updateTotal(Database& db, qint64 invoice);

// The search window's list: every invoice of the employee, or those the search finds.
struct Search {
    int settled = 2;            // 0 not settled, 1 settled, 2 both
    QString number, amount, mileage;  // a part of the number; the start of the amount and mileage
    qint64 seller = 0;                // 0: any
};
void openSearch(DataSet& list, qint64 employee, const Search& search);
void openAllOf(DataSet& list, qint64 employee);
// Marks the employee's invoice settled; rows changed (0: not the employee's any more).
int settle(Database& db, qint64 invoice, qint64 employee);
// Deletes the employee's invoice with its items; invoices deleted (0: not there any more).
int remove(Database& db, qint64 invoice, qint64 employee);

// Items.
void openItems(DataSet& list, qint64 invoice);
QString number(Database& db, qint64 invoice);
// The first item name starting with `start` (the box completes what is typed).
QString itemNameStartingWith(Database& db, const QString& start);
qint64 addItem(Database& db, qint64 invoice, const QString& name, Money amount);
// Rows written; `unchanged` is the stale-save condition of the row read.
int saveItem(Database& db, qint64 item, const QString& name, Money amount, const QString& unchanged);
void removeItem(Database& db, qint64 item);
}
