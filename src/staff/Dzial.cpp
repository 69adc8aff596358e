/*
 * Gives the department chooser its title and a starting size of 640 by 420.
 */
#include "staff/Dzial.h"

TDzialForm::TDzialForm(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Wybierz Dzial"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
