/*
 * Builds a horizontal bar with one push button per requested Button, each tied to an action on a
 * TableDataSet. A click runs its action inside guard, so errors go to the error box, and then
 * emits clicked. Which buttons are enabled is worked out again from the table's state, open flag
 * and record count each time the table changes state or resets, and once at construction.
 */
#include "platform/ui/DbNavigator.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/Guard.h"
#include <QHBoxLayout>
#include <QPushButton>

namespace {
struct Look {
    const char* text;
    const char* tip;
};
// Maps each button to its face text and tool tip; the final return covers a value outside the
// enum.
Look look(DbNavigator::Button b)
{
    switch (b) {
    case DbNavigator::First: return {"|<", "Pierwszy"};
    case DbNavigator::Prior: return {"<", "Poprzedni"};
    case DbNavigator::Next: return {">", "Następny"};
    case DbNavigator::Last: return {">|", "Ostatni"};
    case DbNavigator::Insert: return {"Dodaj", "Dodaj wiersz"};
    case DbNavigator::Delete: return {"Usuń", "Usuń bieżący wiersz"};
    case DbNavigator::Edit: return {"Edytuj", "Edytuj bieżący wiersz"};
    case DbNavigator::Post: return {"Zapisz", "Zapisz zmiany"};
    case DbNavigator::Cancel: return {"Anuluj", "Anuluj zmiany"};
    case DbNavigator::Refresh: return {"Odśwież", "Odczytaj dane ponownie"};
    }
    return {"", ""};
}
}

bool deleteWithConfirmation(TableDataSet& table)
{
    // With an empty table or no current row the question is not asked and nothing is deleted.
    if (table.recordCount() == 0 || table.currentRow() < 0) return false;
    if (!Messages::ask(QStringLiteral("Czy usunąć bieżący wiersz?"), QStringLiteral("Potwierdzenie"))) return false;
    table.deleteCurrent();
    return true;
}

DbNavigator::DbNavigator(TableDataSet& table, const QList<Button>& buttons, QWidget* parent) : QWidget(parent), table_(table)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (Button b : buttons) {
        const Look l = look(b);
        auto* btn = new QPushButton(QString::fromUtf8(l.text), this);
        btn->setToolTip(QString::fromUtf8(l.tip));
        // Not auto-default, so Enter in the window does not press a navigator button.
        btn->setAutoDefault(false);
        layout->addWidget(btn);
        buttons_.append({b, btn});
        // b is captured by value, so each button's lambda keeps its own Button.
        connect(btn, &QPushButton::clicked, this, [this, b] { click(b); });
    }
    layout->addStretch();
    connect(&table_, &TableDataSet::stateChanged, this, &DbNavigator::updateButtons);
    connect(&table_, &DataSet::reset, this, &DbNavigator::updateButtons);
    updateButtons();
}

QPushButton* DbNavigator::button(Button b) const
{
    for (const auto& p : buttons_)
        if (p.first == b) return p.second;
    return nullptr;
}

void DbNavigator::click(Button b)
{
    guard([&] {
        switch (b) {
        case First: table_.first(); break;
        // Prior and Next only step the current row by one, with no bounds check here: row -1 or
        // recordCount is passed to setCurrentRow as it is.
        case Prior: table_.setCurrentRow(table_.currentRow() - 1); break;
        case Next: table_.setCurrentRow(table_.currentRow() + 1); break;
        case Last: table_.setCurrentRow(table_.recordCount() - 1); break;
        // Insert leaves the table alone; the clicked signal emitted below lets the window add its
        // row.
        case Insert: break;
        case Delete: deleteWithConfirmation(table_); break;
        case Edit: table_.edit(); break;
        case Post: table_.post(); break;
        case Cancel: table_.cancel(); break;
        case Refresh: table_.refresh(); break;
        }
    });
    // Emitted even when guard caught an error from the action.
    emit clicked(b);
}

void DbNavigator::updateButtons()
{
    // Post and Cancel are on only while editing; Edit when open, not editing and with rows; Delete
    // when open and with rows; the rest when open. Example: an open table with 0 rows and not
    // editing enables First to Last, Insert and Refresh, and disables Edit, Delete, Post and
    // Cancel.
    const bool editing = table_.state() == TableDataSet::State::Edit;
    const bool open = table_.isOpen();
    for (const auto& p : buttons_) {
        bool on = open;
        if (p.first == Post || p.first == Cancel) on = editing;
        if (p.first == Edit) on = open && !editing && table_.recordCount() > 0;
        if (p.first == Delete) on = open && table_.recordCount() > 0;
        p.second->setEnabled(on);
    }
}
