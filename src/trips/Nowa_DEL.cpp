#include "trips/Nowa_DEL.h"

TForm2::TForm2(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Nowa Delegacja"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
