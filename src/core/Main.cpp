// The main window: the current employee's trips (unsettled or settled, within a date range) with their
// balance, its menus, and its printouts. Its commands live in MainCommands.cpp and MainFiles.cpp.
#include "core/Main.h"
#include "platform/db/Catalog.h"
#include "vehicles/CostInvoiceStore.h"
#include "staff/Employees.h"
#include "core/Company.h"
#include "trips/TripQueries.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/report/Report.h"
#include "core/Users.h"
#include "vehicles/Przeglady.h"
#include "vehicles/Terminy.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "vehicles/Ubezpieczenia.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Pairs the enabled state with a white or grey (#e0e0e0) background, so both period pickers always
// look alike.
void setPickerEnabled(QDateEdit* picker, bool on)
{
    picker->setEnabled(on);
    picker->setStyleSheet(on ? QStringLiteral("QDateEdit { background: white; }")
                             : QStringLiteral("QDateEdit { background: #e0e0e0; }"));
}
}

// FormShow replaces this fixed caption with one built from the stored company name. The
// constructor ends in FormCreate, which reads no list while no employee is chosen.
TForm1::TForm1(Database& db, const MainWindows& opens, Edition edition, QWidget* parent)
    : Form(QStringLiteral("Delegacje dla Kelvaro SP. z o.o."), parent), db(db), opens(opens), edition_(edition)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery3 = new DataSet(db, this);
    IBQuery4 = new DataSet(db, this);
    // IBSQL2 is a plain Statement with no parent widget, so the destructor deletes it.
    IBSQL2 = new Statement(db);
    frxReport1 = std::make_unique<Report>();
    // The report binds the trip list as frxDBDataset1 and the employee's name query as frxDane_pr.
    // These are the same DataSets the window reopens, so a print shows whatever they hold at that
    // moment.
    frxReport1->addDataSet(QStringLiteral("frxDBDataset1"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDane_pr"), *IBQuery4);
    // frxReport1GetValue answers these four names from the current state of the checkbox, the
    // radio buttons and the pickers.
    frxReport1->setValueCallback({QStringLiteral("Druk"), QStringLiteral("DataOd"), QStringLiteral("DataDo"), QStringLiteral("Lista")}, [this](const QString& name) { return frxReport1GetValue(name); });

    DBGrid1 = new DataGrid(*IBQuery1, this);
    using F = GridColumn::Format;
    // Columns are matched to the list query's result by name. COALESCE and F_2 are the names the
    // query's expressions carry, so renaming them in TripQueries means changing them here as well.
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
        {QStringLiteral("Zagranica"), QStringLiteral("Za granicą"), true, 130, F::Plain, QStringLiteral("Miasto")},
    });
    // The amounts at the right end stay in view at the window's size; names give up width for them.
    DBGrid1->setFitToView(true);

    Label1 = new QLabel(QStringLiteral("Saldo"), this);
    // Label2 shows the employee's name. Each click on it adds one to DesignClicks, which both
    // print calls receive and FormCreate resets to 0.
    Label2 = new ClickableLabel(this);
    QFont bold = Label2->font();
    bold.setBold(true);
    // The name label and the balance box share this bold font at 1.2 times the normal size.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    Label2->setFont(bold);
    Label3 = new QLabel(QStringLiteral("Pokaż Delegację:"), this);
    RadioGroup1 = new QGroupBox(this);
    RB_Roz = new QRadioButton(QStringLiteral("Rozliczone"), RadioGroup1);
    RB_Nroz = new QRadioButton(QStringLiteral("Nie rozliczone"), RadioGroup1);
    // The unsettled list is the starting one, matching what FormCreate reads.
    RB_Nroz->setChecked(true);
    auto* radios = new QHBoxLayout(RadioGroup1);
    radios->addWidget(Label3);
    radios->addWidget(RB_Roz);
    radios->addWidget(RB_Nroz);

    SaldoCheck = new QCheckBox(this);
    SaldoCheck->setToolTip(QStringLiteral("Ogranicz listę i saldo do okresu"));
    Data_OD = new DateBox(this);
    Data_DO = new DateBox(this);
    for (QDateEdit* picker : {Data_OD, Data_DO}) {
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // The pickers start disabled because the period box starts unticked; SaldoCheckClick
        // switches them on together with SaldoBitBtn.
        setPickerEnabled(picker, false);
    }
    SaldoBitBtn = new QPushButton(QStringLiteral("Saldo z okresu"), this);
    SaldoBitBtn->setEnabled(false);
    Edit_Saldo = new QLineEdit(this);
    Edit_Saldo->setReadOnly(true);  // display only, but kept readable and selectable for copying
    // Click focus only, so Tab passes over the balance box.
    Edit_Saldo->setFocusPolicy(Qt::ClickFocus);
    Edit_Saldo->setFont(bold);
    Edit_Saldo->setAlignment(Qt::AlignRight);
    // Room for a large negative balance with its minus sign.
    Edit_Saldo->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("-9999999.99")) + 24);
    Edit_Saldo->setMaximumWidth(130);
    CBEkspolatacja = new QCheckBox(QStringLiteral("Uwzględniaj faktury\neksploatacyjne"), this);
    QFont small = CBEkspolatacja->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    CBEkspolatacja->setFont(small);
    BitBtn2 = new QPushButton(QStringLiteral("Drukuj Raport"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    // No button is auto-default, so Enter in the grid or a picker presses none of them.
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
    // buildMenus must run first, because setMenuBar takes the MainMenu it creates.
    buildMenus();
    layout->setMenuBar(MainMenu);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(range);
    layout->addLayout(bottom);
    // Tab goes as the window reads: the list, the period row, then the bottom row.
    Ui::tabOrder({DBGrid1, SaldoCheck, Data_OD, Data_DO, SaldoBitBtn, CBEkspolatacja, RB_Roz, RB_Nroz, BitBtn2, BitBtn3});
    resize(1200, 650);

    // A radio button runs its handler when it becomes selected, by the user or by a handler.
    connect(RB_Roz, &QRadioButton::toggled, this, [this](bool on) { if (on) guard([this] { RB_RozClick(); }); });
    connect(RB_Nroz, &QRadioButton::toggled, this, [this](bool on) { if (on) guard([this] { RB_NrozClick(); }); });
    connect(SaldoCheck, &QCheckBox::toggled, this, guarded([this] { SaldoCheckClick(); }));
    connect(CBEkspolatacja, &QCheckBox::toggled, this, guarded([this] { CBEkspolatacjaClick(); }));
    // The pickers change only while enabled, that is while the period is ticked, or in FormCreate,
    // which blocks their signals. Each change reloads the balance and the list.
    connect(Data_OD, &QDateEdit::dateChanged, this, guarded([this] { Data_ODChange(); }));
    connect(Data_DO, &QDateEdit::dateChanged, this, guarded([this] { Data_DOChange(); }));
    connect(SaldoBitBtn, &QPushButton::clicked, this, guarded([this] { SaldoBitBtnClick(); }));
    connect(Label2, &ClickableLabel::clicked, this, guarded([this] { Label2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    // A double click on a row does what the popup's Edytuj Delegację does.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { EdytujDelegacj1Click(); }));

    guard([this] { FormCreate(); });
}

TForm1::~TForm1()
{
    delete IBSQL2;
}

void TForm1::buildMenus()
{
    MainMenu = new QMenuBar(this);
    // Adds an action with the given object name and runs the member handler through guarded on
    // each trigger. It returns the action so the caller can keep it and set a shortcut or
    // visibility.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guarded([this, handler] { (this->*handler)(); }));
        return a;
    };
    QMenu* trips = MainMenu->addMenu(QStringLiteral("&Delegacje"));
    NowaDelegacja1 = item(trips, "NowaDelegacja1", QStringLiteral("Nowa Delegacja"), &TForm1::NowaDelegacja1Click);
    NowaDelegacja1->setShortcut(QKeySequence::New);
    EdytujDelegacje1 = item(trips, "EdytujDelegacje1", QStringLiteral("Edytuj Delegacje"), &TForm1::EdytujDelegacje1Click);
    UsuDelegacje1 = item(trips, "UsuDelegacje1", QStringLiteral("Usuń Delegacje"), &TForm1::UsuDelegacje1Click);
    UsuDelegacje1->setVisible(edition_ == Edition::First);  // the second edition deletes trips from the grid's popup only
    RozliczenieDelegacji1 =
        item(trips, "RozliczenieDelegacji1", QStringLiteral("Rozliczenie Delegacji"), &TForm1::RozliczenieDelegacji1Click);
    Kilometrwka1 = item(trips, "Kilometrwka1", QStringLiteral("Kilometrówka"), &TForm1::Kilometrwka1Click);

    QMenu* invoices = MainMenu->addMenu(QStringLiteral("&Faktury"));
    NowaFaktura1 = item(invoices, "NowaFaktura1", QStringLiteral("Nowa Faktura"), &TForm1::Nowafaktura1Click);
    EdytujFakture1 = item(invoices, "EdytujFakture1", QStringLiteral("Edytuj Fakturę"), &TForm1::EdytujFaktur1Click);
    UsuFaktur1 = item(invoices, "UsuFaktur1", QStringLiteral("Usuń Fakturę"), &TForm1::UsuFaktur1Click);
    ImportEFaktur1 = item(invoices, "ImportEFaktur1", QStringLiteral("Import e-faktur…"), &TForm1::ImportEFaktur1Click);
    PobierzKsef1 = item(invoices, "PobierzKsef1", QStringLiteral("Pobierz z KSeF…"), &TForm1::PobierzKsef1Click);
    Zmiedelegacj1 = item(invoices, "Zmiedelegacj1", QStringLiteral("Zmień delegację"), &TForm1::Zmiedelegacj1Click);
    PokaFaktury2 = item(invoices, "PokaFaktury2", QStringLiteral("Pokaż Faktury"), &TForm1::PokaFaktury2Click);

    QMenu* operating = MainMenu->addMenu(QStringLiteral("&Eksploatacja"));
    QMenu* operatingInvoices = operating->addMenu(QStringLiteral("Faktury"));
    Nowa2 = item(operatingInvoices, "Nowa2", QStringLiteral("Nowa"), &TForm1::Nowa2Click);
    EdytujUsu1 = item(operatingInvoices, "EdytujUsu1", QStringLiteral("Znajdź"), &TForm1::EdytujUsu1Click);

    QMenu* staff = MainMenu->addMenu(QStringLiteral("&Pracownicy"));
    ZmiePracownika1 = item(staff, "ZmiePracownika1", QStringLiteral("Zmień Pracownika"), &TForm1::ZmiePracownika1Click);
    DodajUsuPracownika1 =
        item(staff, "DodajUsuPracownika1", QStringLiteral("Dodaj/Usuń Pracownika"), &TForm1::DodajUsuPracownika1Click);

    QMenu* cars = MainMenu->addMenu(QStringLiteral("&Samochody"));
    Samochod = item(cars, "Samochod", QStringLiteral("Dodaj/Usuń Samochód"), &TForm1::SamochodClick);
    Ubezpieczenie2 = item(cars, "Ubezpieczenie2", QStringLiteral("Ubezpieczenie"), &TForm1::Ubezpieczenie2Click);
    Przeglady1 = item(cars, "Przeglady1", QStringLiteral("Przeglady"), &TForm1::Przeglady1Click);
    Terminy1 = item(cars, "Terminy1", QStringLiteral("Terminy"), &TForm1::Terminy1Click);
    EwidencjaVat1 = item(cars, "EwidencjaVat1", QStringLiteral("Ewidencja przebiegu (VAT)"), &TForm1::EwidencjaVat1Click);
    // Terminy and Uzytkownicy are made here with this window as parent, so Qt deletes them with
    // it. Terminy is handed the insurance and inspection windows from opens.
    Terminy = new TTerminyForm(db, opens.insurance, opens.inspections, this);
    Uzytkownicy = new TUsersForm(db, this);

    QMenu* summaries = MainMenu->addMenu(QStringLiteral("&Zestawienia"));
    Zestawienia1 = item(summaries, "Zestawienia1", QStringLiteral("Zestawienia…"), &TForm1::Zestawienia1Click);

    Opcje2 = MainMenu->addMenu(QStringLiteral("&Opcje"));
    Opcje2->setObjectName(QStringLiteral("Opcje2"));
    ImportBazyDanych1 = item(Opcje2, "ImportBazyDanych1", QStringLiteral("Import Bazy Danych"), &TForm1::ImportBazyDanych1Click);
    EksportBazyDanych1 =
        item(Opcje2, "EksportBazyDanych1", QStringLiteral("Eksport Bazy Danych"), &TForm1::EksportBazyDanych1Click);
    Zmiebaz1 = item(Opcje2, "Zmiebaz1", QStringLiteral("Zmień bazę"), &TForm1::Zmiebaz1Click);
    SzukajDelegacji1 = item(Opcje2, "SzukajDelegacji1", QStringLiteral("Szukaj Delegacji"), &TForm1::SzukajDelegacji1Click);
    SzukajFaktur1 = item(Opcje2, "SzukajFaktur1", QStringLiteral("Szukaj Faktur"), &TForm1::SzukajFaktur1Click);
    Aktualizacje1 = item(Opcje2, "Aktualizacje1", QStringLiteral("Aktualizacje"), &TForm1::Aktualizacje1Click);
    Aktualizacje1->setCheckable(true);
    NazwaFirmy1 = item(Opcje2, "NazwaFirmy1", QStringLiteral("Nazwa firmy…"), &TForm1::NazwaFirmy1Click);
    Ksef1 = item(Opcje2, "Ksef1", QStringLiteral("KSeF…"), &TForm1::Ksef1Click);
    Uzytkownicy1 = item(Opcje2, "Uzytkownicy1", QStringLiteral("Użytkownicy…"), &TForm1::Uzytkownicy1Click);
    Uzytkownicy1->setVisible(false);  // an administrator of a server database sees it
    // Opcje2Click runs each time the Opcje menu is about to open, before its items are shown.
    connect(Opcje2, &QMenu::aboutToShow, this, guarded([this] { Opcje2Click(); }));

    QMenu* dictionaries = MainMenu->addMenu(QStringLiteral("S&łowniki"));
    Staw1 = item(dictionaries, "Staw1", QStringLiteral("Stawki"), &TForm1::Staw1Click);
    DietyZagraniczne1 = item(dictionaries, "DietyZagraniczne1", QStringLiteral("Diety zagraniczne"), &TForm1::DietyZagraniczne1Click);
    KursyWalut1 = item(dictionaries, "KursyWalut1", QStringLiteral("Kursy walut"), &TForm1::KursyWalut1Click);
    Hotele1 = item(dictionaries, "Hotele1", QStringLiteral("Hotele"), &TForm1::Hotele1Click);
    S1 = item(dictionaries, "S1", QStringLiteral("Firmy"), &TForm1::S1Click);
    Miejscowo1 = item(dictionaries, "Miejscowo1", QStringLiteral("Miejscowości"), &TForm1::Miejscowo1Click);

    // Koniec sits directly on the menu bar as an action, not inside a menu.
    Koniec1 = MainMenu->addAction(QStringLiteral("&Koniec"));
    Koniec1->setObjectName(QStringLiteral("Koniec1"));
    connect(Koniec1, &QAction::triggered, this, guarded([this] { Koniec1Click(); }));

    PopupMenu1 = new QMenu(this);
    EdytujDelegacj1 = item(PopupMenu1, "EdytujDelegacj1", QStringLiteral("Edytuj Delegację"), &TForm1::EdytujDelegacj1Click);
    UsuDelegacj1 = item(PopupMenu1, "UsuDelegacj1", QStringLiteral("Usuń Delegację"), &TForm1::UsuDelegacj1Click);
    RozliczenieDelegacji2 =
        item(PopupMenu1, "RozliczenieDelegacji2", QStringLiteral("Rozliczenie Delegacji"), &TForm1::RozliczenieDelegacji2Click);
    PokaFaktury1 = item(PopupMenu1, "PokaFaktury1", QStringLiteral("Pokaż Faktury"), &TForm1::PokaFaktury1Click);
    HistoriaZmian1 = item(PopupMenu1, "HistoriaZmian1", QStringLiteral("Historia zmian"), &TForm1::HistoriaZmian1Click);
    // Historia is a child of this window too.
    Historia = new TChangeHistoryForm(db, this);
    Exportcsv1 = item(PopupMenu1, "Exportcsv1", QStringLiteral("Format exportu"), &TForm1::Exportcsv1Click);
    DBGrid1->setPopupMenu(PopupMenu1);
}

bool TForm1::newTablesThere() const
{
    // The window reads its list once when made, before the start window brings an older database up
    // to date: without the tables of the trips' part abroad and private cars the column stays empty
    // and no refund is counted. Once found, the tables are not looked for again (the private cars'
    // table came last).
    if (!newTables_) newTables_ = Catalog::tableExists(db, QStringLiteral("DelegacjePrywatne"));
    // Only a true answer is kept: while the table is missing, every call asks the catalog again.
    return newTables_;
}

// Shared by the list and the balance queries. onlyTrip is set only under searchRestriction and the
// dates only under dateRange; otherwise MainList keeps its own values for them.
TripQueries::MainList TForm1::listed(bool settled, bool searchRestriction, bool dateRange) const
{
    TripQueries::MainList list;
    list.employee = CurrentEmployeeId;
    list.settled = settled;
    if (searchRestriction) list.onlyTrip = SearchResultTripId;
    if (dateRange) {
        list.from = Data_OD->date();
        list.to = Data_DO->date();
    }
    list.newTables = newTablesThere();
    return list;
}

QString TForm1::tripListSql(bool settled, bool searchRestriction, bool dateRange) const
{
    return TripQueries::mainListSql(listed(settled, searchRestriction, dateRange));
}

void TForm1::Pokaz()
{
    IBQuery1->close();
    // SearchResultMode 2 limits the unsettled list to SearchResultTripId, while PokazRoz uses mode
    // 1 for the settled list. The period applies only when it is ticked.
    IBQuery1->open(tripListSql(false, SearchResultMode == 2, SaldoCheck->isChecked()));
    DBGrid1->setEmptyText(SaldoCheck->isChecked() ? QStringLiteral("Brak nierozliczonych delegacji w wybranym okresie.")
                                                  : QStringLiteral("Brak nierozliczonych delegacji.\nNową delegację dodasz klawiszami Ctrl+N "
                                                                   "(Delegacje > Nowa Delegacja)."));
}

void TForm1::PokazRoz()
{
    // The current row is remembered before the list closes. For the unsettled list, RB_NrozClick
    // does this before calling Pokaz.
    rememberRow();
    IBQuery1->close();
    IBQuery1->open(tripListSql(true, SearchResultMode == 1, SaldoCheck->isChecked()));
    DBGrid1->setEmptyText(SaldoCheck->isChecked() ? QStringLiteral("Brak rozliczonych delegacji w wybranym okresie.")
                                                  : QStringLiteral("Brak rozliczonych delegacji."));
}

// Scans from the first row for an ID_D equal to SelectedTripId; with no match the cursor ends at
// eof, past the last row.
void TForm1::Ustaw()
{
    IBQuery1->first();
    while (!IBQuery1->eof()) {
        if (IBQuery1->fieldByName(QStringLiteral("ID_D")).asInteger() == SelectedTripId) break;
        IBQuery1->next();
    }
}

void TForm1::Check()
{
    // Executes on IBSQL2 the count query for the current employee and the state the radios show
    // (settled when RB_Roz is checked).
    IBSQL2->exec(TripQueries::mainCountSql(CurrentEmployeeId, RB_Roz->isChecked()));
}

void TForm1::Saldo()
{
    // The balance always covers the unsettled trips, whichever radio is checked, and is limited to
    // the period only when it is ticked. With the operating-invoices box ticked, the unsettled
    // cash balance of cost invoices is added: 150.00 from the query and -20.00 extra show 130.00.
    Money extra;
    if (CBEkspolatacja->isChecked()) {
        extra = CostInvoiceStore::unsettledCashBalance(db);
    }
    IBQuery3->close();
    IBQuery3->open(TripQueries::mainBalanceSql(listed(false, false, SaldoCheck->isChecked())));
    Edit_Saldo->setText((IBQuery3->field(0).asMoney() + extra).text());
}

void TForm1::open(const Employee& employee, bool checkDeadlines)
{
    // The fields are set before ModalHost::show, so the window opens on this employee.
    CurrentEmployeeId = employee.id;
    CurrentEmployeeName = employee.name;
    CheckDeadlines = checkDeadlines;
    ModalHost::show(*this);
}

void TForm1::FormShow()
{
    setWindowTitle(Company::caption(Company::name(db)));
    // Users stays hidden unless the window is connected to a server database as an administrator.
    Uzytkownicy1->setVisible(db.isConnected() && db.onServer() && db.isAdministrator());
    // FormCreate runs again, so every showing starts on the unsettled list and the last 30 days
    // for the employee just set.
    FormCreate();
    if (CheckDeadlines) {
        // The flag is cleared first, so deadlines show only on the first showing after open asked
        // for them. The zero timer runs once the event loop resumes, after the window has been
        // shown.
        CheckDeadlines = false;
        QTimer::singleShot(0, this, guarded([this] {
            Terminy->showOncePerDay(CurrentEmployeeId);
        }));
    }
}

void TForm1::FormCreate()
{
    {
        // Signals are blocked while the dates and radios are reset, so no change handler reloads
        // the list halfway; the one read follows below.
        const QSignalBlocker a(Data_OD), b(Data_DO), c(RB_Roz), d(RB_Nroz);
        Data_DO->setDate(QDate::currentDate());
        // The period defaults to the 30 days up to today.
        Data_OD->setDate(QDate::currentDate().addDays(-30));
        RB_Nroz->setChecked(true);  // the list read below is the unsettled one, whatever was shown last time
    }
    showEmployeeName();
    // DesignClicks restarts at 0 on each setup.
    DesignClicks = 0;
    IBQuery1->close();
    // Before an employee is chosen there is nobody's list to read (and there may be no connection yet).
    if (CurrentEmployeeId == 0) {
        // A default Money, shown in Money's own text form.
        Edit_Saldo->setText(Money().text());
        return;
    }
    // Reads the unsettled list with no search or period limit.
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
    rememberRow();
    Pokaz();
    Saldo();
}

void TForm1::reloadForRadio()
{
    // Reloads whichever list the radios show, together with its balance.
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
    // Ticking the period enables the pickers and SaldoBitBtn. The shown list and the balance then
    // reload with or without the range.
    setRangeEnabled(SaldoCheck->isChecked());
    reloadForRadio();
}

void TForm1::CBEkspolatacjaClick() { Saldo(); }

void TForm1::Data_ODChange()
{
    // The balance is taken with the pickers' range applied directly; then the list the radios show
    // is reopened.
    IBQuery3->close();
    IBQuery3->open(TripQueries::mainBalanceSql(listed(false, false, true)));
    Edit_Saldo->setText(IBQuery3->field(0).asMoney().text());
    if (RB_Roz->isChecked())
        PokazRoz();
    else
        Pokaz();
}

// Both pickers share one handler.
void TForm1::Data_DOChange() { Data_ODChange(); }

void TForm1::SaldoBitBtnClick()
{
    // After the reload, Ustaw looks for SelectedTripId in the new list, so the cursor returns to
    // that trip when it is still listed.
    rememberRow();
    Data_ODChange();
    Ustaw();
}

// Only counts; the number goes to print in BitBtn2Click and Exportcsv1Click.
void TForm1::Label2Click() { ++DesignClicks; }

void TForm1::showEmployeeName()
{
    // A name chosen on the employee screen holds a carriage return: first name over surname.
    QString shown = CurrentEmployeeName;
    // shown is a copy, so CurrentEmployeeName keeps its carriage return; 'A\rB' is shown as A over
    // B.
    Label2->setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TForm1::keyPressEvent(QKeyEvent* e)
{
    // Escape must not end the program by accident; "Koniec" and the close box do that.
    if (e->key() == Qt::Key_Escape) {
        // Accepting Escape here keeps it from Form::keyPressEvent, where a dialog's Escape would
        // close the window.
        e->accept();
        return;
    }
    Form::keyPressEvent(e);
}

// ---- Reports --------------------------------------------------------------------------------

void TForm1::BitBtn2Click()
{
    // The name query is reopened for the current employee before the template loads, so frxDane_pr
    // holds this employee's name when the report prints.
    IBQuery4->close();
    Employees::openName(*IBQuery4, CurrentEmployeeId);
    // Templates are read from the relative frm folder, resolved against the working directory.
    frxReport1->load(QStringLiteral("frm/1.fr3"));
    frxReport1->print(DesignClicks);
}

void TForm1::Exportcsv1Click()
{
    // The CSV template prints over the same bound datasets, with the trip list as it is currently
    // shown.
    frxReport1->load(QStringLiteral("frm/csv.fr3"));
    frxReport1->print(DesignClicks);
}

std::optional<QVariant> TForm1::frxReport1GetValue(const QString& name) const
{
    // Druk tells the template whether the list is limited to the period.
    if (name == QLatin1String("Druk")) return QVariant(SaldoCheck->isChecked());
    // Which list is printed: the settled trips or those not settled yet.
    if (name == QLatin1String("Lista")) return QVariant(RB_Roz->isChecked() ? QStringLiteral("rozliczone") : QStringLiteral("nierozliczone"));
    // The range the list is limited to, for templates that print it when "Druk" is true.
    if (name == QLatin1String("DataOd")) return QVariant(Sql::date(Data_OD->date()));
    if (name == QLatin1String("DataDo")) return QVariant(Sql::date(Data_DO->date()));
    // Any other name gets no value from this window.
    return std::nullopt;
}

// Closing this window does not end the program: main quits only when the start window finishes.
void TForm1::Koniec1Click() { close(); }
