#pragma once
#include "invoices/InvoiceForms.h"

class QCheckBox;
class QSpinBox;
class QComboBox;
class QDateEdit;
class TFirmy;

// "-": books invoices against one trip, hands them to the department and product allocation, and
// prints their description.
class TForm5 : public InvoiceEntryForm {
    Q_OBJECT
public:
    qint64 CompanyId = 0;  // the issuer of the next invoice (0: none chosen)
    // Read from an e-invoice file named by the national system: its number there, and the invoice
    // number it belongs to (kept with the invoice added under that number).
    QString ImportedKsef, ImportedKsefFor;
    TForm5(Database& db, TDzialForm& departments, TProgramForm& products, TFirmy& companies, QWidget* parent = nullptr);

    QLineEdit* Edit1;            // "Numer Faktury"
    QLineEdit* Edit3;            // "Zakup"
    QMenu* PopupMenu1;
    QAction* Pokapodpowie1;      // "Pokaż podpowieź"
    QLineEdit* Edit4;            // "Kwota"
    QDateEdit* DateTimePicker1;  // "Data"
    QLineEdit* Edit2;            // "Wystawił"
    QPushButton* BitBtn1;        // chooses the company
    QLineEdit* PaliwoEdit;       // "Paliwo"
    QLineEdit* Edit6;            // "Delegacja Numer"
    QLineEdit* Edit5;            // "Pracownik"
    DataGrid* DBGrid2;           // goods hints
    QPushButton* BitBtn2;        // "Dodaj"
    QPushButton* ZPliku;         // "Z pliku e-faktury…": fills the boxes from an e-invoice
    DataSet* IBQuery2;           // goods hints
    // On a foreign trip: the invoice's currency (the trip's, or złoty) and whether it is the hotel's
    // (the hotel limit counts those). An amount in the currency is converted with the trip.
    QComboBox* Waluta;
    QCheckBox* Nocleg;
    QSpinBox* Noce;  // the nights the hotel invoice pays for

    void FormShow() override;
    void Pokaz() override;
    void BitBtn2Click();
    void ZPlikuClick();
    void BitBtn1Click();
    void Pokapodpowie1Click();
    void DBGrid2DblClick();
    void BitBtnPrintClick() { printWithAllocation(8, QStringLiteral("frm/6NF.fr3")); }

private:
    TFirmy& companies;
    QWidget* currencyRow_;
};
