#include "invoices/Szukanie_Fv.h"

TSzukajFvForm::TSzukajFvForm(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Szukanie Faktur"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
