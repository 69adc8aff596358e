#pragma once
#include "formats/EInvoice.h"
#include "platform/ui/Widgets.h"
#include <QHash>

class Database;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Import e-faktur": several e-invoice files shown in a table before anything is written (file,
// seller, number, date, gross amount, the employee's trip whose dates hold the invoice date, and
// whether it can be booked); "Importuj" books the ticked ones in one action and says what happened.
// An invoice in a currency goes onto a foreign trip in that currency, converted with the trip.
// For the whole company (the invoices fetched from KSeF) the table tells what each purchase is for:
// fuel goes to the company car whose registration it names, onto that car's trip of the day or
// else to the car's operating costs; a hotel, ticket, parking, toll or meal goes to the trip whose
// days hold its date (chosen in the table when several employees' trips do); other purchases are
// shown only with "pokaż wszystkie".
class TImportEFaktur : public Form {
    Q_OBJECT
public:
    enum class Scope { Employee, Company };
    // Books invoices onto the trips of employee `employee` (Company: onto any employee's trips, and
    // operating costs as `employee`'s).
    TImportEFaktur(Database& db, qint64 employee, QWidget* parent = nullptr, Scope scope = Scope::Employee);

    const qint64 EmployeeId;  // whose trips the invoices go to
    const Scope scope;
    QTableWidget* Tabela;
    QCheckBox* Wszystkie;     // "pokaż wszystkie" (company scope)
    QLabel* Label1;
    QPushButton* Importuj_btn;
    QPushButton* Koniec_btn;

    // Reads the files into the table; nothing is written.
    void load(const QStringList& paths);
    void Importuj_btnClick();
    // Column of the trip chooser and of the tick, for callers and tests.
    static constexpr int TickColumn = 0, TripColumn = 6, StatusColumn = 7, ReasonColumn = TripColumn;

private:
    struct Row {
        QString path;
        EInvoice invoice;
        EInvoice::Problem problem = EInvoice::Problem::None;
        QString why;          // why the file was refused, in Polish
        bool booked = false;  // the same number from the same seller is already there
        QString currency;     // not złoty: bookable on the foreign trips in that currency only
        bool lodging = false; // in a currency: a hotel invoice, by its items' names
        QString ksef;         // the national system's number, when the file's name carries it
        std::optional<qint64> seller;  // the dictionary's company it goes to; none: added on booking
        QString newSeller;    // the name it is added under (the first file's of its tax number)
        EInvoice::Purpose purpose = EInvoice::Purpose::Other;
        QString registration; // the company car a fuel invoice names
    };
    void showRows();
    QList<Row> rows_;
    QHash<qint64, qint64> tripOwner_;  // each offered trip's employee
    Database& db;
};
