/*
 * Implements the shared base of the invoice-list windows and the entry/edit base built on it.
 * InvoiceListForm creates the list data set, a second data set for the allocation row, and a
 * report whose named variables are answered by frxReport1GetValue from the stored trip context and
 * the three print check boxes. open copies the TripContext into the fields before showing the
 * window through ModalHost, so the subclass's queries and the report see that trip.
 * InvoiceEntryForm adds the total box and a grid popup that hands the current invoice to the
 * department or product screen, then calls the subclass's Pokaz to reload and Ustaw to put the
 * cursor back on that invoice. Subclasses place their boxes and extra buttons through layOut and
 * fill the list through openList.
 */
#include "invoices/InvoiceForms.h"
#include "invoices/InvoiceQueries.h"
#include "trips/TripQueries.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "invoices/Dzial.h"
#include "invoices/Wybierz_Program.h"
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

InvoiceListForm::InvoiceListForm(const QString& caption, Database& db, QWidget* parent)
    : Form(caption, parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery3 = new DataSet(db, this);
    frxReport1 = std::make_unique<Report>();
    // The callback is registered for these six names; frxReport1GetValue answers std::nullopt for
    // any name it does not handle.
    frxReport1->setValueCallback({QStringLiteral("NrDel"), QStringLiteral("Imie_Nazwisko"), QStringLiteral("Auto"), QStringLiteral("NrRej"),
                                  QStringLiteral("Del"), QStringLiteral("Pracownik")},
                                 [this](const QString& name) { return frxReport1GetValue(name); });
    DBGrid1 = new DataGrid(*IBQuery1, this);
    BitBtn4 = Ui::smallButton(QStringLiteral("Ustawienia wydruku"), this);
    BitBtnPrint = new QPushButton(QStringLiteral("Drukuj"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    // None of these buttons becomes the default one, so Enter in an edit box does not press them.
    for (QPushButton* b : {BitBtn4, BitBtnPrint, BitBtn3}) b->setAutoDefault(false);
    GroupBox1 = new QGroupBox(QStringLiteral("Ustawienia, drukuj:"), this);
    CBAuto = new QCheckBox(QStringLiteral("Auto"), GroupBox1);
    CBDel = new QCheckBox(QStringLiteral("Delegację"), GroupBox1);
    CBPracownik = new QCheckBox(QStringLiteral("Pracownika"), GroupBox1);
    auto* settings = new QHBoxLayout(GroupBox1);
    // All three print settings start ticked; the report reads them at print time as Auto, Del and
    // Pracownik.
    for (QCheckBox* c : {CBAuto, CBDel, CBPracownik}) {
        c->setChecked(true);
        settings->addWidget(c);
    }
    // Stays hidden until BitBtn4 toggles it.
    GroupBox1->hide();
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

InvoiceListForm::~InvoiceListForm() = default;  // the report is complete here

// The returned layout has no parent yet; the caller must add it to its own layout, as layOut does.
QHBoxLayout* InvoiceListForm::printBar()
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(BitBtnPrint);
    bar->addWidget(BitBtn4);
    bar->addWidget(GroupBox1);
    return bar;
}

void InvoiceListForm::open(const TripContext& context)
{
    TripId = context.tripId;
    EmployeeId = context.employeeId;
    EmployeeName = context.employeeName;
    TripNumber = context.tripNumber;
    CarRegistration = context.carRegistration;
    ModalHost::show(*this);
}

void InvoiceListForm::BitBtn4Click() { GroupBox1->setVisible(!GroupBox1->isVisible()); }

void InvoiceListForm::printWithAllocation(int productField, const QString& templatePath)
{
    // With no records there is no current row to read the allocation field from.
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak faktur do wydruku."));
        return;
    }
    // An invoice without a product allocation prints with an empty allocation.
    const QString product = IBQuery1->field(productField).asString();
    IBQuery3->close();
    InvoiceQueries::openAllocation(*IBQuery3, product.isEmpty() ? 0 : Text::toInteger(product));
    frxReport1->load(templatePath);
    // Passes the count of clicks on the form that FormClick keeps.
    frxReport1->print(DesignClicks);
}

std::optional<QVariant> InvoiceListForm::frxReport1GetValue(const QString& name) const
{
    if (name == QLatin1String("NrDel")) return QVariant(TripNumber);
    if (name == QLatin1String("Imie_Nazwisko")) return QVariant(EmployeeName);
    // The check boxes are read when the report asks, so a change made after opening the window
    // still counts.
    if (name == QLatin1String("Auto")) return QVariant(CBAuto->isChecked());
    if (name == QLatin1String("NrRej")) return QVariant(CarRegistration);
    if (name == QLatin1String("Del")) return QVariant(CBDel->isChecked());
    if (name == QLatin1String("Pracownik")) return QVariant(CBPracownik->isChecked());
    if (name == QLatin1String("Slownie")) {  // the balance of the printed trip, in words
        // Computed from the database for TripId each time the report asks.
        const Money balance = TripQueries::balanceOf(db, TripId);
        return QVariant(balance.inWords());
    }
    return std::nullopt;
}

InvoiceEntryForm::InvoiceEntryForm(const QString& caption, int productField, Database& db, TDzialForm& departments,
                                   TProgramForm& products, QWidget* parent)
    : InvoiceListForm(caption, db, parent), productField_(productField), departments(departments), products(products)
{
    // Filled by openList with the trip's invoice total, or cleared when there is none.
    Edit7 = Ui::displayBox(this);
    Edit7->setAlignment(Qt::AlignRight);
    Szczegol = new QMenu(this);
    WybierzDzial1 = Szczegol->addAction(QStringLiteral("Wybierz Dzial"));
    WybierzProgram1 = Szczegol->addAction(QStringLiteral("Wybierz Program"));
    DBGrid1->setPopupMenu(Szczegol);
    connect(WybierzDzial1, &QAction::triggered, this, guarded([this] { WybierzDzial1Click(); }));
    connect(WybierzProgram1, &QAction::triggered, this, guarded([this] { WybierzProgram1Click(); }));
}

// The extra buttons are inserted at the front of the print bar in the given order (two buttons
// land at positions 0 and 1, ahead of "Drukuj"), and "Koniec" is pushed to the right end by the
// stretch; the hints row is added only when goodsHints is not null.
void InvoiceEntryForm::layOut(const Boxes& boxes, const QString& listLabel, const QList<QPushButton*>& buttons, int width, int height)
{
    auto* issuer = new QHBoxLayout;
    issuer->addWidget(boxes.issuer, 1);
    issuer->addWidget(boxes.chooseIssuer);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Numer Faktury"), boxes.number);
    form->addRow(QStringLiteral("&Zakup"), boxes.goods);
    if (boxes.goodsHints) form->addRow(QString(), boxes.goodsHints);
    form->addRow(QStringLiteral("&Kwota"), boxes.amount);
    form->addRow(QStringLiteral("&Data"), boxes.date);
    form->addRow(QStringLiteral("Wystawił"), issuer);
    form->addRow(QStringLiteral("&Paliwo"), boxes.fuel);
    form->addRow(QStringLiteral("Delegacja Numer"), boxes.trip);
    form->addRow(QStringLiteral("Pracownik"), boxes.employee);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(listLabel, this));
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Razem"), this));
    total->addWidget(Edit7);
    auto* bar = printBar();
    for (int i = 0; i < buttons.size(); ++i) bar->insertWidget(i, buttons[i]);
    bar->addStretch();
    bar->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(total);
    // The grid's stretch factor 1 gives it all extra height.
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bar);
    resize(width, height);
}

