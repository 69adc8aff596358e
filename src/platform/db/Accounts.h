#pragma once
#include <QString>

class Database;
class DataSet;

// The server's logins and the program's role. User management takes no bound values: a name goes
// into the statement only as a plain identifier (letters, digits, "_"), a password as a quoted text.
namespace Accounts {
// Every login with "tak"/"nie" for the program's role: UZYTKOWNIK, ROLA.
void openList(DataSet& list);
// A login with the program's role.
void add(Database& db, const QString& name, const QString& password);
void setPassword(Database& db, const QString& name, const QString& password);
// Takes the role back first, then drops the login.
void remove(Database& db, const QString& name);
void grantRole(Database& db, const QString& name);
void revokeRole(Database& db, const QString& name);
}
