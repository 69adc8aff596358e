/*
 * Configures the generic table editor for the foreign per-diem table and puts an explanatory label
 * above it. The base form gets the table, its key "ID_DZ", the grid columns (the key with no
 * caption, amounts formatted as money), the add-button caption, the fields and values of a new
 * row, and the save question.
 */
#include "dictionaries/ForeignRatesForm.h"
#include "dictionaries/ForeignRates.h"
#include <QBoxLayout>
#include <QDate>
#include <QLabel>

// A row added here starts as "(nowe państwo)" in EUR with both amounts 0 and certainty 0;
// "Pewnosc" is filled on insert but has no grid column.
TForeignRatesForm::TForeignRatesForm(Database& db, QWidget* parent)
    : TableEditForm(db,
                    {QStringLiteral("Diety zagraniczne"), QStringLiteral("DietyZagraniczne"), QStringLiteral("ID_DZ"),
                     {{QStringLiteral("ID_DZ"), QString(), false, 40},
                      {QStringLiteral("Panstwo"), QStringLiteral("Państwo"), true, 250},
                      {QStringLiteral("Waluta"), QStringLiteral("Waluta"), true, 60},
                      {QStringLiteral("Dieta"), QStringLiteral("Dieta (doba)"), true, 90, GridColumn::Format::Money},
                      {QStringLiteral("Limit_Noclegu"), QStringLiteral("Limit noclegu"), true, 100, GridColumn::Format::Money}},
                     QStringLiteral("Dodaj państwo"),
                     {{QStringLiteral("Panstwo"), QStringLiteral("Waluta"), QStringLiteral("Dieta"), QStringLiteral("Limit_Noclegu"),
                       QStringLiteral("Pewnosc")},
                      {QStringLiteral("(nowe państwo)"), QStringLiteral("EUR"), 0, 0, 0}},
                     QStringLiteral("Zapisać zmienioną dietę zagraniczną?")},
                    parent)
{
    // The delivered rates are the regulation's of 29 January 2013, in force since 1 March 2013; a
    // later amendment is typed in here.
    auto* inForce = new QLabel(QStringLiteral("Dieta za dobę i limit noclegu za noc w walucie państwa, wg rozporządzenia w sprawie należności "
                                              "przysługujących pracownikowi z tytułu podróży służbowej z 29 stycznia 2013 r., obowiązujące "
                                              "od %1. Po zmianie rozporządzenia popraw je tutaj: delegacje już wpisane zachowują swoje stawki.")
                                   .arg(ForeignRates::InForceSince.toString(Qt::ISODate)),
                               this);
    // The text is long, so it wraps to the window's width.
    inForce->setWordWrap(true);
    // Inserting at index 0 puts the label above everything the base form laid out; this relies on
    // that layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, inForce);
    resize(620, 560);
}
