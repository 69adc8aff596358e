#pragma once
#include "platform/ui/Widgets.h"
#include <QVector>

class Database;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Windows;

// "Wybierz Program": the products (and general or other costs) a trip invoice is charged to.
class TProgramForm : public Form {
    Q_OBJECT
public:
    TProgramForm(Database& db, Windows& windows, QWidget* parent = nullptr);

    QString InvoiceId;                 // in: the invoice's ID_F
    QString ProductId;                 // in: the invoice's ID_PROD, "0" when it has none

    QVector<QCheckBox*> CBProdukt;     // CBProduktA ... CBProduktJ
    QCheckBox* CBOgolne;
    QCheckBox* CBInne;
    QLineEdit* InneE;
    QPushButton* BitBtnZapisz;
    QPushButton* BitBtnKoniec;         // "Anuluj"

    void FormShow() override;
    void CBInneClick();
    void BitBtnZapiszClick();
    void BitBtnKoniecClick() { reject(); }

private:
    Database& db;
};
