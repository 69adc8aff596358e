#pragma once
#include <optional>
#include "platform/ui/Widgets.h"
#include "trips/FoundTrip.h"

class DataGrid;
class DataSet;
class Database;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;

// What the trip search and the invoice search share: criteria (each label above its box), the date
// range behind a tick, the status, the name of the employee the program works as, "Szukaj",
// "Wyczysc" and "Koniec", the list of what was found, and the trip picked from it handed back.
class TripSearchForm : public Form {
    Q_OBJECT
public:
    QString EmployeeName;
    qint64 FoundTripId = 0;      // out: 0 when nothing was picked
    QString FoundTripRoz;        // out: "0" or "1"

    QCheckBox* DataCheck;
    QDateEdit* DataOd;
    QDateEdit* DataDo;
    QGroupBox* CheckGroup;       // "Status"
    QButtonGroup* Status;        // 0 "Nie rozliczone", 1 "Rozliczone", 2 "Wszystkie"
    QLineEdit* Imie_Nazwisko_Edit;
    QPushButton* Search_Edit;    // "Szukaj"
    QPushButton* WyczyscBitBtn;  // "Wyczysc"
    QPushButton* End_BitBtn;     // "Koniec"
    DataSet* IBQuery1;           // what was found

    virtual void Search_EditClick() = 0;
    virtual void WyczyscBitBtnClick() = 0;
    virtual void End_BitBtnClick() = 0;
    void DataCheckClick();

protected:
    TripSearchForm(const QString& caption, Database& db, QWidget* parent);
    // Shows the window; the trip picked, nothing when none was.
    std::optional<FoundTrip> search();
    // A criterion at `row` and `column` of the criteria: its label above its box (or boxes).
    void addCriterion(int row, int column, const QString& label, QWidget* box);
    void addCriterion(int row, int column, const QString& label, QLayout* boxes);
    // A read-only box with the small button that chooses its value.
    QLayout* chooser(QLineEdit* box, QPushButton* button);
    // Lays the window out: the criteria with the date range below them and the status beside them,
    // `results` under both, the buttons last; the window's size; the buttons' handlers.
    void finishLayout(DataGrid* results, int width, int height);
    // What every opening starts from: nothing picked, the employee's name, today in the date range,
    // the focus in `first`.
    void startOver(QLineEdit* first);
    // Hands back the trip of the current row and closes; nothing happens when the list is empty.
    void pickCurrent();
    // The date range and the status as a new search starts them.
    void clearRangeAndStatus();

    Database& db;

private:
    QGridLayout* criteria_;
};
