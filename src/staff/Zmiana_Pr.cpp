/*
 * Lets the user pick which employee the program works as. choose copies the given employee into
 * EmployeeId and EmployeeName, shows the window modally, and returns those fields. They change
 * only when Wybierz or a double-click picks a row, so a cancelled window returns the employee it
 * was given. FormShow reads the list again each time and moves to the current key.
 */
#include "staff/Zmiana_Pr.h"
#include "staff/Employees.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm8::TForm8(Database& db, QWidget* parent) : Form(QStringLiteral("Zmiana Pracownika"), parent)
{
    IBQuery1 = new DataSet(db, this);
    Label1 = new QLabel(QStringLiteral("Wybierz pracownika"), this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Imie"), QString(), true, 130},
                         {QStringLiteral("Nazwisko"), QString(), true, 170},
                         {QStringLiteral("Stanowisko"), QString(), true, 190},
                         {QStringLiteral("ID_P"), QString(), false, 40}});
    BitBtn2 = new QPushButton(QStringLiteral("Wybierz"), this);
    BitBtn2->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 380);
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    // A double-click on a row does the same as Wybierz.
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { BitBtn2Click(); }));
}

Employee TForm8::choose(const Employee& current)
{
    EmployeeId = current.id;
    EmployeeName = current.name;
    ModalHost::show(*this);
    // After a cancel, or a choice from an empty list, the fields still hold the input, so the
    // employee passed in comes back.
    return {EmployeeId, EmployeeName};
}

void TForm8::FormShow()
{
    // Read afresh every time, so an employee added meanwhile is there to choose.
    Employees::openAll(*IBQuery1);
    // The key is passed as text, so the current employee's row is found in the fresh list.
    IBQuery1->locate(QStringLiteral("ID_P"), QString::number(EmployeeId));
    DBGrid1->setFocus();
}

void TForm8::BitBtn2Click()
{
    if (IBQuery1->recordCount() == 0) {  // nobody to choose: the current employee stays
        reject();
        return;
    }
    EmployeeId = IBQuery1->fieldByName(QStringLiteral("ID_P")).asInteger();
    // The first and last names are joined with a carriage return rather than a space.
    EmployeeName = IBQuery1->fieldByName(QStringLiteral("Imie")).asString() + QLatin1Char('\r')
                   + IBQuery1->fieldByName(QStringLiteral("Nazwisko")).asString();
    accept();
}
