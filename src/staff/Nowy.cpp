#include "staff/Nowy.h"

TForm10::TForm10(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Dodaj/Usuń Pracownika"), parent), db(db), windows(windows)
{
    resize(640, 420);
}
