#include "dictionaries/Miasto.h"

TForm13::TForm13(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Miasto"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
