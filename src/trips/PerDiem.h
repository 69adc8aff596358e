#pragma once
#include "platform/ui/Widgets.h"
#include <QDateTime>
#include <QStringList>
#include <optional>

class Database;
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
    double amount = 0;
    QStringList breakdown;  // the lines of the computation, as the window shows them
};
Result statutory(const QDateTime& departure, const QDateTime& arrival, double rate, int breakfasts, int lunches, int dinners);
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
    QLabel* Wynik;            // the amount and its breakdown
    QPushButton* OkBtn;
    QPushButton* AnulujBtn;

    // Opens on the trip's dates (departure 8:00, return 16:00); the amount when the user pressed OK.
    std::optional<QString> calculate(const QDate& from, const QDate& to);
    void recompute();
    void OkBtnClick();
    QString amountText() const;

private:
    Database& db;
    double rate_ = 0;
    PerDiem::Result result_;
};
