#pragma once
#include "formats/EInvoice.h"
#include "platform/ui/Widgets.h"

class Database;
class QLabel;
class QPushButton;
class QTableWidget;

// "Import e-faktur": several e-invoice files shown in a table before anything is written (file,
// seller, number, date, gross amount, the employee's trip whose dates hold the invoice date, and
// whether it can be booked); "Importuj" books the ticked ones in one action and says what happened.
// An invoice in a currency goes onto a foreign trip in that currency, converted with the trip.
class TImportEFaktur : public Form {
    Q_OBJECT
public:
    // Books invoices onto the trips of employee `employee`.
    TImportEFaktur(Database& db, qint64 employee, QWidget* parent = nullptr);

    const qint64 EmployeeId;  // whose trips the invoices go to
    QTableWidget* Tabela;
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
    };
    QList<Row> rows_;
    Database& db;
};
