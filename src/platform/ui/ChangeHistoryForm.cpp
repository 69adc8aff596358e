/*
 * Shows the lines of the database's change trail that a caller asks for, in a grid under a
 * heading. open keeps the heading and the lines in What and Lines and then shows the form through
 * ModalHost. FormShow reads both, so they must be set before it runs. FormShow loads the lines
 * into IBQuery1 through ChangeTrail::open and words the heading by whether any record came back.
 */
#include "platform/ui/ChangeHistoryForm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TChangeHistoryForm::TChangeHistoryForm(Database& db, QWidget* parent) : Form(QStringLiteral("Historia zmian"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Label1 = new QLabel(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    // A column list is given, so the grid shows only these eight fields of the data set and none
    // of its others.
    DBGrid1->setColumns({{QStringLiteral("Czas"), QStringLiteral("Kiedy"), true, 130},
                         {QStringLiteral("Uzytkownik"), QStringLiteral("Kto"), true, 90},
                         {QStringLiteral("Co"), QStringLiteral("Co"), true, 130},
                         {QStringLiteral("Klucz"), QStringLiteral("Nr"), true, 60},
                         {QStringLiteral("Zmiana"), QStringLiteral("Zmiana"), true, 80},
                         {QStringLiteral("Kolumna"), QStringLiteral("Pole"), true, 110},
                         {QStringLiteral("Stara"), QStringLiteral("Było"), true, 130},
                         {QStringLiteral("Nowa"), QStringLiteral("Jest"), true, 130}});
    Koniec_btn = new QPushButton(QStringLiteral("&Koniec"), this);
    Koniec_btn->setDefault(true);
    // Koniec, the default button, is the only one, and it closes the form through reject().
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    // The stretch factor of 1 gives the grid all the height the label and buttons leave over.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 420);
}

void TChangeHistoryForm::open(const QString& what, const ChangeTrail::Lines& lines)
{
    What = what;
    Lines = lines;
    ModalHost::show(*this);
}

void TChangeHistoryForm::FormShow()
{
    ChangeTrail::open(*IBQuery1, Lines);
    // An empty result gets its own wording instead of a bare heading over an empty grid.
    Label1->setText(IBQuery1->recordCount() > 0 ? QStringLiteral("%1: zmiany zapisane przez bazę danych, od najnowszej.").arg(What)
                                                : QStringLiteral("%1: baza danych nie zapisała jeszcze żadnej zmiany.").arg(What));
    DBGrid1->setFocus();
}
