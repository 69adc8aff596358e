#include "core/ChangeDataBase.h"

TChangeDB::TChangeDB(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Wybór bazy danych"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
