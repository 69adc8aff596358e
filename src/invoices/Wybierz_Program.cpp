/*
 * Dialog that charges a trip invoice to products and to general or other costs. open sets the
 * invoice and its allocation row and shows the dialog modally. FormShow clears every tick, records
 * the row through read_ and then loads the stored flags. Saving updates an existing row only while
 * read_ finds it unchanged, and adds a row only if the invoice still has none. Each product box
 * maps to a column named Produkt plus a letter, stored as "1" or "0".
 */
#include "invoices/Wybierz_Program.h"
#include "invoices/InvoiceQueries.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// i = 0 gives "ProduktA" and i = 9 gives "ProduktJ".
QString productColumn(int i) { return QStringLiteral("Produkt") + QChar(QLatin1Char('A').unicode() + i); }
QString flag(const QCheckBox* box) { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
}

TProgramForm::TProgramForm(Database& db, QWidget* parent) : Form(QStringLiteral("Wybierz Program"), parent), db(db)
{
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        auto* box = new QCheckBox(productColumn(i), this);
        box->setObjectName(QStringLiteral("CB") + productColumn(i));
        CBProdukt << box;
        // i % 5 picks the row and i / 5 the column, so the ten boxes form two columns of five.
        grid->addWidget(box, i % 5, i / 5);
    }
    CBOgolne = new QCheckBox(QStringLiteral("Ogólne"), this);
    CBInne = new QCheckBox(QStringLiteral("Inne"), this);
    InneE = new QLineEdit(this);
    // The other-cost text is limited to 50 characters.
    Ui::limitTyping(InneE, 50);
    InneE->hide();
    auto* other = new QHBoxLayout;
    other->addWidget(CBInne);
    other->addWidget(InneE, 1);
    BitBtnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtnKoniec = new QPushButton(QStringLiteral("Anuluj"), this);
    BitBtnZapisz->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnZapisz);
    buttons->addWidget(BitBtnKoniec);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(CBOgolne);
    layout->addLayout(other);
    layout->addLayout(buttons);
    resize(340, 280);

    connect(CBInne, &QCheckBox::toggled, this, [this] { CBInneClick(); });
    connect(BitBtnZapisz, &QPushButton::clicked, this, guarded([this] { BitBtnZapiszClick(); }));
    connect(BitBtnKoniec, &QPushButton::clicked, this, [this] { BitBtnKoniecClick(); });
}

void TProgramForm::CBInneClick() { InneE->setVisible(CBInne->isChecked()); }

void TProgramForm::open(qint64 invoice, qint64 product)
{
    InvoiceId = invoice;
    ProductId = product;
    ModalHost::show(*this);
}

void TProgramForm::FormShow()
{
    for (QCheckBox* box : CBProdukt) box->setChecked(false);
    CBOgolne->setChecked(false);
    CBInne->setChecked(false);
    InneE->clear();
    QList<ReadRow::Column> columns;
    for (int i = 0; i < CBProdukt.size(); ++i) columns << ReadRow::Column{productColumn(i), CBProdukt[i]->text()};
    columns << ReadRow::Column{QStringLiteral("Ogolne"), CBOgolne->text()} << ReadRow::Column{QStringLiteral("Inne"), CBInne->text()};
    // The row is recorded as read now, so later changes made elsewhere can be detected on save.
    read_.read(db, QStringLiteral("Produkt"), QStringLiteral("ID_PROD"), ProductId, columns);
    DataSet row(db);
    InvoiceQueries::openAllocation(row, ProductId);
    // An invoice without an allocation row opens with every box clear.
    if (row.recordCount() == 0) return;
    for (int i = 0; i < CBProdukt.size(); ++i) CBProdukt[i]->setChecked(row.fieldByName(productColumn(i)).asString() == QLatin1String("1"));
    CBOgolne->setChecked(row.fieldByName(QStringLiteral("Ogolne")).asString() == QLatin1String("1"));
    const QString other = row.fieldByName(QStringLiteral("Inne")).asString();
    // "Inne" counts as ticked whenever its stored text is non-empty.
    CBInne->setChecked(!other.isEmpty());
    InneE->setText(other);
}

void TProgramForm::BitBtnZapiszClick()
{
    QStringList flags;
    for (const QCheckBox* box : CBProdukt) flags << flag(box);
    const QString general = flag(CBOgolne);
    // Unticking "Inne" saves an empty text, even if the box still holds words.
    const QString other = CBInne->isChecked() ? InneE->text() : QString();
    const InvoiceQueries::Allocation allocation{flags, general, other};
    db.action([&] {
        if (ProductId != 0) {
            // Changed at another workstation: the ticks stay as the user set them.
            if (InvoiceQueries::saveAllocation(db, ProductId, allocation, read_.unchanged()) == 0) read_.refuse(db);
            return;
        }
        // Another workstation may have given the invoice its allocation since this window opened.
        if (InvoiceQueries::allocationOf(db, InvoiceId) != 0) throw ReadRow::changedElsewhere({});
        ProductId = InvoiceQueries::addAllocation(db, InvoiceId, allocation);
    });
    // Reached only when the action returns without throwing, so a refused save keeps the dialog
    // open with the user's ticks.
    accept();
}
