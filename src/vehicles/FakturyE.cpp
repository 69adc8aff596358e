/*
 * Entry window for an employee's operating-cost invoices. open stores the employee and shows the
 * window modally; FormShow reloads the car chooser, the unsettled list and the grand total, and
 * resets the date and the seller to company 1. "Dodaj" checks the boxes, refuses a number already
 * booked for the seller, and inserts the invoice in one db.action; when the number still matches
 * an e-invoice read through "Z pliku", that file's items and KSeF number go in with it. Items are
 * edited in TFE_Pozycje_Form, after which the invoice amount is rewritten from them and the list
 * refreshed.
 */
#include "vehicles/FakturyE.h"
#include "dictionaries/InvoiceRegister.h"
#include "platform/Error.h"
#include "dictionaries/Sellers.h"
#include "formats/EInvoice.h"
#include "vehicles/FE_Pozycje.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "vehicles/CostInvoices.h"
#include "vehicles/CostInvoiceStore.h"
#include "vehicles/Cars.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TFakturyE_Form::TFakturyE_Form(Database& db, TFirmy& companies, TFE_Pozycje_Form& items, QWidget* parent)
    : Form(QStringLiteral("Faktury Obce"), parent), db(db), companies(companies), items(items)
{
    IBQuery1 = new DataSet(db, this);
    IBTSamochod = new DataSet(db, this);
    Edit1 = new QLineEdit(this);
    Ui::limitTyping(Edit1, 20);
    DateTimePicker1 = new DateBox(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    PlatnoscCB = new QComboBox(this);  // a fixed list: the payment kind is always one of the two
    PlatnoscCB->addItems({QStringLiteral("Gotówka"), QStringLiteral("Przelew")});
    // Transfer is preselected, so the advance box starts hidden.
    PlatnoscCB->setCurrentIndex(1);
    ZaliczkaL = new QLabel(QStringLiteral("Zaliczka"), this);
    ZaliczkaE = new QLineEdit(QStringLiteral("0.00"), this);
    ZaliczkaE->setAlignment(Qt::AlignRight);
    Edit2 = Ui::displayBox(this);
    firma_btn = Ui::smallButton(QStringLiteral("Wybierz sprzedawcę"), this);
    CBSamochod = new QCheckBox(QStringLiteral("Koszty Samochodu"), this);
    // Car costs are on by default: FormShow opens the car chooser only while this box is checked.
    CBSamochod->setChecked(true);
    DBGSamochod = new DataGrid(*IBTSamochod, this);
    DBGSamochod->setColumns({{QStringLiteral("Marka"), QString(), true, 120},
                             {QStringLiteral("Nr_rej"), QString(), true, 100},
                             {QStringLiteral("ID_S"), QString(), false, 30}});
    DBGSamochod->horizontalHeader()->hide();
    DBGSamochod->setMaximumHeight(110);
    Label3 = new QLabel(QStringLiteral("Przebieg"), this);
    PrzebiegE = new QLineEdit(QStringLiteral("0"), this);
    Ui::limitTyping(PrzebiegE, 20);
    Imie_Nazwisko_Edit = Ui::displayBox(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    // Adds car, mileage, goods and settled flag after the shared invoice columns.
    DBGrid1->setColumns(CostInvoices::listColumns({{QStringLiteral("Samochod"), QString(), true, 90},
                         {QStringLiteral("Przebieg"), QString(), true, 70},
                         {QStringLiteral("Towar"), QString(), false, 30},
                         {QStringLiteral("Roz"), QString(), false, 30}}));
    PozycjePop = new QMenu(this);
    DodajPozycj1 = PozycjePop->addAction(QStringLiteral("Pozycje"));
    Szczegoly1 = PozycjePop->addAction(QStringLiteral("Szczegoly"));
    Razem_Edit = Ui::displayBox(this);
    Razem_Edit->setAlignment(Qt::AlignRight);
    Dodaj_btn = new QPushButton(QStringLiteral("Dodaj"), this);
    ZPliku = new QPushButton(QStringLiteral("Z pliku e-faktury…"), this);
    ZPliku->setAutoDefault(false);
    ZPliku->setToolTip(QStringLiteral("Wypełnia pola i pozycje z pliku XML faktury z Krajowego Systemu e-Faktur"));
    connect(ZPliku, &QPushButton::clicked, this, guarded([this] { ZPlikuClick(); }));
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {firma_btn, Dodaj_btn, Koniec_btn}) b->setAutoDefault(false);

    auto* seller = new QHBoxLayout;
    seller->addWidget(Edit2, 1);
    seller->addWidget(firma_btn);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Numer Faktury"), Edit1);
    form->addRow(QStringLiteral("&Data"), DateTimePicker1);
    form->addRow(QStringLiteral("&Platnosc"), PlatnoscCB);
    form->addRow(ZaliczkaL, ZaliczkaE);
    form->addRow(QStringLiteral("Wystawił"), seller);
    form->addRow(CBSamochod);
    form->addRow(QString(), DBGSamochod);
    form->addRow(Label3, PrzebiegE);
    form->addRow(QStringLiteral("Pracownik"), Imie_Nazwisko_Edit);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Faktury nie rozliczone"), this));
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Razem"), this));
    total->addWidget(Razem_Edit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Dodaj_btn);
    buttons->addWidget(ZPliku);
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(total);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(820, 640);
    // setCurrentIndex ran before the change signal is connected below, so the advance box's
    // visibility is set here by hand.
    PlatnoscCBChange();

    connect(firma_btn, &QPushButton::clicked, this, guarded([this] { firma_btnClick(); }));
    connect(PlatnoscCB, &QComboBox::currentIndexChanged, this, [this] { PlatnoscCBChange(); });
    connect(CBSamochod, &QCheckBox::toggled, this, guarded([this] { CBSamochodClick(); }));
    connect(Dodaj_btn, &QPushButton::clicked, this, guarded([this] { Dodaj_btnClick(); }));
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { Koniec_btnClick(); });
    connect(DodajPozycj1, &QAction::triggered, this, guarded([this] { DodajPozycj1Click(); }));
    // "Szczegoly" opens the items read-only and, unlike "Pozycje", does not rewrite the invoice
    // amount afterwards.
    connect(Szczegoly1, &QAction::triggered, this, guarded([this] {
        this->items.open(IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger(), true);
    }));
    // A double click opens the items for editing, as "Pozycje" does.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { DodajPozycj1Click(); }));
    DBGrid1->setPopupMenu(PozycjePop);
}


