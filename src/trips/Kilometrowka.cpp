/*
 * Keeps the mileage record of one trip's legs in a modal window. open() sets the employee and the
 * trip; FormShow() resets the boxes and loads the leg list (IBQuery1) and the trip's fuel-use
 * figure (IBQuery3). Adding, rewriting and deleting a leg follow the same order: check the typed
 * leg, confirm touching closed mileage periods and a closed trip, then in one database action
 * reopen them, change the leg and refresh the private car settlement. Finally afterChange()
 * reloads the figure and the list. Printing fills IBQuery2 for the trip or a date range and
 * answers the report's variables through frxReport1GetValue().
 */
#include "trips/Kilometrowka.h"
#include "trips/ClosedTrips.h"
#include "vehicles/MileagePeriods.h"
#include "trips/PrivateCar.h"
#include "vehicles/MileageRecord.h"
#include "platform/Error.h"
#include "dictionaries/Miasto.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// A line edit that reports clicks and double clicks (the distance suggestions).
class DistanceEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Set by the owner, and each runs after the line edit's own handling. In Qt a double click
    // first delivers a press, so the click's suggestion is filled before the double click's
    // suggestion replaces it.
    std::function<void()> onClick, onDoubleClick;
protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        QLineEdit::mousePressEvent(e);
        if (onClick) onClick();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        QLineEdit::mouseDoubleClickEvent(e);
        if (onDoubleClick) onDoubleClick();
    }
};

}

