#include "invoices/Wybierz_Program.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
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
        grid->addWidget(box, i % 5, i / 5);
    }
    CBOgolne = new QCheckBox(QStringLiteral("Ogólne"), this);
    CBInne = new QCheckBox(QStringLiteral("Inne"), this);
    InneE = new QLineEdit(this);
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
    read_.read(db, QStringLiteral("Produkt"), QStringLiteral("ID_PROD"), ProductId, columns);
    DataSet row(db);
    row.open(QStringLiteral("Select * from \"Produkt\" where \"ID_PROD\"='") + QString::number(ProductId) + QStringLiteral("'"));
    if (row.recordCount() == 0) return;
    for (int i = 0; i < CBProdukt.size(); ++i) CBProdukt[i]->setChecked(row.fieldByName(productColumn(i)).asString() == QLatin1String("1"));
    CBOgolne->setChecked(row.fieldByName(QStringLiteral("Ogolne")).asString() == QLatin1String("1"));
    const QString other = row.fieldByName(QStringLiteral("Inne")).asString();
    CBInne->setChecked(!other.isEmpty());
    InneE->setText(other);
}

void TProgramForm::BitBtnZapiszClick()
{
    QStringList flags;
    for (const QCheckBox* box : CBProdukt) flags << flag(box);
    const QString general = flag(CBOgolne);
    const QString other = CBInne->isChecked() ? InneE->text() : QString();
    db.action([&] {
        Statement st(db);
        if (ProductId != 0) {
            QString sets;
            for (int i = 0; i < flags.size(); ++i) sets += QStringLiteral("\"%1\"='%2',").arg(productColumn(i), flags[i]);
            st.exec(QStringLiteral("UPDATE \"Produkt\" SET ") + sets + QStringLiteral("\"Ogolne\"='") + general
                    + QStringLiteral("',\"Inne\"='") + Sql::quote(other) + QStringLiteral("' where (\"ID_PROD\"='")
                    + QString::number(ProductId) + QStringLiteral("') and ") + read_.unchanged() + QLatin1Char(';'));
            if (st.rowsAffected() == 0) read_.refuse(db);  // changed at another workstation: the ticks stay as the user set them
            return;
        }
        // Another workstation may have given the invoice its allocation since this window opened.
        st.exec(QStringLiteral("Select coalesce(\"ID_PROD\",0) from \"Faktury\" where \"ID_F\"='") + QString::number(InvoiceId) + QLatin1Char('\''));
        if (st.asInteger() != 0) throw ReadRow::changedElsewhere({});
        // Rows left behind by an earlier invoice with the same key are not this invoice's allocation.
        st.exec(QStringLiteral("Delete from \"Produkt\" where \"ID_FV\"='") + QString::number(InvoiceId) + QStringLiteral("'"));
        st.exec(QStringLiteral("INSERT INTO \"Produkt\"(\"ProduktA\",\"ProduktB\",\"ProduktC\",\"ProduktD\", \"ProduktE\",\"ProduktF\","
                               "\"ProduktG\",\"ProduktH\",\"ProduktI\", \"ProduktJ\",\"Ogolne\",\"Inne\",\"ID_FV\") VALUES ('")
                + flags.join(QStringLiteral("','")) + QStringLiteral("','") + general + QStringLiteral("','") + Sql::quote(other)
                + QStringLiteral("','") + QString::number(InvoiceId) + QStringLiteral("');"));
        st.exec(QStringLiteral("Select \"ID_PROD\" from \"Produkt\" where (\"ID_FV\"='") + QString::number(InvoiceId) + QStringLiteral("');"));
        const qint64 newId = st.asInteger();
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_PROD\"='") + QString::number(newId) + QStringLiteral("' where (\"ID_F\"='")
                + QString::number(InvoiceId) + QStringLiteral("');"));
        ProductId = newId;
    });
    accept();
}
