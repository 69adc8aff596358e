/*
 * Dialog that deletes one invoice of a trip. open sets the trip and employee and shows the dialog
 * modally. FormShow fills the grid with the deletable invoices of that trip. BitBtn1Click
 * confirms, opens a closed trip if the user agrees, deletes the invoice in one action, reconverts
 * the trip's figures when a row went, and refreshes the grid.
 */
#include "invoices/Usun_FV.h"
#include "trips/ClosedTrips.h"
#include "trips/ForeignTrip.h"
#include "invoices/InvoiceQueries.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TForm9::TForm9(Database& db, QWidget* parent) : Form(QStringLiteral("Usuń Fakturę"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("ID_F"), QString(), true, 50},
                         {QStringLiteral("Nr_Fv"), QString(), true, 110},
                         {QStringLiteral("Nazwa"), QString(), true, 180},
                         {QStringLiteral("Towar"), QString(), true, 140},
                         {QStringLiteral("Kwota"), QString(), true, 80},
                         {QStringLiteral("Waluta"), QStringLiteral("W walucie"), true, 100},
                         {QStringLiteral("Data"), QString(), true, 85}});
    BitBtn1 = new QPushButton(QStringLiteral("Usuń"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {BitBtn1, BitBtn3}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(700, 400);
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    // Closing needs no error handling, so it is connected directly.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm9::open(qint64 trip, qint64 employee)
{
    TripId = trip;
    EmployeeId = employee;
    ModalHost::show(*this);
}

void TForm9::Pokaz()
{
    IBQuery1->close();
    InvoiceQueries::openList(*IBQuery1, InvoiceQueries::List::Deletable, TripId, EmployeeId);
}

void TForm9::BitBtn1Click()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak faktury do usunięcia."));
        return;
    }
    // Field 0 is ID_F, the grid's first column, read from the current row.
    const qint64 key = IBQuery1->field(0).asInteger();
    if (!Messages::ask(QStringLiteral("Czy napewno chcesz usunąć tą fakturę?"), QStringLiteral("Potwierdzenie"))) return;
    // The closed-trip confirmation is asked for the invoice's own trip, not TripId.
    const qint64 tripOf = InvoiceQueries::tripOf(db, key);
    if (!ClosedTrips::confirmChange(db, {tripOf})) return;
    // The invoice and its product allocation go together.
    const int deleted = db.action([&] {
        ClosedTrips::open(db, {tripOf});
        // The trip is looked up again inside the transaction, as the invoice stands now.
        const qint64 trip = InvoiceQueries::tripOf(db, key);
        // 0 means the invoice was already gone, and then the trip's figures are left alone.
        const int deleted = InvoiceQueries::remove(db, key);
        // A foreign trip's figures follow its invoices (the hotel ones count against the limit).
        if (deleted) ForeignTrip::convert(db, trip, QDate(), false);
        return deleted;
    });
    // One message or the other is shown depending on whether a row was deleted.
    Messages::changed(deleted, QStringLiteral("Faktura usunięta"),
                      QStringLiteral("Tej faktury już nie ma w bazie (usunięto ją w międzyczasie)."));
    // After the refresh the cursor returns to the same row position, close to the deleted invoice.
    const int row = IBQuery1->currentRow();
    Pokaz();
    IBQuery1->setCurrentRow(row);
}