TKilom_Form::TKilom_Form(Database& db, QWidget* parent) : Form(QStringLiteral("Kilometrówka"), parent), db(db)
{
    // IBQuery1 holds the legs on screen, IBQuery2 the printout's rows, and IBQuery3 the fuel-use
    // figure.
    IBQuery1 = new DataSet(db, this);
    IBQuery2 = new DataSet(db, this);
    IBQuery3 = new DataSet(db, this);
    frxReport1 = std::make_unique<Report>();
    frxReport1->addDataSet(QStringLiteral("frxKilometrowka"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDane"), *IBQuery2);
    // A period may hold legs of several cars: each car's legs print under its own heading.
    frxReport1->setGroupField(QStringLiteral("frxDane"), QStringLiteral("Samochod"));
    // These four report variables are answered from the window's boxes at print time.
    frxReport1->setValueCallback({QStringLiteral("NrWpisu"), QStringLiteral("Podsum"), QStringLiteral("Cel"), QStringLiteral("Okres")},
                                 [this](const QString& name) { return frxReport1GetValue(name); });

    auto* title = new QLabel(QStringLiteral("Ewidencja Przebiegu Pojazdu"), this);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("ID_K"), QString(), false, 40},
                         {QStringLiteral("Data"), QString(), true, 85},
                         {QStringLiteral("Skad"), QString(), true, 150},
                         {QStringLiteral("Dokad"), QString(), true, 150},
                         {QStringLiteral("Kilometry"), QString(), true, 80}});
    Data = Ui::datePicker(this, true);
    ZEdit = new QLineEdit(this);
    ZEdit->setToolTip(QStringLiteral("Enter podpowiada miejscowość"));
    DoEdit = new QLineEdit(this);
    DoEdit->setToolTip(QStringLiteral("Enter podpowiada miejscowość"));
    auto* distance = new DistanceEdit(this);
    distance->setToolTip(QStringLiteral("Kliknięcie: najdłuższa dotąd trasa między tymi miejscami; dwuklik: najkrótsza"));
    // These clicks are plain callbacks, not signals, so guard runs each one at once and shows any
    // refusal instead of letting it escape the mouse event.
    distance->onClick = [this] { guard([this] { LKEditClick(); }); };
    distance->onDoubleClick = [this] { guard([this] { LKEditDblClick(); }); };
    LKEdit = distance;
    AddBitBtn = new QPushButton(QStringLiteral("Dodaj"), this);
    DelBitBtn = new QPushButton(QStringLiteral("Usuń"), this);
    EditBitBtn = new QPushButton(QStringLiteral("Edytuj"), this);

    PageControl1 = new QTabWidget(this);
    auto* params = new QWidget;
    NrWpisu = new QCheckBox(QStringLiteral("Pokazuj nr wpisu"), params);
    Podsum = new QCheckBox(QStringLiteral("Licz podsumowanie"), params);
    Cel = new QCheckBox(QStringLiteral("Nr Del jako Cel"), params);
    auto* paramsLayout = new QVBoxLayout(params);
    for (QCheckBox* c : {NrWpisu, Podsum, Cel}) paramsLayout->addWidget(c);
    auto* monthly = new QWidget;
    DateCheck = new QCheckBox(QStringLiteral("Wybierz zakres dat"), monthly);
    Data_Od = Ui::datePicker(monthly, false);
    Data_Do = Ui::datePicker(monthly, false);
    auto* monthlyLayout = new QFormLayout(monthly);
    monthlyLayout->addRow(DateCheck);
    monthlyLayout->addRow(QStringLiteral("Od"), Data_Od);
    monthlyLayout->addRow(QStringLiteral("Do"), Data_Do);
    auto* fuel = new QWidget;
    DateCheckS = new QCheckBox(QStringLiteral("Wybierz zakres dat"), fuel);
    Data_OdS = Ui::datePicker(fuel, false);
    Data_DoS = Ui::datePicker(fuel, false);
    PrzeliczBtn = new QPushButton(QStringLiteral("Przelicz wg dat"), fuel);
    // Recounting by dates becomes possible only once the range box in the Spalanie tab is ticked.
    PrzeliczBtn->setEnabled(false);
    Nr_DelLabel = new QLabel(QStringLiteral("Nr_del"), fuel);
    SpalanieEdit = new QLineEdit(QStringLiteral("0.00"), fuel);
    SpalanieEdit->setReadOnly(true);
    SpalanieEdit->setAlignment(Qt::AlignRight);
    auto* fuelLayout = new QGridLayout(fuel);
    fuelLayout->addWidget(DateCheckS, 0, 0, 1, 2);
    fuelLayout->addWidget(new QLabel(QStringLiteral("Od"), fuel), 1, 0);
    fuelLayout->addWidget(Data_OdS, 1, 1);
    fuelLayout->addWidget(new QLabel(QStringLiteral("Do"), fuel), 2, 0);
    fuelLayout->addWidget(Data_DoS, 2, 1);
    fuelLayout->addWidget(PrzeliczBtn, 3, 1);
    auto* result = new QHBoxLayout;
    result->addWidget(new QLabel(QStringLiteral("Średnie spalanie dla "), fuel));
    result->addWidget(Nr_DelLabel);
    result->addWidget(SpalanieEdit);
    result->addWidget(new QLabel(QStringLiteral("L/Km"), fuel));
    fuelLayout->addLayout(result, 4, 0, 1, 2);
    PageControl1->addTab(params, QStringLiteral("Parametry"));
    PageControl1->addTab(monthly, QStringLiteral("Wydruk miesięczny"));
    PageControl1->addTab(fuel, QStringLiteral("Spalanie"));
    BitBtnPrint = new QPushButton(QStringLiteral("Drukuj"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    // None of these buttons takes Enter, which the place boxes use for their suggestions.
    for (QPushButton* b : {AddBitBtn, DelBitBtn, EditBitBtn, PrzeliczBtn, BitBtnPrint, BitBtn3}) b->setAutoDefault(false);

    auto* entry = new QFormLayout;
    entry->addRow(QStringLiteral("Data &wyjazdu"), Data);
    entry->addRow(QStringLiteral("&Skąd"), ZEdit);
    entry->addRow(QStringLiteral("Do&kąd"), DoEdit);
    entry->addRow(QStringLiteral("&Liczba Kilometrów"), LKEdit);
    entry->addRow(QString(), AddBitBtn);
    auto* gridButtons = new QVBoxLayout;
    gridButtons->addWidget(DelBitBtn);
    gridButtons->addWidget(EditBitBtn);
    gridButtons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addLayout(gridButtons);
    auto* top = new QHBoxLayout;
    top->addLayout(entry, 1);
    top->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtnPrint);
    bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    resize(820, 620);

    connect(AddBitBtn, &QPushButton::clicked, this, guarded([this] { AddBitBtnClick(); }));
    connect(EditBitBtn, &QPushButton::clicked, this, guarded([this] { EditBitBtnClick(); }));
    connect(DelBitBtn, &QPushButton::clicked, this, guarded([this] { DelBitBtnClick(); }));
    // Clicking a cell loads that leg into the boxes for a later edit.
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(ZEdit, &QLineEdit::returnPressed, this, guarded([this] { ZEditKeyPress(); }));
    connect(DoEdit, &QLineEdit::returnPressed, this, guarded([this] { DoEditKeyPress(); }));
    connect(DateCheck, &QCheckBox::toggled, this, [this] { DateCheckClick(); });
    connect(DateCheckS, &QCheckBox::toggled, this, [this] { DateCheckSClick(); });
    connect(PrzeliczBtn, &QPushButton::clicked, this, guarded([this] { PrzeliczBtnClick(); }));
    connect(BitBtnPrint, &QPushButton::clicked, this, guarded([this] { BitBtnPrintClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

TKilom_Form::~TKilom_Form() = default;  // the report is complete here

void TKilom_Form::openLegs()
{
    CurrentEntryId = 0;  // a leg is chosen again from the list on screen
    IBQuery1->close();
    Legs::openOfTrip(*IBQuery1, TripId, EmployeeId);
}

void TKilom_Form::showConsumption(const std::function<void(DataSet&)>& open)
{
    // Resets the box and label before reading, so a range or trip with no rows shows 0.00 and no
    // name.
    IBQuery3->close();
    SpalanieEdit->setText(QStringLiteral("0.00"));  // no kilometres: no figure, never the one of another trip or range
    Nr_DelLabel->clear();
    open(*IBQuery3);
    if (IBQuery3->recordCount() == 0) return;
    // In the selected row, field 0 names the figure, field 1 is the fuel and field 2 the
    // kilometres. Example: 42 of fuel over 600 km shows 42 / 600 × 100 = 7.
    Nr_DelLabel->setText(IBQuery3->field(0).asString());
    const double km = IBQuery3->field(2).asFloat();
    // Zero kilometres leaves 0.00 rather than dividing by zero.
    if (km != 0) SpalanieEdit->setText(Text::money(IBQuery3->field(1).asFloat() / km * 100));
}

void TKilom_Form::tripConsumption()
{
    showConsumption([&](DataSet& row) { Legs::openConsumption(row, TripId, EmployeeId); });
}

void TKilom_Form::PrzeliczBtnClick()
{
    // The same figure, limited to the From and To dates in the Spalanie tab.
    showConsumption([&](DataSet& row) { Legs::openConsumption(row, TripId, EmployeeId, Data_OdS->date(), Data_DoS->date()); });
}

// Runs after every change to a leg: the figure and the list show the change, and openLegs() drops
// the chosen leg.
void TKilom_Form::afterChange()
{
    DateCheckS->setChecked(false);  // the box shows the trip's figure again
    tripConsumption();
    openLegs();
}

void TKilom_Form::open(qint64 employee, qint64 trip)
{
    // The ids must be set before the window shows, since FormShow() loads everything by them.
    EmployeeId = employee;
    TripId = trip;
    ModalHost::show(*this);
}

void TKilom_Form::FormShow()
{
    // Every date box opens on today, and the distance opens on 0.
    for (QDateEdit* d : {Data, Data_Od, Data_Do, Data_OdS, Data_DoS}) d->setDate(QDate::currentDate());
    for (QLineEdit* e : {ZEdit, DoEdit}) e->clear();
    LKEdit->setText(QStringLiteral("0"));
    tripConsumption();
    if (IBQuery3->recordCount() > 0 && IBQuery3->field(2).asFloat() != 0) DateCheckS->setChecked(false);
    openLegs();
    ZEdit->setFocus();
}

void TKilom_Form::requireLeg() const
{
    // A leg is a way from one place to another over some distance: an empty one is refused.
    auto refuse = [](QWidget* box, const QString& text) {
        box->setFocus();
        throw AppError(text);
    };
    if (ZEdit->text().trimmed().isEmpty()) refuse(ZEdit, QStringLiteral("Skąd: wpisz miejsce wyjazdu."));
    if (DoEdit->text().trimmed().isEmpty()) refuse(DoEdit, QStringLiteral("Dokąd: wpisz miejsce przyjazdu."));
    // The distance must be above 0: 0 km or a negative figure is refused.
    if (Text::parseNumber(LKEdit->text(), QStringLiteral("Liczba kilometrów")) <= 0)
        refuse(LKEdit, QStringLiteral("Liczba kilometrów: wpisz przejechane kilometry (więcej niż 0)."));
}

// Returns false when the user declines either question; the callers then save nothing.
bool TKilom_Form::confirmUnusual() const
{
    // A leg on a day outside its trip, or of a length no day's driving has, is most likely a typo.
    const auto [first, last] = Legs::tripDays(db, TripId);
    const QDate day = Data->date();
    // A trip with no known days (an invalid first day) skips the day check.
    if (first.isValid() && (day < first || day > last)
        && !Messages::ask(QStringLiteral("Dzień %1 jest poza dniami delegacji (%2 – %3). Zapisać odcinek mimo to?")
                              .arg(day.toString(Qt::ISODate), first.toString(Qt::ISODate), last.toString(Qt::ISODate))))
        return false;
    const double km = Text::parseNumber(LKEdit->text(), QStringLiteral("Liczba kilometrów"));
    // The distance is compared with MaxPlausibleKilometres only after requireLeg() has accepted
    // it.
    if (km > MaxPlausibleKilometres
        && !Messages::ask(QStringLiteral("%1 km w jednym odcinku to więcej niż %2 km. Zapisać odcinek mimo to?")
                              .arg(LKEdit->text().trimmed())
                              .arg(MaxPlausibleKilometres)))
        return false;
    return true;
}

Legs::Leg TKilom_Form::typedLeg() const
{
    return {Data->date(), ZEdit->text(), DoEdit->text(), Text::typedNumber(LKEdit->text(), QStringLiteral("Liczba kilometrów"))};
}

void TKilom_Form::AddBitBtnClick()
{
    // The leg is checked before the closed-period questions, so nothing is asked about a leg that
    // would be refused.
    requireLeg();
    if (!confirmUnusual()) return;
    const auto closed = MileagePeriods::ofTrip(db, TripId);
    // The leg's date decides which closed mileage periods it touches. Declining either
    // confirmation saves nothing.
    if (!MileagePeriods::confirmChange(closed, {Data->date()}) || !ClosedTrips::confirmChange(db, {TripId})) return;
    // Reopening, the new leg and the private car refresh run in one action, in that order, so the
    // refresh sees the new leg.
    db.action([&] {
        ClosedTrips::open(db, {TripId});
        MileagePeriods::open(db, closed);
        Legs::add(db, TripId, EmployeeId, typedLeg());
        PrivateCar::refresh(db, TripId);
    });
    afterChange();
    // Ready for the way back over the same distance.
    const QString from = ZEdit->text();
    // For example, Kraków → Warszawa becomes Warszawa → Kraków, with the distance still in its
    // box.
    ZEdit->setText(DoEdit->text());
    DoEdit->setText(from);
}

void TKilom_Form::DBGrid1CellClick()
{
    // Remembers the clicked leg's id for Edit. An empty list gives 0, which Edit refuses.
    CurrentEntryId = IBQuery1->recordCount() > 0 ? IBQuery1->fieldByName(QStringLiteral("ID_K")).asInteger() : 0;
    Data->setDate(IBQuery1->fieldByName(QStringLiteral("Data")).asDate());
    ZEdit->setText(IBQuery1->fieldByName(QStringLiteral("Skad")).asString());
    DoEdit->setText(IBQuery1->fieldByName(QStringLiteral("Dokad")).asString());
    LKEdit->setText(IBQuery1->fieldByName(QStringLiteral("Kilometry")).asString());
    // Keeps the leg's stored values, each with its box's label, so that a later rewrite can tell
    // whether the leg was changed or removed elsewhere since this click.
    currentEntry_.read(db, QStringLiteral("Kilometrowka"), QStringLiteral("ID_K"), CurrentEntryId,
                       {{QStringLiteral("Data"), QStringLiteral("Data wyjazdu")}, {QStringLiteral("Skad"), QStringLiteral("Skąd")},
                        {QStringLiteral("Dokad"), QStringLiteral("Dokąd")}, {QStringLiteral("Kilometry"), QStringLiteral("Liczba kilometrów")}});
}

void TKilom_Form::EditBitBtnClick()
{
    // Only a leg of the list on screen, clicked since it was last read, is rewritten.
    if (CurrentEntryId == 0 || !IBQuery1->locate(QStringLiteral("ID_K"), QString::number(CurrentEntryId))) {
        Messages::info(QStringLiteral("Wybierz wpis z listy."));
        return;
    }
    requireLeg();
    if (!confirmUnusual()) return;
    const auto closed = MileagePeriods::ofTrip(db, TripId);
    const QDate before = IBQuery1->fieldByName(QStringLiteral("Data")).asDate();  // the leg's row, found above
    // Both the old and the new day are checked, since moving a leg can take it out of one closed
    // period and into another.
    if (!MileagePeriods::confirmChange(closed, {before, Data->date()}) || !ClosedTrips::confirmChange(db, {TripId})) return;
    db.action([&] {
        ClosedTrips::open(db, {TripId});
        MileagePeriods::open(db, closed);
        // Changed or deleted at another workstation: the boxes stay as typed.
        if (Legs::save(db, CurrentEntryId, typedLeg(), currentEntry_.unchanged()) == 0) currentEntry_.refuse(db);
        PrivateCar::refresh(db, TripId);
    });
    afterChange();
}

void TKilom_Form::DelBitBtnClick()
{
    // Deletes the row the list stands on, which need not be the one last clicked into the boxes.
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak wpisu do usunięcia."));
        return;
    }
    if (!Messages::ask(QStringLiteral("Czy usunąć zaznaczony wpis?"), QStringLiteral("Potwierdzenie"))) return;
    const auto closed = MileagePeriods::ofTrip(db, TripId);
    if (!MileagePeriods::confirmChange(closed, {IBQuery1->fieldByName(QStringLiteral("Data")).asDate()})
        || !ClosedTrips::confirmChange(db, {TripId}))
        return;
    // The id of the row being deleted is what CurrentEntryId holds after this.
    CurrentEntryId = IBQuery1->recordCount() > 0 ? IBQuery1->fieldByName(QStringLiteral("ID_K")).asInteger() : 0;
    db.action([&] {
        ClosedTrips::open(db, {TripId});
        MileagePeriods::open(db, closed);
        Legs::remove(db, CurrentEntryId);
        PrivateCar::refresh(db, TripId);
    });
    afterChange();
    // Only the distance is cleared; the places stay for the next leg.
    LKEdit->clear();
}

void TKilom_Form::suggestPlace(QLineEdit* box)
{
    // Fills the box with the first known place that starts with what is typed.
    const QString city = TForm13::firstStartingWith(db, box->text());
    if (!city.isEmpty()) box->setText(city);  // no such place: the typed text stays
}

void TKilom_Form::suggestDistance(Legs::Distance which)
{
    // `which` picks the longest or the shortest distance recorded between the typed places. The
    // result replaces whatever the box held.
    LKEdit->setText(Legs::distance(db, which, ZEdit->text(), DoEdit->text()));
}

void TKilom_Form::DateCheckClick()
{
    // The monthly printout's range can be edited only while its box is ticked; printing reads the
    // same box.
    Data_Od->setEnabled(DateCheck->isChecked());
    Data_Do->setEnabled(DateCheck->isChecked());
}

void TKilom_Form::DateCheckSClick()
{
    // Unticking only disables the range; the trip's own figure comes back with afterChange().
    for (QWidget* w : std::initializer_list<QWidget*>{Data_OdS, Data_DoS, PrzeliczBtn}) w->setEnabled(DateCheckS->isChecked());
}

void TKilom_Form::BitBtnPrintClick()
{
    // A trip in the employee's own car is listed too (its car is in no list of company cars), with its
    // rate a kilometre and each leg's refund.
    IBQuery2->close();
    // With a range, the employee's legs in those days are printed; without one, only this trip's
    // legs.
    if (DateCheck->isChecked())
        Legs::openPrintout(*IBQuery2, EmployeeId, Data_Od->date(), Data_Do->date());
    else
        Legs::openPrintout(*IBQuery2, EmployeeId, TripId);
    // Without the template file the report keeps the template it had.
    if (QFile::exists(QStringLiteral("frm/4.fr3"))) frxReport1->load(QStringLiteral("frm/4.fr3"));
    frxReport1->print(DesignClicks);
}

void TKilom_Form::BitBtn3Click()
{
    // The boxes are cleared before closing; FormShow() resets them again on the next opening.
    for (QLineEdit* e : {ZEdit, DoEdit, LKEdit}) e->clear();
    reject();
}

std::optional<QVariant> TKilom_Form::frxReport1GetValue(const QString& name) const
{
    // Each option box answers as a boolean.
    if (name == QLatin1String("NrWpisu")) return QVariant(NrWpisu->isChecked());
    if (name == QLatin1String("Podsum")) return QVariant(Podsum->isChecked());
    if (name == QLatin1String("Cel")) return QVariant(Cel->isChecked());
    // The period in the title: the chosen range, or the trip.
    if (name == QLatin1String("Okres"))
        return QVariant(DateCheck->isChecked() ? QStringLiteral("za okres %1 – %2").arg(Text::date(Data_Od->date()), Text::date(Data_Do->date()))
                                               : QStringLiteral("delegacja %1").arg(IBQuery2->recordCount() ? IBQuery2->fieldByName(QStringLiteral("Nr_Del")).asString() : QString()));
    // Any other variable gets no value from here.
    return std::nullopt;
}
