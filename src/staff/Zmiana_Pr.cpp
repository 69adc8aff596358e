#include "staff/Zmiana_Pr.h"

TForm8::TForm8(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Zmiana Pracownika"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
