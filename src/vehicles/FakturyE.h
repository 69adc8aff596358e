#pragma once
#include "platform/Money.h"
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TFirmy;
class TFE_Pozycje_Form;

// "Faktury Obce": enters the heads of operating-cost invoices (car costs and others) and their items.
class TFakturyE_Form : public Form {
    Q_OBJECT
public:
    qint64 CompanyId = 0;  // the seller of the next invoice (0: none chosen)
    TFakturyE_Form(Database& db, TFirmy& companies, TFE_Pozycje_Form& items, QWidget* parent = nullptr);
    // Opens to enter invoices of employee `employee`.
    void open(qint64 employee, const QString& name);

    qint64 EmployeeId = 0;
    QString EmployeeName;

    QLineEdit* Edit1;              // "Numer Faktury"
    QDateEdit* DateTimePicker1;    // "Data"
    QComboBox* PlatnoscCB;         // "Gotówka", "Przelew"
    QLabel* ZaliczkaL;
    QLineEdit* ZaliczkaE;          // "Zaliczka"
    QLineEdit* Edit2;              // "Wystawił"
    QPushButton* firma_btn;
    QCheckBox* CBSamochod;         // "Koszty Samochodu"
    DataGrid* DBGSamochod;
    QLabel* Label3;                // "Przebieg"
    QLineEdit* PrzebiegE;
    QLineEdit* Imie_Nazwisko_Edit;
    DataGrid* DBGrid1;             // unsettled invoices of the employee
    QMenu* PozycjePop;
    QAction* DodajPozycj1;         // "Pozycje"
    QAction* Szczegoly1;           // "Szczegoly": the items, read-only
    QLineEdit* Razem_Edit;
    QPushButton* Dodaj_btn;
    QPushButton* ZPliku;         // "Z pliku e-faktury…"
    // Read from an e-invoice: its number and items (name, gross), added with the invoice on "Dodaj".
    QString ImportedNumber;
    QList<QPair<QString, Money>> ImportedItems;
    QString ImportedKsef;          // its national-system number, when the file's name carries it
    QPushButton* Koniec_btn;
    DataSet* IBQuery1;
    DataSet* IBTSamochod;

    void FormShow() override;
    void Pokaz();
    void SumaFaktur();
    void firma_btnClick();
    void PlatnoscCBChange();
    void CBSamochodClick();
    void Dodaj_btnClick();
    void ZPlikuClick();
    void DodajPozycj1Click();
    void Koniec_btnClick() { reject(); }

protected:
    void done(int result) override;

private:
    Database& db;
    TFirmy& companies;
    TFE_Pozycje_Form& items;
};
