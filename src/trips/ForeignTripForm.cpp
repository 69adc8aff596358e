#include "trips/ForeignTripForm.h"
#include "dictionaries/ForeignRates.h"
#include "platform/Error.h"
#include "platform/db/Statement.h"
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
    auto dateTime = [this] { return Ui::dateTimeBox(this, [this] { recompute(); }); };
    auto count = [this] { return Ui::countBox(this, [this] { recompute(); }); };
    auto tick = [this](const QString& text) {
        auto* c = new QCheckBox(text, this);
        connect(c, &QCheckBox::toggled, this, [this] { recompute(); });
        return c;
    };
    Panstwo = new QComboBox(this);
    connect(Panstwo, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    Wyjazd = dateTime();
    GranicaWyjazd = dateTime();
    GranicaPowrot = dateTime();
    Powrot = dateTime();
    Sniadania = count();
    Obiady = count();
    Kolacje = count();
    NoclegiFaktura = count();
    NoclegiRyczalt = count();
    ZgodaLimit = tick(QStringLiteral("pracodawca zgodził się na hotel ponad limit"));
    Komunikacja = tick(QStringLiteral("ryczałt na komunikację miejscową (10% diety za rozpoczętą dobę)"));
    Dojazdy = count();
    ZaliczkaWaluta = new QLineEdit(this);
    connect(ZaliczkaWaluta, &QLineEdit::textChanged, this, [this] { recompute(); });
    DataZaliczki = Ui::datePicker(this);
    Wynik = new QLabel(this);
    Wynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Wynik->setWordWrap(true);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    KrajowaBtn = new QPushButton(QStringLiteral("Podróż krajowa"), this);
    KrajowaBtn->setToolTip(QStringLiteral("Delegacja bez części zagranicznej"));
    AnulujBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* b : {KrajowaBtn, AnulujBtn}) b->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    connect(KrajowaBtn, &QPushButton::clicked, this, [this] {
        choice_ = Choice::Domestic;
        accept();
    });
    connect(AnulujBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Państwo"), Panstwo);
    form->addRow(QStringLiteral("W&yjazd z miejscowości"), Wyjazd);
    form->addRow(QStringLiteral("Przekroczenie granicy – &wyjazd"), GranicaWyjazd);
    form->addRow(QStringLiteral("Przekroczenie granicy – p&owrót"), GranicaPowrot);
    form->addRow(QStringLiteral("Powrót do &miejscowości"), Powrot);
    form->addRow(QStringLiteral("Zapewnione ś&niadania"), Sniadania);
    form->addRow(QStringLiteral("Zapewnione o&biady"), Obiady);
    form->addRow(QStringLiteral("Zapewnione &kolacje"), Kolacje);
    form->addRow(QStringLiteral("Noclegi z &fakturą"), NoclegiFaktura);
    form->addRow(QString(), ZgodaLimit);
    form->addRow(QStringLiteral("Noclegi bez faktury (&ryczałt)"), NoclegiRyczalt);
    form->addRow(QString(), Komunikacja);
    form->addRow(QStringLiteral("&Dojazdy na dworzec / lotnisko (miejscowości)"), Dojazdy);
    form->addRow(QStringLiteral("&Zaliczka w walucie"), ZaliczkaWaluta);
    form->addRow(QStringLiteral("Data &wypłaty zaliczki"), DataZaliczki);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(KrajowaBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AnulujBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Wynik, 1);
    layout->addLayout(buttons);
    resize(620, 680);
}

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

