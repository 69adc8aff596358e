#pragma once
#include <optional>
#include "trips/FoundTrip.h"
#include "platform/ui/Widgets.h"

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
class TFirmy;

// "Szukanie Faktur": finds trip invoices of every trip and employee and hands back an invoice's trip.
class TSzukajFvForm : public Form {
    Q_OBJECT
public:
    TSzukajFvForm(Database& db, TFirmy& companies, QWidget* parent = nullptr);

    // Searches the invoices of every employee (`name` is the one the program works as); the trip of
    // the invoice picked, nothing when none was.
    std::optional<FoundTrip> find(const QString& name);

    QString EmployeeName;
    qint64 FoundTripId = 0;     // out: 0 when nothing was picked
    QString FoundTripRoz;       // out: "0" or "1"
    qint64 CompanyFilterId = 0; // the company criterion, 0 = any

    QLineEdit* NumerEdit;
    QLineEdit* KwotaEdit;
    QLineEdit* TowarEdit;
    QLineEdit* FirmaEdit;
    QPushButton* wybierzBitBtn;
    QCheckBox* DataCheck;
    QDateEdit* DataOd;
    QDateEdit* DataDo;
    QLineEdit* NrDel_Edit;
    QLineEdit* Miasto_Edit;
    QGroupBox* CheckGroup;
    QButtonGroup* Status;       // 0 "Nie rozliczone", 1 "Rozliczone", 2 "Wszystkie"
    DataGrid* DBGSzukaj;
    QMenu* PopSzczegol;
    QAction* Delegacja1;
    QAction* Firma1;
    QLineEdit* Imie_Nazwisko_Edit;
    QPushButton* Search_Edit;   // "Szukaj"
    QPushButton* WyczyscBitBtn; // "Wyczysc"
    QPushButton* End_BitBtn;    // "Koniec"
    DataSet* IBQuery1;

    void FormShow() override;
    void Szukaj();
    void Czysc();
    void Search_EditClick() { Szukaj(); }
    void WyczyscBitBtnClick() { Czysc(); }
    void End_BitBtnClick();
    void TowarEditKeyPress();
    void wybierzBitBtnClick();
    void DataCheckClick();
    void Delegacja1Click();
    void Firma1Click();

private:
    Database& db;
    TFirmy& companies;
};
