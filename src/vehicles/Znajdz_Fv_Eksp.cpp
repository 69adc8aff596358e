#include "vehicles/Znajdz_Fv_Eksp.h"

TFind_FV_Eksp_Form::TFind_FV_Eksp_Form(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Znajdź Fakturę"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
