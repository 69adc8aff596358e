/*
 * Computes a domestic trip's per diem and lump sums from its departure, return, provided meals and
 * doba rate, and runs the calculator window that edits a Decision. statutory yields the base
 * amount with its breakdown lines. withLumpSums calls statutory, swaps its closing total for one
 * that includes the lodging and transport lump sums, and is what the window shows. PerDiemForm
 * reads the rate once per calculate and fills its inputs with signals blocked. It then recomputes
 * on every edit, so the label matches the current inputs.
 */
#include "trips/PerDiem.h"
#include "staff/Rates.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace PerDiem {
Result statutory(const QDateTime& departure, const QDateTime& arrival, Money rate, int breakfasts, int lunches, int dinners)
{
    Result r;
    // Counts whole minutes between the two times. A return before the departure counts as zero, so
    // the trip pays nothing before meals and the floor below.
    const qint64 minutes = std::max<qint64>(0, departure.secsTo(arrival) / 60);
    const qint64 day = 24 * 60, eight = 8 * 60, twelve = 12 * 60;
    const QString length = QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(minutes % 60);
    const Money half = rate.times(0.5);
    Money amount;
    if (minutes <= day) {
        // Within one doba, 479 minutes pays nothing, 480 to 720 minutes pays half the rate, and
        // 721 or more pays the full rate.
        amount = minutes < eight ? Money() : minutes <= twelve ? half : rate;
        r.breakdown << QStringLiteral("Podróż %1 (do doby): %2").arg(length, amount.text());
    } else {
        // Example: 08:00 to 10:00 two days later is 3000 minutes, so days = 2 and rest = 120. That
        // pays 2 × rate plus half, which at a rate of 45.00 is 90.00 + 22.50 = 112.50.
        const qint64 days = minutes / day, rest = minutes % day;
        amount = rate * days;
        r.breakdown << QStringLiteral("Podróż %1: %2 × %3 = %4")
                           .arg(length, Text::counted(days, QStringLiteral("pełna doba"), QStringLiteral("pełne doby"), QStringLiteral("pełnych dób")),
                                rate.text(), amount.text());
        if (rest > 0) {
            // Unlike a trip within one doba, a started rest never pays nothing: any rest up to 480
            // minutes still takes half the rate.
            const Money part = rest <= eight ? half : rate;
            amount += part;
            r.breakdown << QStringLiteral("Rozpoczęta doba (%1 h %2 min): %3").arg(rest / 60).arg(rest % 60).arg(part.text());
        }
    }
    // The deduction is a fraction of the rate: two lunches take 1.0 × rate, and one breakfast with
    // one dinner takes 0.5 × rate.
    const Money meals = rate.times(0.25 * breakfasts + 0.5 * lunches + 0.25 * dinners);
    if (meals > Money()) r.breakdown << QStringLiteral("Zapewnione posiłki: −%1").arg(meals.text());
    // Meals can exceed the amount, e.g. 7 hours with a lunch gives 0 minus half the rate, so the
    // result is floored at zero.
    r.amount = std::max(Money(), amount - meals);
    // This total is always the last breakdown line, which withLumpSums relies on when it removes
    // it.
    r.breakdown << QStringLiteral("Dieta: %1 zł").arg(r.amount.text());
    return r;
}
}

