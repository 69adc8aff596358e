#include "trips/Szukanie_del.h"

TSzukaj_DEL::TSzukaj_DEL(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Szukanie Delegacji"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
