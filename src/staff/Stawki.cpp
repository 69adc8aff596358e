#include "staff/Stawki.h"

TStawki_Form::TStawki_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Stawki"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
