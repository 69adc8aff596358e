#include "invoices/Edycja_FV.h"

TForm6::TForm6(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Edycja Faktury"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
