#include "trips/Edycja_DEL.h"

TForm3::TForm3(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Edycja Delegacji"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
