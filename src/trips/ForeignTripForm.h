#pragma once
#include "platform/ui/Widgets.h"
#include "trips/ForeignTrip.h"
#include <optional>

class Database;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Podróż zagraniczna": the part abroad of a trip (the country, the border crossings, meals, nights,
// lump sums, the advance in the currency), computed in the currency as it is typed.
class ForeignTripForm : public Form {
    Q_OBJECT
public:
    ForeignTripForm(Database& db, QWidget* parent = nullptr);

    // The stages: the destination first, then each further country from crossing into it. The
    // country, its crossing, meals, nights and towns below are the chosen stage's.
    QComboBox* Etap;
    QPushButton* DodajEtap;
    QPushButton* UsunEtap;
    QComboBox* Panstwo;
    QDateTimeEdit* Od;              // crossing into the stage's country (the first: the border on the way out)
    QDateTimeEdit* Wyjazd;          // leaving home
    QDateTimeEdit* GranicaWyjazd;
    QDateTimeEdit* GranicaPowrot;
    QDateTimeEdit* Powrot;          // back home
    QSpinBox* Sniadania;
    QSpinBox* Obiady;
    QSpinBox* Kolacje;
    QCheckBox* PelneWyzywienie;     // free full board in the stage's country: 25 % of the per diem
    QSpinBox* NoclegiFaktura;
    QSpinBox* NoclegiRyczalt;
    QCheckBox* ZgodaLimit;
    QCheckBox* Komunikacja;
    QSpinBox* Dojazdy;
    QLineEdit* ZaliczkaWaluta;
    QDateEdit* DataZaliczki;
    QCheckBox* ZaliczkaWZlotych;    // the currency advance paid out in złoty at its day's rate
    QLabel* Wynik;
    QPushButton* OkBtn;
    QPushButton* KrajowaBtn;  // "Podróż krajowa": the trip has no part abroad
    QPushButton* AnulujBtn;

    enum class Choice { Cancelled, Foreign, Domestic };
    struct Outcome {
        Choice choice = Choice::Cancelled;
        ForeignTrip::Data data;
    };
    // Opens on the trip's part abroad, or on a new one over the trip's dates. By car (`byCar`) the
    // station and local transport lump sums are not due: they are off and say why.
    Outcome edit(const std::optional<ForeignTrip::Data>& start, const QDate& from, const QDate& to, bool byCar = false);
    void recompute();
    void OkBtnClick();
    ForeignTrip::Data current() const;

    void addStage();
    void removeStage();

private:
    void fillCountries();
    // The chosen stage as its boxes show it (a newly chosen country brings the dictionary's rates).
    ForeignTrip::Stage shownStage() const;
    void showStage(int index);
    void fillStages();
    QList<ForeignTrip::Stage> stages_;
    int stage_ = 0;
    Database& db;
    QList<qint64> countryIds_;
    Money domesticRate_;  // the current "1d" rate: the journey in Poland
    std::optional<ForeignTrip::Data> start_;
    Choice choice_ = Choice::Cancelled;
    bool byCar_ = false;
};