ForeignTripForm::Outcome ForeignTripForm::edit(const std::optional<ForeignTrip::Data>& start, const QDate& from, const QDate& to)
{
    fillCountries();
    Statement rate(db);
    rate.exec(QStringLiteral("Select \"Wartosc\" from \"Stawki\" where \"Aktualne\"='1' and \"Parent\"='1d';"));
    if (rate.value().isNull())
        throw AppError(QStringLiteral("Brak aktualnej stawki diety jednodniowej (1d). Uzupełnij ją w menu Słowniki > Stawki."));
    domesticRate_ = rate.asMoney();
    if (countryIds_.isEmpty())
        throw AppError(QStringLiteral("Słownik diet zagranicznych jest pusty: uzupełnij go w menu Słowniki > Diety zagraniczne."));
    start_ = start;
    choice_ = Choice::Cancelled;
    ForeignTrip::Data d = start ? *start : ForeignTrip::Data{};
    if (!start) {
        d.departure = QDateTime(from, QTime(6, 0));
        d.borderOut = QDateTime(from, QTime(8, 0));
        d.borderBack = QDateTime(to, QTime(16, 0));
        d.arrival = QDateTime(to, QTime(18, 0));
        d.advanceDate = from;
    }
    {
        std::vector<QSignalBlocker> blocks;
        for (QObject* o : std::initializer_list<QObject*>{Panstwo, Wyjazd, Powrot, GranicaWyjazd, GranicaPowrot, Sniadania, Obiady, Kolacje, NoclegiFaktura,
                                                          NoclegiRyczalt, ZgodaLimit, Komunikacja, Dojazdy, ZaliczkaWaluta, DataZaliczki})
            blocks.emplace_back(o);
        const int index = countryIds_.indexOf(d.countryId);
        Panstwo->setCurrentIndex(index >= 0 ? index : 0);
        Wyjazd->setDateTime(d.departure);
        Powrot->setDateTime(d.arrival);
        GranicaWyjazd->setDateTime(d.borderOut);
        GranicaPowrot->setDateTime(d.borderBack);
        Sniadania->setValue(d.meals.breakfasts);
        Obiady->setValue(d.meals.lunches);
        Kolacje->setValue(d.meals.dinners);
        NoclegiFaktura->setValue(d.invoiceNights);
        NoclegiRyczalt->setValue(d.lumpSumNights);
        ZgodaLimit->setChecked(d.consentAboveLimit);
        Komunikacja->setChecked(d.localTransport);
        Dojazdy->setValue(d.stationTowns);
        ZaliczkaWaluta->setText(d.advance == Money() ? QString() : d.advance.text());
        DataZaliczki->setDate(d.advanceDate.isValid() ? d.advanceDate : from);
    }
    recompute();
    Panstwo->setFocus();
    if (ModalHost::show(*this) != QDialog::Accepted) return {};
    return {choice_, current()};
}

ForeignTrip::Data ForeignTripForm::current() const
{
    ForeignTrip::Data d = start_ ? *start_ : ForeignTrip::Data{};
    const qint64 id = countryIds_.value(Panstwo->currentIndex());
    // The country's rates are taken when the country is chosen; a trip keeps those it was entered with.
    if (!start_ || start_->countryId != id) {
        if (const auto c = ForeignRates::find(db, id)) {
            d.countryId = c->id;
            d.country = c->name;
            d.currency = c->currency;
            d.perDiemRate = c->perDiem;
            d.hotelLimit = c->hotelLimit;
        }
    }
    d.departure = Wyjazd->dateTime();
    d.arrival = Powrot->dateTime();
    d.borderOut = GranicaWyjazd->dateTime();
    d.borderBack = GranicaPowrot->dateTime();
    d.domesticPerDiem = ForeignTrip::domestic(d, domesticRate_).amount;
    d.meals = {Sniadania->value(), Obiady->value(), Kolacje->value()};
    d.invoiceNights = NoclegiFaktura->value();
    d.lumpSumNights = NoclegiRyczalt->value();
    d.consentAboveLimit = ZgodaLimit->isChecked();
    d.localTransport = Komunikacja->isChecked();
    d.stationTowns = Dojazdy->value();
    d.advance = ZaliczkaWaluta->text().trimmed().isEmpty() ? Money() : Money::typed(ZaliczkaWaluta->text(), QStringLiteral("Zaliczka w walucie"));
    d.advanceDate = DataZaliczki->date();
    return d;
}

void ForeignTripForm::recompute()
{
    try {
        const ForeignTrip::Data d = current();
        const ForeignTrip::Figures f = ForeignTrip::compute(d, Money());
        QStringList lines = f.lines(d);
        lines.removeLast();  // the rate: known at saving and at the settlement
        Wynik->setText(lines.join(QLatin1Char('\n')));
    } catch (const AppError& e) {
        Wynik->setText(e.text());
    }
}

void ForeignTripForm::OkBtnClick()
{
    const ForeignTrip::Data d = current();  // a typo in the advance is said here
    if (!(d.departure <= d.borderOut && d.borderOut <= d.borderBack && d.borderBack <= d.arrival))
        throw AppError(QStringLiteral("Kolejność czasów: wyjazd z miejscowości, przekroczenie granicy przy wyjeździe, przekroczenie granicy "
                                      "przy powrocie, powrót do miejscowości."));
    choice_ = Choice::Foreign;
    accept();
}
