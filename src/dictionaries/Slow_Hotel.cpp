#include "dictionaries/Slow_Hotel.h"

THotel::THotel(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Słownik Hoteli"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
