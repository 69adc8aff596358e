/*
 * Dialog that books invoices against one trip of one employee. The number, goods, amount, fuel,
 * date and issuer are typed in, or filled from an e-invoice XML file, and "Dodaj" adds them in a
 * single database action. FormShow resets the boxes, and on a foreign trip it shows a currency row
 * whose combo lists the trip's currencies with PLN last. ZPlikuClick remembers the file's KSeF
 * number together with the invoice number it came with. BitBtn2Click matches that pair again, so a
 * file's KSeF number is checked and kept only for the invoice it was read for. A goods-hint grid,
 * opened from the Zakup box's context menu, fills Zakup from the goods listed for the chosen
 * issuer.
 */
#include "invoices/Nowa_FV.h"
#include "dictionaries/InvoiceRegister.h"
#include "trips/ClosedTrips.h"
#include "platform/Error.h"
#include "dictionaries/Sellers.h"
#include "formats/EInvoice.h"
#include "invoices/InvoiceQueries.h"
#include "trips/ForeignTrip.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QAction>
#include <QCheckBox>
#include <QSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TForm5::TForm5(Database& db, TDzialForm& departments, TProgramForm& products, TFirmy& companies, QWidget* parent)
    : InvoiceEntryForm(QStringLiteral("-"), 8, db, departments, products, parent), companies(companies)
{
    IBQuery2 = new DataSet(db, this);
    // The report reads the invoice description and the product allocation under these data set
    // names.
    frxReport1->addDataSet(QStringLiteral("frxDBOpisFVNF"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBProduktNF"), *IBQuery3);

    Edit1 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit3->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Pokapodpowie1 = PopupMenu1->addAction(QStringLiteral("Pokaż podpowieź"));
    Edit4 = new QLineEdit(this);
    Edit4->setAlignment(Qt::AlignRight);
    DateTimePicker1 = Ui::datePicker(this);
    Edit2 = Ui::displayBox(this);
    BitBtn1 = Ui::smallButton(QStringLiteral("Wybierz wystawcę faktury"), this);
    PaliwoEdit = new QLineEdit(QStringLiteral("0.00"), this);
    PaliwoEdit->setAlignment(Qt::AlignRight);
    Edit6 = Ui::displayBox(this);
    Edit5 = Ui::displayBox(this);
    DBGrid2 = new DataGrid(*IBQuery2, this);
    DBGrid2->setColumns({{QStringLiteral("Towar"), QString(), true, 220}});
    DBGrid2->horizontalHeader()->hide();
    DBGrid2->setMaximumHeight(120);
    DBGrid2->hide();
    BitBtn2 = new QPushButton(QStringLiteral("Dodaj"), this);
    ZPliku = new QPushButton(QStringLiteral("Z pliku e-faktury…"), this);
    ZPliku->setToolTip(QStringLiteral("Wypełnia pola z pliku XML faktury z Krajowego Systemu e-Faktur"));
    // Enter must not press whichever button has focus: "Dodaj" becomes the default only after a
    // file is read.
    for (QPushButton* b : {BitBtn1, BitBtn2, ZPliku}) b->setAutoDefault(false);
    connect(ZPliku, &QPushButton::clicked, this, guarded([this] { ZPlikuClick(); }));

    // The currency sits beside the amount: shown on foreign trips only.
    currencyRow_ = new QWidget(this);
    Waluta = new QComboBox(currencyRow_);
    Nocleg = new QCheckBox(QStringLiteral("&nocleg (hotel)"), currencyRow_);
    Nocleg->setToolTip(QStringLiteral("Faktura za hotel: zwracana do limitu noclegu kraju podróży za każdą noc"));
    Noce = new QSpinBox(currencyRow_);
    Noce->setRange(1, 366);
    Noce->setSuffix(QStringLiteral(" noc(e)"));
    Noce->setToolTip(QStringLiteral("Za ile nocy jest faktura: limit noclegu liczy się za każdą noc"));
    Noce->setEnabled(false);
    // The night count can be edited only while the hotel box is ticked.
    connect(Nocleg, &QCheckBox::toggled, Noce, &QWidget::setEnabled);
    auto* amountRow = new QHBoxLayout(currencyRow_);
    amountRow->setContentsMargins(0, 0, 0, 0);
    amountRow->addWidget(new QLabel(QStringLiteral("Waluta"), currencyRow_));
    amountRow->addWidget(Waluta);
    amountRow->addWidget(Nocleg);
    amountRow->addWidget(Noce);
    amountRow->addStretch();
    currencyRow_->hide();
    layOut({Edit1, Edit3, DBGrid2, Edit4, DateTimePicker1, Edit2, BitBtn1, PaliwoEdit, Edit6, Edit5},
           QStringLiteral("Faktury do tej delegacji"), {BitBtn2, ZPliku}, 820, 640);
    // The currency row is placed under the amount box, not in the main column of fields.
    Ui::addBelow(Edit4, currencyRow_);
    Ui::tabOrder({Edit1, Edit3, DBGrid2, Edit4, Waluta, Nocleg, Noce, DateTimePicker1, BitBtn1, PaliwoEdit, DBGrid1, BitBtn2, ZPliku, BitBtnPrint, BitBtn4,
                  CBAuto, CBDel, CBPracownik, BitBtn3});

    // The menu opens at the right-click point, mapped from the box's own coordinates to screen
    // coordinates.
    connect(Edit3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Edit3->mapToGlobal(pos)); });
    connect(Pokapodpowie1, &QAction::triggered, this, guarded([this] { Pokapodpowie1Click(); }));
    connect(DBGrid2, &DataGrid::cellDoubleClicked, this, guarded([this] { DBGrid2DblClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtnPrint, &QPushButton::clicked, this, guarded([this] { BitBtnPrintClick(); }));
}


void TForm5::Pokaz()
{
    openList(InvoiceQueries::List::NewInvoice);
}

void TForm5::FormShow()
{
    // If this pair were kept, a KSeF number read during an earlier showing could be booked with an
    // invoice of this trip.
    ImportedKsef.clear();  // a file read in an earlier showing belongs to no invoice of this one
    ImportedKsefFor.clear();
    Edit4->setText(QStringLiteral("0.00"));
    Pokaz();
    Edit6->setText(TripNumber);
    Edit5->setText(EmployeeName);
    DateTimePicker1->setDate(QDate::currentDate());
    // Company 1 is the default issuer of every new invoice.
    CompanyId = 1;
    Edit2->setText(TFirmy::nameOf(db, CompanyId));
    BitBtn2->setDefault(false);  // Enter presses "Dodaj" only after a file was read
    const auto abroad = ForeignTrip::load(db, TripId);
    Waluta->clear();
    // PLN is appended last, and ZPlikuClick counts on that order. For a trip in EUR, for example,
    // the combo holds "EUR", "PLN".
    if (abroad) Waluta->addItems(abroad->currencies() << QStringLiteral("PLN"));
    Nocleg->setChecked(false);
    Noce->setValue(1);
    // The row's visibility is what later code reads as "this trip is foreign", both when adding
    // and when reading a file.
    currencyRow_->setVisible(bool(abroad));
    Edit1->setFocus();
}

void TForm5::BitBtn2Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        throw AppError(QStringLiteral("Numer Faktury: wpisz numer faktury."));
    }
    if (CompanyId == 0) {
        BitBtn1->setFocus();
        throw AppError(QStringLiteral("Wystawił: wybierz wystawcę faktury przyciskiem „…”."));
    }
    // Amounts are exact to the cent; a text that is no number is refused with the conversion error.
    const Money amount = Money::typed(Edit4->text(), QStringLiteral("Kwota"));
    // An empty fuel box gives a default Money instead of a conversion error. Any other text must
    // parse as a number.
    const Money fuel = PaliwoEdit->text().trimmed().isEmpty() ? Money()
                                                              : Money::parse(Text::money(Text::parseNumber(PaliwoEdit->text(), QStringLiteral("Paliwo"))));
    const qint64 company = CompanyId;
    // If the user declines to change a closed trip, nothing is written.
    if (!ClosedTrips::confirmChange(db, {TripId})) return;
    // The refusal is shown after the action, never while its transaction is open.
    const bool added = db.action([&] {
        ClosedTrips::open(db, {TripId});
        // Editing the number after reading a file makes the invoice count as typed in. Its KSeF
        // number is then neither checked nor kept.
        const bool fromFile = !ImportedKsef.isEmpty() && Edit1->text() == ImportedKsefFor;
        // The duplicate checks run inside the transaction, so an invoice added at the same moment
        // elsewhere is seen. A false result rolls nothing in.
        if (InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), Edit1->text(), company) || (fromFile && InvoiceRegister::ksefBooked(db, ImportedKsef)))
            return false;
        // Domestic trips store an empty currency.
        const QString currency = currencyRow_->isVisible() ? Waluta->currentText() : QString();
        const qint64 key = InvoiceQueries::insert(db, {EmployeeId, TripId, company, Edit3->text(), amount, fuel, Edit1->text(),
                                                       DateTimePicker1->date(), currency, Nocleg->isChecked(), Noce->value()});
        // An invoice in a currency gets its złoty amount from the trip's conversion, with the trip's other figures.
        if (!currency.isEmpty() && currency != QLatin1String("PLN")) ForeignTrip::convert(db, TripId, QDate(), false);
        if (fromFile) InvoiceRegister::keepKsefNumber(db, ImportedKsef, QStringLiteral("Faktury"), key);
        CurrentInvoiceId = key;
        return true;
    });
    // The refusal is shown only now, after the transaction has ended.
    if (!added) Messages::info(QStringLiteral("Taki numer faktury już istnieje! Popraw"));
    if (!added) return;
    Pokaz();
    Ustaw();  // the new invoice is the current one
    // The issuer stays chosen for the next invoice, and its name stays in view.
    Edit1->clear();
    Edit3->clear();
    // The amount box is reset here, while the chosen issuer in CompanyId and Edit2 is left as it
    // is.
    Edit4->setText(QStringLiteral("0"));
    PaliwoEdit->setText(QStringLiteral("0.00"));
    Nocleg->setChecked(false);
    Noce->setValue(1);
    DateTimePicker1->setDate(QDate::currentDate());
    BitBtn2->setDefault(false);
    Edit1->setFocus();
}

