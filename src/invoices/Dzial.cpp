/*
 * Lets the user charge one invoice to one of three departments, stored as the index of the choice.
 * open sets the invoice and shows the form modally. FormShow reads the stored department, checks
 * its button and keeps the text it read. Zapisz then writes only while the stored value still
 * equals that text; otherwise it throws and the form stays open.
 */
#include "invoices/Dzial.h"
#include "invoices/InvoiceQueries.h"
#include "platform/Text.h"
#include "platform/db/Database.h"
#include "platform/db/DataSet.h"
#include "platform/db/ReadRow.h"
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
    departmentRead_ = InvoiceQueries::department(db, InvoiceId).value_or(QString());
    const qint64 chosen = departmentRead_.isEmpty() ? 0 : Text::toInteger(departmentRead_);
    // Below 0, the first choice is checked, so one button is always checked and ItemIndex never
    // gives -1 after a show.
    Choices->button(int(std::clamp<qint64>(chosen, 0, 2)))->setChecked(true);  // above 2: the last choice
}

void TDzialForm::BitBtnZapiszClick()
{
    db.action([&] {
        // departmentRead_ is the value the write expects to find. A count above zero means the
        // write went through and nothing else is needed.
        if (InvoiceQueries::setDepartment(db, InvoiceId, ItemIndex(), departmentRead_) > 0) return;
        // Changed at another workstation (or the invoice deleted): nothing is written; the next save compares with the stored one.
        const std::optional<QString> now = InvoiceQueries::department(db, InvoiceId);
        if (!now) throw ReadRow::deletedElsewhere();
        const QString stored = *now;
        const QString before = departmentRead_;
        // Taken over before throwing, so that a second Zapisz compares with the value now stored
        // and can write over it. before is copied first so that the message can show both values.
        departmentRead_ = stored;
        throw ReadRow::changedElsewhere({ReadRow::change(QStringLiteral("Dział"), before, stored)});
    });
    // Reached only when the action did not throw, so a refused save leaves the form open.
    accept();
}
