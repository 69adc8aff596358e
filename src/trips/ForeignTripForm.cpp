/*
 * Edits the part abroad of a trip in a modal dialog: edit() fills the boxes from a stored
 * ForeignTrip::Data or from defaults over the trip's dates, and returns the user's choice together
 * with the data read back by current(). The stages live in stages_, while one set of boxes
 * (country, crossing, meals, nights, towns) shows only the stage at index stage_. Switching stages
 * first writes those boxes back through shownStage(), then loads the other stage with showStage().
 * Every edit calls recompute(), which rebuilds the data and prints the computation in the
 * currencies into Wynik. Signal blockers keep recompute() from running while boxes are only partly
 * filled.
 */
#include "trips/ForeignTripForm.h"
#include "staff/Rates.h"
#include "dictionaries/ForeignRates.h"
#include "platform/Error.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ForeignTripForm::ForeignTripForm(Database& db, QWidget* parent) : Form(QStringLiteral("Podróż zagraniczna"), parent), db(db)
{
    // Each date-time box, count box and tick box recomputes on every change; the blockers in
    // edit() and showStage() silence them while the boxes are being filled.
    auto dateTime = [this] { return Ui::dateTimeBox(this, [this] { recompute(); }); };
    auto count = [this] { return Ui::countBox(this, [this] { recompute(); }); };
    auto tick = [this](const QString& text) {
        auto* c = new QCheckBox(text, this);
        connect(c, &QCheckBox::toggled, this, [this] { recompute(); });
        return c;
    };
    Etap = new QComboBox(this);
    // Switching stages stores the boxes into the stage shown until now, then shows the chosen one.
    // An index below 0 or the stage already shown does nothing.
    connect(Etap, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == stage_) return;
        stages_[stage_] = shownStage();
        showStage(index);
    });
    DodajEtap = new QPushButton(QStringLiteral("Dodaj &etap"), this);
    DodajEtap->setToolTip(QStringLiteral("Kolejne państwo podróży: diety, limit i ryczałty tego państwa od wjazdu do niego"));
    UsunEtap = new QPushButton(QStringLiteral("Usuń etap"), this);
    connect(DodajEtap, &QPushButton::clicked, this, guarded([this] { addStage(); }));
    connect(UsunEtap, &QPushButton::clicked, this, guarded([this] { removeStage(); }));
    Panstwo = new QComboBox(this);
    // A new country recomputes, then refills the stage list. That list takes the shown stage's
    // name from the boxes, not from stages_.
    connect(Panstwo, &QComboBox::currentIndexChanged, this, [this] {
        recompute();
        fillStages();
    });
    Od = dateTime();
    Wyjazd = dateTime();
    GranicaWyjazd = dateTime();
    GranicaPowrot = dateTime();
    Powrot = dateTime();
    Sniadania = count();
    Obiady = count();
    Kolacje = count();
    PelneWyzywienie = tick(QStringLiteral("zapewnione &całodzienne bezpłatne wyżywienie (25% diety)"));
    // Full board counts a quarter of the per diem and ignores meals, so the meal counts are greyed
    // out while it is ticked. showStage() sets the same state when it loads a stage.
    connect(PelneWyzywienie, &QCheckBox::toggled, this, [this](bool on) {
        for (QSpinBox* b : {Sniadania, Obiady, Kolacje}) b->setEnabled(!on);
    });
    NoclegiFaktura = count();
    NoclegiRyczalt = count();
    ZgodaLimit = tick(QStringLiteral("pracodawca zgodził się na hotel ponad limit"));
    Komunikacja = tick(QStringLiteral("ryczałt na komunikację miejscową (10% diety za rozpoczętą dobę)"));
    Dojazdy = count();
    ZaliczkaWaluta = new QLineEdit(this);
    connect(ZaliczkaWaluta, &QLineEdit::textChanged, this, [this] { recompute(); });
    DataZaliczki = Ui::datePicker(this);
    connect(DataZaliczki, &QDateEdit::dateChanged, this, [this] { recompute(); });
    ZaliczkaWZlotych = tick(QStringLiteral("wypłacona w złotych po kursie NBP z dnia wypłaty"));
    Wynik = new QLabel(this);
    Wynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Wynik->setWordWrap(true);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    KrajowaBtn = new QPushButton(QStringLiteral("Podróż krajowa"), this);
    KrajowaBtn->setToolTip(QStringLiteral("Delegacja bez części zagranicznej"));
    AnulujBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    // Only OK is the default button, so Enter in any box tries to save rather than switch to a
    // domestic trip or add a stage.
    for (QPushButton* b : {KrajowaBtn, AnulujBtn, DodajEtap, UsunEtap}) b->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    // Choosing a domestic trip skips the order check in OkBtnClick(); edit() still returns the
    // current() data, with Choice::Domestic.
    connect(KrajowaBtn, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Domestic;
        accept();
    });
    connect(AnulujBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("W&yjazd z miejscowości"), Wyjazd);
    form->addRow(QStringLiteral("Przekroczenie granicy – &wyjazd"), GranicaWyjazd);
    form->addRow(QStringLiteral("Przekroczenie granicy – p&owrót"), GranicaPowrot);
    form->addRow(QStringLiteral("Powrót do &miejscowości"), Powrot);
    auto* stages = new QHBoxLayout;
    stages->addWidget(Etap, 1);
    stages->addWidget(DodajEtap);
    stages->addWidget(UsunEtap);
    form->addRow(QStringLiteral("E&tap (państwo)"), stages);
    form->addRow(QStringLiteral("&Państwo"), Panstwo);
    form->addRow(QStringLiteral("Wjazd do państwa"), Od);
    form->addRow(QStringLiteral("Zapewnione ś&niadania"), Sniadania);
    form->addRow(QStringLiteral("Zapewnione o&biady"), Obiady);
    form->addRow(QStringLiteral("Zapewnione &kolacje"), Kolacje);
    form->addRow(QString(), PelneWyzywienie);
    form->addRow(QStringLiteral("Noclegi z &fakturą"), NoclegiFaktura);
    form->addRow(QString(), ZgodaLimit);
    form->addRow(QStringLiteral("Noclegi bez faktury (&ryczałt)"), NoclegiRyczalt);
    form->addRow(QString(), Komunikacja);
    form->addRow(QStringLiteral("&Dojazdy na dworzec / lotnisko (miejscowości)"), Dojazdy);
    form->addRow(QStringLiteral("&Zaliczka w walucie"), ZaliczkaWaluta);
    form->addRow(QStringLiteral("Data &wypłaty zaliczki"), DataZaliczki);
    form->addRow(QString(), ZaliczkaWZlotych);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KrajowaBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AnulujBtn);
    auto* body = new QVBoxLayout;
    body->addLayout(form);
    body->addWidget(Wynik, 1);
    Ui::scrolledBody(this, body, buttons);
    resize(640, 760);
}

