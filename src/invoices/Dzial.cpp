#include "invoices/Dzial.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/ReadRow.h"
#include "platform/db/Statement.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TDzialForm::TDzialForm(Database& db, QWidget* parent) : Form(QStringLiteral("Wybierz Dzial"), parent), db(db)
{
    RadioGroup1 = new QGroupBox(QStringLiteral("Koszt Działu"), this);
    Choices = new QButtonGroup(this);
    auto* choices = new QVBoxLayout(RadioGroup1);
    const QStringList names = {QStringLiteral("Administracja"), QStringLiteral("KORA"), QStringLiteral("TEMAR")};
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QRadioButton(names[i], RadioGroup1);
        Choices->addButton(b, i);
        choices->addWidget(b);
    }
    BitBtnZapisz = new QPushButton(QStringLiteral("Zapisz"), this);
    BitBtnZapisz->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnZapisz);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(buttons);
    resize(260, 200);
    connect(BitBtnZapisz, &QPushButton::clicked, this, guarded([this] { BitBtnZapiszClick(); }));
}

int TDzialForm::ItemIndex() const { return Choices->checkedId(); }

void TDzialForm::open(qint64 invoice)
{
    InvoiceId = invoice;
    ModalHost::show(*this);
}

void TDzialForm::FormShow()
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"ID_DZIAL\" from \"Faktury\" where (\"ID_F\"='") + QString::number(InvoiceId) + QStringLiteral("');"));
    departmentRead_ = st.asString();
    Choices->button(int(std::clamp<qint64>(st.asInteger(), 0, 2)))->setChecked(true);  // above 2: the last choice
}

void TDzialForm::BitBtnZapiszClick()
{
    db.action([&] {
        Statement st(db);
        st.exec(QStringLiteral("UPDATE \"Faktury\" SET \"ID_DZIAL\"='") + QString::number(ItemIndex())
                + QStringLiteral("' where (\"ID_F\"='") + QString::number(InvoiceId) + QStringLiteral("') and \"ID_DZIAL\"")
                + (departmentRead_.isEmpty() ? QStringLiteral(" IS NULL;") : QStringLiteral("='") + departmentRead_ + QStringLiteral("';")));
        if (st.rowsAffected() > 0) return;
        // Changed at another workstation (or the invoice deleted): nothing is written; the next save compares with the stored one.
        DataSet now(db);
        now.open(QStringLiteral("Select \"ID_DZIAL\" from \"Faktury\" where \"ID_F\"='") + QString::number(InvoiceId) + QLatin1Char('\''));
        if (now.recordCount() == 0) throw ReadRow::deletedElsewhere();
        const QString stored = now.field(0).asString();
        const QString before = departmentRead_;
        departmentRead_ = stored;
        throw ReadRow::changedElsewhere({ReadRow::change(QStringLiteral("Dział"), before, stored)});
    });
    accept();
}
