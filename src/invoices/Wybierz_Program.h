#pragma once
#include "platform/db/ReadRow.h"
#include "platform/ui/Widgets.h"
#include <QVector>

class Database;
class QCheckBox;
class QLineEdit;
class QPushButton;

// "Wybierz Program": the products (and general or other costs) a trip invoice is charged to.
class TProgramForm : public Form {
    Q_OBJECT
public:
    TProgramForm(Database& db, QWidget* parent = nullptr);

    // Opens on the products of invoice `invoice` (ID_F) whose allocation row is `product` (0: none yet).
    void open(qint64 invoice, qint64 product);
    qint64 InvoiceId = 0;              // in: the invoice's ID_F
    qint64 ProductId = 0;              // in: the invoice's ID_PROD, 0 when it has none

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
    ReadRow read_;                     // the allocation row as read on show: written over only while unchanged
};
