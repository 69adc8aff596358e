/*
 * The hotel dictionary window: AddressDictionary plus a remarks box that the typed entry, the
 * edited columns and the box filling all carry. It opens in two ways. choose() enables "Wybierz"
 * and lists every hotel placed on the caller's key, and FormClose copies the current key back.
 * showOne() sets SingleHotelMode so that FormShow opens a query of just that hotel and hides the
 * search, edit, add and pick buttons. FormClose always resets the mode, so each opening must set
 * it again.
 */
#include "dictionaries/Slow_Hotel.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

THotel::THotel(Database& db, QWidget* parent)
    : AddressDictionary(QStringLiteral("Słownik Hoteli"), QStringLiteral("Wpisz &nazwę hotelu"), db, parent)
{
    Usun1 = PopupMenu1->addAction(QStringLiteral("Usun"));
    Uwagi1 = PopupMenu1->addAction(QStringLiteral("Uwagi"));
    connect(Usun1, &QAction::triggered, this, guarded([this] { Usun1Click(); }));
    connect(Uwagi1, &QAction::triggered, this, guarded([this] { Uwagi1Click(); }));
    DBGrid1->setColumns({{QStringLiteral("ID_H"), QString(), true, 45},
                         {QStringLiteral("Nazwa"), QString(), true, 200},
                         {QStringLiteral("Miasto"), QString(), true, 110},
                         {QStringLiteral("Kod"), QString(), true, 60},
                         {QStringLiteral("Ulica"), QString(), true, 150},
                         {QStringLiteral("Telefon"), QString(), true, 95},
                         {QStringLiteral("Nip"), QString(), true, 95},
                         {QStringLiteral("Uwagi"), QString(), false, 100}});
    // The remarks label and memo sit in one margin-free panel that buildLayout places with the
    // other boxes. The memo is limited to 70 pixels high, and Tab moves focus out of it rather
    // than typing a tab.
    auto* remarks = new QWidget(this);
    auto* l = new QVBoxLayout(remarks);
    l->setContentsMargins(0, 0, 0, 0);
    Uwagi_M = new QPlainTextEdit(remarks);
    Uwagi_M->setMaximumHeight(70);
    Uwagi_M->setTabChangesFocus(true);
    auto* label = new QLabel(QStringLiteral("U&wagi"), remarks);
    // The label's "&w" shortcut moves focus to the memo.
    label->setBuddy(Uwagi_M);
    l->addWidget(label);
    l->addWidget(Uwagi_M);
    buildLayout(remarks);
    Ui::tabOrder({Tel_E, Dodaj_btn, Szukaj_btn, Wybierz_btn, DBGrid1, BitBtn3, Edytuj_Btn, Uwagi_M});
}

QString THotel::nameOf(Database& db, qint64 hotelId)
{
    if (hotelId == 0) return QString();
    return AddressBook::nameOf(db, AddressBook::Book::Hotels, hotelId);
}

AddressBook::Entry THotel::typedEntry() const
{
    // The base entry gets the memo's text, so adding or editing a hotel saves its remarks with the
    // address.
    AddressBook::Entry entry = AddressDictionary::typedEntry();
    entry.remarks = Uwagi_M->toPlainText();
    return entry;
}

QList<ReadRow::Column> THotel::editedColumns() const
{
    // Adds the "Uwagi" field to the base's list of columns read for the edited row, each pair
    // naming the same field.
    return AddressDictionary::editedColumns() << ReadRow::Column{QStringLiteral("Uwagi"), QStringLiteral("Uwagi")};
}

void THotel::fillBoxes()
{
    AddressDictionary::fillBoxes();
    // The stored remarks go through Text::unpadded before they are shown, and so does the popup's
    // "Uwagi" message.
    Uwagi_M->setPlainText(Text::unpadded(IBQuery1->fieldByName(QStringLiteral("Uwagi")).asString()));
}

void THotel::clearBoxes()
{
    AddressDictionary::clearBoxes();
    Uwagi_M->clear();
}

QString THotel::usedBy(qint64 key)
{
    // Counts the trips that use the hotel. The message names the current row's hotel with the
    // Polish case that follows the count: 1 gives "delegacji", more give "delegacjach".
    const qint64 n = AddressBook::uses(db, book(), key);
    if (n == 0) return QString();
    return QStringLiteral("Hotelu „%1” nie można usunąć: jest wpisany w %2 %3.")
        .arg(IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString())
        .arg(n)
        .arg(n == 1 ? QStringLiteral("delegacji") : QStringLiteral("delegacjach"));
}

QString THotel::deleteQuestion() const
{
    return QStringLiteral("Czy usunąć hotel „%1”?").arg(IBQuery1->fieldByName(QStringLiteral("Nazwa")).asString());
}

QString THotel::defaultRowText() const
{
    return QStringLiteral("Hotel nr 1 jest domyślnym hotelem nowych delegacji i nie może zostać usunięty.");
}

// Shows the remarks of the hotel on the grid's current row in an information box.
void THotel::Uwagi1Click() { Messages::info(Text::unpadded(IBQuery1->fieldByName(QStringLiteral("Uwagi")).asString())); }

std::optional<qint64> THotel::choose(qint64 current)
{
    SelectedHotelId = current;
    // Clears a single-hotel mode left set, so the chooser lists every hotel.
    SingleHotelMode = 0;
    Wybierz_btn->setEnabled(true);
    ModalHost::show(*this);
    // Only a pick ("Wybierz", a double click) answers; closed otherwise, the caller keeps what it had.
    if (result() != QDialog::Accepted || SelectedHotelId == 0) return std::nullopt;
    return SelectedHotelId;
}

void THotel::showOne(qint64 hotelId)
{
    SelectedHotelId = hotelId;
    // showOne does not enable "Wybierz". Only choose() does, so FormClose leaves SelectedHotelId
    // as the single view set it.
    SingleHotelMode = 1;
    ModalHost::show(*this);
}

void THotel::FormShow()
{
    resetEditing();
    const bool single = SingleHotelMode == 1;
    // The query is closed and reopened on the one hotel's key, instead of the whole list that
    // Pokaz opens.
    if (single) {
        IBQuery1->close();
        AddressBook::openOne(*IBQuery1, book(), SelectedHotelId);
    }
    // In the single view every search, edit, add and pick button is hidden. In the list view all
    // four are shown again, since one widget serves both.
    for (QPushButton* b : {Szukaj_btn, Edytuj_Btn, Dodaj_btn, Wybierz_btn}) b->setVisible(!single);
    if (!single) {
        Pokaz();
        if (SelectedHotelId != 0) IBQuery1->locate(keyField(), QString::number(SelectedHotelId));
    }
    clearBoxes();
    Nazwa_E->setFocus();
}

void THotel::FormClose()
{
    if (Wybierz_btn->isEnabled()) SelectedHotelId = currentKey();
    // Resets the mode so that the next opening, from choose() or anywhere else, lists every hotel
    // unless showOne sets it again.
    SingleHotelMode = 0;
    AddressDictionary::FormClose();
}
