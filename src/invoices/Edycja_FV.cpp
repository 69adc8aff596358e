/*
 * Corrects a trip's unsettled invoices one at a time. A click on the list copies its row into the
 * boxes and records the invoice's ID and a ReadRow snapshot of six columns. Modyfikuj asks
 * ClosedTrips to confirm and open the trip, then writes the boxes while the snapshot still matches
 * the stored row. For an invoice in a foreign currency, the typed amount is stored as the currency
 * amount and the trip is converted again, which supplies the złoty amount. Afterwards the list is
 * reopened with CurrentInvoiceId set to the edited invoice.
 */
#include "invoices/Edycja_FV.h"
#include "trips/ClosedTrips.h"
#include "trips/ForeignTrip.h"
#include "platform/db/DataSet.h"
#include <QLabel>
#include "invoices/InvoiceQueries.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Positions in the list of the edit screen.
enum { ColID_F = 0, ColNr_Fv = 1, ColNazwa = 2, ColTowar = 3, ColKwota = 4, ColData = 5, ColPaliwo = 6, ColIssuer = 11 };
}

TForm6::TForm6(Database& db, TDzialForm& departments, TProgramForm& products, TFirmy& companies, QWidget* parent)
    : InvoiceEntryForm(QStringLiteral("Edycja Faktury"), 9, db, departments, products, parent), companies(companies)
{
    frxReport1->addDataSet(QStringLiteral("frxDBOpisFVEF"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBProduktEF"), *IBQuery3);
    Edit1 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Ui::limitTyping(Edit3, 20);
    KwotaEdit = new QLineEdit(this);
    KwotaEdit->setAlignment(Qt::AlignRight);
    DateTimePicker1 = Ui::datePicker(this);
    Edit2 = Ui::displayBox(this);
    BitBtn1 = Ui::smallButton(QStringLiteral("Zmień wystawcę faktury"), this);
    PaliwoEdit = new QLineEdit(QStringLiteral("0.00"), this);
    PaliwoEdit->setAlignment(Qt::AlignRight);
    Edit5 = Ui::displayBox(this);
    Edit6 = Ui::displayBox(this);
    BitBtn2 = new QPushButton(QStringLiteral("Modyfikuj"), this);
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    WalutaInfo = new QLabel(this);
    WalutaInfo->hide();
    layOut({Edit1, Edit3, nullptr, KwotaEdit, DateTimePicker1, Edit2, BitBtn1, PaliwoEdit, Edit5, Edit6},
           QStringLiteral("Wybierz Fakturę do Edycji"), {BitBtn2}, 860, 620);
    // Added after the layout and hidden until a clicked invoice turns out to be in a currency.
    Ui::addBelow(KwotaEdit, WalutaInfo);

    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtnPrint, &QPushButton::clicked, this, guarded([this] { BitBtnPrintClick(); }));
}

void TForm6::Pokaz()
{
    openList(InvoiceQueries::List::EditInvoice);
}

void TForm6::FormShow()
{
    Edit5->setText(TripNumber);
    Edit6->setText(EmployeeName);
    Pokaz();
    // Cleared after the list is opened, and with no invoice loaded Modyfikuj refuses until a row
    // is clicked.
    for (QLineEdit* e : {Edit1, Edit2, Edit3, KwotaEdit}) e->clear();
    loadedInvoiceId_ = 0;
    // Until a row is clicked, the issuer is taken from the list's first row.
    IssuerId = IBQuery1->value(0, ColIssuer).asInteger();
}

void TForm6::DBGrid1CellClick()
{
    const DataSet& row = *IBQuery1;
    Edit1->setText(row.field(ColNr_Fv).asString());
    Edit2->setText(row.field(ColNazwa).asString());
    Edit3->setText(row.field(ColTowar).asString());
    IssuerId = row.field(ColIssuer).asInteger();
    // The złoty amount from the list comes first; an invoice with a currency record replaces it
    // with its currency amount.
    KwotaEdit->setText(row.displayText(row.currentRow(), ColKwota));
    const auto inCurrency = InvoiceQueries::currencyOf(db, row.field(ColID_F).asInteger());
    currency_ = inCurrency ? inCurrency->currency : QString();
    if (inCurrency) {
        KwotaEdit->setText(inCurrency->amount.text());
        WalutaInfo->setText(QStringLiteral("Kwota w %1 (w złotych %2, przeliczana z delegacją po kursie NBP)")
                                .arg(currency_, row.field(ColKwota).asMoney().text()));
    }
    WalutaInfo->setVisible(!currency_.isEmpty());
    if (!row.field(ColData).isNull()) DateTimePicker1->setDate(row.field(ColData).asDate());
    PaliwoEdit->setText(Text::money(row.field(ColPaliwo).asFloat()));
    loadedInvoiceId_ = row.field(ColID_F).asInteger();
    // Each column is paired with the label it is shown under; a later save compares against these
    // values.
    loaded_.read(db, QStringLiteral("Faktury"), QStringLiteral("ID_F"), loadedInvoiceId_,
                 {{QStringLiteral("Nr_Fv"), QStringLiteral("Numer Faktury")}, {QStringLiteral("Towar"), QStringLiteral("Zakup")},
                  {QStringLiteral("Kwota"), QStringLiteral("Kwota")}, {QStringLiteral("Data"), QStringLiteral("Data")},
                  {QStringLiteral("Wystawil"), QStringLiteral("Wystawił")}, {QStringLiteral("Paliwo"), QStringLiteral("Paliwo")}});
}

void TForm6::BitBtn1Click()
{
    const auto chosen = companies.choose(IssuerId);
    if (!chosen) return;  // nothing to choose from: the issuer stays
    IssuerId = *chosen;
    Edit2->setText(TFirmy::nameOf(db, *chosen));
}

void TForm6::BitBtn2Click()
{
    // The boxes hold the invoice last clicked: that invoice is the one changed, wherever the list moved since.
    if (loadedInvoiceId_ == 0) {
        Messages::info(QStringLiteral("Wybierz fakturę z listy."));
        return;
    }
    const Money amount = Money::typed(KwotaEdit->text(), QStringLiteral("Kwota"));
    // An empty fuel box counts as zero and is written back, so the number parse below never sees
    // an empty text.
    if (PaliwoEdit->text().trimmed().isEmpty()) PaliwoEdit->setText(QStringLiteral("0.00"));
    // Parsed as a number, formatted as money text and parsed again, so the stored fuel is the
    // amount the money text shows.
    const Money fuel = Money::parse(Text::money(Text::parseNumber(PaliwoEdit->text(), QStringLiteral("Paliwo"))));
    // If the user declines, nothing is opened or written.
    if (!ClosedTrips::confirmChange(db, {TripId})) return;
    db.action([&] {
        // Inside the same action as the save, so opening the trip and writing the invoice go
        // together.
        ClosedTrips::open(db, {TripId});
        InvoiceQueries::Edited edited{IssuerId, Edit3->text(), Edit1->text(), std::nullopt, DateTimePicker1->date(), fuel};
        // An amount in a currency is the currency's; the złoty one follows from the trip's conversion.
        if (currency_.isEmpty()) edited.zloty = amount;
        if (InvoiceQueries::save(db, edited, loaded_.where()) == 0) loaded_.refuse(db);  // changed or deleted at another workstation: nothing is written
        if (!currency_.isEmpty()) {
            InvoiceQueries::setCurrencyAmount(db, loadedInvoiceId_, amount);
            ForeignTrip::convert(db, TripId, QDate(), false);
        }
    });
    // Read again after the write, so a second Modyfikuj compares with the values just saved and
    // not with the old ones.
    loaded_.reread(db);
    Messages::info(QStringLiteral("Wpis zaktualizowano"));
    Pokaz();
    // loadedInvoiceId_ is kept, so the boxes still refer to the edited invoice after the list is
    // reopened.
    CurrentInvoiceId = loadedInvoiceId_;
    Ustaw();
    // Taken from the list's current row after reopening, replacing any issuer chosen but not yet
    // saved.
    IssuerId = IBQuery1->field(ColIssuer).asInteger();
}