void TFakturyE_Form::Pokaz()
{
    // The current row is kept across the reload, so the selection stays on the same position.
    const int row = IBQuery1->currentRow();
    IBQuery1->close();
    CostInvoiceStore::openUnsettled(*IBQuery1, EmployeeId);
    IBQuery1->setCurrentRow(row);
}

void TFakturyE_Form::SumaFaktur()
{
    const std::optional<Money> total = CostInvoiceStore::unsettledTotal(db);
    // An empty box when no invoice is unsettled, rather than 0.00.
    Razem_Edit->setText(total ? total->text() : QString());
}

void TFakturyE_Form::open(qint64 employee, const QString& name)
{
    EmployeeId = employee;
    EmployeeName = name;
    ModalHost::show(*this);
}

void TFakturyE_Form::FormShow()
{
    ImportedKsef.clear();  // a file read in an earlier showing belongs to no invoice of this one
    // An unchecked box leaves the car list closed, so "Dodaj" stores no car.
    if (CBSamochod->isChecked()) Cars::openChoice(*IBTSamochod);
    Pokaz();
    SumaFaktur();
    Imie_Nazwisko_Edit->setText(EmployeeName);
    // Each showing starts from today's date, whatever was entered before.
    DateTimePicker1->setDate(QDate::currentDate());
    CompanyId = 1;  // company 1 is the default seller
    // The seller box follows CompanyId so that "Dodaj" sends the shown seller.
    Edit2->setText(TFirmy::nameOf(db, 1));
    Edit1->setFocus();
}

void TFakturyE_Form::firma_btnClick()
{
    // A cancelled choice keeps the current seller; the name is re-read either way.
    if (const auto company = companies.choose(CompanyId)) CompanyId = *company;
    Edit2->setText(TFirmy::nameOf(db, CompanyId));
}

void TFakturyE_Form::PlatnoscCBChange()
{
    // Index 0 is cash; only a cash invoice records an advance.
    const bool cash = PlatnoscCB->currentIndex() == 0;
    ZaliczkaE->setVisible(cash);
    ZaliczkaL->setVisible(cash);
}

void TFakturyE_Form::CBSamochodClick()
{
    const bool car = CBSamochod->isChecked();
    DBGSamochod->setVisible(car);
    Label3->setVisible(car);
    PrzebiegE->setVisible(car);
    // Closing the list when unchecked empties the chooser, so no stale car row stays selectable.
    if (car)
        Cars::openChoice(*IBTSamochod);
    else
        IBTSamochod->close();
}

