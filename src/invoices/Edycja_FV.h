#pragma once
#include "invoices/InvoiceForms.h"
#include "platform/db/ReadRow.h"

class QDateEdit;
class QLabel;
class TFirmy;

// "Edycja Faktury": corrects the unsettled invoices of a trip, one clicked at a time.
class TForm6 : public InvoiceEntryForm {
    Q_OBJECT
public:
    TForm6(Database& db, TDzialForm& departments, TProgramForm& products, TFirmy& companies, QWidget* parent = nullptr);

    qint64 IssuerId = 0;         // the company written as the invoice's issuer

    QLineEdit* Edit1;            // "Numer Faktury"
    QLineEdit* Edit3;            // "Zakup", at most 20 characters
    QLineEdit* KwotaEdit;        // "Kwota"
    QDateEdit* DateTimePicker1;  // "Data"
    QLineEdit* Edit2;            // "Wystawił"
    QPushButton* BitBtn1;        // chooses the company
    QLineEdit* PaliwoEdit;       // "Paliwo"
    QLineEdit* Edit5;            // "Delegacja Numer"
    QLineEdit* Edit6;            // "Pracownik"
    QPushButton* BitBtn2;        // "Modyfikuj"

    void FormShow() override;
    void Pokaz() override;
    void DBGrid1CellClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtnPrintClick() { printWithAllocation(9, QStringLiteral("frm/6EF.fr3")); }

    // An invoice in a currency: its amount is typed in the currency and converted with its trip.
    QLabel* WalutaInfo;

private:
    QString currency_;  // the loaded invoice's currency; empty for złoty
    TFirmy& companies;
    qint64 loadedInvoiceId_ = 0; // the invoice whose values the boxes hold (ID_F)
    ReadRow loaded_;             // that invoice as read: the update writes only while it is unchanged
};
