/*
 * Searches one employee's trips by number, advance, city, days, per diem, car, hotel, settlement
 * status and an optional date range, and lists the matches in a grid. From the grid one trip is
 * picked, or its invoices or its hotel are shown. find stores the employee and runs the inherited
 * search. Search_EditClick turns the status buttons into a pattern, and Pokaz reopens IBQuery1
 * with every criterion. Every way of closing the window passes through done, which closes the
 * query and clears the criteria, so the next search starts blank.
 */
#include "trips/Szukanie_del.h"
#include "trips/TripQueries.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

// The grid lists IBQuery1's rows. Its hidden ID_D and Hotel columns are what Faktury1Click and
// Hotel1Click read from the current row.
TSzukaj_DEL::TSzukaj_DEL(Database& db, THotel& hotels, ShowInvoices showInvoices, QWidget* parent)
    : TripSearchForm(QStringLiteral("Szukanie Delegacji"), db, parent), hotels(hotels), showInvoices(std::move(showInvoices))
{
    NumerEdit = new QLineEdit(this);
    ZaliczkaEdit = new QLineEdit(this);
    MiastoEdit = new QLineEdit(this);
    MiastoEdit->setToolTip(QStringLiteral("Enter podpowiada miejscowość"));
    CzasEdit = new QLineEdit(this);
    DietyEdit = new QLineEdit(this);
    HotelEdit = new QLineEdit(this);
    wybierzBitBtn = Ui::smallButton(QStringLiteral("Wybierz hotel"), this);
    CarEdit = new QLineEdit(this);
    DBGWynik = new DataGrid(*IBQuery1, this);
    using F = GridColumn::Format;
    DBGWynik->setColumns({{QStringLiteral("ID_D"), QString(), false, 40},
                          {QStringLiteral("Nr_Del"), QString(), true, 90},
                          {QStringLiteral("ID_P"), QString(), false, 40},
                          {QStringLiteral("Miasto"), QString(), true, 130},
                          {QStringLiteral("Samochod"), QString(), true, 85},
                          {QStringLiteral("Data_Od"), QString(), true, 80},
                          {QStringLiteral("Data_Do"), QString(), true, 80},
                          {QStringLiteral("Ilosc_dni"), QString(), true, 60},
                          {QStringLiteral("Hotele"), QStringLiteral("Hotele"), true, 140},
                          {QStringLiteral("Zaliczka"), QString(), true, 75, F::Money},
                          {QStringLiteral("COALESCE"), QStringLiteral("Faktury"), true, 75, F::Money},
                          {QStringLiteral("Diety"), QString(), true, 70, F::Money},
                          {QStringLiteral("F_2"), QStringLiteral("Saldo"), true, 75, F::Money},
                          {QStringLiteral("Roz"), QString(), false, 30},
                          {QStringLiteral("ID_H"), QString(), false, 30},
                          {QStringLiteral("Hotel"), QString(), false, 30}});
    PopupSzczegol = new QMenu(this);
    Szczeg1 = PopupSzczegol->addAction(QStringLiteral("Wybierz"));
    Faktury1 = PopupSzczegol->addAction(QStringLiteral("Faktury"));
    Hotel1 = PopupSzczegol->addAction(QStringLiteral("Hotel"));

    addCriterion(0, 0, QStringLiteral("&Numer Delegacji"), NumerEdit);
    addCriterion(0, 1, QStringLiteral("&Zaliczka"), ZaliczkaEdit);
    addCriterion(0, 2, QStringLiteral("&Miejsce"), MiastoEdit);
    addCriterion(1, 0, QStringLiteral("&Ilość Dni"), CzasEdit);
    addCriterion(1, 1, QStringLiteral("&Diety"), DietyEdit);
    addCriterion(1, 2, QStringLiteral("&Samochód"), CarEdit);
    // The hotel criterion is a box with its chooser button beside it. The box only shows the name;
    // HotelFilterId is what Pokaz filters by.
    addCriterion(2, 2, QStringLiteral("Hotel"), chooser(HotelEdit, wybierzBitBtn));
    finishLayout(DBGWynik, 1100, 600);

    connect(wybierzBitBtn, &QPushButton::clicked, this, guarded([this] { wybierzBitBtnClick(); }));
    connect(MiastoEdit, &QLineEdit::returnPressed, this, guarded([this] { MiastoEditKeyPress(); }));
    connect(Szczeg1, &QAction::triggered, this, guarded([this] { Szczeg1Click(); }));
    connect(Faktury1, &QAction::triggered, this, guarded([this] { Faktury1Click(); }));
    connect(Hotel1, &QAction::triggered, this, guarded([this] { Hotel1Click(); }));
    // A double click picks the row just as the menu's "Wybierz" does.
    connect(DBGWynik, &DataGrid::cellDoubleClicked, this, guarded([this] { Szczeg1Click(); }));
    DBGWynik->setPopupMenu(PopupSzczegol);
}