namespace PerDiem {
Money hotelLumpSum(Money rate, int nights) { return rate.share(150, 100) * std::max(0, nights); }
Money localTransport(Money rate, int startedDays) { return rate.share(20, 100) * std::max(0, startedDays); }

int lumpSumNights(const QDateTime& departure, const QDateTime& arrival)
{
    int nights = 0;
    // Starting the day before departure catches a night already running at the start: leaving at
    // 02:00 falls in the window that opened at 21:00 the previous day.
    for (QDate d = departure.date().addDays(-1); d <= arrival.date(); d = d.addDays(1)) {
        const QDateTime from(d, QTime(21, 0)), to(d.addDays(1), QTime(7, 0));
        // The overlap is negative when the trip and the 21:00–07:00 window do not meet, so such a
        // window fails the 6-hour test. Example: 10th 08:00 to 13th 10:00 overlaps the windows
        // opening on the 10th, 11th and 12th by 10 h each, giving 3 nights.
        const qint64 overlap = std::max(departure, from).secsTo(std::min(arrival, to));
        if (overlap >= 6 * 3600) ++nights;
    }
    return nights;
}

int startedDays(const QDateTime& departure, const QDateTime& arrival)
{
    const qint64 minutes = std::max<qint64>(0, departure.secsTo(arrival) / 60);
    // Any leftover minute adds a started doba: 3000 minutes gives 3, exactly 2880 gives 2, and a
    // zero-length trip gives 0.
    return int(minutes / (24 * 60) + (minutes % (24 * 60) > 0 ? 1 : 0));
}

QString Decision::describe() const
{
    QStringList meals;
    // A meal kind is listed only when its count is non-zero, in the Polish form for that count;
    // with no meals at all the text reads brak.
    if (breakfasts) meals << Text::counted(breakfasts, QStringLiteral("śniadanie"), QStringLiteral("śniadania"), QStringLiteral("śniadań"));
    if (lunches) meals << Text::counted(lunches, QStringLiteral("obiad"), QStringLiteral("obiady"), QStringLiteral("obiadów"));
    if (dinners) meals << Text::counted(dinners, QStringLiteral("kolacja"), QStringLiteral("kolacje"), QStringLiteral("kolacji"));
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm");
    QString text = QStringLiteral("wyjazd %1, powrót %2, zapewnione posiłki: %3")
                       .arg(departure.toString(format), arrival.toString(format),
                            meals.isEmpty() ? QStringLiteral("brak") : meals.join(QStringLiteral(", ")));
    if (lumpSumNights) text += QStringLiteral(", ryczałt za noclegi: %1").arg(lumpSumNights);
    if (localTransport) text += QStringLiteral(", ryczałt na komunikację miejscową");
    return text;
}
}

PerDiemForm::PerDiemForm(Database& db, QWidget* parent) : Form(QStringLiteral("Dieta wg przepisów"), parent), db(db)
{
    // Every input recomputes on change, so the result label follows each edit.
    auto dateTime = [this] { return Ui::dateTimeBox(this, [this] { recompute(); }); };
    auto count = [this] { return Ui::countBox(this, [this] { recompute(); }); };
    Wyjazd = dateTime();
    Powrot = dateTime();
    Sniadania = count();
    Obiady = count();
    Kolacje = count();
    NoclegiRyczalt = count();
    NoclegiRyczalt->setToolTip(QStringLiteral("Noclegi bez rachunku: 150% diety za noc trwającą co najmniej 6 godzin między 21:00 a 7:00"));
    Komunikacja = new QCheckBox(QStringLiteral("ryczałt na komunikację &miejscową (20% diety za rozpoczętą dobę)"), this);
    connect(Komunikacja, &QCheckBox::toggled, this, [this] { recompute(); });
    Wynik = new QLabel(this);
    Wynik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setDefault(true);
    AnulujBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    AnulujBtn->setAutoDefault(false);
    connect(OkBtn, &QPushButton::clicked, this, guarded([this] { OkBtnClick(); }));
    connect(AnulujBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Wyjazd"), Wyjazd);
    form->addRow(QStringLiteral("&Powrót"), Powrot);
    form->addRow(QStringLiteral("Zapewnione ś&niadania"), Sniadania);
    form->addRow(QStringLiteral("Zapewnione o&biady"), Obiady);
    form->addRow(QStringLiteral("Zapewnione &kolacje"), Kolacje);
    form->addRow(QStringLiteral("Noclegi bez &rachunku (ryczałt)"), NoclegiRyczalt);
    form->addRow(QString(), Komunikacja);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AnulujBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Wynik);
    layout->addLayout(buttons);
    resize(420, 320);
}

