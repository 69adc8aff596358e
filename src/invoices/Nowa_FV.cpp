#include "invoices/Nowa_FV.h"
#include "app/Windows.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "staff/Dzial.h"
#include "staff/Wybierz_Program.h"
#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* displayBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}
}

TForm5::TForm5(Database& db, Windows& windows, QWidget* parent) : Form(QStringLiteral("-"), parent), db(db), windows(windows)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery2 = new DataSet(db, this);
    IBQuery3 = new DataSet(db, this);
    frxReport1 = new Report;
    frxReport1->addDataSet(QStringLiteral("frxDBOpisFVNF"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBProduktNF"), *IBQuery3);
    frxReport1->setValueCallback({QStringLiteral("NrDel"), QStringLiteral("Imie_Nazwisko"), QStringLiteral("Auto"), QStringLiteral("NrRej"),
                                  QStringLiteral("Del"), QStringLiteral("Pracownik")},
                                 [this](const QString& name) { return frxReport1GetValue(name); });

    Edit1 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit3->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    Pokapodpowie1 = PopupMenu1->addAction(QStringLiteral("Pokaż podpowieź"));
    Edit4 = new QLineEdit(this);
    Edit4->setAlignment(Qt::AlignRight);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Edit2 = displayBox(this);
    BitBtn1 = new QPushButton(QStringLiteral("..."), this);
    BitBtn1->setMaximumWidth(32);
    BitBtn1->setToolTip(QStringLiteral("Wybierz wystawcę faktury"));
    PaliwoEdit = new QLineEdit(QStringLiteral("0.00"), this);
    PaliwoEdit->setAlignment(Qt::AlignRight);
    Edit6 = displayBox(this);
    Edit5 = displayBox(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);  // every field of the list, titled by its name
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    Szczegol = new QMenu(this);
    WybierzDzial1 = Szczegol->addAction(QStringLiteral("Wybierz Dzial"));
    WybierzProgram1 = Szczegol->addAction(QStringLiteral("Wybierz Program"));
    Edit7 = displayBox(this);
    Edit7->setAlignment(Qt::AlignRight);
    DBGrid2 = new DataGrid(*IBQuery2, this);
    DBGrid2->setColumns({{QStringLiteral("Towar"), QString(), true, 220}});
    DBGrid2->horizontalHeader()->hide();
    DBGrid2->setMaximumHeight(120);
    DBGrid2->hide();
    BitBtn2 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn4 = new QPushButton(QStringLiteral("..."), this);
    BitBtn4->setMaximumWidth(32);
    BitBtn4->setToolTip(QStringLiteral("Ustawienia wydruku"));
    BitBtnPrint = new QPushButton(QStringLiteral("Drukuj"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtnPrint, BitBtn3}) b->setAutoDefault(false);
    GroupBox1 = new QGroupBox(QStringLiteral("Ustawienia, drukuj:"), this);
    CBAuto = new QCheckBox(QStringLiteral("Auto"), GroupBox1);
    CBDel = new QCheckBox(QStringLiteral("Delegację"), GroupBox1);
    CBPracownik = new QCheckBox(QStringLiteral("Pracownika"), GroupBox1);
    auto* printSettings = new QHBoxLayout(GroupBox1);
    for (QCheckBox* c : {CBAuto, CBDel, CBPracownik}) {
        c->setChecked(true);
        printSettings->addWidget(c);
    }
    GroupBox1->hide();

    auto* company = new QHBoxLayout;
    company->addWidget(Edit2, 1);
    company->addWidget(BitBtn1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Numer Faktury"), Edit1);
    form->addRow(QStringLiteral("&Zakup"), Edit3);
    form->addRow(QString(), DBGrid2);
    form->addRow(QStringLiteral("&Kwota"), Edit4);
    form->addRow(QStringLiteral("&Data"), DateTimePicker1);
    form->addRow(QStringLiteral("Wystawił"), company);
    form->addRow(QStringLiteral("&Paliwo"), PaliwoEdit);
    form->addRow(QStringLiteral("Delegacja Numer"), Edit6);
    form->addRow(QStringLiteral("Pracownik"), Edit5);
    auto* total = new QHBoxLayout;
    total->addWidget(new QLabel(QStringLiteral("Faktury do tej delegacji"), this));
    total->addStretch();
    total->addWidget(new QLabel(QStringLiteral("Razem"), this));
    total->addWidget(Edit7);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtnPrint);
    buttons->addWidget(BitBtn4);
    buttons->addWidget(GroupBox1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(total);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(820, 640);

    connect(Edit3, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(Edit3->mapToGlobal(pos)); });
    connect(Pokapodpowie1, &QAction::triggered, this, guarded([this] { Pokapodpowie1Click(); }));
    connect(DBGrid2, &DataGrid::cellDoubleClicked, this, guarded([this] { DBGrid2DblClick(); }));
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = DBGrid1->indexAt(pos);
        if (at.isValid()) IBQuery1->setCurrentRow(at.row());
        Szczegol->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(WybierzDzial1, &QAction::triggered, this, guarded([this] { WybierzDzial1Click(); }));
    connect(WybierzProgram1, &QAction::triggered, this, guarded([this] { WybierzProgram1Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, [this] { BitBtn4Click(); });
    connect(BitBtnPrint, &QPushButton::clicked, this, guarded([this] { BitBtnPrintClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TForm5::~TForm5() { delete frxReport1; }

QString TForm5::companyId() const { return windows.Firmy->SelectedCompanyId; }

void TForm5::showCompanyName()
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from \"Firmy\" Where (\"ID_F\"='") + Sql::quote(companyId()) + QStringLiteral("');"));
    Edit2->setText(st.asString());
}

void TForm5::Pokaz()
{
    IBQuery1->close();
    IBQuery1->open(QStringLiteral("Select \"Faktury\".\"ID_F\",\"Nr_Fv\",\"Firmy\".\"Nazwa\",\"Towar\",\"Kwota\",\"Data\",cast(\"Paliwo\" as "
                                  "numeric(18,2)) as Paliwo, CASE WHEN \"ID_DZIAL\"=0 THEN 'Administracja' WHEN \"ID_DZIAL\"=1 THEN "
                                  "'KORA' WHEN \"ID_DZIAL\"=2 THEN 'TEMAR' END as DZIAL,\"ID_PROD\",\"ID_DZIAL\" from \"Faktury\" JOIN "
                                  "\"Firmy\" ON (\"Firmy\".\"ID_F\" = \"Faktury\".\"Wystawil\" and \"ID_D\"='")
                   + QString::number(TripId) + QStringLiteral("' and \"ID_P\"='") + QString::number(EmployeeId)
                   + QStringLiteral("' and \"Roz\"='0')  Order by \"Faktury\".\"ID_F\";"));
    Statement total(db);
    total.exec(QStringLiteral("Select SUM(\"Kwota\") from \"Faktury\" Where (\"ID_D\"='") + QString::number(TripId)
               + QStringLiteral("') ;"));
    Edit7->setText(total.value().isNull() ? QString() : Text::money(total.asFloat()));
}

void TForm5::Ustaw()
{
    IBQuery1->first();
    while (!IBQuery1->eof() && IBQuery1->field(0).asString() != CurrentInvoiceId) IBQuery1->next();
}

void TForm5::FormShow()
{
    Edit4->setText(QStringLiteral("0.00"));
    Pokaz();
    Edit6->setText(TripNumber);
    Edit5->setText(EmployeeName);
    DateTimePicker1->setDate(QDate::currentDate());
    // Company 1 is the default issuer of every new invoice.
    windows.Firmy->SelectedCompanyId = QStringLiteral("1");
    showCompanyName();
    Edit1->setFocus();
}

void TForm5::BitBtn2Click()
{
    // Amounts are exact to the cent; a text that is no number is refused with the conversion error.
    const QString amount = Text::money(Text::toFloat(Edit4->text()));
    const QString fuel = PaliwoEdit->text().trimmed().isEmpty() ? QStringLiteral("0.00") : Text::money(Text::toFloat(PaliwoEdit->text()));
    const QString company = companyId();
    bool added = false;
    db.action([&] {
        Statement st(db);
        st.exec(QStringLiteral("Select Count(\"ID_F\") from \"Faktury\" where (\"Nr_Fv\" = '") + Sql::quote(Edit1->text())
                + QStringLiteral("' and \"Wystawil\"='") + Sql::quote(company) + QStringLiteral("');"));
        if (st.asInteger() != 0) {
            Messages::info(QStringLiteral("Taki numer faktury już istnieje! Popraw"));
            return;
        }
        const qint64 key = nextKey(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"));
        st.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES('") + QString::number(key) + QStringLiteral("','")
                + QString::number(EmployeeId) + QStringLiteral("','") + QString::number(TripId) + QStringLiteral("','0','")
                + Sql::quote(company) + QStringLiteral("','") + Sql::quote(Edit3->text()) + QStringLiteral("','") + amount
                + QStringLiteral("','") + Sql::quote(Edit1->text()) + QStringLiteral("','") + Sql::date(DateTimePicker1->date())
                + QStringLiteral("','") + fuel + QStringLiteral("',null,0) ;"));
        CurrentInvoiceId = QString::number(key);
        added = true;
    });
    if (!added) return;
    Pokaz();
    Ustaw();  // the new invoice is the current one
    // The issuer stays chosen for the next invoice, and its name stays in view.
    Edit1->clear();
    Edit3->clear();
    Edit4->setText(QStringLiteral("0"));
    PaliwoEdit->setText(QStringLiteral("0.00"));
    DateTimePicker1->setDate(QDate::currentDate());
    Edit1->setFocus();
}

void TForm5::BitBtn1Click()
{
    ModalHost::show(*windows.Firmy);
    showCompanyName();
}

void TForm5::Pokapodpowie1Click()
{
    DBGrid2->show();
    IBQuery2->close();
    IBQuery2->open(QStringLiteral("Select \"Towar\" From \"Faktury\" where (\"Wystawil\" = '") + Sql::quote(companyId())
                   + QStringLiteral("') Group by \"Towar\""));
    DBGrid2->setFocus();
}

void TForm5::DBGrid2DblClick()
{
    DBGrid2->hide();
    Edit3->setText(IBQuery2->fieldByName(QStringLiteral("Towar")).asString());
}

void TForm5::WybierzDzial1Click()
{
    CurrentInvoiceId = IBQuery1->field(0).asString();
    if (CurrentInvoiceId.isEmpty()) return;
    windows.DzialForm->InvoiceId = CurrentInvoiceId;
    ModalHost::show(*windows.DzialForm);
    Pokaz();
    Ustaw();
}

void TForm5::WybierzProgram1Click()
{
    CurrentInvoiceId = IBQuery1->field(0).asString();
    TProgramForm& products = *windows.ProgramForm;
    products.InvoiceId = CurrentInvoiceId;
    const QString product = IBQuery1->field(8).asString();
    products.ProductId = product.isEmpty() ? QStringLiteral("0") : product;
    if (!CurrentInvoiceId.isEmpty()) ModalHost::show(products);
    Pokaz();
    Ustaw();
}

void TForm5::BitBtn4Click() { GroupBox1->setVisible(!GroupBox1->isVisible()); }

void TForm5::BitBtnPrintClick()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak faktur do wydruku."));
        return;
    }
    // An invoice without a product allocation prints without one.
    const QString product = IBQuery1->field(8).asString();
    IBQuery3->close();
    IBQuery3->open(QStringLiteral("Select * from \"Produkt\" Where (\"ID_PROD\"='") + (product.isEmpty() ? QStringLiteral("0") : product)
                   + QStringLiteral("');"));
    frxReport1->load(QStringLiteral("frm/6NF.fr3"));
    frxReport1->print(DesignClicks);
}

std::optional<QVariant> TForm5::frxReport1GetValue(const QString& name) const
{
    if (name == QLatin1String("NrDel")) return QVariant(TripNumber);
    if (name == QLatin1String("Imie_Nazwisko")) return QVariant(EmployeeName);
    if (name == QLatin1String("Auto")) return QVariant(CBAuto->isChecked());
    if (name == QLatin1String("NrRej")) return QVariant(CarRegistration);
    if (name == QLatin1String("Del")) return QVariant(CBDel->isChecked());
    if (name == QLatin1String("Pracownik")) return QVariant(CBPracownik->isChecked());
    return std::nullopt;
}
