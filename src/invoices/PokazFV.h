#pragma once
#include "invoices/InvoiceForms.h"

// "Faktury": every invoice of a trip, settled or not, printed as a list or as a description.
class TForm12 : public InvoiceListForm {
    Q_OBJECT
public:
    explicit TForm12(Database& db, QWidget* parent = nullptr);

    QLineEdit* Nr_Del_Edit;
    QCheckBox* CBOpis;         // "Opis": print the invoice description instead of the list

    void FormShow() override;
    void Pokaz() override;
    void CBOpisClick();
    void BitBtnPrintClick();
    std::optional<QVariant> frxReport1GetValue(const QString& name) const override;

private:
    void openTripRow();
};