void TFakturyE_Form::Dodaj_btnClick()
{
    // Advance and mileage are parsed before the action opens; an empty mileage box is stored as
    // "0".
    const Money advance = Money::typed(ZaliczkaE->text(), QStringLiteral("Zaliczka"));
    const QString mileage = PrzebiegE->text().trimmed().isEmpty() ? QStringLiteral("0")
                                                                   : Text::typedNumber(PrzebiegE->text(), QStringLiteral("Przebieg"));
    // The selected car's key, or 0 when car costs are off or no car is listed.
    const qint64 car = CBSamochod->isChecked() && IBTSamochod->recordCount() > 0 ? IBTSamochod->fieldByName(QStringLiteral("ID_S")).asInteger() : 0;
    // Required boxes are checked by throwing before any statement runs.
    if (Edit1->text().trimmed().isEmpty()) throw AppError(QStringLiteral("Numer Faktury: wpisz numer faktury."));
    if (CompanyId == 0) throw AppError(QStringLiteral("Wystawił: wybierz wystawcę faktury przyciskiem „…”."));
    // The refusal is shown after the action, never while its transaction is open.
    const bool added = db.action([&] {
        // The file's data counts only while the number box still holds the number read from it; an
        // edited number makes a plain invoice.
        const bool fromFile = !ImportedKsef.isEmpty() && Edit1->text() == ImportedNumber;
        // Refused when the number is booked for this seller, or the file's KSeF number is already
        // booked; returning false leaves the action without inserting.
        if (InvoiceRegister::numberBooked(db, QStringLiteral("FakturyEksp"), Edit1->text(), CompanyId) || (fromFile && InvoiceRegister::ksefBooked(db, ImportedKsef)))
            return false;
        // An invoice read from an e-invoice file brings its items, in the same action.
        const bool withItems = !ImportedItems.isEmpty() && Edit1->text() == ImportedNumber;
        // The invoice and, when imported, its items are inserted in the same action, so a failure
        // leaves neither.
        const qint64 invoiceKey = CostInvoiceStore::add(db, {EmployeeId, Edit1->text(), DateTimePicker1->date(), PlatnoscCB->currentIndex(),
                                                             CompanyId, advance, car, mileage},
                                                        withItems ? ImportedItems : decltype(ImportedItems)());
        // Records the KSeF number against the new key, so the same file is refused next time.
        if (fromFile) InvoiceRegister::keepKsefNumber(db, ImportedKsef, QStringLiteral("FakturyEksp"), invoiceKey);
        return true;
    });
    if (!added) Messages::info(QStringLiteral("Taki numer faktury już istnieje! Popraw"));  // said, not silently skipped
    // Import state is cleared only after a successful add; a refused attempt keeps it for another
    // try.
    if (added) {
        ImportedItems.clear();
        ImportedNumber.clear();
        ImportedKsef.clear();
    }
    Pokaz();
    // Moves to the last row of the key-ordered list after an add.
    if (added) IBQuery1->setCurrentRow(IBQuery1->recordCount() - 1);
    SumaFaktur();
}

void TFakturyE_Form::DodajPozycj1Click()
{
    // The current grid row's invoice; a key below 1 makes open refuse, and nothing more is done.
    const qint64 invoice = IBQuery1->fieldByName(QStringLiteral("ID_FE")).asInteger();
    if (!items.open(invoice, false)) return;
    // The invoice amount is always the sum of its items.
    db.action([&] { CostInvoiceStore::updateTotal(db, invoice); });
    Pokaz();
    SumaFaktur();
}

void TFakturyE_Form::ZPlikuClick()
{
    // Fills the number, date and seller boxes from a chosen e-invoice file; an empty result leaves
    // the import state as it was.
    const std::optional<EInvoice> chosen = Sellers::fillFromFile(this, db, Edit1, DateTimePicker1, CompanyId, Edit2);
    if (!chosen) return;
    const EInvoice& invoice = *chosen;
    // The items go in with the invoice on "Dodaj", as the e-invoice's lines make its total.
    ImportedNumber = invoice.number;
    ImportedKsef = invoice.ksefNumber;
    ImportedItems = invoice.costItems();
    Dodaj_btn->setFocus();
}

void TFakturyE_Form::done(int result)
{
    // Closes the car list on every way the window ends; FormShow reopens it.
    IBTSamochod->close();
    Form::done(result);
}
