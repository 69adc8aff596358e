#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class PerDiemForm;
class DataSet;
class Database;
class QDateEdit;
class QFormLayout;
class QLineEdit;
class QPushButton;
class Windows;

// What the new-trip and edit-trip screens share: number, advance, dates with the day count and
// the per diem from the current rates, city and hotel choosers, and the company car list.
class TripForm : public Form {
    Q_OBJECT
public:
    QString HotelId;  // the trip's hotel (ID_H as text), set on opening and by the hotel chooser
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

    void DateTimePicker1Change() { computeDaysAndPerDiem(); }
    void DateTimePicker2Change() { computeDaysAndPerDiem(); }
    void BitBtn1Click();
    void BitBtn4Click();
    void PrzepisyBtnClick();
    virtual void BitBtn2Click() = 0;
    virtual void BitBtn3Click() = 0;

    // Days (both ends count, in either order) and the per diem from the current '1d' or '2d' rate.
    // A missing or fractional rate is reported at once and leaves the per diem empty.
    void computeDaysAndPerDiem();

protected:
    TripForm(const QString& caption, const QString& saveCaption, Database& db, Windows& windows, QWidget* parent);
    // Lays the controls out; `extraRow` (the employee box of a new trip) goes last in the form.
    void buildLayout(const QString& extraLabel, QWidget* extraRow);
    void openCars(const QString& orderBy);
    // Puts dates on the pickers without running their change handlers.
    void setDates(const QDate& from, const QDate& to);
    void showHotelName();
    // The checked values a save writes; throws AppError with a clear message on bad input.
    QString advanceText() const;
    QString perDiemText() const;
    QString selectedCar(const QString& field) const;
    void clearEdits();

    Database& db;
    Windows& windows;
};
