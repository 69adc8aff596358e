#include "trips/Roz_Del.h"

TForm4::TForm4(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Rozliczenie"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
