#pragma once
#include "platform/Money.h"
#include "platform/ui/Widgets.h"
#include <QDateTime>
#include <QStringList>
#include <optional>

class Database;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QSpinBox;

// The per diem of a domestic business trip by the statutory rules, from the trip's departure and
// return and the meals provided, at the doba rate (the current "1d" rate):
//  - up to 24 hours: under 8 h nothing, 8 h to 12 h half the rate, over 12 h the full rate;
//  - longer: the full rate for each full 24 h, and for the started rest half the rate up to 8 h,
//    the full rate over 8 h;
//  - each provided breakfast takes 25 %, lunch 50 %, dinner 25 % of the rate; never below 0.
namespace PerDiem {
struct Result {
    Money amount;
    QStringList breakdown;  // the lines of the computation, as the window shows them
};
Result statutory(const QDateTime& departure, const QDateTime& arrival, Money rate, int breakfasts, int lunches, int dinners);

// The domestic lump sums beside the per diem, from the doba rate: a night without a hotel invoice
// 150 % of the rate, for a night of at least 6 h between 21:00 and 7:00; local transport 20 % of the
// rate for each started doba of the trip.
Money hotelLumpSum(Money rate, int nights);
Money localTransport(Money rate, int startedDays);
// The nights of a journey from `departure` to `arrival` that last at least 6 h between 21:00 and 7:00.
int lumpSumNights(const QDateTime& departure, const QDateTime& arrival);
// Full dobas and a started rest of the journey.
int startedDays(const QDateTime& departure, const QDateTime& arrival);

// What the calculator decided for a trip: kept with the trip, so reopening it shows what produced
// its per diem.
struct Decision {
    QDateTime departure, arrival;
    int breakfasts = 0, lunches = 0, dinners = 0;
    int lumpSumNights = 0;        // nights without a hotel invoice, each 150 % of the rate
    bool localTransport = false;  // 20 % of the rate for each started doba
    // "wyjazd 2026-05-10 08:00, powrót 2026-05-13 10:00, posiłki: 2 obiady"
    QString describe() const;
};
// What a decision pays at the doba rate: the per diem with its lump sums (nights only as many as
// qualify), and its computation line by line, as the calculator and the settlement show it.
Result withLumpSums(const Decision& decision, Money rate);
// The decision stored with a trip; none when its per diem came from the rates.
std::optional<Decision> load(Database& db, qint64 trip);
// Stores (or, given none, removes) the decision of a trip; call inside the trip's action.
void store(Database& db, qint64 trip, const std::optional<Decision>& decision);
}

// "Dieta wg przepisów": the calculator behind the new and edit trip windows' "Wylicz wg przepisów".
class PerDiemForm : public Form {
    Q_OBJECT
public:
    PerDiemForm(Database& db, QWidget* parent = nullptr);

    QDateTimeEdit* Wyjazd;    // departure
    QDateTimeEdit* Powrot;    // return
    QSpinBox* Sniadania;
    QSpinBox* Obiady;
    QSpinBox* Kolacje;
    QSpinBox* NoclegiRyczalt;     // nights without a hotel invoice
    QCheckBox* Komunikacja;       // the local transport lump sum
    QLabel* Wynik;            // the amount and its breakdown
    QPushButton* OkBtn;
    QPushButton* AnulujBtn;

    // Opens on `start` (the trip's stored decision, or its dates from 8:00 to 16:00); the decision
    // and its amount when the user pressed OK.
    struct Outcome {
        PerDiem::Decision decision;
        QString amount;
    };
    std::optional<Outcome> calculate(const PerDiem::Decision& start);
    void recompute();
    void OkBtnClick();
    QString amountText() const;

private:
    Database& db;
    Money rate_;
    PerDiem::Result result_;
};
