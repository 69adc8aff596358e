#pragma once
#include "platform/ui/Widgets.h"
#include <QVariant>
#include <optional>

class DataGrid;
class DataSet;
class Database;
class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class Report;
class Windows;

// "-": books invoices against one trip, hands them to the department and product allocation, and
// prints their description.
class TForm5 : public Form {
    Q_OBJECT
public:
    TForm5(Database& db, Windows& windows, QWidget* parent = nullptr);
    ~TForm5() override;

    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString TripNumber;
    QString CarRegistration;

    QString CurrentInvoiceId;    // the invoice last handed to an allocation screen
    int DesignClicks = 0;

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
    DataGrid* DBGrid1;           // the trip's unsettled invoices
    QMenu* Szczegol;
    QAction* WybierzDzial1;
    QAction* WybierzProgram1;
    QLineEdit* Edit7;            // "Razem"
    DataGrid* DBGrid2;           // goods hints
    QPushButton* BitBtn2;        // "Dodaj"
    QPushButton* BitBtn4;        // shows the print settings
    QPushButton* BitBtnPrint;    // "Drukuj"
    QGroupBox* GroupBox1;        // "Ustawienia, drukuj:"
    QCheckBox* CBAuto;
    QCheckBox* CBDel;
    QCheckBox* CBPracownik;
    QPushButton* BitBtn3;        // "Koniec"

    DataSet* IBQuery1;           // the invoice list (report data set "frxDBOpisFVNF")
    DataSet* IBQuery2;           // goods hints
    DataSet* IBQuery3;           // the allocation row (report data set "frxDBProduktNF")
    Report* frxReport1;

    void FormShow() override;
    void FormClick() override { ++DesignClicks; }
    void Pokaz();
    void Ustaw();
    void BitBtn2Click();
    void BitBtn1Click();
    void Pokapodpowie1Click();
    void DBGrid2DblClick();
    void WybierzDzial1Click();
    void WybierzProgram1Click();
    void BitBtn4Click();
    void BitBtnPrintClick();
    void BitBtn3Click() { reject(); }
    std::optional<QVariant> frxReport1GetValue(const QString& name) const;

private:
    QString companyId() const;
    void showCompanyName();
    Database& db;
    Windows& windows;
};
