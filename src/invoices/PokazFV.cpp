#include "invoices/PokazFV.h"

TForm12::TForm12(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Faktury"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
