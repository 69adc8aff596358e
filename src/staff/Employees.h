#pragma once
#include <QString>

class Database;
class DataSet;

// The employees ("Pracownicy"): every statement that reads or writes them.
namespace Employees {
// The lists: first name, surname, position, key (by key, the staff window: and the address); or as
// stored (choosers).
void openByKey(DataSet& list);
void openAll(DataSet& list);
// "Nazwisko Imię" and key, by that name: the charts' choice.
void openNames(DataSet& list);
// The first and last name of one employee (the printout heading).
void openName(DataSet& row, qint64 employee);
// Adds an employee; returns the key.
qint64 add(Database& db, const QString& firstName, const QString& lastName, const QString& position);
// "delegacje (3), faktury (1)": what still belongs to the employee; empty when nothing.
QString uses(Database& db, qint64 employee);
// The employee's address ("PracownicyAdresy"); empty when none is kept.
QString address(Database& db, qint64 employee);
// Keeps the address (an empty one removes it); inside the caller's action.
void setAddress(Database& db, qint64 employee, const QString& address);
// Rows deleted (0: already gone).
int remove(Database& db, qint64 employee);
// Reads a name sorted the Polish way: fails when the database's collation is not installed here.
void probeCollation(Database& db);
}
