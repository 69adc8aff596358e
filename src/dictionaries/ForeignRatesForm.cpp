#include "dictionaries/ForeignRatesForm.h"

TForeignRatesForm::TForeignRatesForm(Database& db, QWidget* parent)
    : TableEditForm(db,
                    {QStringLiteral("Diety zagraniczne"), QStringLiteral("DietyZagraniczne"), QStringLiteral("ID_DZ"),
                     {{QStringLiteral("ID_DZ"), QString(), false, 40},
                      {QStringLiteral("Panstwo"), QStringLiteral("Państwo"), true, 250},
                      {QStringLiteral("Waluta"), QStringLiteral("Waluta"), true, 60},
                      {QStringLiteral("Dieta"), QStringLiteral("Dieta (doba)"), true, 90, GridColumn::Format::Money},
                      {QStringLiteral("Limit_Noclegu"), QStringLiteral("Limit noclegu"), true, 100, GridColumn::Format::Money},
                      {QStringLiteral("Pewnosc"), QStringLiteral("Pewność"), true, 70}},
                     QStringLiteral("Dodaj państwo"),
                     {{QStringLiteral("Panstwo"), QStringLiteral("Waluta"), QStringLiteral("Dieta"), QStringLiteral("Limit_Noclegu"),
                       QStringLiteral("Pewnosc")},
                      {QStringLiteral("(nowe państwo)"), QStringLiteral("EUR"), 0, 0, 0}},
                     QStringLiteral("Zapisać zmienioną dietę zagraniczną?")},
                    parent)
{
    DBGrid1->setToolTip(QStringLiteral("Pewność: 2 – dwa źródła publiczne zgodne, 1 – jedno źródło, 0 – brak potwierdzenia po 2022 r. "
                                       "(sprawdź w rozporządzeniu)"));
    resize(720, 520);
}
