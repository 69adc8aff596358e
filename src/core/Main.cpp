#include "core/Main.h"
#include "app/Windows.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The sum of a trip's invoices and its balance, as the list and the balance compute them.
const char* const TripInvoicesSum =
    "coalesce((Select SUM(\"Faktury\".\"Kwota\") from \"Faktury\" where \"Faktury\".\"ID_D\"=\"Delegacje\".\"ID_D\"),0)";
QString tripBalance()
{
    return QStringLiteral("cast((") + QLatin1String(TripInvoicesSum) + QStringLiteral("+\"Diety\"-\"Zaliczka\")as numeric(18,2))");
}

void setPickerEnabled(QDateEdit* picker, bool on)
{
    picker->setEnabled(on);
    picker->setStyleSheet(on ? QStringLiteral("QDateEdit { background: white; }")
                             : QStringLiteral("QDateEdit { background: #e0e0e0; }"));
}
}

TForm1::TForm1(Database& db, Windows& windows, QWidget* parent)
    : Form(QStringLiteral("Delegacje dla Kelvaro SP. z o.o."), parent), db(db), windows(windows)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery3 = new DataSet(db, this);
    IBSQL2 = new Statement(db);

    DBGrid1 = new DataGrid(*IBQuery1, this);
    using F = GridColumn::Format;
    DBGrid1->setColumns({
        {QStringLiteral("ID_D"), QString(), false, 50},
        {QStringLiteral("Nr_Del"), QString(), true, 90},
        {QStringLiteral("ID_P"), QString(), false, 40},
        {QStringLiteral("Miasto"), QString(), true, 160},
        {QStringLiteral("Marka"), QString(), true, 90},
        {QStringLiteral("Nr_rejestracyjny"), QStringLiteral("Nr_rej"), true, 85},
        {QStringLiteral("Data_Od"), QString(), true, 80},
        {QStringLiteral("Data_Do"), QString(), true, 80},
        {QStringLiteral("Ilosc_dni"), QString(), true, 60},
        {QStringLiteral("Hotele"), QStringLiteral("Hotele"), true, 170},
        {QStringLiteral("Zaliczka"), QString(), true, 80, F::Money},
        {QStringLiteral("COALESCE"), QStringLiteral("Faktury"), true, 80, F::Money},
        {QStringLiteral("Diety"), QString(), true, 70, F::Money},
        {QStringLiteral("F_2"), QStringLiteral("Saldo"), true, 80, F::Money},
        {QStringLiteral("Roz"), QString(), false, 30},
        {QStringLiteral("ID_H"), QString(), false, 30},
        {QStringLiteral("Hotel"), QString(), false, 30},
    });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);

    Label1 = new QLabel(QStringLiteral("Saldo"), this);
    Label2 = new ClickableLabel(this);
    QFont bold = Label2->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label2->setFont(bold);
    Label3 = new QLabel(QStringLiteral("Pokaż Delegację:"), this);
    RadioGroup1 = new QGroupBox(this);
    RB_Roz = new QRadioButton(QStringLiteral("Rozliczone"), RadioGroup1);
    RB_Nroz = new QRadioButton(QStringLiteral("Nie rozliczone"), RadioGroup1);
    RB_Nroz->setChecked(true);
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(Label3);
    radios->addWidget(RB_Roz);
    radios->addWidget(RB_Nroz);

    SaldoCheck = new QCheckBox(this);
    SaldoCheck->setToolTip(QStringLiteral("Ogranicz listę i saldo do okresu"));
    Data_OD = new QDateEdit(this);
    Data_DO = new QDateEdit(this);
    for (QDateEdit* picker : {Data_OD, Data_DO}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        setPickerEnabled(picker, false);
    }
    SaldoBitBtn = new QPushButton(QStringLiteral("Saldo z okresu"), this);
    SaldoBitBtn->setEnabled(false);
    Edit_Saldo = new QLineEdit(this);
    Edit_Saldo->setReadOnly(true);  // display only, but kept readable and selectable for copying
    Edit_Saldo->setFocusPolicy(Qt::ClickFocus);
    Edit_Saldo->setFont(bold);
    Edit_Saldo->setAlignment(Qt::AlignRight);
    Edit_Saldo->setMaximumWidth(130);
    CBEkspolatacja = new QCheckBox(QStringLiteral("Uwzględniaj faktury\neksploatacyjne"), this);
    QFont small = CBEkspolatacja->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    CBEkspolatacja->setFont(small);
    BitBtn2 = new QPushButton(QStringLiteral("Drukuj Raport"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {SaldoBitBtn, BitBtn2, BitBtn3}) b->setAutoDefault(false);

    auto* range = new QHBoxLayout;
    range->addWidget(SaldoCheck);
    range->addWidget(Data_OD);
    range->addWidget(Data_DO);
    range->addWidget(SaldoBitBtn);
    range->addStretch();
    range->addWidget(CBEkspolatacja);
    range->addWidget(Label1);
    range->addWidget(Edit_Saldo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addStretch();
    bottom->addWidget(RadioGroup1);
    bottom->addWidget(BitBtn2);
    bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(range);
    layout->addLayout(bottom);
    resize(1200, 650);

    // A radio button runs its handler when it becomes selected, by the user or by a handler.
    connect(RB_Roz, &QRadioButton::toggled, this, [this](bool on) { if (on) guard([this] { RB_RozClick(); }); });
    connect(RB_Nroz, &QRadioButton::toggled, this, [this](bool on) { if (on) guard([this] { RB_NrozClick(); }); });
    connect(SaldoCheck, &QCheckBox::toggled, this, guarded([this] { SaldoCheckClick(); }));
    connect(CBEkspolatacja, &QCheckBox::toggled, this, guarded([this] { CBEkspolatacjaClick(); }));
    connect(Data_OD, &QDateEdit::dateChanged, this, guarded([this] { Data_ODChange(); }));
    connect(Data_DO, &QDateEdit::dateChanged, this, guarded([this] { Data_DOChange(); }));
    connect(SaldoBitBtn, &QPushButton::clicked, this, guarded([this] { SaldoBitBtnClick(); }));
    connect(Label2, &ClickableLabel::clicked, this, guarded([this] { Label2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));

    guard([this] { FormCreate(); });
}

TForm1::~TForm1() { delete IBSQL2; }

QString TForm1::rangeCondition(bool dateRange) const
{
    if (dateRange)
        return QStringLiteral("\"Data_Od\">='") + Sql::date(Data_OD->date()) + QStringLiteral("' and \"Data_Do\"<='")
               + Sql::date(Data_DO->date()) + QStringLiteral("' ");
    return QStringLiteral("\"Data_Od\" like '%' and \"Data_Do\" like '%'");
}

QString TForm1::tripListSql(bool settled, bool searchRestriction, bool dateRange) const
{
    QStringList lines;
    lines << QStringLiteral(
                 "Select  \"ID_D\",\"Nr_Del\",\"ID_P\",\"Delegacje\".\"Miasto\",\"Samochod\" as \"Nr_rejestracyjny\", "
                 "coalesce((Select \"Marka\" from \"Samochody\" where \"Nr_rej\"=\"Delegacje\".\"Samochod\"),'brak') as "
                 "\"Marka\",\"Data_Od\",\"Data_Do\", \"Ilosc_dni\",\"Hotel\",\"Zaliczka\", ")
                 + QLatin1String(TripInvoicesSum) + QStringLiteral(" ,") + tripBalance()
                 + QStringLiteral(" as F_2 ,\"Diety\",\"Roz\",\"Hotel\".\"ID_H\",\"Hotel\".\"Nazwa\" as Hotele  from \"Delegacje\" "
                                  "JOIN \"Hotel\" ON (\"Hotel\".\"ID_H\"=\"Delegacje\".\"Hotel\" and \"ID_P\"='")
                 + QString::number(CurrentEmployeeId)
                 + (settled ? QStringLiteral("' and \"Roz\"='1' and ") : QStringLiteral("' and \"Roz\"='0' and "));
    if (searchRestriction) lines << QStringLiteral("\"ID_D\"='") + QString::number(SearchResultTripId) + QStringLiteral("' and ");
    lines << rangeCondition(dateRange);
    lines << QStringLiteral(") Order by \"Data_Od\";");
    return lines.join(QLatin1Char('\n'));
}

QString TForm1::rangeSumSql() const
{
    return QStringLiteral("Select SUM(") + tripBalance() + QStringLiteral(") from \"Delegacje\" where (\"Data_Od\">='")
           + Sql::date(Data_OD->date()) + QStringLiteral("' and \"Data_Do\"<='") + Sql::date(Data_DO->date())
           + QStringLiteral("' and \"ID_P\"='") + QString::number(CurrentEmployeeId) + QStringLiteral("' and \"Roz\"='0');");
}

void TForm1::Pokaz()
{
    IBQuery1->close();
    IBQuery1->open(tripListSql(false, SearchResultMode == 2, SaldoCheck->isChecked()));
}

void TForm1::PokazRoz()
{
    SelectedTripId = DBGrid1->cell(ColID_D).asString();
    IBQuery1->close();
    IBQuery1->open(tripListSql(true, SearchResultMode == 1, SaldoCheck->isChecked()));
}

void TForm1::Ustaw()
{
    IBQuery1->first();
    while (!IBQuery1->eof()) {
        if (IBQuery1->fieldByName(QStringLiteral("ID_D")).asString() == SelectedTripId) break;
        IBQuery1->next();
    }
}

void TForm1::Check()
{
    const QString state = RB_Roz->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    IBSQL2->exec(QStringLiteral("Select coalesce((Count(\"Nr_Del\")),0) from \"Delegacje\" where \"ID_P\"='")
                 + QString::number(CurrentEmployeeId) + QStringLiteral("' and \"Roz\"='") + state + QStringLiteral("';"));
}

void TForm1::Saldo()
{
    double extra = 0;
    if (CBEkspolatacja->isChecked()) {
        // "Kwota" of operating invoices is text: cast it to sum it; a missing total or advance counts as 0.
        IBQuery3->close();
        IBQuery3->open(QStringLiteral(
            "Select coalesce(SUM(cast(\"FakturyEksp\".\"Kwota\" as numeric(18,2))),0)-coalesce(SUM(\"FakturyEksp\".\"Zaliczka\"),0) "
            "as SUMA from \"FakturyEksp\" where (\"Roz\"='0' and \"Platnosc\"='0');"));
        extra = IBQuery3->field(0).asFloat();
    }
    IBQuery3->close();
    IBQuery3->open(QStringList{QStringLiteral("Select SUM(") + tripBalance() + QStringLiteral(") from \"Delegacje\" where ("),
                               rangeCondition(SaldoCheck->isChecked()),
                               QStringLiteral("and \"ID_P\"='") + QString::number(CurrentEmployeeId)
                                   + QStringLiteral("' and \"Roz\"='0');")}
                       .join(QLatin1Char('\n')));
    Edit_Saldo->setText(Text::number(IBQuery3->field(0).asFloat() + extra));
}

void TForm1::FormCreate()
{
    {
        const QSignalBlocker a(Data_OD), b(Data_DO);
        Data_DO->setDate(QDate::currentDate());
        Data_OD->setDate(QDate::currentDate().addDays(-30));
    }
    Label2->setText(CurrentEmployeeName);
    DesignClicks = 0;
    IBQuery1->close();
    // Before an employee is chosen there may be no connection yet; the list is empty either way.
    if (!db.isConnected() && CurrentEmployeeId == 0) {
        Edit_Saldo->setText(QStringLiteral("0"));
        return;
    }
    IBQuery1->open(tripListSql(false, false, false));
    Saldo();
    DBGrid1->setFocus();
}

void TForm1::RB_RozClick()
{
    PokazRoz();
    Saldo();
}

void TForm1::RB_NrozClick()
{
    SelectedTripId = DBGrid1->cell(ColID_D).asString();
    Pokaz();
    Saldo();
}

void TForm1::reloadForRadio()
{
    if (RB_Roz->isChecked())
        RB_RozClick();
    else
        RB_NrozClick();
}

void TForm1::setRangeEnabled(bool on)
{
    setPickerEnabled(Data_OD, on);
    setPickerEnabled(Data_DO, on);
    SaldoBitBtn->setEnabled(on);
}

void TForm1::SaldoCheckClick()
{
    setRangeEnabled(SaldoCheck->isChecked());
    reloadForRadio();
}

void TForm1::CBEkspolatacjaClick() { Saldo(); }

void TForm1::Data_ODChange()
{
    IBQuery3->close();
    IBQuery3->open(rangeSumSql());
    Edit_Saldo->setText(IBQuery3->field(0).asString());
    if (RB_Roz->isChecked())
        PokazRoz();
    else
        Pokaz();
}

void TForm1::Data_DOChange() { Data_ODChange(); }

void TForm1::SaldoBitBtnClick()
{
    SelectedTripId = DBGrid1->cell(ColID_D).asString();
    Data_ODChange();
    Ustaw();
}

void TForm1::Label2Click() { ++DesignClicks; }

void TForm1::BitBtn3Click() { close(); }

void TForm1::keyPressEvent(QKeyEvent* e)
{
    // Escape must not end the program by accident; "Koniec" and the close box do that.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}
