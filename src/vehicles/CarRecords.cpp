/*
 * Shared base for the insurance and inspection windows. The top list holds every car, and below it
 * a TableDataSet over the detail table, filtered by the selected car's ID_S, is edited in the
 * grid. Moving the car selection goes through carChanged to DBGAutoCellClick, which reopens the
 * detail rows; when that fails, the selection is put back on the car still shown. Every insert,
 * from the navigator or from the grid, goes through insertRow. insertRow writes any pending row,
 * creates the new row for the employee and the car in a database action, reopens the table and
 * moves to the new row. done writes pending edits before closing and keeps the window open if that
 * fails.
 */
#include "vehicles/CarRecords.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "vehicles/Cars.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CarRecords::CarRecords(const QString& caption, const Detail& detail, Database& db, QWidget* parent)
    : Form(caption, parent), detail_(detail), db(db)
{
    IBTAuto = new DataSet(db, this);
    Label1 = new QLabel(QStringLiteral("Wybierz auto:"), this);
    DBGAuto = new DataGrid(*IBTAuto, this);
    DBGAuto->setColumns({{QStringLiteral("ID_S"), QString(), false, 40},
                         {QStringLiteral("Producent"), QString(), true, 110},
                         {QStringLiteral("Marka"), QString(), true, 110},
                         {QStringLiteral("Nr_rej"), QString(), true, 95},
                         {QStringLiteral("Pojemnosc"), QString(), true, 80},
                         {QStringLiteral("Rok"), QString(), true, 55}});
    Label2 = new QLabel(detail.title, this);
    detailTable_ = new TableDataSet(db, detail.table, detail.key, this);
    // addRecord fills these two when the row is made, so editing in the grid cannot move a row to
    // another employee or car.
    detailTable_->setReadOnlyFields({QStringLiteral("ID_P"), QStringLiteral("ID_S")});
    detailGrid_ = new DataGrid(*detailTable_, this);
    detailGrid_->setColumns(detail.columns);
    navigator_ = new DbNavigator(*detailTable_,
                                 {DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Edit, DbNavigator::Post,
                                  DbNavigator::Cancel, DbNavigator::Refresh},
                                 this);
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    Koniec_btn->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGAuto, 1);
    layout->addWidget(Label2);
    layout->addWidget(navigator_);
    layout->addWidget(detailGrid_, 1);
    layout->addLayout(bottom);
    resize(640, 520);

    connect(IBTAuto, &DataSet::currentRowChanged, this, [this](int row) { carChanged(row); });
    connect(navigator_, &DbNavigator::clicked, this, [this](DbNavigator::Button b) { navigatorClicked(b); });
    // An append or insert in the grid takes the same path as the navigator's Insert, so each new
    // row is first created in the database with its car and employee.
    detailGrid_->setAppendable(true);
    detailGrid_->setDeletable(true);
    connect(detailGrid_, &DataGrid::insertRequested, this, [this] { navigatorClicked(DbNavigator::Insert); });
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { Koniec_btnClick(); });
}

void CarRecords::open(qint64 employee, qint64 car)
{
    EmployeeId = employee;
    ShowCarId = car;
    ModalHost::show(*this);
}

void CarRecords::FormShow()
{
    // Each opening starts with no revert in progress.
    revertingCar_ = false;
    Cars::openList(*IBTAuto);
    if (ShowCarId > 0) IBTAuto->locate(QStringLiteral("ID_S"), QString::number(ShowCarId));
    // Cleared, so a later opening without a car does not jump back to this one.
    ShowCarId = 0;
    // Remembers the car whose rows are shown, so a failed switch can return to it.
    shownCarRow_ = IBTAuto->currentRow();
    DBGAutoCellClick();
}

void CarRecords::carChanged(int row)
{
    // Ignores changes while the window is hidden (the car list being opened or closed) and the
    // change caused by the revert below, which would otherwise recurse.
    if (!isVisible() || revertingCar_) return;
    bool shown = false;
    // guard shows any error; shown stays false when DBGAutoCellClick did not finish.
    guard([&] {
        DBGAutoCellClick();
        shown = true;
    });
    if (shown) {
        shownCarRow_ = row;
        return;
    }
    // The row being edited could not be written: stay on its car, so the rows below and any new
    // row still belong to the car on screen.
    revertingCar_ = true;
    // This emits currentRowChanged again; revertingCar_ makes carChanged ignore it.
    IBTAuto->setCurrentRow(shownCarRow_);
    revertingCar_ = false;
}

void CarRecords::DBGAutoCellClick()
{
    const qint64 car = IBTAuto->recordCount() > 0 ? IBTAuto->fieldByName(QStringLiteral("ID_S")).asInteger() : 0;
    if (car == 0) {  // no car (an empty or closed list): no rows to show
        detailTable_->close();
        return;
    }
    // Reopening with the new filter replaces the previous car's rows.
    detailTable_->setFilter(QStringLiteral("ID_S"), QString::number(car));
    detailTable_->openTable();
}

void CarRecords::navigatorClicked(DbNavigator::Button button)
{
    // Only Insert is handled here.
    if (button == DbNavigator::Insert) guard([this] { insertRow(); });
}

void CarRecords::insertRow()
{
    const qint64 car = IBTAuto->recordCount() > 0 ? IBTAuto->fieldByName(QStringLiteral("ID_S")).asInteger() : 0;
    if (car == 0) {
        Messages::info(QStringLiteral("Najpierw dodaj samochód (menu Samochody > Dodaj/Usuń Samochód)."));
        return;
    }
    // Writes the row being typed first, so reopening the table below does not lose it.
    detailTable_->post();
    // The new row holds only its key, employee and car; the user fills in the rest in the grid.
    db.action([&] { Cars::addRecord(db, detail_.table, detail_.key, EmployeeId, car); });
    detailTable_->openTable();
    detailTable_->setCurrentRow(detailTable_->recordCount() - 1);  // rows come in key order: the new one is last
    detailGrid_->setFocus();
}

void CarRecords::done(int result)
{
    bool posted = true;
    // When nothing is pending, posted stays true and the window closes directly.
    if (detailTable_->isModified()) {
        posted = false;
        guard([&] {
            detailTable_->post();  // what was typed into a row is kept
            posted = true;
        });
    }
    if (!posted) return;  // the error was shown; the row stays for correcting
    detailTable_->close();
    IBTAuto->close();
    Form::done(result);
}
