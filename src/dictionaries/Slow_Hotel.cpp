#include "dictionaries/Slow_Hotel.h"
#include <QPushButton>

THotel::THotel(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Słownik Hoteli"), parent), db(db), windows(windows)
{
    resize(640, 420);
    Wybierz_btn = new QPushButton(QStringLiteral("Wybierz"), this);
}
