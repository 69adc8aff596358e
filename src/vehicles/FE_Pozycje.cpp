#include "vehicles/FE_Pozycje.h"

TFE_Pozycje_Form::TFE_Pozycje_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Pozycje Faktury"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
