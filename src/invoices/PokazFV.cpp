/*
 * Dialog listing a trip's invoices. It prints them either as a description with the product
 * allocation or as a plain list. IBQuery1 holds the invoices and IBQuery3 the trip together with
 * its employee. The report's value callback answers NrDel and ile from those two sets and passes
 * every other name to the base form.
 */
#include "invoices/PokazFV.h"
#include "trips/TripQueries.h"
#include "invoices/InvoiceQueries.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm12::TForm12(Database& db, QWidget* parent) : InvoiceListForm(QStringLiteral("Faktury"), db, parent)
{
    frxReport1->addDataSet(QStringLiteral("frxDane_Del"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBDataset1"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBOpisFVPF"), *IBQuery1);
    frxReport1->addDataSet(QStringLiteral("frxDBProduktPF"), *IBQuery3);
    // Only these names are routed to frxReport1GetValue during printing.
    frxReport1->setValueCallback({QStringLiteral("NrDel"), QStringLiteral("Imie_Nazwisko"), QStringLiteral("Auto"), QStringLiteral("NrRej"),
                                  QStringLiteral("Del"), QStringLiteral("Pracownik"), QStringLiteral("ile")},
                                 [this](const QString& name) { return frxReport1GetValue(name); });
    Nr_Del_Edit = Ui::displayBox(this);
    Nr_Del_Edit->setMaximumWidth(160);
    CBOpis = new QCheckBox(QStringLiteral("Opis"), GroupBox1);
    // Description printing is the starting choice.
    CBOpis->setChecked(true);
    GroupBox1->layout()->addWidget(CBOpis);

    auto* buttons = printBar();
    buttons->addStretch();
    buttons->addWidget(Nr_Del_Edit);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(860, 460);

    connect(CBOpis, &QCheckBox::toggled, this, [this] { CBOpisClick(); });
    connect(BitBtnPrint, &QPushButton::clicked, this, guarded([this] { BitBtnPrintClick(); }));
}

void TForm12::Pokaz()
{
    IBQuery1->close();
    InvoiceQueries::openList(*IBQuery1, InvoiceQueries::List::Shown, TripId, EmployeeId);
}

void TForm12::openTripRow()
{
    IBQuery3->close();
    TripQueries::openWithEmployee(*IBQuery3, TripId, EmployeeId);
}

void TForm12::FormShow()
{
    Pokaz();
    openTripRow();
    Nr_Del_Edit->setText(IBQuery3->fieldByName(QStringLiteral("Nr_Del")).asString());
}

void TForm12::CBOpisClick()
{
    // The car, trip and employee options belong to the description, so they are hidden while Opis
    // is unticked.
    for (QCheckBox* c : {CBAuto, CBDel, CBPracownik}) c->setVisible(CBOpis->isChecked());
}

void TForm12::BitBtnPrintClick()
{
    if (CBOpis->isChecked()) {
        // The invoice list is reopened first so that the description prints current rows.
        Pokaz();
        printWithAllocation(8, QStringLiteral("frm/6PF.fr3"));
        return;
    }
    // The list template reads the trip row, so that row is reopened before loading.
    openTripRow();
    frxReport1->load(QStringLiteral("frm/2.fr3"));
    frxReport1->print(DesignClicks);
}

std::optional<QVariant> TForm12::frxReport1GetValue(const QString& name) const
{
    if (name == QLatin1String("NrDel")) return QVariant(Nr_Del_Edit->text());
    // "ile" is the number of invoice rows open at print time.
    if (name == QLatin1String("ile")) return QVariant(IBQuery1->recordCount());
    return InvoiceListForm::frxReport1GetValue(name);
}
