#include "trips/Kilometrowka.h"

TKilom_Form::TKilom_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Kilometrówka"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
