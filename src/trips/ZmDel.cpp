/*
 * Moves one invoice from the trip chosen in the main window to another unsettled trip of the same
 * employee. open stores TripId and EmployeeId before showing the window modally, and FormShow
 * fills the invoice list for TripId and the employee's open trips from them. "Wykonaj" takes the
 * current row of each list and asks for confirmation about both trips. It then checks the
 * currency, moves the invoice and recalculates both trips inside one database action. A refusal
 * worked out in the action is returned as text and shown only after the action ends.
 */
#include "trips/ZmDel.h"
#include "trips/TripQueries.h"
#include "trips/ClosedTrips.h"
#include "trips/ForeignTrip.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TZmDel_Form::TZmDel_Form(Database& db, QWidget* parent) : Form(QStringLiteral("Refakturowanie"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery2 = new DataSet(db, this);
    QFont bold = font();
    bold.setBold(true);
    Faktura_Text = new QLabel(QStringLiteral("Wybierz Fakturę"), this);
    Faktura_Text->setFont(bold);
    Delegacja_Text = new QLabel(QStringLiteral("Wybierz Delegację "), this);
    Delegacja_Text->setFont(bold);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid2 = new DataGrid(*IBQuery2, this);
    DBGrid2->setToolTip(QStringLiteral("Delegacje Nie rozliczone"));
    BitBtn_Wykonaj = new QPushButton(QStringLiteral("Wykonaj"), this);
    BitBtn_Wykonaj->setToolTip(QStringLiteral("Spowoduje przeniesienie wybranej faktury do wybranej delegacji"));
    BitBtn_Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    for (QPushButton* b : {BitBtn_Wykonaj, BitBtn_Anuluj}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Wykonaj);
    buttons->addWidget(BitBtn_Anuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Faktura_Text);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Delegacja_Text);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(buttons);
    resize(560, 520);
    connect(BitBtn_Wykonaj, &QPushButton::clicked, this, guarded([this] { BitBtn_WykonajClick(); }));
    connect(BitBtn_Anuluj, &QPushButton::clicked, this, [this] { BitBtn_AnulujClick(); });
}

void TZmDel_Form::open(qint64 trip, qint64 employee)
{
    TripId = trip;
    EmployeeId = employee;
    ModalHost::show(*this);
}

void TZmDel_Form::FormShow()
{
    if (TripId == 0)  // no trip selected in the main window: no invoices to offer
        IBQuery1->close();
    else
        TripQueries::openInvoicesOf(*IBQuery1, TripId);
    // The target list is filled even when no trip was chosen, but "Wykonaj" then refuses because
    // the invoice key is 0.
    TripQueries::openOpenTripsOf(*IBQuery2, EmployeeId);
}

void TZmDel_Form::BitBtn_WykonajClick()
{
    // An empty list gives key 0 for that side; otherwise the current row is the choice.
    const qint64 invoice = IBQuery1->recordCount() > 0 ? IBQuery1->fieldByName(QStringLiteral("ID_F")).asInteger() : 0;
    const qint64 target = IBQuery2->recordCount() > 0 ? IBQuery2->fieldByName(QStringLiteral("ID_D")).asInteger() : 0;
    if (invoice == 0 || target == 0) {
        Messages::info(QStringLiteral("Wybierz fakturę i delegację, do której ma zostać przeniesiona."));
        return;
    }
    // Both trips' figures change, so both go to the confirmation; a refusal there leaves
    // everything untouched.
    if (!ClosedTrips::confirmChange(db, {TripId, target})) return;
    // The refusal is shown after the action, never while its transaction is open.
    const QString refusal = db.action([&]() -> QString {
        ClosedTrips::open(db, {TripId, target});
        // An invoice in a currency belongs on a foreign trip in that currency; both trips' figures follow it.
        const QString code = TripQueries::invoiceCurrency(db, invoice);
        const auto abroad = ForeignTrip::load(db, target);
        // A złoty invoice (empty code) may go to any trip. An invoice in EUR may go only to a
        // foreign trip whose currencies include EUR; for a domestic target, or a foreign one in
        // other currencies, the refusal text is returned and the move and recalculation are
        // skipped.
        if (!code.isEmpty() && (!abroad || !abroad->currencies().contains(code)))
            return QStringLiteral("Faktura w walucie %1 może być przeniesiona tylko na delegację zagraniczną rozliczaną w %1.").arg(code);
        TripQueries::moveInvoice(db, invoice, target);
        // The source trip loses the invoice's amount and the target gains it, so both are
        // recalculated within the same action.
        for (const qint64 trip : {TripId, target})
            ForeignTrip::convert(db, trip, QDate(), false);
        return QString();
    });
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    // Closes only after a move; after a refusal the window stays open for another choice.
    accept();
}
