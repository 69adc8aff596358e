#include "vehicles/Przeglady.h"

TPrzeglad_Form::TPrzeglad_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Przeglądy"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
