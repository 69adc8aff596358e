#include "invoices/Nowa_FV.h"

TForm5::TForm5(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("-"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
