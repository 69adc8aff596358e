#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TFirmy;
class TFE_Pozycje_Form;

// "Znajdź Fakturę": the employee's operating-cost invoices by status; settles and deletes them.
class TFind_FV_Eksp_Form : public Form {
    Q_OBJECT
public:
    TFind_FV_Eksp_Form(Database& db, TFirmy& companies, TFE_Pozycje_Form& items, QWidget* parent = nullptr);
    // Opens on the invoices of employee `employee`.
    void open(qint64 employee);

    qint64 EmployeeId = 0;

    QLineEdit* Edit1;           // "Numer Faktury": part of the number
    QLineEdit* PrzebiegEdit;    // "Przebieg": beginning of the odometer reading
    QLineEdit* Kwota_Edit;      // "Kwota": beginning of the amount
    QDateEdit* Data_Od;
    QDateEdit* Data_Do;
    QComboBox* PlatnoscCB;
    QLabel* ZaliczkaL;
    QLineEdit* ZaliczkaE;
    QLineEdit* Edit2;           // "Wystawił": the seller criterion
    QPushButton* Firmy_btn;
    QComboBox* RozCB;           // 0 "Nie rozliczone", 1 "Rozliczone", 2 "Wszystkie"
    DataGrid* DBGrid1;
    QMenu* PozycjePop;
    QAction* Pozycje1;
    QPushButton* Znajdz;
    QPushButton* Rozlicz_btn;
    QPushButton* Usun_btn;
    QPushButton* Clear_btn;
    QPushButton* Koniec;
    DataSet* IBQuery1;

    void FormShow() override;
    void ZnajdzClick();
    void Pokaz();
    void Pokaz(qint64 key);  // reloads and highlights the invoice with this ID_FE
    void Rozlicz_btnClick();
    void Usun_btnClick();
    void Pozycje1Click();
    void Firmy_btnClick();
    void Clear_btnClick();
    void KoniecClick() { reject(); }

private:
    qint64 sellerId_ = 0;       // the seller chosen as a criterion, 0 for any
    Database& db;
    TFirmy& companies;
    TFE_Pozycje_Form& items;
};