void InvoiceEntryForm::openList(InvoiceQueries::List which)
{
    // Closed before reopening with the statement for `which`.
    IBQuery1->close();
    InvoiceQueries::openList(*IBQuery1, which, TripId, EmployeeId);
    // The total comes from a separate query, so it is not limited to the rows the list shows.
    const std::optional<Money> total = TripQueries::invoicesTotal(db, TripId);
    Edit7->setText(total ? total->text() : QString());
}

// Scans from the first record until field 0 equals CurrentInvoiceId; with ids 5, 7, 9 and current
// 7 it stops on the second row, and when the id is gone it ends at eof.
void InvoiceEntryForm::Ustaw()
{
    IBQuery1->first();
    while (!IBQuery1->eof() && IBQuery1->field(0).asInteger() != CurrentInvoiceId) IBQuery1->next();
}

void InvoiceEntryForm::WybierzDzial1Click()
{
    // Takes the current record's id, or 0 for an empty list, in which case nothing is opened or
    // reloaded.
    CurrentInvoiceId = IBQuery1->recordCount() > 0 ? IBQuery1->field(0).asInteger() : 0;
    if (CurrentInvoiceId == 0) return;
    departments.open(CurrentInvoiceId);
    Pokaz();
    Ustaw();
}

void InvoiceEntryForm::WybierzProgram1Click()
{
    CurrentInvoiceId = IBQuery1->recordCount() > 0 ? IBQuery1->field(0).asInteger() : 0;
    // Passes the invoice's current product key read from the productField_ column; unlike the
    // department action, Pokaz and Ustaw run even when the list is empty.
    if (CurrentInvoiceId != 0) products.open(CurrentInvoiceId, IBQuery1->field(productField_).asInteger());
    Pokaz();
    Ustaw();
}
