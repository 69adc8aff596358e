/*
 * Configures the generic table editor for "Stawki": the table, the key ID_ST, the grid columns
 * with their widths, the add button's label, and the save question. It also names the "Wartosc",
 * "Aktualne" and "Parent" fields with the text "0" for each. No behaviour of its own is added.
 */
#include "staff/Stawki.h"

TStawki_Form::TStawki_Form(Database& db, QWidget* parent)
    : TableEditForm(db,
                    {QStringLiteral("Stawki"), QStringLiteral("Stawki"), QStringLiteral("ID_ST"),
                     {{QStringLiteral("ID_ST"), QString(), false, 40},
                      {QStringLiteral("Wartosc"), QString(), true, 80},
                      {QStringLiteral("Aktualne"), QString(), true, 70},
                      {QStringLiteral("Parent"), QString(), true, 70},
                      {QStringLiteral("Uwagi"), QString(), true, 80}},
                     QStringLiteral("Dodaj nową stawkę"),
                     {{QStringLiteral("Wartosc"), QStringLiteral("Aktualne"), QStringLiteral("Parent")},
                      {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}},
                     QStringLiteral("Zapisać zmienioną stawkę?")},
                    parent)
{
}
