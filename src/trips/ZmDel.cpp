#include "trips/ZmDel.h"

TZmDel_Form::TZmDel_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Refakturowanie"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