// Lists the dictionary's countries as "name (currency)" and keeps countryIds_ at the same indexes,
// so a combo index maps to a country id. The blocker keeps the clearing from firing the country
// change.
void ForeignTripForm::fillCountries()
{
    const QSignalBlocker block(Panstwo);
    Panstwo->clear();
    countryIds_.clear();
    for (const auto& c : ForeignRates::all(db)) {
        Panstwo->addItem(QStringLiteral("%1 (%2)").arg(c.name, c.currency));
        countryIds_ << c.id;
    }
}

ForeignTripForm::Outcome ForeignTripForm::edit(const std::optional<ForeignTrip::Data>& start, const QDate& from, const QDate& to, bool byCar)
{
    byCar_ = byCar;
    fillCountries();
    domesticRate_ = Rates::dayRate(db);
    // The dictionary is read before any box changes, so an empty one refuses the dialog with
    // nothing touched.
    if (countryIds_.isEmpty())
        throw AppError(QStringLiteral("Słownik diet zagranicznych jest pusty: uzupełnij go w menu Słowniki > Diety zagraniczne."));
    start_ = start;
    choice_ = Choice::Cancelled;
    ForeignTrip::Data d = start ? *start : ForeignTrip::Data{};
    // A new part abroad spans the trip's dates: out at 06:00 and over the border at 08:00 on the
    // first day, back over the border at 16:00 and home at 18:00 on the last. The advance date
    // defaults to the first day.
    if (!start) {
        d.departure = QDateTime(from, QTime(6, 0));
        d.borderOut = QDateTime(from, QTime(8, 0));
        d.borderBack = QDateTime(to, QTime(16, 0));
        d.arrival = QDateTime(to, QTime(18, 0));
        d.advanceDate = from;
    }
    {
        // While these boxes are filled, stages_ may still hold the stages of an earlier call.
        // Blocking their signals keeps recompute() from reading those stages before showStage(0)
        // below.
        std::vector<QSignalBlocker> blocks;
        for (QObject* o : std::initializer_list<QObject*>{Wyjazd, Powrot, GranicaWyjazd, GranicaPowrot, ZgodaLimit, Komunikacja, ZaliczkaWaluta,
                                                          DataZaliczki, ZaliczkaWZlotych})
            blocks.emplace_back(o);
        Wyjazd->setDateTime(d.departure);
        Powrot->setDateTime(d.arrival);
        GranicaWyjazd->setDateTime(d.borderOut);
        GranicaPowrot->setDateTime(d.borderBack);
        ZgodaLimit->setChecked(d.consentAboveLimit);
        Komunikacja->setChecked(d.localTransport);
        // A zero advance leaves the box empty, which current() reads back as zero.
        ZaliczkaWaluta->setText(d.advance == Money() ? QString() : d.advance.text());
        DataZaliczki->setDate(d.advanceDate.isValid() ? d.advanceDate : from);
        ZaliczkaWZlotych->setChecked(d.advanceInZloty);
    }
    if (byCar) {
        // Travelling abroad by car, the employee has no fares to and from stations nor in town.
        d.localTransport = false;
        // Station towns are cleared in every stage, not only the one shown, before the stages are
        // loaded into stages_.
        QList<ForeignTrip::Stage> all = d.stages();
        for (ForeignTrip::Stage& s : all) s.stationTowns = 0;
        d.setStages(all);
        const QSignalBlocker block(Komunikacja);
        Komunikacja->setChecked(false);
    }
    const QString carNote = QStringLiteral("Podróż samochodem: ryczałty na dojazdy i komunikację miejscową nie przysługują.");
    Komunikacja->setEnabled(!byCar);
    Dojazdy->setEnabled(!byCar);
    Komunikacja->setToolTip(byCar ? carNote : QString());
    Dojazdy->setToolTip(byCar ? carNote : QString());
    // showStage(0) loads the destination's boxes, refreshes the stage list and computes once.
    stages_ = d.stages();
    stage_ = 0;
    showStage(0);
    Panstwo->setFocus();
    // Closing the dialog any way other than accept() returns a default Outcome, whose choice is
    // Cancelled.
    if (ModalHost::show(*this) != QDialog::Accepted) return {};
    return {choice_, current()};
}

