/*
 * Lists the insurance and inspection deadlines returned by Cars::openDeadlines, counted from Today
 * (or the current date) over DaysAhead days. A row with no day count or a negative one is shown in
 * red. Opening a row picks the insurance or inspection CarRecords by the row's Okres value, opens
 * it for the car, and then reloads the list. showOncePerDay stores the date in QSettings only
 * after something due was shown.
 */
#include "vehicles/Terminy.h"
#include "vehicles/CarRecords.h"
#include "platform/db/DataSet.h"
#include "vehicles/Cars.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace {
// Used both in the query and in the label text, so the two always state the same span.
const int DaysAhead = 30;
// Passed to openDeadlines and also compared with Okres to choose the window, so the same text has
// to serve both.
const char* const Insurance = "Ubezpieczenie";
}

TTerminyForm::TTerminyForm(Database& db, CarRecords& insurance, CarRecords& inspections, QWidget* parent)
    : Form(QStringLiteral("Terminy"), parent), db(db), insurance(insurance), inspections(inspections)
{
    IBQuery1 = new DataSet(db, this);
    Label1 = new QLabel(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Marka"), QStringLiteral("Samochód"), true, 140},
                         {QStringLiteral("Nr_rej"), QStringLiteral("Nr rej."), true, 90},
                         {QStringLiteral("Rodzaj"), QStringLiteral("Termin"), true, 110},
                         {QStringLiteral("Koniec"), QStringLiteral("Koniec"), true, 90},
                         {QStringLiteral("Dni"), QStringLiteral("Dni"), true, 60},
                         {QStringLiteral("ID_S"), QString(), false, 40}});
    // What has already ended stands out.
    DBGrid1->dataModel()->rowColor = [this](int row) {
        // The column is looked up by name for each row. A null Dni is also painted red.
        const Field days = IBQuery1->value(row, IBQuery1->fieldIndex(QStringLiteral("Dni")));
        return days.isNull() || days.asInteger() < 0 ? QColor(Qt::red) : QColor();  // none at all, or ended
    };
    Otworz_btn = new QPushButton(QStringLiteral("Otwórz"), this);
    Otworz_btn->setDefault(true);
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    Koniec_btn->setAutoDefault(false);
    connect(Otworz_btn, &QPushButton::clicked, this, guarded([this] { Otworz_btnClick(); }));
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { Otworz_btnClick(); }));
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { reject(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Otworz_btn);
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 360);
}

bool TTerminyForm::Pokaz()
{
    // Setting Today fixes the day the count starts from; otherwise the current date is used.
    Cars::openDeadlines(*IBQuery1, Today.isValid() ? Today : QDate::currentDate(), DaysAhead, QLatin1String(Insurance));
    Label1->setText(IBQuery1->recordCount() > 0
                        ? QStringLiteral("Ubezpieczenia i przeglądy samochodów, które kończą się w ciągu %1 dni, już się skończyły albo ich brak:").arg(DaysAhead)
                        : QStringLiteral("Żadne ubezpieczenie ani przegląd nie kończy się w ciągu %1 dni i każdy samochód je ma.").arg(DaysAhead));
    return IBQuery1->recordCount() > 0;
}

void TTerminyForm::open(qint64 employee)
{
    EmployeeId = employee;
    ModalHost::show(*this);
}

void TTerminyForm::FormShow() { Pokaz(); }

void TTerminyForm::Otworz_btnClick()
{
    if (IBQuery1->recordCount() == 0) return;
    const qint64 car = IBQuery1->fieldByName(QStringLiteral("ID_S")).asInteger();
    // Any Okres value other than the insurance one opens the inspections window.
    CarRecords& window = IBQuery1->fieldByName(QStringLiteral("Okres")).asString() == QLatin1String(Insurance) ? insurance : inspections;
    window.open(EmployeeId, car);
    Pokaz();  // a period added meanwhile takes the car off the list
}

void TTerminyForm::showOncePerDay(qint64 employee)
{
    EmployeeId = employee;
    QSettings settings;
    const QString today = (Today.isValid() ? Today : QDate::currentDate()).toString(Qt::ISODate);
    // Compares ISO date strings, so the window shows again as soon as the stored day differs from
    // today.
    if (settings.value(QStringLiteral("Terminy/pokazano")).toString() == today) return;
    if (!Pokaz()) return;
    // Written only after Pokaz found rows, so a day with nothing due is not marked and is checked
    // again on the next call.
    settings.setValue(QStringLiteral("Terminy/pokazano"), today);
    ModalHost::show(*this);
}
