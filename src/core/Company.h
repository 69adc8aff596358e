#pragma once
#include <QString>

class Database;

// The name of the company that uses the program: set by each installation, kept in the database
// ("Ustawienia"), shown in the main window's caption and on the printouts that name the company.
namespace Company {
QString name(Database& db);
// Stores the name (trimmed; empty removes it) in one action.
void setName(Database& db, const QString& name);
// "Delegacje dla <name>"; the caption of old when no name is set.
QString caption(const QString& name);
constexpr int MaxLength = 200;
}
