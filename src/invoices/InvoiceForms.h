#pragma once
#include <memory>
#include "platform/ui/Widgets.h"
#include "trips/TripContext.h"
#include "invoices/InvoiceQueries.h"
#include <QVariant>
#include <optional>

class DataGrid;
class DataSet;
class Database;
class QAction;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class Report;
class TDzialForm;
class TProgramForm;

// What every screen listing a trip's invoices shares: the trip and employee it works for, the
// list, and printing through a template with the print settings and report variables.
class InvoiceListForm : public Form {
    Q_OBJECT
public:
    ~InvoiceListForm() override;

    // Opens on the invoices of the trip in `context`.
    void open(const TripContext& context);
    qint64 TripId = 0;
    qint64 EmployeeId = 0;
    QString EmployeeName;
    QString TripNumber;
    QString CarRegistration;
    int DesignClicks = 0;

    DataGrid* DBGrid1;           // the invoice list: every field of its statement
    QPushButton* BitBtn4;        // shows or hides the print settings
    QPushButton* BitBtnPrint;    // "Drukuj"
    QGroupBox* GroupBox1;        // "Ustawienia, drukuj:"
    QCheckBox* CBAuto;
    QCheckBox* CBDel;
    QCheckBox* CBPracownik;
    QPushButton* BitBtn3;        // "Koniec"
    DataSet* IBQuery1;           // the invoice list
    DataSet* IBQuery3;           // the second report data set (the allocation row)
    std::unique_ptr<Report> frxReport1;

    virtual void Pokaz() = 0;
    void FormClick() override { ++DesignClicks; }
    void BitBtn4Click();
    void BitBtn3Click() { reject(); }
    virtual std::optional<QVariant> frxReport1GetValue(const QString& name) const;

protected:
    InvoiceListForm(const QString& caption, Database& db, QWidget* parent);
    // The settings check boxes, "Drukuj", its settings button; the window adds "Koniec" where it wants.
    QHBoxLayout* printBar();
    // Opens the allocation row named by a list field (no allocation: an empty row set) and prints `templatePath`.
    void printWithAllocation(int productField, const QString& templatePath);

    Database& db;
};

// The new-invoice and edit-invoice screens: the trip's unsettled invoices with their total, and the
// hand-over of an invoice to the department and product allocation.
class InvoiceEntryForm : public InvoiceListForm {
    Q_OBJECT
public:
    qint64 CurrentInvoiceId = 0; // the invoice last handed to an allocation screen
    QLineEdit* Edit7;            // "Razem"
    QMenu* Szczegol;
    QAction* WybierzDzial1;      // "Wybierz Dzial"
    QAction* WybierzProgram1;    // "Wybierz Program"

    void Ustaw();
    void WybierzDzial1Click();
    void WybierzProgram1Click();

protected:
    InvoiceEntryForm(const QString& caption, int productField, Database& db, TDzialForm& departments, TProgramForm& products,
                     QWidget* parent);
    // The list of the trip's unsettled invoices with `fields`, and the total of all its invoices.
    void openList(InvoiceQueries::List which);
    // The boxes of an invoice, in the order the window shows them.
    struct Boxes {
        QLineEdit* number;
        QLineEdit* goods;
        QWidget* goodsHints;       // below the goods, or nullptr
        QLineEdit* amount;
        QDateEdit* date;
        QLineEdit* issuer;
        QPushButton* chooseIssuer;
        QLineEdit* fuel;
        QLineEdit* trip;
        QLineEdit* employee;
    };
    // Lays the window out: the boxes, the trip's invoices under `listLabel` with their total, then
    // `buttons` before the print settings and "Koniec" last.
    void layOut(const Boxes& boxes, const QString& listLabel, const QList<QPushButton*>& buttons, int width, int height);

private:
    int productField_;
    TDzialForm& departments;
    TProgramForm& products;
};