ForeignTrip::Stage ForeignTripForm::shownStage() const
{
    // Starts from the stored stage, or a default one if stage_ is out of range, so fields without
    // a box are kept.
    ForeignTrip::Stage s = stages_.value(stage_);
    const qint64 id = countryIds_.value(Panstwo->currentIndex());
    // The country's rates are taken when the country is chosen; a trip keeps those it was entered with.
    if (s.countryId != id) {
        // If the id is not found in the dictionary, the stage keeps its stored country and rates.
        if (const auto c = ForeignRates::find(db, id)) {
            s.countryId = c->id;
            s.country = c->name;
            s.currency = c->currency;
            s.perDiemRate = c->perDiem;
            s.hotelLimit = c->hotelLimit;
        }
    }
    // The first stage always begins at the border crossing on the way out, whatever Od shows.
    s.from = stage_ == 0 ? GranicaWyjazd->dateTime() : Od->dateTime();
    s.meals = {Sniadania->value(), Obiady->value(), Kolacje->value()};
    s.fullBoard = PelneWyzywienie->isChecked();
    s.invoiceNights = NoclegiFaktura->value();
    s.lumpSumNights = NoclegiRyczalt->value();
    s.stationTowns = Dojazdy->value();
    return s;
}

void ForeignTripForm::showStage(int index)
{
    stage_ = index;
    const ForeignTrip::Stage& s = stages_[index];
    {
        std::vector<QSignalBlocker> blocks;
        for (QObject* o : std::initializer_list<QObject*>{Panstwo, Od, Sniadania, Obiady, Kolacje, PelneWyzywienie, NoclegiFaktura, NoclegiRyczalt, Dojazdy})
            blocks.emplace_back(o);
        // A country no longer in the dictionary shows the first entry instead. Because the ids
        // then differ, reading the boxes back takes that first country's rates.
        const int country = countryIds_.indexOf(s.countryId);
        Panstwo->setCurrentIndex(country >= 0 ? country : 0);
        // The first stage begins at the border on the way out, typed above.
        Od->setDateTime(index == 0 ? GranicaWyjazd->dateTime() : s.from);
        Od->setEnabled(index > 0);
        Sniadania->setValue(s.meals.breakfasts);
        Obiady->setValue(s.meals.lunches);
        Kolacje->setValue(s.meals.dinners);
        PelneWyzywienie->setChecked(s.fullBoard);
        for (QSpinBox* b : {Sniadania, Obiady, Kolacje}) b->setEnabled(!s.fullBoard);
        NoclegiFaktura->setValue(s.invoiceNights);
        NoclegiRyczalt->setValue(s.lumpSumNights);
        Dojazdy->setValue(s.stationTowns);
    }
    // The destination cannot be removed; only later countries can.
    UsunEtap->setEnabled(index > 0);
    fillStages();
    recompute();
}

