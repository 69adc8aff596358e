/*
 * Search dialog over the invoices of every trip. It gathers the criteria into an
 * InvoiceQueries::Search, opens the results in IBQuery1 and hands back the trip of the row picked.
 * find stores the employee name and runs the base form's search loop, which calls Szukaj and Czysc
 * through the overridden button handlers. CompanyFilterId holds the company criterion chosen
 * through the companies dictionary, and 0 means any company. A context menu on the grid picks the
 * row's trip or shows its issuer's address.
 */
#include "invoices/Szukanie_Fv.h"
#include "dictionaries/AddressBook.h"
#include "invoices/InvoiceQueries.h"
#include "dictionaries/Slow_Firm.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TSzukajFvForm::TSzukajFvForm(Database& db, TFirmy& companies, QWidget* parent)
    : TripSearchForm(QStringLiteral("Szukanie Faktur"), db, parent), companies(companies)
{
    NumerEdit = new QLineEdit(this);
    KwotaEdit = new QLineEdit(this);
    TowarEdit = new QLineEdit(this);
    TowarEdit->setToolTip(QStringLiteral("Kliknij \"Enter\" aby wgrac podpowiedz"));
    FirmaEdit = new QLineEdit(this);
    wybierzBitBtn = Ui::smallButton(QStringLiteral("Wybierz firmę"), this);
    NrDel_Edit = new QLineEdit(this);
    Miasto_Edit = new QLineEdit(this);
    DBGSzukaj = new DataGrid(*IBQuery1, this);
    // The issuer, ID_D and Roz columns are hidden but stay readable. Firma1Click reads the issuer
    // from them.
    DBGSzukaj->setColumns({{QStringLiteral("Nr_Fv"), QString(), true, 120},
                           {QStringLiteral("DEL"), QStringLiteral("Delegacja"), true, 100},
                           {QStringLiteral("Towar"), QString(), true, 160},
                           {QStringLiteral("Data"), QString(), true, 85},
                           {QStringLiteral("Kwota"), QString(), true, 85},
                           {QStringLiteral("Waluta"), QStringLiteral("W walucie"), true, 100},
                           {QStringLiteral("Wystawil"), QString(), false, 30},
                           {QStringLiteral("ID_D"), QString(), false, 30},
                           {QStringLiteral("Roz"), QString(), false, 30}});
    PopSzczegol = new QMenu(this);
    Delegacja1 = PopSzczegol->addAction(QStringLiteral("Delegacja"));
    Firma1 = PopSzczegol->addAction(QStringLiteral("Firma"));

    addCriterion(0, 0, QStringLiteral("&Numer Faktury"), NumerEdit);
    addCriterion(0, 1, QStringLiteral("&Kwota brutto"), KwotaEdit);
    addCriterion(0, 2, QStringLiteral("&Towar"), TowarEdit);
    addCriterion(1, 0, QStringLiteral("Numer &Delegacji"), NrDel_Edit);
    addCriterion(1, 1, QStringLiteral("&Miasto"), Miasto_Edit);
    addCriterion(1, 2, QStringLiteral("Firma"), chooser(FirmaEdit, wybierzBitBtn));
    finishLayout(DBGSzukaj, 900, 560);

    connect(TowarEdit, &QLineEdit::returnPressed, this, guarded([this] { TowarEditKeyPress(); }));
    connect(wybierzBitBtn, &QPushButton::clicked, this, guarded([this] { wybierzBitBtnClick(); }));
    connect(Delegacja1, &QAction::triggered, this, guarded([this] { Delegacja1Click(); }));
    connect(Firma1, &QAction::triggered, this, guarded([this] { Firma1Click(); }));
    // A double-click picks the row's trip, just like the "Delegacja" menu entry.
    connect(DBGSzukaj, &DataGrid::cellDoubleClicked, this, guarded([this] { Delegacja1Click(); }));
    DBGSzukaj->setPopupMenu(PopSzczegol);
}

std::optional<FoundTrip> TSzukajFvForm::find(const QString& name)
{
    EmployeeName = name;
    return search();
}

void TSzukajFvForm::FormShow()
{
    // Each showing starts with no company criterion.
    CompanyFilterId = 0;
    startOver(NumerEdit);
}

void TSzukajFvForm::Szukaj()
{
    InvoiceQueries::Search search;
    search.number = NumerEdit->text();
    search.goods = TowarEdit->text();
    // The amount is typed as everywhere else ("303,4") and matched against its stored text ("303.40").
    search.amount = Text::searchedNumber(KwotaEdit->text(), QStringLiteral("Kwota brutto"));
    search.tripNumber = NrDel_Edit->text();
    search.town = Miasto_Edit->text();
    // A value of 0 searches all companies.
    search.seller = CompanyFilterId;
    // The settled-status criterion is the id of the checked status button.
    search.settled = Status->checkedId();
    // With the date box unticked, from and to keep their default values and no range is sent.
    if (DataCheck->isChecked()) {
        search.from = DataOd->date();
        search.to = DataDo->date();
    }
    IBQuery1->close();
    InvoiceQueries::openSearch(*IBQuery1, search);
}

void TSzukajFvForm::Czysc()
{
    FoundTripId = 0;
    // FirmaEdit is cleared together with CompanyFilterId, so the shown name never outlives the
    // filter.
    for (QLineEdit* e : {NumerEdit, KwotaEdit, TowarEdit, FirmaEdit, NrDel_Edit, Miasto_Edit}) e->clear();
    CompanyFilterId = 0;
    clearRangeAndStatus();
}

void TSzukajFvForm::End_BitBtnClick()
{
    Czysc();
    reject();
}

void TSzukajFvForm::TowarEditKeyPress()
{
    // Enter replaces the typed beginning with the result of goodsStartingWith.
    TowarEdit->setText(InvoiceQueries::goodsStartingWith(db, TowarEdit->text()));
}

void TSzukajFvForm::wybierzBitBtnClick()
{
    const auto chosen = companies.choose(CompanyFilterId);
    // A cancelled choice keeps the earlier filter and the name shown for it.
    if (!chosen) return;
    CompanyFilterId = *chosen;
    FirmaEdit->setText(TFirmy::nameOf(db, *chosen));
}

void TSzukajFvForm::Delegacja1Click() { pickCurrent(); }

void TSzukajFvForm::Firma1Click()
{
    // The issuer of the invoice, for a quick look.
    if (IBQuery1->recordCount() == 0) return;
    DataSet company(db);
    AddressBook::openAddress(company, IBQuery1->fieldByName(QStringLiteral("Wystawil")).asInteger());
    if (company.recordCount() == 0) return;
    // The first five address fields are joined into one message, with the fifth labelled NIP and
    // the fourth joined to the third by a space.
    Messages::info(QStringLiteral("%1\r%2\r%3 %4\rNIP: %5")
                       .arg(company.field(0).asString(), company.field(1).asString(), company.field(2).asString(),
                            company.field(3).asString(), company.field(4).asString()));
}
