/*
 * Gives the program chooser its title and a starting size of 640 by 420.
 */
#include "staff/Wybierz_Program.h"

TProgramForm::TProgramForm(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Wybierz Program"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
