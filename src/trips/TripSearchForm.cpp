/*
 * Builds the part shared by the trip and invoice search windows. The constructor makes the shared
 * widgets. A subclass then places its own criteria with addCriterion and chooser and calls
 * finishLayout, which adds the date range, the status, the results and the buttons and wires their
 * handlers. search shows the window modally and reads FoundTripId once it closes. startOver clears
 * FoundTripId, and pickCurrent sets it from the current row of IBQuery1 before accepting, so only
 * a real pick reaches the caller.
 */
#include "trips/TripSearchForm.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TripSearchForm::TripSearchForm(const QString& caption, Database& db, QWidget* parent) : Form(caption, parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    DataCheck = new QCheckBox(this);
    DataOd = Ui::datePicker(this, false);
    DataDo = Ui::datePicker(this, false);
    CheckGroup = Ui::radioGroup(QStringLiteral("Status"),
                                {QStringLiteral("Nie rozliczone"), QStringLiteral("Rozliczone"), QStringLiteral("Wszystkie")}, Status, this);
    Imie_Nazwisko_Edit = Ui::displayBox(this);
    Search_Edit = new QPushButton(QStringLiteral("Szukaj"), this);
    WyczyscBitBtn = new QPushButton(QStringLiteral("Wyczysc"), this);
    End_BitBtn = new QPushButton(QStringLiteral("Koniec"), this);
    // With auto-default off, a focused button does not take over Enter; finishLayout makes
    // "Szukaj" the only default.
    for (QPushButton* b : {Search_Edit, WyczyscBitBtn, End_BitBtn}) b->setAutoDefault(false);
    // Created without a parent; the top row adopts it in finishLayout, and addCriterion needs it
    // to exist first.
    criteria_ = new QGridLayout;
}

std::optional<FoundTrip> TripSearchForm::search()
{
    ModalHost::show(*this);
    // Still 0 after the window closes when no row was picked, for example when the window is left
    // with "Koniec".
    if (FoundTripId == 0) return std::nullopt;
    return FoundTrip{FoundTripId, FoundTripRoz};
}

void TripSearchForm::addCriterion(int row, int column, const QString& label, QWidget* box)
{
    auto* l = new QLabel(label, this);
    l->setBuddy(box);
    // Each criterion row takes two grid rows, the label over the box: row 1 puts the label in grid
    // row 2 and the box in grid row 3.
    criteria_->addWidget(l, row * 2, column);
    criteria_->addWidget(box, row * 2 + 1, column);
}

void TripSearchForm::addCriterion(int row, int column, const QString& label, QLayout* boxes)
{
    criteria_->addWidget(new QLabel(label, this), row * 2, column);
    criteria_->addLayout(boxes, row * 2 + 1, column);
}

QLayout* TripSearchForm::chooser(QLineEdit* box, QPushButton* button)
{
    // The value can only come through the button; the stretch factor 1 below gives the box the
    // spare width.
    box->setReadOnly(true);
    auto* row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(button);
    return row;
}

void TripSearchForm::finishLayout(DataGrid* results, int width, int height)
{
    auto* dates = new QHBoxLayout;
    dates->addWidget(DataCheck);
    dates->addWidget(DataOd);
    dates->addWidget(DataDo);
    // The date range takes grid rows 4 and 5 across two columns, so subclass criteria must stay in
    // rows 0 and 1 (grid rows 0 to 3) or they overlap it.
    criteria_->addWidget(new QLabel(QStringLiteral("Data Od / Data Do"), this), 4, 0);
    criteria_->addLayout(dates, 5, 0, 1, 2);
    auto* top = new QHBoxLayout;
    top->addLayout(criteria_, 1);
    top->addWidget(CheckGroup);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Search_Edit);
    buttons->addWidget(WyczyscBitBtn);
    buttons->addStretch();
    buttons->addWidget(Imie_Nazwisko_Edit);
    buttons->addWidget(End_BitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(results, 1);
    layout->addLayout(buttons);
    resize(width, height);
    Search_Edit->setDefault(true);  // Enter in a criterion searches

    connect(Search_Edit, &QPushButton::clicked, this, guarded([this] { Search_EditClick(); }));
    connect(WyczyscBitBtn, &QPushButton::clicked, this, guarded([this] { WyczyscBitBtnClick(); }));
    connect(End_BitBtn, &QPushButton::clicked, this, guarded([this] { End_BitBtnClick(); }));
    // Toggled also fires on programmatic setChecked, which keeps the pickers in step with the
    // tick.
    connect(DataCheck, &QCheckBox::toggled, this, [this] { DataCheckClick(); });
}

void TripSearchForm::startOver(QLineEdit* first)
{
    FoundTripId = 0;  // a pick from an earlier use is never handed back again
    Imie_Nazwisko_Edit->setText(EmployeeName);
    DataOd->setDate(QDate::currentDate());
    DataDo->setDate(QDate::currentDate());
    first->setFocus();
}

void TripSearchForm::pickCurrent()
{
    // With an empty list the window stays open and FoundTripId keeps 0.
    if (IBQuery1->recordCount() == 0) return;  // nothing found: nothing picked
    FoundTripId = IBQuery1->fieldByName(QStringLiteral("ID_D")).asInteger();
    FoundTripRoz = IBQuery1->fieldByName(QStringLiteral("Roz")).asString();
    accept();
}

void TripSearchForm::clearRangeAndStatus()
{
    DataOd->setDate(QDate::currentDate());
    DataDo->setDate(QDate::currentDate());
    DataCheck->setChecked(false);
    // Called directly because unticking an already unticked box emits no toggle, and the pickers
    // must still end up disabled.
    DataCheckClick();
    // Button id 2 is "Wszystkie", so a cleared search covers settled and unsettled trips.
    Status->button(2)->setChecked(true);
}

void TripSearchForm::DataCheckClick()
{
    DataOd->setEnabled(DataCheck->isChecked());
    DataDo->setEnabled(DataCheck->isChecked());
}
