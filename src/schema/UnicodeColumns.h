#pragma once
#include <QList>
#include <QString>

class Database;

// Brings the text columns of a database written by an older program to what this program writes:
// UTF8, names in the Polish order (collation PL_PL). A Windows program may have written its texts
// in WIN1250, or as bare bytes in a column of character set NONE; read through this program's UTF8
// connection those would show garbled and be written back in a second encoding. Each such column is
// rewritten once, in place, its texts decoded as what they are: a WIN1250 (or any declared) column
// by the engine, a NONE column as UTF-8 when every text is valid UTF-8, otherwise as WIN1250.
namespace UnicodeColumns {
struct Column {
    QString table, name;
    int position = 0;         // 0-based, kept
    bool fixed = false;       // CHAR, otherwise VARCHAR
    int length = 0;           // in characters
    int charset = 0;          // the engine's id: 0 NONE, 4 UTF8, 51 WIN1250 ...
    bool polishName = false;  // sorted the Polish way in the delivered database
    QString defaultSource;    // "DEFAULT 'M'" or empty
};

struct Plan {
    QList<Column> columns;
    bool defaultCharset = false;  // the database's own default (new columns) is not UTF8 yet
    bool empty() const { return columns.isEmpty() && !defaultCharset; }
};
// What needs rewriting (nothing on a database this program made); two reads.
Plan pending(Database& db);
// The Polish collation of the names, made when the database lacks it (it needs the engine's ICU).
void ensurePolishCollation(Database& db);
// Rewrites the columns one by one; a start cut off in the middle of one finds its work column and
// begins that column again (the original is dropped only after its copy is complete).
void convert(Database& db, const Plan& plan);
}
