#pragma once
#include <QString>

class Database;
class DataSet;

// The two address dictionaries, companies ("Firmy") and hotels ("Hotel"): every statement that
// reads or writes them. They share their columns; a hotel has remarks as well.
namespace AddressBook {
enum class Book { Companies, Hotels };
struct Entry {
    QString name, street, city, postcode, nip, phone;
    QString remarks;  // hotels only
};
// The table, its key and its telephone column ("telefon" in "Firmy", "Telefon" in "Hotel").
QString table(Book book);
QString keyField(Book book);
QString phoneField(Book book);

void openAll(DataSet& list, Book book);
// The entries whose fields start with what the boxes hold (names, streets, towns and remarks in any case).
void openSearch(DataSet& list, Book book, const Entry& start);
// One entry (the hotel shown alone).
void openOne(DataSet& list, Book book, qint64 key);
// Key, tax number and name of every company that has a tax number, by key.
void openTaxNumbers(DataSet& list);
// A company's name, street, postcode, town and tax number.
void openAddress(DataSet& row, qint64 company);
// The entry's name; empty when there is none with that key.
QString nameOf(Database& db, Book book, qint64 key);
qint64 add(Database& db, Book book, const Entry& entry);
// Rows written; `unchanged` is the stale-save condition of the row read.
int save(Database& db, Book book, qint64 key, const Entry& entry, const QString& unchanged);
void remove(Database& db, Book book, qint64 key);
// How many invoices name the company as their seller, or trips the hotel.
qint64 uses(Database& db, Book book, qint64 key);
}
