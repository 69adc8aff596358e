#include "vehicles/FakturyE.h"

TFakturyE_Form::TFakturyE_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Faktury Obce"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
