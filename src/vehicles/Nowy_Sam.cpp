#include "vehicles/Nowy_Sam.h"

TForm11::TForm11(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Nowy Samochód"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
