/*
 * Dialog for the items of one operating-cost invoice. A caller sets the invoice and a read-only
 * flag through open, which shows the dialog modally; FormShow then applies the flag, loads the
 * items and shows the invoice number. Clicking a row fills the boxes and snapshots the item, so
 * "Edytuj" writes only while that item is unchanged. Each add, edit or delete runs in db.action,
 * then the list is reloaded and the boxes cleared. The invoice amount is not recomputed here; the
 * caller rewrites it once the dialog closes.
 */
#include "vehicles/FE_Pozycje.h"
#include "vehicles/CostInvoiceStore.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Every action handler is wrapped in guarded; "Koniec" is connected without it.
TFE_Pozycje_Form::TFE_Pozycje_Form(Database& db, QWidget* parent) : Form(QStringLiteral("Pozycje Faktury"), parent), db(db)
{
    IBQPozycje = new DataSet(db, this);
    PozycjaE = new QLineEdit(this);
    Ui::limitTyping(PozycjaE, 100);
    PozycjaE->setToolTip(QStringLiteral("Enter podpowiada opis użyty wcześniej"));
    KwotaE = new QLineEdit(this);
    KwotaE->setAlignment(Qt::AlignRight);
    Edit1 = Ui::displayBox(this);
    DBGrid1 = new DataGrid(*IBQPozycje, this);
    DBGrid1->setColumns({{QStringLiteral("ID_Poz"), QString(), false, 40},
                         {QStringLiteral("ID_FE"), QString(), false, 40},
                         {QStringLiteral("Nazwa"), QString(), true, 160},
                         {QStringLiteral("Kwota"), QString(), true, 70}});
    Dodaj_btn = new QPushButton(QStringLiteral("Dodaj"), this);
    Usun_btn = new QPushButton(QStringLiteral("Usun"), this);
    Edytuj_btn = new QPushButton(QStringLiteral("Edytuj"), this);
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {Dodaj_btn, Usun_btn, Edytuj_btn, Koniec_btn}) b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nr Fv"), Edit1);
    form->addRow(QStringLiteral("&Pozycja"), PozycjaE);
    form->addRow(QStringLiteral("&Kwota"), KwotaE);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Dodaj_btn, Edytuj_btn, Usun_btn}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(420, 420);

    connect(PozycjaE, &QLineEdit::returnPressed, this, guarded([this] { PozycjaEKeyPress(); }));
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(Dodaj_btn, &QPushButton::clicked, this, guarded([this] { Dodaj_btnClick(); }));
    connect(Edytuj_btn, &QPushButton::clicked, this, guarded([this] { Edytuj_btnClick(); }));
    connect(Usun_btn, &QPushButton::clicked, this, guarded([this] { Usun_btnClick(); }));
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { Koniec_btnClick(); });
}

void TFE_Pozycje_Form::PokazPoz()
{
    // Closed before reopening so the list reflects writes just made.
    IBQPozycje->close();
    CostInvoiceStore::openItems(*IBQPozycje, CostInvoiceId);
}

void TFE_Pozycje_Form::clearBoxes()
{
    PozycjaE->clear();
    KwotaE->clear();
    // Forgetting the loaded item makes "Edytuj" ask for a new click after every add, edit or
    // delete.
    loadedItemId_ = 0;
}

bool TFE_Pozycje_Form::open(qint64 invoice, bool readOnly)
{
    // A key below 1, such as 0, shows nothing and returns false, so the caller skips its total
    // update.
    if (invoice < 1) return false;
    CostInvoiceId = invoice;
    ItemsReadOnly = readOnly ? 1 : 0;
    ModalHost::show(*this);
    return true;
}

void TFE_Pozycje_Form::FormShow()
{
    // Hides the three editing buttons for a read-only showing; the flag is then reset to 0, so it
    // applies only to this showing.
    for (QPushButton* b : {Dodaj_btn, Edytuj_btn, Usun_btn}) b->setVisible(ItemsReadOnly != 1);
    clearBoxes();
    PokazPoz();
    Edit1->setText(Text::unpadded(CostInvoiceStore::number(db, CostInvoiceId)));
    ItemsReadOnly = 0;
    PozycjaE->setFocus();
}

void TFE_Pozycje_Form::PozycjaEKeyPress()
{
    // Enter replaces the typed start with the first stored item name beginning with it.
    PozycjaE->setText(Text::unpadded(CostInvoiceStore::itemNameStartingWith(db, PozycjaE->text())));
}

void TFE_Pozycje_Form::DBGrid1CellClick()
{
    PozycjaE->setText(IBQPozycje->displayText(IBQPozycje->currentRow(), IBQPozycje->fieldIndex(QStringLiteral("Nazwa"))));
    KwotaE->setText(IBQPozycje->fieldByName(QStringLiteral("Kwota")).asString());
    loadedItemId_ = IBQPozycje->fieldByName(QStringLiteral("ID_Poz")).asInteger();
    // Snapshots the item's name and amount so that "Edytuj" can detect a change made elsewhere
    // since this click.
    loadedItem_.read(db, QStringLiteral("FakturyEkspPoz"), QStringLiteral("ID_Poz"), loadedItemId_,
                     {{QStringLiteral("Nazwa"), QStringLiteral("Pozycja")}, {QStringLiteral("Kwota"), QStringLiteral("Kwota")}});
}

void TFE_Pozycje_Form::Dodaj_btnClick()
{
    // The amount is read before the action opens its transaction.
    const Money amount = Money::typed(KwotaE->text(), QStringLiteral("Kwota"));
    db.action([&] { CostInvoiceStore::addItem(db, CostInvoiceId, PozycjaE->text(), amount); });
    PokazPoz();
    clearBoxes();
    PozycjaE->setFocus();
}

void TFE_Pozycje_Form::Edytuj_btnClick()
{
    // The boxes hold the item last clicked: that item is the one changed.
    if (loadedItemId_ == 0) {
        Messages::info(QStringLiteral("Wybierz pozycję z listy."));
        return;
    }
    const Money amount = Money::typed(KwotaE->text(), QStringLiteral("Kwota"));
    db.action([&] {
        // Changed or deleted at another workstation: the boxes stay as typed.
        if (CostInvoiceStore::saveItem(db, loadedItemId_, PozycjaE->text(), amount, loadedItem_.unchanged()) == 0) loadedItem_.refuse(db);
    });
    PokazPoz();
    clearBoxes();
}

void TFE_Pozycje_Form::Usun_btnClick()
{
    if (IBQPozycje->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak pozycji do usunięcia."));
        return;
    }
    if (!Messages::ask(QStringLiteral("Czy usunąć zaznaczoną pozycję?"), QStringLiteral("Potwierdzenie"))) return;
    // Deletes the grid's current row, not the item loaded into the boxes.
    const qint64 key = IBQPozycje->fieldByName(QStringLiteral("ID_Poz")).asInteger();
    db.action([&] { CostInvoiceStore::removeItem(db, key); });
    PokazPoz();
    clearBoxes();
}

void TFE_Pozycje_Form::Koniec_btnClick()
{
    clearBoxes();
    // Closing always clears the boxes, so the next showing starts empty.
    reject();
}
