#pragma once
#include "platform/ui/Widgets.h"
#include "vehicles/Cars.h"
#include "trips/ForeignTrip.h"
#include "trips/PerDiem.h"
#include "trips/PrivateCar.h"
#include "trips/TripOrder.h"
#include <optional>

class DataGrid;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;
class ForeignTripForm;
class PerDiemForm;
class DataSet;
class Database;
class QDateEdit;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TForm13;
class THotel;

// What the new-trip and edit-trip screens share: number, advance, dates with the day count and
// the per diem from the current rates, city and hotel choosers, and the company car list.
class TripForm : public Form {
    Q_OBJECT
public:
    qint64 HotelId = 0;  // the trip's hotel, set on opening and by the hotel chooser (0: none)
    QLineEdit* Edit1;              // "Numer Delegacji"
    QLineEdit* Edit7;              // "Zaliczka"
    QDateEdit* DateTimePicker1;    // "Data Od"
    QDateEdit* DateTimePicker2;    // "Data Do"
    QLineEdit* Edit3;              // "Ilość Dni", computed
    QLineEdit* Edit4;              // "Diety", computed
    QLineEdit* Edit5;              // "Hotel": the chosen hotel's name
    QPushButton* BitBtn4;          // opens the hotel dictionary
    QLineEdit* Edit2;              // "Miejsce": the city
    QPushButton* BitBtn1;          // opens the city dictionary
    DataGrid* DBGrid1;             // the company cars; the current row is the trip's car
    QPushButton* BitBtn2;          // save
    QPushButton* BitBtn3;          // "Koniec"
    QPushButton* PrzepisyBtn;      // "Wylicz wg przepisów": the statutory per diem into "Diety"
    PerDiemForm* Przepisy;         // its window
    DataSet* IBTable1;             // the cars
    QLabel* DietyInfo;             // how the per diem came about, or how it just changed
    QPushButton* ZagranicaBtn;     // "Zagranica…": the trip's part abroad
    QLabel* ZagranicaInfo;         // what it is, in the currency
    ForeignTripForm* Zagranica;    // its window
    // The employee's own vehicle instead of a company car: refunded a kilometre of the trip's legs
    // ("Kilometrówka") at the statutory rate of its kind; no insurance or inspection is checked.
    QCheckBox* Prywatny;
    QLineEdit* PrywatnyNrRej;
    QComboBox* PrywatnyRodzaj;
    QSpinBox* PrywatnyPojemnosc;   // cm³: a car's rate follows it
    QLabel* PrywatnyInfo;          // the rate a kilometre and the refund so far
    // The order: its purpose, who gave it, how the employee travels (a trip by ticket needs no car).
    QLineEdit* Cel;
    QLineEdit* Polecil;
    QLineEdit* PolecilStanowisko;
    QComboBox* Srodek;
    QLineEdit* Klasa;
    // The hours of leaving and coming back: with them the per diem follows the statute (under 8 h
    // nothing, up to 12 h half…); without them it is days × the rate.
    QCheckBox* Godziny;
    QTimeEdit* GodzinaWyjazdu;
    QTimeEdit* GodzinaPowrotu;
    // The part abroad of a foreign trip; none for a domestic one. "Diety" and "Zaliczka" are then the
    // domestic part in złoty, and the trip stores their sum with the part abroad converted.
    std::optional<ForeignTrip::Data> Foreign;

    // What the statutory calculator decided (departure, return, meals); none when the per diem
    // comes from the rates. Stored with the trip.
    std::optional<PerDiem::Decision> Statutory;

    // New dates: the days and the per diem follow them (from the rates), and the window says how
    // the per diem changed.
    void DateTimePicker1Change() { datesChanged(); }
    void DateTimePicker2Change() { datesChanged(); }
    void BitBtn1Click();
    void BitBtn4Click();
    void PrzepisyBtnClick();
    void ZagranicaBtnClick();
    virtual void BitBtn2Click() = 0;
    virtual void BitBtn3Click() = 0;

    // Days (both ends count, in either order) and the per diem from the current '1d' or '2d' rate.
    // A missing or fractional rate is reported at once and leaves the per diem empty.
    void computeDaysAndPerDiem();
    void datesChanged();

protected:
    TripForm(const QString& caption, const QString& saveCaption, Database& db, TForm13& cities, THotel& hotels, QWidget* parent);
    // Lays the controls out; `extraRow` (the employee box of a new trip) goes last in the form.
    void buildLayout(const QString& extraLabel, QWidget* extraRow);
    void openCars(Cars::Order order);
    // Puts dates on the pickers without running their change handlers.
    void setDates(const QDate& from, const QDate& to);
    void showHotelName();
    // The checked values a save writes; throws AppError with a clear message on bad input.
    Money advance() const;
    // A trip needs its number and its place; throws AppError naming the empty box.
    void requireNumberAndPlace() const;
    Money perDiem() const;
    QString selectedCar(const QString& field) const;
    void clearEdits();
    // The days between the pickers' dates, both ends counted, into "Ilość Dni".
    void showDays();
    // Says beside "Diety" that a saved trip's per diem changed, from the saved amount to what, and why.
    void sayPerDiemChange(const QString& why);
    std::optional<QString> savedPerDiem_;  // the per diem as the trip was saved; none for a new trip
    // Says how the stored statutory per diem came about (nothing for one from the rates).
    void showStatutory();
    void showForeign();
    // Inside the trip's save action: stores the part abroad (or removes it) and converts it into the
    // trip's złoty sums at the rate of the settlement day (today's rule while the trip is not settled).
    void storeForeign(qint64 trip, Money perDiem, Money advance, const QDate& settlement, bool settled);
    // The private car as the boxes say it (none when not ticked); a trip keeps the rate it was saved
    // with while its kind stays, a new one takes the current rate. Throws AppError naming an empty box.
    std::optional<PrivateCar::Car> privateCar() const;
    // Shows a trip's private car in the boxes (none: the company car list).
    void showPrivateCar(const std::optional<PrivateCar::Car>& car);
    void privateCarChanged();
    // The order as the boxes say it; the boxes showing an order (none: a new trip's defaults).
    TripOrder::Order order() const;
    void showOrder(const std::optional<TripOrder::Order>& order);
    TripOrder::Transport transport() const;
    void transportChanged();
    // The hours ticked or changed: the statutory per diem from them (the calculator's meals kept).
    void hoursChanged();
    // Shows the decision's hours (unticked without one).
    void showHours();
    std::optional<PrivateCar::Car> savedPrivate_;  // as the trip was saved

    Database& db;
    TForm13& cities;
    THotel& hotels;
};
