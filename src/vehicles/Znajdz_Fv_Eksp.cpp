/*
 * A search window over one employee's operating-cost invoices. open stores the employee id and
 * shows the form through ModalHost, and the show handler empties the grid. Znajdz builds a
 * CostInvoiceStore::Search from the criteria fields and opens the results into IBQuery1, the data
 * set behind the grid. Settling and deleting act on the grid's current row inside db.action, then
 * reload the employee's invoices through Pokaz, keeping the highlight by ID_FE. The seller
 * criterion is a company id picked from the companies dictionary and kept in sellerId_, while the
 * popup menu and double click open the items window.
 */
#include "vehicles/Znajdz_Fv_Eksp.h"
#include "vehicles/CostInvoiceStore.h"
#include "platform/Text.h"
#include "vehicles/FE_Pozycje.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "vehicles/CostInvoices.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFind_FV_Eksp_Form::TFind_FV_Eksp_Form(Database& db, TFirmy& companies, TFE_Pozycje_Form& items, QWidget* parent)
    : Form(QStringLiteral("Znajdź Fakturę"), parent), db(db), companies(companies), items(items)
{
    // IBQuery1 is the one data set behind the grid; every search, reload, settlement and deletion
    // reopens or reads it.
    IBQuery1 = new DataSet(db, this);
    Edit1 = new QLineEdit(this);
    PrzebiegEdit = new QLineEdit(this);
    Kwota_Edit = new QLineEdit(this);
    Data_Od = new DateBox(this);
    Data_Do = new DateBox(this);
    for (QDateEdit* d : {Data_Od, Data_Do}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->hide();  // dates take no part in the search
    }
    PlatnoscCB = new QComboBox(this);
    PlatnoscCB->addItems({QStringLiteral("Gotówka"), QStringLiteral("Przelew")});
    // Index 1 selects "Przelew"; the combo stays hidden and ZnajdzClick does not read it.
    PlatnoscCB->setCurrentIndex(1);
    PlatnoscCB->hide();  // nor does the payment kind
    ZaliczkaL = new QLabel(QStringLiteral("Zaliczka"), this);
    ZaliczkaE = new QLineEdit(QStringLiteral("0.00"), this);
    ZaliczkaL->hide();
    ZaliczkaE->hide();
    Edit2 = Ui::displayBox(this);
    Firmy_btn = Ui::smallButton(QStringLiteral("Wybierz sprzedawcę"), this);
    RozCB = new QComboBox(this);
    RozCB->addItems({QStringLiteral("Nie rozliczone"), QStringLiteral("Rozliczone"), QStringLiteral("Wszystkie")});
    // Index 2, "Wszystkie", is the starting choice; ZnajdzClick passes the current index as
    // search.settled.
    RozCB->setCurrentIndex(2);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    // The standard invoice list columns, extended with the status, the car and the Roz column.
    DBGrid1->setColumns(CostInvoices::listColumns({{QStringLiteral("Roz2"), QStringLiteral("Status"), true, 100},
                         {QStringLiteral("Samochod"), QString(), true, 90},
                         {QStringLiteral("Roz"), QString(), false, 30}}));
    PozycjePop = new QMenu(this);
    Pozycje1 = PozycjePop->addAction(QStringLiteral("Pozycje"));
    Znajdz = new QPushButton(QStringLiteral("Znajdź"), this);
    // As the default button, Znajdz runs the search on Enter in any criterion field. Every other
    // button has autoDefault off, so none of them takes that role when focused.
    Znajdz->setDefault(true);
    Rozlicz_btn = new QPushButton(QStringLiteral("Rozlicz"), this);
    Usun_btn = new QPushButton(QStringLiteral("Usuń"), this);
    Clear_btn = new QPushButton(QStringLiteral("Wyczysc"), this);
    Koniec = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {Firmy_btn, Rozlicz_btn, Usun_btn, Clear_btn, Koniec}) b->setAutoDefault(false);

    auto* criteria = new QGridLayout;
    // Each criterion gets its label in row 0 and its widget in row 1 of the same column. setBuddy
    // lets the &-shortcut in the label move focus to the widget.
    auto add = [&](int col, const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        criteria->addWidget(l, 0, col);
        criteria->addWidget(w, 1, col);
    };
    add(0, QStringLiteral("&Numer Faktury"), Edit1);
    add(1, QStringLiteral("&Kwota"), Kwota_Edit);
    add(2, QStringLiteral("&Przebieg"), PrzebiegEdit);
    add(3, QStringLiteral("&Rozliczona?"), RozCB);
    auto* seller = new QHBoxLayout;
    seller->addWidget(Edit2, 1);
    seller->addWidget(Firmy_btn);
    criteria->addWidget(new QLabel(QStringLiteral("Wystawił"), this), 2, 0);
    // The seller display and its picker button share row 3, spanning columns 0 and 1.
    criteria->addLayout(seller, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Znajdz, Clear_btn, Rozlicz_btn, Usun_btn}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Koniec);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(860, 520);

    // Handlers that reach the database or open other windows are wrapped in guarded; clearing and
    // closing are connected plainly.
    connect(Znajdz, &QPushButton::clicked, this, guarded([this] { ZnajdzClick(); }));
    connect(Rozlicz_btn, &QPushButton::clicked, this, guarded([this] { Rozlicz_btnClick(); }));
    connect(Usun_btn, &QPushButton::clicked, this, guarded([this] { Usun_btnClick(); }));
    connect(Clear_btn, &QPushButton::clicked, this, [this] { Clear_btnClick(); });
    connect(Koniec, &QPushButton::clicked, this, [this] { KoniecClick(); });
    connect(Firmy_btn, &QPushButton::clicked, this, guarded([this] { Firmy_btnClick(); }));
    connect(Pozycje1, &QAction::triggered, this, guarded([this] { Pozycje1Click(); }));
    // A double click on a row opens the same items window as the popup menu's "Pozycje".
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { Pozycje1Click(); }));
    DBGrid1->setPopupMenu(PozycjePop);
}

