#include "invoices/Usun_FV.h"

TForm9::TForm9(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Usuń Fakturę"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