void ForeignTripForm::fillStages()
{
    // Blocked so that clearing and refilling do not fire the stage change, which would write the
    // boxes into a stage.
    const QSignalBlocker block(Etap);
    const ForeignTrip::Stage shown = shownStage();
    Etap->clear();
    for (int i = 0; i < stages_.size(); ++i)
        Etap->addItem(QStringLiteral("%1. %2").arg(i + 1).arg(i == stage_ ? shown.country : stages_[i].country));
    Etap->setCurrentIndex(stage_);
}

void ForeignTripForm::addStage()
{
    // The shown stage is stored first. The new stage copies the last one in the list, its country
    // and rates included.
    stages_[stage_] = shownStage();
    // The next country from a day after the last one began, inside the time abroad; its crossing is typed next.
    ForeignTrip::Stage next = stages_.last();
    const QDateTime back = GranicaPowrot->dateTime();
    // The new crossing is one day after the last stage began, but never later than halfway to the
    // crossing back. Example: the last stage starts on day 1 at 08:00 and the crossing back is day
    // 2 at 16:00. A day later gives day 2 08:00; halfway (32 h / 2) gives day 2 00:00; the earlier
    // one is taken.
    next.from = std::min(next.from.addDays(1), next.from.addSecs(next.from.secsTo(back) / 2));
    next.meals = {};
    next.fullBoard = false;
    next.invoiceNights = next.lumpSumNights = next.stationTowns = 0;
    stages_ << next;
    showStage(stages_.size() - 1);
    Od->setFocus();
}

void ForeignTripForm::removeStage()
{
    // The destination stays. A removed later stage needs no write-back, since its boxes go with
    // it.
    if (stage_ == 0) return;
    stages_.removeAt(stage_);
    showStage(stage_ - 1);
}

ForeignTrip::Data ForeignTripForm::current() const
{
    // Starts from start_, so fields the dialog has no box for (the złoty advance among them) are
    // kept. setStages() splits the list into the destination's fields and `later`.
    ForeignTrip::Data d = start_ ? *start_ : ForeignTrip::Data{};
    QList<ForeignTrip::Stage> all = stages_;
    all[stage_] = shownStage();
    d.setStages(all);
    d.departure = Wyjazd->dateTime();
    d.arrival = Powrot->dateTime();
    d.borderOut = GranicaWyjazd->dateTime();
    d.borderBack = GranicaPowrot->dateTime();
    // The domestic per diem is recomputed from the four times, at the day rate read when edit()
    // opened.
    d.domesticPerDiem = ForeignTrip::domestic(d, domesticRate_).amount;
    d.consentAboveLimit = ZgodaLimit->isChecked();
    d.localTransport = Komunikacja->isChecked();
    // An empty box means no advance. Anything else must parse as money, and a typo is reported
    // from here, both in recompute() and in OkBtnClick().
    d.advance = ZaliczkaWaluta->text().trimmed().isEmpty() ? Money() : Money::typed(ZaliczkaWaluta->text(), QStringLiteral("Zaliczka w walucie"));
    d.advanceDate = DataZaliczki->date();
    d.advanceInZloty = ZaliczkaWZlotych->isChecked();
    return d;
}

void ForeignTripForm::recompute()
{
    try {
        const ForeignTrip::Data d = current();
        // While the first stage is shown, Od follows the border crossing typed above.
        if (stage_ == 0) Od->setDateTime(GranicaWyjazd->dateTime());
        // The rates are known at saving and at the settlement.
        Wynik->setText(ForeignTrip::compute(d).lines(d, false).join(QLatin1Char('\n')));
    } catch (const AppError& e) {
        // This runs on every keystroke, so a refusal is shown in the result label rather than as a
        // message.
        Wynik->setText(e.text());
    }
}

void ForeignTripForm::OkBtnClick()
{
    const ForeignTrip::Data d = current();  // a typo in the advance is said here
    // A refusal leaves the dialog open with the boxes as typed.
    if (const QString problem = ForeignTrip::orderProblem(d); !problem.isEmpty()) throw AppError(problem);
    choice_ = Choice::Foreign;
    accept();
}
