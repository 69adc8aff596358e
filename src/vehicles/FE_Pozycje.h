#pragma once
#include "platform/db/ReadRow.h"
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QLineEdit;
class QPushButton;

// "Pozycje Faktury": the items of an operating-cost invoice; the invoice amount is their sum.
class TFE_Pozycje_Form : public Form {
    Q_OBJECT
public:
    TFE_Pozycje_Form(Database& db, QWidget* parent = nullptr);

    // Shows the items of invoice `invoice` (ID_FE), only to read or to edit; false when there is no
    // invoice to show.
    bool open(qint64 invoice, bool readOnly);
    qint64 CostInvoiceId = 0;
    int ItemsReadOnly = 0;      // 1: view only, for the next showing

    QLineEdit* PozycjaE;        // "Pozycja"
    QLineEdit* KwotaE;          // "Kwota"
    DataGrid* DBGrid1;
    QPushButton* Dodaj_btn;
    QPushButton* Usun_btn;
    QPushButton* Edytuj_btn;
    QLineEdit* Edit1;           // "Nr Fv"
    QPushButton* Koniec_btn;
    DataSet* IBQPozycje;

    void FormShow() override;
    void PozycjaEKeyPress();
    void DBGrid1CellClick();
    void Dodaj_btnClick();
    void Edytuj_btnClick();
    void Usun_btnClick();
    void Koniec_btnClick();

private:
    void PokazPoz();
    void clearBoxes();
    qint64 loadedItemId_ = 0;   // the item whose values the boxes hold (ID_Poz)
    ReadRow loadedItem_;        // that item as read: "Edytuj" writes it only while unchanged
    Database& db;
};