std::optional<PerDiemForm::Outcome> PerDiemForm::calculate(const PerDiem::Decision& start)
{
    // The rate is read once per opening, so every recompute during this dialog uses the same rate.
    rate_ = Rates::dayRate(db);
    {
        // Signals stay blocked while the start values are set, so recompute does not run on a mix
        // of old and new inputs; it runs once after all are set.
        const QSignalBlocker a(Wyjazd), b(Powrot);
        Wyjazd->setDateTime(start.departure);
        Powrot->setDateTime(start.arrival);
    }
    const std::pair<QSpinBox*, int> meals[] = {{Sniadania, start.breakfasts}, {Obiady, start.lunches}, {Kolacje, start.dinners}};
    for (const auto& [box, value] : meals) {
        const QSignalBlocker block(box);
        box->setValue(value);
    }
    {
        const QSignalBlocker a(NoclegiRyczalt), b(Komunikacja);
        NoclegiRyczalt->setValue(start.lumpSumNights);
        Komunikacja->setChecked(start.localTransport);
    }
    recompute();
    // Cancelling returns none, and the caller keeps its previous decision.
    if (ModalHost::show(*this) != QDialog::Accepted) return std::nullopt;
    // The night count is cut to the qualifying nights, the same cap withLumpSums applied to the
    // shown amount. The amount text comes from the last recompute, which ran for exactly these
    // inputs.
    return Outcome{{Wyjazd->dateTime(), Powrot->dateTime(), Sniadania->value(), Obiady->value(), Kolacje->value(),
                    std::min(NoclegiRyczalt->value(), PerDiem::lumpSumNights(Wyjazd->dateTime(), Powrot->dateTime())),
                    Komunikacja->isChecked()},
                   amountText()};
}

void PerDiemForm::recompute()
{
    result_ = PerDiem::withLumpSums({Wyjazd->dateTime(), Powrot->dateTime(), Sniadania->value(), Obiady->value(), Kolacje->value(),
                                     NoclegiRyczalt->value(), Komunikacja->isChecked()},
                                    rate_);
    Wynik->setText(QStringLiteral("Stawka za dobę: %1 zł\n").arg(rate_.text()) + result_.breakdown.join(QLatin1Char('\n')));
}

PerDiem::Result PerDiem::withLumpSums(const Decision& d, Money rate)
{
    Result r = statutory(d.departure, d.arrival, rate, d.breakfasts, d.lunches, d.dinners);
    // The lump sums are added to the per diem (the trip has one amount for both).
    const int qualifying = lumpSumNights(d.departure, d.arrival);
    // Claimed nights beyond those the hours allow are ignored; a line below then states how many
    // qualify.
    const int nights = std::min(d.lumpSumNights, qualifying);
    const Money lodging = hotelLumpSum(rate, nights);
    const int days = startedDays(d.departure, d.arrival);
    const Money transport = d.localTransport ? localTransport(rate, days) : Money();
    // Drops statutory's closing total, so the total written last includes the lump sums.
    r.breakdown.removeLast();
    if (d.lumpSumNights > qualifying)
        r.breakdown << QStringLiteral("Noce co najmniej 6 h między 21:00 a 7:00: %1 — tyle ryczałtów przysługuje").arg(qualifying);
    if (nights > 0) r.breakdown << QStringLiteral("Ryczałt za noclegi (%1 × 150% diety): %2").arg(nights).arg(lodging.text());
    if (transport > Money()) r.breakdown << QStringLiteral("Ryczałt na komunikację miejscową (%1 × 20% diety): %2").arg(days).arg(transport.text());
    r.amount += lodging + transport;
    // Example: 3000 minutes at 45.00 with local transport and no nights gives 112.50 + 3 × 9.00 =
    // 139.50, labelled as the per diem with lump sums.
    r.breakdown << (nights == 0 && transport == Money() ? QStringLiteral("Dieta: %1 zł") : QStringLiteral("Dieta z ryczałtami: %1 zł")).arg(r.amount.text());
    return r;
}

QString PerDiemForm::amountText() const { return result_.amount.text(); }

void PerDiemForm::OkBtnClick()
{
    // Equal times pass and give a zero per diem; only a return strictly earlier than the departure
    // is refused.
    if (Powrot->dateTime() < Wyjazd->dateTime()) throw AppError(QStringLiteral("Powrót nie może być wcześniej niż wyjazd."));
    accept();
}
