/*
 * Edits one table in a window: a grid over a TableDataSet, a navigator with Edit, Post, Cancel and
 * Refresh, a "+" button that inserts a row, and an end button. The grid is disabled until Edit or
 * "+" enables it, and any other navigator button disables it again. Closing through done asks
 * whether to post a modified row, and a failed post keeps the window open.
 */
#include "platform/ui/TableEditForm.h"
#include "platform/db/Database.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TableEditForm::TableEditForm(Database& db, Table table, QWidget* parent)
    : Form(table.caption, parent), db(db), table_(std::move(table))
{
    // The data set, grid and navigator are children of the form and are freed with it.
    IBTable1 = new TableDataSet(db, table_.name, table_.key, this);
    DBGrid1 = new DataGrid(*IBTable1, this);
    DBGrid1->setColumns(table_.columns);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Insert is not offered; new rows come from the "+" button.
    DBNavigator1 = new DbNavigator(*IBTable1, {DbNavigator::Edit, DbNavigator::Post, DbNavigator::Cancel, DbNavigator::Refresh}, this);
    BitBtn1 = new QPushButton(QStringLiteral("+"), this);
    QFont big = BitBtn1->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    BitBtn1->setFont(big);
    BitBtn1->setToolTip(table_.addTip);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {BitBtn1, BitBtn3}) b->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(DBNavigator1, 1);
    top->addWidget(BitBtn1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
    resize(480, 320);

    // Only "+" is wrapped in guard here; navigator actions are already guarded inside DbNavigator.
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(DBNavigator1, &DbNavigator::clicked, this, [this](DbNavigator::Button b) { DBNavigator1Click(b); });
}

void TableEditForm::FormShow()
{
    IBTable1->openTable();
    // The grid takes no input until Edit or "+" enables it.
    DBGrid1->setEnabled(false);
}

void TableEditForm::BitBtn1Click()
{
    IBTable1->post();  // a row being edited is kept, not lost
    // The insert runs inside db.action; the table is then reopened so the grid shows it, and the
    // last row becomes current.
    db.action([&] { IBTable1->insertRow(table_.newRow, table_.generator); });
    IBTable1->openTable();
    IBTable1->setCurrentRow(IBTable1->recordCount() - 1);
    DBGrid1->setEnabled(true);
    DBGrid1->setFocus();
}

void TableEditForm::DBNavigator1Click(int button)
{
    // Any navigator click other than Edit, Post, Cancel and Refresh included, locks the grid.
    DBGrid1->setEnabled(button == DbNavigator::Edit);
    if (button == DbNavigator::Edit) DBGrid1->setFocus();
}

void TableEditForm::FormClose() { IBTable1->close(); }

void TableEditForm::done(int result)
{
    // A changed row is not thrown away silently when the window closes.
    if (IBTable1->isModified()) {
        // Stays false when guard caught an error from post.
        bool posted = false;
        if (Messages::ask(table_.saveQuestion, table_.caption)) {
            guard([&] {
                IBTable1->post();
                posted = true;
            });
            if (!posted) return;  // the error was shown; the row stays for correcting
        } else {
            // Declined: the row's changes are dropped.
            IBTable1->cancel();
        }
    } else {
        // Nothing modified: cancel still ends any edit state before the close.
        IBTable1->cancel();
    }
    FormClose();
    // The table is closed first, then the base class finishes the dialog with the result.
    Form::done(result);
}
