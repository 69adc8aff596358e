#include "dictionaries/Slow_Firm.h"
#include <QPushButton>

TFirmy::TFirmy(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Slownik Firm"), parent), db(db), windows(windows)
{
    resize(640, 420);
    Wybierz_btn = new QPushButton(QStringLiteral("Wybierz"), this);
}