std::optional<FoundTrip> TSzukaj_DEL::find(qint64 employee, const QString& name)
{
    // Set before search(), since Pokaz and Faktury1Click both read EmployeeId.
    EmployeeId = employee;
    EmployeeName = name;
    return search();
}

void TSzukaj_DEL::FormShow()
{
    // The hotel filter is reset on each showing. The text boxes were already cleared when the
    // window last closed (FormClose).
    HotelFilterId = 0;
    startOver(NumerEdit);
}

QString TSzukaj_DEL::statusPattern() const
{
    // Button ids 0 and 1 give the exact values "0" and "1". Any other id, including -1 when no
    // button is checked, gives "%".
    switch (Status->checkedId()) {
    case 0: return QStringLiteral("0");
    case 1: return QStringLiteral("1");
    default: return QStringLiteral("%");
    }
}

void TSzukaj_DEL::Search_EditClick()
{
    // The pattern is kept in FoundTripRoz, which Pokaz passes on as the settlement criterion.
    FoundTripRoz = statusPattern();
    Pokaz();
}

void TSzukaj_DEL::Pokaz()
{
    TripQueries::Search search;
    search.town = MiastoEdit->text();
    search.car = CarEdit->text();
    // Amounts are typed as everywhere else ("150,5") and matched against their stored text ("150.50").
    search.perDiem = Text::searchedNumber(DietyEdit->text(), QStringLiteral("Diety"));
    search.advance = Text::searchedNumber(ZaliczkaEdit->text(), QStringLiteral("Zaliczka"));
    search.days = CzasEdit->text();
    search.number = NumerEdit->text();
    search.hotel = HotelFilterId;
    search.settled = FoundTripRoz;
    // The date range counts only when ticked; otherwise search.from and search.to are not set.
    if (DataCheck->isChecked()) {
        search.from = DataOd->date();
        search.to = DataDo->date();
    }
    // Closed first so that it reopens with the new criteria.
    IBQuery1->close();
    TripQueries::openSearch(*IBQuery1, EmployeeId, search);
}

void TSzukaj_DEL::WyczyscBitBtnClick()
{
    for (QLineEdit* e : {NumerEdit, ZaliczkaEdit, MiastoEdit, CzasEdit, DietyEdit, HotelEdit, CarEdit}) e->clear();
    // Besides the boxes, the filter id must go back to 0: clearing HotelEdit alone would leave
    // Pokaz filtering by the old hotel.
    HotelFilterId = 0;
    clearRangeAndStatus();
}

void TSzukaj_DEL::wybierzBitBtnClick()
{
    // The chooser starts from the current filter. A cancelled choice leaves both the id and the
    // shown name as they were.
    const auto chosen = hotels.choose(HotelFilterId);
    if (!chosen) return;
    HotelFilterId = *chosen;
    HotelEdit->setText(THotel::nameOf(db, *chosen));
}

void TSzukaj_DEL::MiastoEditKeyPress()
{
    // Enter replaces the typed beginning with the first city that starts with it.
    const QString city = TForm13::firstStartingWith(db, MiastoEdit->text());
    if (!city.isEmpty()) MiastoEdit->setText(city);  // no such city: the typed text stays
}

void TSzukaj_DEL::Szczeg1Click() { pickCurrent(); }

void TSzukaj_DEL::Faktury1Click()
{
    // An empty result has no current row to read ID_D from. The callback may also be empty, and
    // then nothing is shown.
    if (IBQuery1->recordCount() == 0) return;
    if (showInvoices) showInvoices(EmployeeId, EmployeeName, IBQuery1->fieldByName(QStringLiteral("ID_D")).asInteger());
}

void TSzukaj_DEL::Hotel1Click()
{
    if (IBQuery1->recordCount() == 0) return;
    // Reads the hidden Hotel column of the current row.
    hotels.showOne(IBQuery1->fieldByName(QStringLiteral("Hotel")).asInteger());
}

void TSzukaj_DEL::End_BitBtnClick()
{
    // Cleared so that no trip stays picked when the window is left with Koniec.
    FoundTripId = 0;
    reject();
}

void TSzukaj_DEL::FormClose()
{
    // Closing the query and clearing the boxes leaves a blank window for the next opening.
    IBQuery1->close();
    WyczyscBitBtnClick();
}

void TSzukaj_DEL::done(int result)
{
    // Accept and reject both end here, so the query is closed and the criteria cleared before the
    // base class finishes closing.
    guard([this] { FormClose(); });
    Form::done(result);
}
