#pragma once
#include <functional>
#include <optional>
#include "trips/FoundTrip.h"
#include "platform/ui/Widgets.h"

class ClickableLineEdit;
class DataGrid;
class DataSet;
class Database;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class THotel;

// "Szukanie Delegacji": finds the employee's trips by any of their values and hands one back.
class TSzukaj_DEL : public Form {
    Q_OBJECT
public:
    // Shows the invoices of a found trip (the invoice list lives above the trips).
    using ShowInvoices = std::function<void(qint64 employee, const QString& name, qint64 trip)>;
    TSzukaj_DEL(Database& db, THotel& hotels, ShowInvoices showInvoices, QWidget* parent = nullptr);

    // Searches the trips of employee `employee`; the trip picked, nothing when none was.
    std::optional<FoundTrip> find(qint64 employee, const QString& name);

    qint64 EmployeeId = 0;
    QString EmployeeName;
    qint64 FoundTripId = 0;     // out: 0 when nothing was picked
    QString FoundTripRoz;       // out: "0" or "1"
    qint64 HotelFilterId = 0;   // the hotel criterion, 0 = any

    QLineEdit* NumerEdit;
    QLineEdit* ZaliczkaEdit;
    QCheckBox* DataCheck;
    QDateEdit* DataOd;
    QDateEdit* DataDo;
    QLineEdit* MiastoEdit;
    QGroupBox* CheckGroup;       // "Status"
    QButtonGroup* Status;        // 0 "Nie rozliczone", 1 "Rozliczone", 2 "Wszystkie"
    QLineEdit* CzasEdit;
    QLineEdit* DietyEdit;
    QLineEdit* HotelEdit;
    QPushButton* wybierzBitBtn;
    QLineEdit* CarEdit;
    DataGrid* DBGWynik;
    QMenu* PopupSzczegol;
    QAction* Szczeg1;            // "Wybierz"
    QAction* Faktury1;           // "Faktury"
    QAction* Hotel1;             // "Hotel"
    QLineEdit* Imie_Nazwisko_Edit;
    QPushButton* Search_Edit;    // "Szukaj"
    QPushButton* WyczyscBitBtn;  // "Wyczysc"
    QPushButton* End_BitBtn;     // "Koniec"
    DataSet* IBQuery1;

    void FormShow() override;
    void Search_EditClick();
    void Pokaz();
    void WyczyscBitBtnClick();
    void DataCheckClick();
    void wybierzBitBtnClick();
    void MiastoEditKeyPress();
    void Szczeg1Click();
    void Faktury1Click();
    void Hotel1Click();
    void End_BitBtnClick();
    void FormClose();

protected:
    void done(int result) override;

private:
    QString statusPattern() const;
    Database& db;
    THotel& hotels;
    ShowInvoices showInvoices;
};
