#pragma once
#include "trips/TripSearchForm.h"

class DataGrid;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TFirmy;

// "Szukanie Faktur": finds trip invoices of every trip and employee and hands back an invoice's trip.
class TSzukajFvForm : public TripSearchForm {
    Q_OBJECT
public:
    TSzukajFvForm(Database& db, TFirmy& companies, QWidget* parent = nullptr);

    // Searches the invoices of every employee (`name` is the one the program works as); the trip of
    // the invoice picked, nothing when none was.
    std::optional<FoundTrip> find(const QString& name);

    qint64 CompanyFilterId = 0; // the company criterion, 0 = any

    QLineEdit* NumerEdit;
    QLineEdit* KwotaEdit;
    QLineEdit* TowarEdit;
    QLineEdit* FirmaEdit;
    QPushButton* wybierzBitBtn;
    QLineEdit* NrDel_Edit;
    QLineEdit* Miasto_Edit;
    DataGrid* DBGSzukaj;
    QMenu* PopSzczegol;
    QAction* Delegacja1;
    QAction* Firma1;

    void FormShow() override;
    void Szukaj();
    void Czysc();
    void Search_EditClick() override { Szukaj(); }
    void WyczyscBitBtnClick() override { Czysc(); }
    void End_BitBtnClick() override;
    void TowarEditKeyPress();
    void wybierzBitBtnClick();
    void Delegacja1Click();
    void Firma1Click();

private:
    TFirmy& companies;
};
