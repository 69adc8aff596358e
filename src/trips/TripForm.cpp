/*
 * Base dialog for entering or editing a business trip: number, advance, dates, departure and
 * return hours, per diem, city, hotel, the travel order, a foreign part, and either a company or a
 * private car. The constructor creates and wires the widgets; buildLayout must follow, with an
 * optional extra row, and it ends by resetting the private car. The per diem in Edit4 comes from
 * one of three sources, chosen by shared state: days × the current rate, the statutory decision
 * held in Statutory, or the foreign trip held in Foreign, whose domestic part it shows.
 * savedPerDiem_ and savedPrivate_ hold what the trip was saved with. They are used for notes of
 * change and for keeping a private car's rate.
 */
#include "trips/TripForm.h"
#include "staff/Rates.h"
#include "trips/PerDiem.h"
#include "trips/ForeignTripForm.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

TripForm::TripForm(const QString& caption, const QString& saveCaption, Database& db, TForm13& cities, THotel& hotels, QWidget* parent)
    : Form(caption, parent), db(db), cities(cities), hotels(hotels)
{
    IBTable1 = new DataSet(db, this);
    Edit1 = new QLineEdit(this);
    Edit7 = new QLineEdit(this);
    DateTimePicker1 = Ui::datePicker(this);
    DateTimePicker2 = Ui::datePicker(this);
    Edit3 = Ui::displayBox(this);
    Edit4 = Ui::displayBox(this);
    Edit5 = Ui::displayBox(this);
    Edit2 = Ui::displayBox(this);
    BitBtn4 = Ui::smallButton(QStringLiteral("Wybierz hotel"), this);
    BitBtn1 = Ui::smallButton(QStringLiteral("Wybierz miejscowość"), this);
    // IBTable1 feeds this grid of company cars. openCars reopens it and selectedCar reads its
    // current row; ID_S and Status stay hidden.
    DBGrid1 = new DataGrid(*IBTable1, this);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->setColumns({{QStringLiteral("Marka"), QString(), true, 140},
                         {QStringLiteral("Nr_rej"), QString(), true, 110},
                         {QStringLiteral("ID_S"), QString(), false, 40},
                         {QStringLiteral("Status"), QString(), false, 60}});
    DBGrid1->setMinimumHeight(110);
    DBGrid1->setMaximumHeight(200);
    PrzepisyBtn = new QPushButton(QStringLiteral("Wylicz wg przepisów"), this);
    // Not auto-default, so focusing it does not take Enter away from the save button.
    PrzepisyBtn->setAutoDefault(false);
    PrzepisyBtn->setToolTip(QStringLiteral("Dieta krajowa według godzin wyjazdu i powrotu oraz zapewnionych posiłków"));
    Przepisy = new PerDiemForm(db, this);
    DietyInfo = new QLabel(this);
    DietyInfo->setWordWrap(true);
    // Room for two lines: the form layout gives a wrapped label no more than its first line otherwise.
    DietyInfo->setMinimumHeight(2 * DietyInfo->fontMetrics().lineSpacing() + 2);
    DietyInfo->setStyleSheet(QStringLiteral("color: palette(dark)"));
    ZagranicaBtn = Ui::smallButton(QStringLiteral("Zagranica…"), this);
    ZagranicaBtn->setToolTip(QStringLiteral("Podróż zagraniczna: państwo, przekroczenie granicy, diety i ryczałty w walucie"));
    ZagranicaInfo = new QLabel(QStringLiteral("krajowa"), this);
    ZagranicaInfo->setWordWrap(true);
    Zagranica = new ForeignTripForm(db, this);
    Prywatny = new QCheckBox(QStringLiteral("samochód prywatny pracownika (zwrot za kilometry)"), this);
    PrywatnyNrRej = new QLineEdit(this);
    PrywatnyNrRej->setPlaceholderText(QStringLiteral("nr rejestracyjny"));
    // The registration is capped at 20 characters as it is typed.
    Ui::limitTyping(PrywatnyNrRej, 20);
    // A whole registration in view ("WGM 12345X"), however wide the kind's name beside it.
    PrywatnyNrRej->setMinimumWidth(PrywatnyNrRej->fontMetrics().horizontalAdvance(QStringLiteral("WGM 12345XY")) + 16);
    PrywatnyRodzaj = new QComboBox(this);
    // Each kind's number is the item data. Every later lookup goes through findData with that
    // number, not through the item's index.
    for (const PrivateCar::Kind kind : PrivateCar::kinds()) PrywatnyRodzaj->addItem(PrivateCar::name(kind), int(kind));
    PrywatnyPojemnosc = new QSpinBox(this);
    // 0 stands for no capacity entered; privateCar refuses it for kinds rated by capacity.
    PrywatnyPojemnosc->setRange(0, 20000);
    PrywatnyPojemnosc->setSuffix(QStringLiteral(" cm³"));
    PrywatnyInfo = new QLabel(this);
    PrywatnyInfo->setWordWrap(true);
    // Ticking the box, changing the kind and changing the capacity all refresh the private car's
    // rows and the transport combo through privateCarChanged.
    connect(Prywatny, &QCheckBox::toggled, this, guarded([this] { privateCarChanged(); }));
    connect(PrywatnyRodzaj, &QComboBox::currentIndexChanged, this, guarded([this] { privateCarChanged(); }));
    connect(PrywatnyPojemnosc, &QSpinBox::valueChanged, this, guarded([this] {
        // A car's kind follows its engine; a motorcycle or moped stays what was chosen.
        if (PrivateCar::byCapacity(PrivateCar::Kind(PrywatnyRodzaj->currentData().toInt())))
            PrywatnyRodzaj->setCurrentIndex(PrywatnyRodzaj->findData(int(PrivateCar::carOf(PrywatnyPojemnosc->value()))));
        privateCarChanged();
    }));
    Cel = new QLineEdit(this);
    Cel->setMaxLength(200);
    Polecil = new QLineEdit(this);
    Polecil->setPlaceholderText(QStringLiteral("imię i nazwisko"));
    Polecil->setMaxLength(80);
    PolecilStanowisko = new QLineEdit(this);
    PolecilStanowisko->setPlaceholderText(QStringLiteral("stanowisko"));
    PolecilStanowisko->setMaxLength(80);
    Srodek = new QComboBox(this);
    for (const TripOrder::Transport t : TripOrder::transports()) Srodek->addItem(TripOrder::name(t), int(t));
    Klasa = new QLineEdit(this);
    Klasa->setPlaceholderText(QStringLiteral("klasa (kolej, samolot)"));
    Klasa->setMaxLength(20);
    connect(Srodek, &QComboBox::currentIndexChanged, this, guarded([this] { transportChanged(); }));
    Godziny = new QCheckBox(QStringLiteral("&godziny:"), this);
    Godziny->setToolTip(QStringLiteral("Z godzinami wyjazdu i powrotu dieta wg przepisów (poniżej 8 h nie przysługuje, 8–12 h połowa…); "
                                       "bez nich: dni × stawka"));
    // The same 8:00 and 16:00 defaults are used by showHours, and by the calculator when there is
    // no decision yet.
    GodzinaWyjazdu = new QTimeEdit(QTime(8, 0), this);
    GodzinaPowrotu = new QTimeEdit(QTime(16, 0), this);
    for (QTimeEdit* e : {GodzinaWyjazdu, GodzinaPowrotu}) {
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        // Changing a time recomputes only while hours are ticked. Toggling the tick always
        // recomputes, so unticking falls back to days × rate.
        connect(e, &QTimeEdit::timeChanged, this, guarded([this] {
            if (Godziny->isChecked()) hoursChanged();
        }));
    }
    connect(Godziny, &QCheckBox::toggled, this, guarded([this] { hoursChanged(); }));
    BitBtn2 = new QPushButton(saveCaption, this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    // Enter anywhere in the window saves, as its main button does (a line break has no box here to go to).
    BitBtn2->setDefault(true);
    // Koniec too stays out of the default role, leaving Enter to the save button.
    BitBtn3->setAutoDefault(false);

    connect(DateTimePicker1, &QDateEdit::dateChanged, this, guarded([this] { DateTimePicker1Change(); }));
    connect(DateTimePicker2, &QDateEdit::dateChanged, this, guarded([this] { DateTimePicker2Change(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(PrzepisyBtn, &QPushButton::clicked, this, guarded([this] { PrzepisyBtnClick(); }));
    connect(ZagranicaBtn, &QPushButton::clicked, this, guarded([this] { ZagranicaBtnClick(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
}

void TripForm::buildLayout(const QString& extraLabel, QWidget* extraRow)
{
    // Puts a box and the button that fills it on one row, with the box taking the spare width.
    auto withButton = [this](QLineEdit* box, QPushButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        return row;
    };
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Numer Delegacji"), Edit1);
    form->addRow(QStringLiteral("&Zaliczka"), Edit7);
    form->addRow(QStringLiteral("Data &Od"), DateTimePicker1);
    form->addRow(QStringLiteral("Data &Do"), DateTimePicker2);
    auto* hours = new QHBoxLayout;
    hours->addWidget(Godziny);
    hours->addWidget(new QLabel(QStringLiteral("wyjazd"), this));
    hours->addWidget(GodzinaWyjazdu);
    hours->addWidget(new QLabel(QStringLiteral("powrót"), this));
    hours->addWidget(GodzinaPowrotu);
    hours->addStretch();
    form->addRow(QStringLiteral("Wyjazd i powrót"), hours);
    form->addRow(QStringLiteral("Ilość Dni"), Edit3);
    form->addRow(QStringLiteral("Diety"), withButton(Edit4, PrzepisyBtn));
    form->addRow(QString(), DietyInfo);
    form->addRow(QStringLiteral("Miejsce"), withButton(Edit2, BitBtn1));
    form->addRow(QStringLiteral("Hotel"), withButton(Edit5, BitBtn4));
    form->addRow(QStringLiteral("&Cel podróży"), Cel);
    // A row of two boxes (three parts to two): its label names the first, so that its mnemonic reaches it.
    auto twoBoxes = [&](const QString& text, QWidget* first, QWidget* second) {
        auto* row = new QHBoxLayout;
        row->addWidget(first, 3);
        row->addWidget(second, 2);
        auto* label = new QLabel(text, this);
        label->setBuddy(first);
        form->addRow(label, row);
    };
    twoBoxes(QStringLiteral("Polecenie &wydał"), Polecil, PolecilStanowisko);
    twoBoxes(QStringLiteral("Środek &transportu"), Srodek, Klasa);
    auto* abroad = new QHBoxLayout;
    abroad->addWidget(ZagranicaInfo, 1);
    abroad->addWidget(ZagranicaBtn, 0, Qt::AlignTop);
    form->addRow(QStringLiteral("Podróż"), abroad);
    form->addRow(QStringLiteral("Samochód"), DBGrid1);
    auto* own = new QHBoxLayout;
    own->addWidget(PrywatnyNrRej, 1);
    own->addWidget(PrywatnyRodzaj, 2);
    own->addWidget(PrywatnyPojemnosc, 1);
    form->addRow(QString(), Prywatny);
    form->addRow(QString(), own);
    form->addRow(QString(), PrywatnyInfo);
    // The extra row, when given, comes last before the buttons, under extraLabel.
    if (extraRow) form->addRow(extraLabel, extraRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addStretch();
    Ui::scrolledBody(this, body, buttons);
    resize(640, 760);
    // Down the window as it reads: dates and hours, the calculator beside the per diem, city, hotel,
    // the order, car.
    QWidget* last = extraRow && extraRow->focusPolicy() != Qt::NoFocus ? extraRow : DBGrid1;
    Ui::tabOrder({Edit1, Edit7, DateTimePicker1, DateTimePicker2, Godziny, GodzinaWyjazdu, GodzinaPowrotu, PrzepisyBtn, BitBtn1, BitBtn4, Cel,
                  Polecil, PolecilStanowisko, Srodek, Klasa, ZagranicaBtn, DBGrid1, Prywatny, PrywatnyNrRej, PrywatnyRodzaj, PrywatnyPojemnosc, last,
                  BitBtn2, BitBtn3});
    // Starts with no private car: unticked, empty registration, LargeCar and 0 cm³, its rows
    // hidden and no saved car.
    showPrivateCar(std::nullopt);
}

void TripForm::openCars(Cars::Order order)
{
    // Closed first so the data set reopens in the new order.
    IBTable1->close();
    Cars::openForTrip(*IBTable1, order);
}

void TripForm::setDates(const QDate& from, const QDate& to)
{
    // Signals are blocked so that setting both dates does not run DateTimePicker1Change or
    // DateTimePicker2Change. Those would recompute the per diem the caller has just decided.
    const QSignalBlocker a(DateTimePicker1), b(DateTimePicker2);
    DateTimePicker1->setDate(from);
    DateTimePicker2->setDate(to);
}

void TripForm::showDays()
{
    // Days count both ends and ignore the order of the dates. From 3 to 5 March, or from 5 to 3
    // March, gives |2| + 1 = 3 days; equal dates give 1.
    Edit3->setText(QString::number(std::llabs(DateTimePicker1->date().daysTo(DateTimePicker2->date())) + 1));
}

void TripForm::computeDaysAndPerDiem()
{
    showDays();
    const qint64 days = Edit3->text().toLongLong();
    try {
        // A one-day trip takes the day rate as it is; a longer trip takes the 2d rate for each
        // day.
        if (days == 1) {
            Edit4->setText(Rates::dayRate(db).text());
        } else {
            const std::optional<Money> perDay = Rates::current(db, QStringLiteral("2d"));
            if (!perDay)
                throw AppError(QStringLiteral("Brak aktualnej stawki diety wielodniowej (2d). Uzupełnij ją w menu Słowniki > Stawki."));
            // The multi-day rate must be whole złoty because the amount is computed in whole
            // złoty. For example, 4500 grosze ÷ 100 × 3 days shows "135".
            if (perDay->grosze() % 100 != 0)
                throw AppError(QStringLiteral("Stawka diety wielodniowej (2d) %1 nie jest liczbą całkowitą. Popraw ją w menu Słowniki > Stawki.")
                                   .arg(perDay->text()));
            Edit4->setText(QString::number(perDay->grosze() / 100 * days));
        }
    } catch (const AppError&) {
        Edit4->clear();  // never leave a per diem that belongs to other dates
        throw;
    }
}

void TripForm::datesChanged()
{
    if (Foreign) {  // the part in Poland is the foreign trip's window's, from its times
        showDays();
        return;
    }
    if (Godziny->isChecked()) {  // the hours stay, on the new dates
        hoursChanged();
        sayPerDiemChange(QStringLiteral("nowe daty, według godzin wyjazdu i powrotu"));
        return;
    }
    // The calculator's departure and return belonged to the old dates.
    Statutory.reset();
    // A failed computation leaves Edit4 empty. The note is still written before the error goes on,
    // so a saved trip's per diem shows as changed to "brak".
    try {
        computeDaysAndPerDiem();
    } catch (...) {
        sayPerDiemChange(QStringLiteral("nowe daty"));
        throw;
    }
    sayPerDiemChange(QStringLiteral("nowe daty, według aktualnych stawek"));
}

void TripForm::sayPerDiemChange(const QString& why)
{
    // Only a saved trip's per diem changes: it is compared with what was saved, whatever dates were
    // typed on the way; a new trip's has nothing to change from.
    const QString after = Edit4->text();
    auto amount = [](const QString& text) { return text.isEmpty() ? QStringLiteral("brak") : Money::parse(text).text(); };
    const QString before = savedPerDiem_.value_or(QString());
    // Both sides are normalized through Money, so two spellings of one amount count as equal. An
    // unchanged per diem shows the usual statutory note instead.
    if (before.isEmpty() || amount(before) == amount(after)) {
        showStatutory();
        return;
    }
    DietyInfo->setText(QStringLiteral("Dieta zmieniona z %1 na %2 (%3).").arg(amount(before), amount(after), why));
}

void TripForm::showStatutory()
{
    if (Foreign) return;  // the part in Poland is the foreign trip window's
    // With Statutory set, the note describes its decision; otherwise it names the days × rate
    // rule.
    DietyInfo->setText(Statutory ? QStringLiteral("Wg przepisów: ") + Statutory->describe()
                                 : QStringLiteral("Bez godzin wyjazdu i powrotu: dni × stawka."));
}

void TripForm::hoursChanged()
{
    // Unticked, the hours no longer count: any decision is dropped and the amount goes back to
    // days × rate.
    if (!Godziny->isChecked()) {
        Statutory.reset();
        computeDaysAndPerDiem();
        showStatutory();
        return;
    }
    // Departure goes on the earlier date and return on the later one, whatever order the pickers
    // are in.
    const QDate from = std::min(DateTimePicker1->date(), DateTimePicker2->date());
    const QDate to = std::max(DateTimePicker1->date(), DateTimePicker2->date());
    // A previous decision's other choices are kept; only its departure and return are replaced.
    PerDiem::Decision d = Statutory ? *Statutory : PerDiem::Decision{};
    d.departure = QDateTime(from, GodzinaWyjazdu->time());
    d.arrival = QDateTime(to, GodzinaPowrotu->time());
    // This happens only on a one-day trip, for example leaving at 16:00 and returning at 08:00 on
    // the same date. The box is cleared, and Statutory keeps its last valid decision.
    if (d.arrival < d.departure) {
        DietyInfo->setText(QStringLiteral("Powrót nie może być wcześniej niż wyjazd: popraw godziny."));
        Edit4->clear();
        return;
    }
    Statutory = d;
    // Statutory is stored first. The amount then comes from that decision with the current day
    // rate.
    Edit4->setText(PerDiem::withLumpSums(d, Rates::dayRate(db)).amount.text());
    showStatutory();
}

void TripForm::showHours()
{
    // Blocked so that showing the tick and the times does not call hoursChanged and recompute what
    // Statutory already holds.
    const QSignalBlocker a(Godziny), b(GodzinaWyjazdu), c(GodzinaPowrotu);
    Godziny->setChecked(bool(Statutory));
    GodzinaWyjazdu->setTime(Statutory ? Statutory->departure.time() : QTime(8, 0));
    GodzinaPowrotu->setTime(Statutory ? Statutory->arrival.time() : QTime(16, 0));
    // For a foreign trip the hours belong to the foreign trip's window, so these controls are
    // disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{Godziny, GodzinaWyjazdu, GodzinaPowrotu}) w->setEnabled(!Foreign);
}

void TripForm::PrzepisyBtnClick()
{
    const QDate from = std::min(DateTimePicker1->date(), DateTimePicker2->date());
    const QDate to = std::max(DateTimePicker1->date(), DateTimePicker2->date());
    // The calculator starts from what it decided before, or from the trip's dates.
    const PerDiem::Decision start = Statutory ? *Statutory : PerDiem::Decision{QDateTime(from, QTime(8, 0)), QDateTime(to, QTime(16, 0))};
    const auto outcome = Przepisy->calculate(start);
    // A cancelled calculator changes nothing.
    if (!outcome) return;
    // What the calculator decided becomes the trip's: its dates and days follow the departure and return.
    const QString before = Edit4->text();
    Statutory = outcome->decision;
    // setDates blocks the pickers' signals, so datesChanged does not replace the calculator's
    // amount with days × rate.
    setDates(outcome->decision.departure.date(), outcome->decision.arrival.date());
    showDays();
    Edit4->setText(outcome->amount);
    showHours();
    showStatutory();
    // The note of change goes on its own line, before the statutory description that showStatutory
    // has just written.
    if (!before.isEmpty() && Money::parse(before).text() != outcome->amount)
        DietyInfo->setText(QStringLiteral("Dieta zmieniona z %1 na %2.\n").arg(Money::parse(before).text(), outcome->amount)
                           + DietyInfo->text());
}

void TripForm::ZagranicaBtnClick()
{
    const QDate from = std::min(DateTimePicker1->date(), DateTimePicker2->date());
    const QDate to = std::max(DateTimePicker1->date(), DateTimePicker2->date());
    // The foreign window gets the current foreign data (empty for a domestic trip), the dates in
    // order, and whether the transport is one not by ticket.
    const auto outcome = Zagranica->edit(Foreign, from, to, !TripOrder::byTicket(transport()));
    // Domestic drops the foreign part but leaves Edit4 as it was. A choice other than Domestic or
    // Foreign changes no data, though the hours and the label are redrawn.
    if (outcome.choice == ForeignTripForm::Choice::Domestic) Foreign.reset();
    if (outcome.choice == ForeignTripForm::Choice::Foreign) {
        // The trip's dates follow leaving home and coming back; "Diety" is the part in Poland.
        Foreign = outcome.data;
        // The statutory decision is dropped, because the domestic part's per diem now comes from
        // the foreign data.
        Statutory.reset();
        setDates(Foreign->departure.date(), Foreign->arrival.date());
        showDays();
        Edit4->setText(Foreign->domesticPerDiem.text());
        DietyInfo->clear();
    }
    showHours();
    showForeign();
}

void TripForm::showForeign()
{
    if (!Foreign) {
        ZagranicaInfo->setText(QStringLiteral("krajowa"));
        return;
    }
    // The label lists each stage's country in order and the allowances in the foreign currency.
    // The advance is added only when it is above zero.
    const ForeignTrip::Figures f = ForeignTrip::compute(*Foreign);
    QStringList countries;
    for (const ForeignTrip::Stage& s : Foreign->stages()) countries << s.country;
    ZagranicaInfo->setText(QStringLiteral("zagraniczna: %1, należności %2%3 (przeliczone na zł przy zapisie). "
                                          "Diety i Zaliczka powyżej: część krajowa w złotych.")
                               .arg(countries.join(QStringLiteral(", ")), f.allowancesText(),
                                    Foreign->advance > Money() ? QStringLiteral(", zaliczka %1 %2").arg(Foreign->advance.text(), Foreign->currency)
                                                               : QString()));
}

void TripForm::storeForeign(qint64 trip, Money perDiem, Money advance, const QDate& settlement, bool settled)
{
    // This window's domestic amounts are written into the foreign data before it is stored, so the
    // stored and shown amounts agree.
    if (Foreign) {
        Foreign->domesticPerDiem = perDiem;
        Foreign->domesticAdvance = advance;
    }
    // store is called even when there is no foreign part. Conversion to złoty happens only for a
    // foreign trip, with the settlement date and settled flag given.
    ForeignTrip::store(db, trip, Foreign);
    if (Foreign) ForeignTrip::convert(db, trip, settlement, settled);
}

void TripForm::BitBtn1Click()
{
    // The chooser starts at the typed city and, for a foreign trip, at its country. A cancel
    // leaves the place as it was.
    if (const auto city = cities.choose(Edit2->text(), Foreign ? Foreign->country : QString())) Edit2->setText(*city);
}

void TripForm::BitBtn4Click()
{
    // A cancelled choice keeps HotelId; the name is refreshed either way.
    if (const auto hotel = hotels.choose(HotelId)) HotelId = *hotel;
    showHotelName();
}


void TripForm::showHotelName()
{
    if (HotelId == 0) {  // no hotel chosen (a closed, empty list): nothing to look up
        Edit5->clear();
        return;
    }
    Edit5->setText(THotel::nameOf(db, HotelId));
}

Money TripForm::advance() const { return Money::typed(Edit7->text(), QStringLiteral("Zaliczka")); }

void TripForm::requireNumberAndPlace() const
{
    // The box that is wrong gets the focus before the error is thrown.
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        throw AppError(QStringLiteral("Numer Delegacji: wpisz numer delegacji."));
    }
    if (Edit2->text().trimmed().isEmpty()) {
        // The place is a display box filled by the chooser, so the focus goes to the chooser's
        // button.
        BitBtn1->setFocus();
        throw AppError(QStringLiteral("Miejsce: wybierz miejscowość przyciskiem „…”."));
    }
}

Money TripForm::perDiem() const
{
    // An empty box, left by missing rates or by invalid hours, blocks saving.
    if (Edit4->text().isEmpty())
        throw AppError(QStringLiteral("Nie można zapisać delegacji bez diety: uzupełnij aktualne stawki w menu Słowniki > Stawki."));
    return Money::parse(Edit4->text());
}

QString TripForm::selectedCar(const QString& field) const { return IBTable1->fieldByName(field).asString(); }

void TripForm::clearEdits()
{
    // Only the text boxes are cleared; Statutory, Foreign, HotelId and the private car keep their
    // values.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Cel, Polecil, PolecilStanowisko, Klasa}) e->clear();
}

TripOrder::Transport TripForm::transport() const { return TripOrder::Transport(Srodek->currentData().toInt()); }

void TripForm::transportChanged()
{
    const TripOrder::Transport t = transport();
    {
        // Blocked so the tick does not run privateCarChanged, which would set the transport back;
        // it runs once below instead.
        const QSignalBlocker block(Prywatny);
        Prywatny->setChecked(t == TripOrder::Transport::PrivateCar);
    }
    // A transport by ticket has no place for a private car, so the tick is disabled.
    Prywatny->setEnabled(!TripOrder::byTicket(t));
    privateCarChanged();
}

TripOrder::Order TripForm::order() const
{
    // Free texts are simplified: ends trimmed and runs of whitespace made one space.
    return {Cel->text().simplified(), Polecil->text().simplified(), PolecilStanowisko->text().simplified(), transport(), Klasa->text().simplified()};
}

void TripForm::showOrder(const std::optional<TripOrder::Order>& o)
{
    Cel->setText(o ? o->purpose : QString());
    Polecil->setText(o ? o->orderedBy : QString());
    PolecilStanowisko->setText(o ? o->orderedByPosition : QString());
    Klasa->setText(o ? o->travelClass : QString());
    // Blocked so that showing the transport does not run transportChanged and untick the private
    // car.
    const QSignalBlocker block(Srodek);
    // A trip entered before the order was kept: its car says how it went.
    const TripOrder::Transport t = o ? o->transport : Prywatny->isChecked() ? TripOrder::Transport::PrivateCar : TripOrder::Transport::CompanyCar;
    // With no order the tick decides, so showPrivateCar must run before showOrder for this
    // fallback to reflect the trip.
    Srodek->setCurrentIndex(Srodek->findData(int(t)));
    Prywatny->setEnabled(!TripOrder::byTicket(t));
    // The company car grid is enabled only for transports that need a company car.
    DBGrid1->setEnabled(TripOrder::needsCompanyCar(t));
}

std::optional<PrivateCar::Car> TripForm::privateCar() const
{
    // Unticked means no private car and nothing to check.
    if (!Prywatny->isChecked()) return std::nullopt;
    PrivateCar::Car car;
    car.registration = PrywatnyNrRej->text().trimmed();
    if (car.registration.isEmpty()) {
        PrywatnyNrRej->setFocus();
        throw AppError(QStringLiteral("Samochód prywatny: wpisz numer rejestracyjny."));
    }
    car.kind = PrivateCar::Kind(PrywatnyRodzaj->currentData().toInt());
    car.capacity = PrywatnyPojemnosc->value();
    // Kinds rated by capacity need one, and 0 is the spin box's empty value.
    if (PrivateCar::byCapacity(car.kind) && car.capacity <= 0) {
        PrywatnyPojemnosc->setFocus();
        throw AppError(QStringLiteral("Samochód prywatny: wpisz pojemność silnika (cm³); od niej zależy stawka za kilometr."));
    }
    // A car's rate follows its engine: a 1600 cm³ car is not refunded as one up to 900 cm³.
    if (PrivateCar::byCapacity(car.kind) && PrivateCar::carOf(car.capacity) != car.kind) {
        PrywatnyRodzaj->setFocus();
        throw AppError(QStringLiteral("Samochód prywatny: pojemność %1 cm³ to %2; popraw rodzaj albo pojemność.")
                           .arg(car.capacity)
                           .arg(PrivateCar::name(PrivateCar::carOf(car.capacity))));
    }
    // The rate the trip was saved with stays while its kind does: a later change of the rates is for new trips.
    car.rate = savedPrivate_ && savedPrivate_->kind == car.kind ? savedPrivate_->rate : PrivateCar::currentRate(db, car.kind);
    return car;
}

void TripForm::showPrivateCar(const std::optional<PrivateCar::Car>& car)
{
    // The car shown becomes the saved baseline. privateCar and privateCarChanged keep its rate
    // while the kind stays the same.
    savedPrivate_ = car;
    {
        // Blocked so each setting does not run privateCarChanged on half-set values; it runs once
        // after.
        const QSignalBlocker a(Prywatny), b(PrywatnyRodzaj), c(PrywatnyPojemnosc);
        Prywatny->setChecked(bool(car));
        PrywatnyNrRej->setText(car ? car->registration : QString());
        // With no car, the form shows LargeCar and 0 cm³.
        PrywatnyRodzaj->setCurrentIndex(PrywatnyRodzaj->findData(int(car ? car->kind : PrivateCar::Kind::LargeCar)));
        PrywatnyPojemnosc->setValue(car ? car->capacity : 0);
    }
    privateCarChanged();
}

void TripForm::privateCarChanged()
{
    const bool own = Prywatny->isChecked();
    {
        // The tick and the means of transport say the same.
        const QSignalBlocker block(Srodek);
        // Unticking moves only a private-car transport to a company car; other transports stay.
        // The block keeps transportChanged from setting the tick again.
        if (own) Srodek->setCurrentIndex(Srodek->findData(int(TripOrder::Transport::PrivateCar)));
        else if (transport() == TripOrder::Transport::PrivateCar) Srodek->setCurrentIndex(Srodek->findData(int(TripOrder::Transport::CompanyCar)));
    }
    DBGrid1->setEnabled(TripOrder::needsCompanyCar(transport()));
    // The registration, kind, capacity and note are shown only while the box is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{PrywatnyNrRej, PrywatnyRodzaj, PrywatnyPojemnosc, PrywatnyInfo}) w->setVisible(own);
    if (!own) return;
    const auto kind = PrivateCar::Kind(PrywatnyRodzaj->currentData().toInt());
    // The saved rate applies only while the kind is the one saved; any other kind shows the
    // current rate.
    const bool kept = savedPrivate_ && savedPrivate_->kind == kind;
    try {
        const Money rate = kept ? savedPrivate_->rate : PrivateCar::currentRate(db, kind);
        const Money statutory = PrivateCar::statutoryRate(kind);
        // For example, a rate of 1.15 zł against a statutory 0.89 zł adds a note that 0.26 zł per
        // km is taxable income. A saved car also shows its refund so far.
        PrywatnyInfo->setText(QStringLiteral("Zwrot %1 zł za 1 km%2; kilometry wpisuje się w Kilometrówce delegacji.%3%4")
                                  .arg(rate.text(), kept ? QStringLiteral(" (stawka z dnia zapisu delegacji)") : QString(),
                                       savedPrivate_ ? QStringLiteral(" Dotąd: %1 zł.").arg(savedPrivate_->refund.text()) : QString(),
                                       rate > statutory ? QStringLiteral(" Stawka wyższa niż ustawowa %1 zł: nadwyżka %2 zł za 1 km jest "
                                                                         "przychodem pracownika do opodatkowania.")
                                                              .arg(statutory.text(), (rate - statutory).text())
                                                        : QString()));
    } catch (const AppError& e) {
        // A failing rate lookup shows its message in place of the rate.
        PrywatnyInfo->setText(e.text());
    }
}