void TFind_FV_Eksp_Form::open(qint64 employee)
{
    // The id is set before showing, so the show handler and every later search, reload, settlement
    // and deletion work on this employee.
    EmployeeId = employee;
    ModalHost::show(*this);
}

void TFind_FV_Eksp_Form::FormShow()
{
    // A list read for an earlier opening may belong to another employee: every opening starts empty.
    IBQuery1->close();
}

void TFind_FV_Eksp_Form::ZnajdzClick()
{
    CostInvoiceStore::Search search;
    search.settled = RozCB->currentIndex();
    search.number = Edit1->text();
    // An empty amount or mileage field leaves that criterion unset. A non-empty one goes through
    // Text::searchedNumber together with its field name.
    if (!Kwota_Edit->text().isEmpty()) search.amount = Text::searchedNumber(Kwota_Edit->text(), QStringLiteral("Kwota"));
    if (!PrzebiegEdit->text().isEmpty()) search.mileage = Text::searchedNumber(PrzebiegEdit->text(), QStringLiteral("Przebieg"));
    search.seller = sellerId_;
    // The previous result is closed before the new search opens into the same data set.
    IBQuery1->close();
    CostInvoiceStore::openSearch(*IBQuery1, EmployeeId, search);
}

void TFind_FV_Eksp_Form::Pokaz()
{
    // With an empty list the key is 0, so the reload highlights nothing.
    Pokaz(IBQuery1->recordCount() > 0 ? IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger() : 0);
}

void TFind_FV_Eksp_Form::Pokaz(qint64 key)
{
    IBQuery1->close();
    // The reload takes the employee's invoices through openAllOf, which is given no search
    // criteria, so the fields shown on the form do not narrow it.
    CostInvoiceStore::openAllOf(*IBQuery1, EmployeeId);
    // The highlight stays on the same invoice, found by its key, never on whatever took its place.
    if (key != 0) IBQuery1->locate(QStringLiteral("ID_FE"), QString::number(key));
}

void TFind_FV_Eksp_Form::Rozlicz_btnClick()
{
    // An empty list has no current row to read ID_FE from, so the action stops with a message.
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak faktury do rozliczenia."));
        return;
    }
    const qint64 key = IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger();
    // The number of rows settle reports is handed to Messages::changed together with a success
    // text and a text for when nothing changed.
    const int changed = db.action([&] { return CostInvoiceStore::settle(db, key, EmployeeId); });
    // The list is reloaded whether or not anything changed, and the highlight returns to the same
    // key.
    Pokaz(key);
    Messages::changed(changed, QStringLiteral("Status Faktury zmieniony na: Rozliczona"),
                      QStringLiteral("Tej faktury nie ma już wśród faktur pracownika; nic nie zmieniono."));
}

void TFind_FV_Eksp_Form::Usun_btnClick()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak faktury do usunięcia."));
        return;
    }
    const qint64 key = IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger();
    if (!Messages::ask(QStringLiteral("Czy napewno chcesz usunąć tą fakturę?"), QStringLiteral("Potwierdzenie"))) return;
    // Afterwards the highlight goes to the invoice that followed it on screen (or preceded it, at the end).
    const int row = IBQuery1->currentRow();
    // With 5 rows and row 2 current, the neighbour is row 3. With row 4, the last, current, it is
    // row 3. With a single row it is -1, so next becomes 0 and nothing is highlighted afterwards.
    const int neighbour = row + 1 < IBQuery1->recordCount() ? row + 1 : row - 1;
    // The neighbour's key is read before the delete, while its row is still in the data set.
    const qint64 next = neighbour >= 0 ? IBQuery1->value(neighbour, IBQuery1->fieldIndex(QStringLiteral("ID_FE"))).asInteger() : 0;
    // The invoice and its items go together.
    const int deleted = db.action([&] { return CostInvoiceStore::remove(db, key, EmployeeId); });
    // When nothing was deleted, the highlight stays on the invoice the user had picked.
    Pokaz(deleted > 0 ? next : key);
    Messages::changed(deleted, QStringLiteral("Faktura usunięta"),
                      QStringLiteral("Tej faktury nie ma już wśród faktur pracownika; nic nie usunięto."));
}

void TFind_FV_Eksp_Form::Pozycje1Click()
{
    items.open(IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger(), true);
}

void TFind_FV_Eksp_Form::Firmy_btnClick()
{
    // Closed without a pick: the seller criterion stays as it was ("Wyczysc" clears it).
    const auto chosen = companies.choose(sellerId_);
    if (!chosen) return;
    // Only the id feeds the search; the display box just shows the name looked up for it.
    sellerId_ = *chosen;
    Edit2->setText(TFirmy::nameOf(db, sellerId_));
}

void TFind_FV_Eksp_Form::Clear_btnClick()
{
    // The hidden ZaliczkaE is emptied too, not reset to "0.00". The status combo and the listed
    // invoices stay as they are, and seller id 0 drops the seller criterion.
    for (QLineEdit* e : {Edit1, PrzebiegEdit, Kwota_Edit, ZaliczkaE, Edit2}) e->clear();
    sellerId_ = 0;
}
