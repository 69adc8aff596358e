#include "vehicles/Ubezpieczenia.h"

TUbez_Form::TUbez_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Ubezpieczenia"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