void TForm5::BitBtn1Click()
{
    // A cancelled choice leaves CompanyId unchanged. The name is shown again either way.
    if (const auto company = companies.choose(CompanyId)) CompanyId = *company;
    Edit2->setText(TFirmy::nameOf(db, CompanyId));
}

void TForm5::Pokapodpowie1Click()
{
    DBGrid2->show();
    // The hint query is closed before it is reopened for the issuer chosen now.
    IBQuery2->close();
    InvoiceQueries::openGoodsOf(*IBQuery2, CompanyId);
    DBGrid2->setFocus();
}

void TForm5::DBGrid2DblClick()
{
    DBGrid2->hide();
    // The goods of the grid's current row replace whatever was typed in Zakup.
    Edit3->setText(IBQuery2->fieldByName(QStringLiteral("Towar")).asString());
}

void TForm5::ZPlikuClick()
{
    // On a foreign trip an invoice in one of its currencies is taken too, and booked in that currency.
    QStringList tripCurrencies;
    // count() - 1 leaves out the PLN entry that FormShow appends last, so only the trip's own
    // currencies are passed. On a domestic trip the row is hidden and the list stays empty.
    for (int i = 0; currencyRow_->isVisible() && i < Waluta->count() - 1; ++i) tripCurrencies << Waluta->itemText(i);
    const std::optional<EInvoice> invoice = Sellers::fillFromFile(this, db, Edit1, DateTimePicker1, CompanyId, Edit2, tripCurrencies);
    if (!invoice) return;
    ImportedKsef = invoice->ksefNumber;
    ImportedKsefFor = invoice->number;
    // An invoice in a currency the trip does not use is booked in złoty.
    if (!tripCurrencies.isEmpty()) Waluta->setCurrentText(tripCurrencies.contains(invoice->currency) ? invoice->currency : QStringLiteral("PLN"));
    Edit4->setText(invoice->gross.text());
    Edit3->setText(invoice->goods(100));  // the width of the goods column
    // The litres read from the file go into the fuel box.
    PaliwoEdit->setText(Text::money(invoice->litres()));
    BitBtn2->setDefault(true);  // checked by the user, then Enter (or "Dodaj") as always
    BitBtn2->setFocus();
}
