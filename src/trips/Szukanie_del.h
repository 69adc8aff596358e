#pragma once
#include <functional>
#include "trips/TripSearchForm.h"

class ClickableLineEdit;
class DataGrid;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class THotel;

// "Szukanie Delegacji": finds the employee's trips by any of their values and hands one back.
class TSzukaj_DEL : public TripSearchForm {
    Q_OBJECT
public:
    // Shows the invoices of a found trip (the invoice list lives above the trips).
    using ShowInvoices = std::function<void(qint64 employee, const QString& name, qint64 trip)>;
    TSzukaj_DEL(Database& db, THotel& hotels, ShowInvoices showInvoices, QWidget* parent = nullptr);

    // Searches the trips of employee `employee`; the trip picked, nothing when none was.
    std::optional<FoundTrip> find(qint64 employee, const QString& name);

    qint64 EmployeeId = 0;
    qint64 HotelFilterId = 0;   // the hotel criterion, 0 = any

    QLineEdit* NumerEdit;
    QLineEdit* ZaliczkaEdit;
    QLineEdit* MiastoEdit;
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

    void FormShow() override;
    void Search_EditClick() override;
    void Pokaz();
    void WyczyscBitBtnClick() override;
    void wybierzBitBtnClick();
    void MiastoEditKeyPress();
    void Szczeg1Click();
    void Faktury1Click();
    void Hotel1Click();
    void End_BitBtnClick() override;
    void FormClose();

protected:
    void done(int result) override;

private:
    QString statusPattern() const;
    THotel& hotels;
    ShowInvoices showInvoices;
};
