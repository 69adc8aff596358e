/*
 * Base window for the company and hotel dictionaries. The address boxes serve at once as search
 * criteria, new values for "Dodaj" and edited values for "Modyfikuj". Editing is a two-step flow:
 * the list's context menu "Edytuj" reads the current row into edited_ and the boxes, sets EditedId
 * and enables "Modyfikuj". "Modyfikuj" then writes that row only if it is unchanged since it was
 * read. Subclasses supply book, the texts and usedBy, and must call buildLayout after this
 * constructor to place the boxes_ and buttons_ layouts. Every close passes through done, which
 * closes the list.
 */
#include "dictionaries/AddressDictionary.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

AddressDictionary::AddressDictionary(const QString& caption, const QString& nameLabel, Database& db, QWidget* parent)
    : Form(caption, parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Nazwa_E = new QLineEdit(this);
    Kod_E = new QLineEdit(this);
    Miasto_E = new QLineEdit(this);
    Ulica_E = new QLineEdit(this);
    NIP_E = new QLineEdit(this);
    Tel_E = new QLineEdit(this);
    boxes_ = new QGridLayout;
    // Logical row r takes grid rows 2r for the label and 2r+1 for the box, so r=1 fills rows 2 and
    // 3. The name box spans all three columns in rows 0 and 1.
    auto row = [this](int r, int c, const QString& label, QLineEdit* box) {
        auto* l = new QLabel(label, this);
        l->setBuddy(box);
        boxes_->addWidget(l, r * 2, c);
        boxes_->addWidget(box, r * 2 + 1, c);
    };
    auto* name = new QLabel(nameLabel, this);
    name->setBuddy(Nazwa_E);
    boxes_->addWidget(name, 0, 0, 1, 3);
    boxes_->addWidget(Nazwa_E, 1, 0, 1, 3);
    row(1, 0, QStringLiteral("&Kod"), Kod_E);
    row(1, 1, QStringLiteral("&Miasto"), Miasto_E);
    row(1, 2, QStringLiteral("&Ulica"), Ulica_E);
    row(2, 0, QStringLiteral("&NIP"), NIP_E);
    row(2, 1, QStringLiteral("&Telefon "), Tel_E);

    Szukaj_btn = new QPushButton(QStringLiteral("Szukaj"), this);
    Dodaj_btn = new QPushButton(QStringLiteral("Dodaj"), this);
    Edytuj_Btn = new QPushButton(QStringLiteral("Modyfikuj"), this);
    // Stays off until a row has been chosen with "Edytuj".
    Edytuj_Btn->setEnabled(false);
    Wybierz_btn = new QPushButton(QStringLiteral("&Wybierz"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    Szukaj_btn->setDefault(true);  // Enter in a box searches
    // Without auto-default, focusing another button does not take Enter away from "Szukaj".
    for (QPushButton* b : {Dodaj_btn, Edytuj_Btn, Wybierz_btn, BitBtn3}) b->setAutoDefault(false);
    buttons_ = new QVBoxLayout;
    for (QPushButton* b : {Szukaj_btn, Dodaj_btn, Edytuj_Btn}) buttons_->addWidget(b);
    buttons_->addStretch();

    DBGrid1 = new DataGrid(*IBQuery1, this);
    PopupMenu1 = new QMenu(this);
    Edytuj1 = PopupMenu1->addAction(QStringLiteral("Edytuj"));
    connect(Edytuj1, &QAction::triggered, this, guarded([this] { Edytuj1Click(); }));
    DBGrid1->setPopupMenu(PopupMenu1);

    connect(Szukaj_btn, &QPushButton::clicked, this, guarded([this] { Szukaj_btnClick(); }));
    connect(Dodaj_btn, &QPushButton::clicked, this, guarded([this] { Dodaj_btnClick(); }));
    connect(Edytuj_Btn, &QPushButton::clicked, this, guarded([this] { Edytuj_BtnClick(); }));
    connect(Wybierz_btn, &QPushButton::clicked, this, guarded([this] { Wybierz_btnClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    // The chooser acts only while "Wybierz" is visible and enabled. browse disables it, so a
    // double click or Enter then does not close the window. These connections are not built with
    // guarded, so guard is called inside.
    auto choose = [this] {
        if (Wybierz_btn->isVisible() && Wybierz_btn->isEnabled()) guard([this] { Wybierz_btnClick(); });
    };
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, choose);
    connect(DBGrid1, &DataGrid::rowChosen, this, choose);  // Enter on a row chooses it, as a double click
}

// Must run once, after the subclass has made any extra box, because only here do boxes_, buttons_
// and the grid get the window's layout.
void AddressDictionary::buildLayout(QWidget* extraBox)
{
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(boxes_);
    if (extraBox) left->addWidget(extraBox);
    top->addLayout(left, 1);
    top->addLayout(buttons_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Wybierz_btn);
    bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(820, 560);
    Ui::tabOrder({Nazwa_E, Kod_E, Miasto_E, Ulica_E, NIP_E, Tel_E});
}

AddressBook::Entry AddressDictionary::typedEntry() const
{
    // Remarks are left empty here; a subclass can override typedEntry to fill them.
    return {Nazwa_E->text(), Ulica_E->text(), Miasto_E->text(), Kod_E->text(), NIP_E->text(), Tel_E->text(), QString()};
}

qint64 AddressDictionary::currentKey() const { return IBQuery1->recordCount() > 0 ? IBQuery1->fieldByName(keyField()).asInteger() : 0; }

void AddressDictionary::fillBoxes()
{
    const DataSet& row = *IBQuery1;
    Nazwa_E->setText(row.fieldByName(QStringLiteral("Nazwa")).asString());
    Ulica_E->setText(row.fieldByName(QStringLiteral("Ulica")).asString());
    Miasto_E->setText(row.fieldByName(QStringLiteral("Miasto")).asString());
    Kod_E->setText(row.fieldByName(QStringLiteral("Kod")).asString());
    NIP_E->setText(row.fieldByName(QStringLiteral("Nip")).asString());
    // The telephone column's name depends on the book.
    Tel_E->setText(row.fieldByName(AddressBook::phoneField(book())).asString());
}

void AddressDictionary::clearBoxes()
{
    for (QLineEdit* box : {Nazwa_E, Kod_E, Miasto_E, Ulica_E, NIP_E, Tel_E}) box->clear();
}

void AddressDictionary::browse()
{
    // Disabled only while the window is open for browsing, then enabled again, so a later opening
    // as a chooser has "Wybierz" back.
    Wybierz_btn->setEnabled(false);
    ModalHost::show(*this);
    Wybierz_btn->setEnabled(true);
}

void AddressDictionary::Pokaz()
{
    IBQuery1->close();
    AddressBook::openAll(*IBQuery1, book());
}

void AddressDictionary::Szukaj_btnClick()
{
    IBQuery1->close();
    AddressBook::openSearch(*IBQuery1, book(), typedEntry());
}

void AddressDictionary::Dodaj_btnClick()
{
    // Adds whatever the boxes hold. The reload that follows drops any search filter, because
    // openAll lists every row ordered by key.
    db.action([&] { AddressBook::add(db, book(), typedEntry()); });
    Pokaz();
    IBQuery1->setCurrentRow(IBQuery1->recordCount() - 1);  // the new row has the largest key
}

void AddressDictionary::Edytuj1Click()
{
    EditedId = IBQuery1->fieldByName(keyField()).asInteger();
    // Records the row as read. Its `unchanged` condition is what "Modyfikuj" later adds to the
    // update.
    edited_.read(db, tableName(), keyField(), EditedId, editedColumns());
    fillBoxes();
    Edytuj_Btn->setEnabled(true);
}

QList<ReadRow::Column> AddressDictionary::editedColumns() const
{
    // Each pair holds a column name and the name of its box. The phone column follows the book,
    // and "Nip" is shown as "NIP".
    return {{QStringLiteral("Nazwa"), QStringLiteral("Nazwa")}, {QStringLiteral("Ulica"), QStringLiteral("Ulica")},
            {QStringLiteral("Miasto"), QStringLiteral("Miasto")}, {QStringLiteral("Kod"), QStringLiteral("Kod")},
            {QStringLiteral("Nip"), QStringLiteral("NIP")}, {AddressBook::phoneField(book()), QStringLiteral("Telefon")}};
}

void AddressDictionary::Edytuj_BtnClick()
{
    // The boxes hold the row chosen with "Edytuj": that row is written, wherever the list moved since.
    if (EditedId == 0) {
        Messages::info(QStringLiteral("Wybierz wpis do zmiany (menu podręczne listy, „Edytuj”)."));
        return;
    }
    const int written = db.action([&] { return AddressBook::save(db, book(), EditedId, typedEntry(), edited_.unchanged()); });
    // The key is taken as text before EditedId is reset to 0 below, so the row can still be found
    // after reloading.
    const QString key = QString::number(EditedId);
    if (written == 0 && edited_.exists(db)) edited_.refuse(db);  // changed at another workstation: the boxes stay as typed
    if (written == 0) {
        // Deleted meanwhile: the typed values stay in the boxes and can be added as a new entry.
        Messages::info(QStringLiteral("Zmienianego wpisu nie ma już w bazie (został usunięty). Wpisane dane pozostały w polach: "
                                      "można je dodać jako nowy wpis."));
        // Editing ends, so a second "Modyfikuj" cannot try the deleted row again.
        Edytuj_Btn->setEnabled(false);
        EditedId = 0;
        Pokaz();
        return;
    }
    Edytuj_Btn->setEnabled(false);
    EditedId = 0;
    Pokaz();
    // After a successful save, the cursor returns to the saved row and the boxes are emptied for
    // the next search.
    IBQuery1->locate(keyField(), key);
    clearBoxes();
}

void AddressDictionary::deleteCurrent()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Lista jest pusta: nie ma czego usunąć."));
        return;
    }
    // The row on screen is deleted; the row being edited (EditedId) stays the one "Modyfikuj" writes.
    const qint64 key = IBQuery1->fieldByName(keyField()).asInteger();
    // The row with key 1 is never deleted; the subclass's defaultRowText gives the reason.
    if (key == 1) {
        Messages::info(defaultRowText());
        return;
    }
    const QString used = usedBy(key);
    if (!used.isEmpty()) {
        Messages::info(used);
        return;
    }
    if (!Messages::ask(deleteQuestion(), QStringLiteral("Potwierdzenie"))) return;
    db.action([&] { AddressBook::remove(db, book(), key); });
    // The row index is kept so that the cursor stays at the same position in the reloaded list.
    const int row = IBQuery1->currentRow();
    Pokaz();
    IBQuery1->setCurrentRow(row);
}

void AddressDictionary::resetEditing()
{
    EditedId = 0;
    Edytuj_Btn->setEnabled(false);
}

void AddressDictionary::Wybierz_btnClick() { accept(); }  // closing hands back the current row

void AddressDictionary::BitBtn3Click()
{
    // EditedId is kept; resetEditing is what clears it for a later opening.
    Edytuj_Btn->setEnabled(false);
    reject();
}

void AddressDictionary::FormClose() { IBQuery1->close(); }

// Every way of closing passes here, including "Wybierz", "Koniec" and Esc, so the list's query is
// closed before the dialog finishes.
void AddressDictionary::done(int result)
{
    guard([this] { FormClose(); });
    Form::done(result);
}
