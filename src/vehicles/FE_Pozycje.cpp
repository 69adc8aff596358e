#include "vehicles/FE_Pozycje.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFE_Pozycje_Form::TFE_Pozycje_Form(Database& db, QWidget* parent) : Form(QStringLiteral("Pozycje Faktury"), parent), db(db)
{
    IBQPozycje = new DataSet(db, this);
    PozycjaE = new QLineEdit(this);
    Ui::limitTyping(PozycjaE, 100);
    PozycjaE->setToolTip(QStringLiteral("Enter podpowiada opis użyty wcześniej"));
    KwotaE = new QLineEdit(this);
    KwotaE->setAlignment(Qt::AlignRight);
    Edit1 = Ui::displayBox(this);
    DBGrid1 = new DataGrid(*IBQPozycje, this);
    DBGrid1->setColumns({{QStringLiteral("ID_Poz"), QString(), false, 40},
                         {QStringLiteral("ID_FE"), QString(), false, 40},
                         {QStringLiteral("Nazwa"), QString(), true, 160},
                         {QStringLiteral("Kwota"), QString(), true, 70}});
    Dodaj_btn = new QPushButton(QStringLiteral("Dodaj"), this);
    Usun_btn = new QPushButton(QStringLiteral("Usun"), this);
    Edytuj_btn = new QPushButton(QStringLiteral("Edytuj"), this);
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {Dodaj_btn, Usun_btn, Edytuj_btn, Koniec_btn}) b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nr Fv"), Edit1);
    form->addRow(QStringLiteral("&Pozycja"), PozycjaE);
    form->addRow(QStringLiteral("&Kwota"), KwotaE);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Dodaj_btn, Edytuj_btn, Usun_btn}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(420, 420);

    connect(PozycjaE, &QLineEdit::returnPressed, this, guarded([this] { PozycjaEKeyPress(); }));
    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(Dodaj_btn, &QPushButton::clicked, this, guarded([this] { Dodaj_btnClick(); }));
    connect(Edytuj_btn, &QPushButton::clicked, this, guarded([this] { Edytuj_btnClick(); }));
    connect(Usun_btn, &QPushButton::clicked, this, guarded([this] { Usun_btnClick(); }));
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { Koniec_btnClick(); });
}

void TFE_Pozycje_Form::PokazPoz()
{
    IBQPozycje->close();
    IBQPozycje->open(QStringLiteral("Select * from \"FakturyEkspPoz\" where \"ID_FE\"='") + QString::number(CostInvoiceId)
                     + QLatin1Char('\''));
}

void TFE_Pozycje_Form::clearBoxes()
{
    PozycjaE->clear();
    KwotaE->clear();
    loadedItemId_ = 0;
}

bool TFE_Pozycje_Form::open(qint64 invoice, bool readOnly)
{
    if (invoice < 1) return false;
    CostInvoiceId = invoice;
    ItemsReadOnly = readOnly ? 1 : 0;
    ModalHost::show(*this);
    return true;
}

void TFE_Pozycje_Form::FormShow()
{
    for (QPushButton* b : {Dodaj_btn, Edytuj_btn, Usun_btn}) b->setVisible(ItemsReadOnly != 1);
    clearBoxes();
    PokazPoz();
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nr_Fv\" from \"FakturyEksp\" where (\"ID_FE\"='") + QString::number(CostInvoiceId)
            + QStringLiteral("')"));
    Edit1->setText(Text::unpadded(st.asString()));
    ItemsReadOnly = 0;
    PozycjaE->setFocus();
}

void TFE_Pozycje_Form::PozycjaEKeyPress()
{
    Statement st(db);
    st.exec(QStringLiteral("Select \"Nazwa\" from \"FakturyEkspPoz\" where \"Nazwa\" like '") + Sql::quote(PozycjaE->text())
            + QStringLiteral("%';"));
    PozycjaE->setText(Text::unpadded(st.asString()));
}

void TFE_Pozycje_Form::DBGrid1CellClick()
{
    PozycjaE->setText(IBQPozycje->displayText(IBQPozycje->currentRow(), IBQPozycje->fieldIndex(QStringLiteral("Nazwa"))));
    KwotaE->setText(IBQPozycje->fieldByName(QStringLiteral("Kwota")).asString());
    loadedItemId_ = IBQPozycje->fieldByName(QStringLiteral("ID_Poz")).asInteger();
    loadedItem_.read(db, QStringLiteral("FakturyEkspPoz"), QStringLiteral("ID_Poz"), loadedItemId_,
                     {{QStringLiteral("Nazwa"), QStringLiteral("Pozycja")}, {QStringLiteral("Kwota"), QStringLiteral("Kwota")}});
}

void TFE_Pozycje_Form::Dodaj_btnClick()
{
    const QString amount = Money::typed(KwotaE->text(), QStringLiteral("Kwota")).text();
    db.action([&] {
        insertWithNextKey(db, QStringLiteral("FakturyEkspPoz"), QStringLiteral("ID_Poz"), [&](qint64 key) {
            Statement(db).exec(QStringLiteral("INSERT INTO \"FakturyEkspPoz\" (\"ID_Poz\",\"ID_FE\",\"Nazwa\",\"Kwota\") VALUES ('") + QString::number(key) + QStringLiteral("','")
                               + QString::number(CostInvoiceId) + QStringLiteral("','") + Sql::quote(PozycjaE->text())
                               + QStringLiteral("','") + amount + QStringLiteral("');"));
        });
    });
    PokazPoz();
    clearBoxes();
    PozycjaE->setFocus();
}

void TFE_Pozycje_Form::Edytuj_btnClick()
{
    // The boxes hold the item last clicked: that item is the one changed.
    if (loadedItemId_ == 0) {
        Messages::info(QStringLiteral("Wybierz pozycję z listy."));
        return;
    }
    const QString amount = Money::typed(KwotaE->text(), QStringLiteral("Kwota")).text();
    db.action([&] {
        Statement st(db);
        st.exec(QStringLiteral("Update \"FakturyEkspPoz\" SET \"Nazwa\"='") + Sql::quote(PozycjaE->text())
                + QStringLiteral("', \"Kwota\"='") + amount + QStringLiteral("' where \"ID_Poz\"='") + QString::number(loadedItemId_)
                + QStringLiteral("' and ") + loadedItem_.unchanged());
        if (st.rowsAffected() == 0) loadedItem_.refuse(db);  // changed or deleted at another workstation: the boxes stay as typed
    });
    PokazPoz();
    clearBoxes();
}

void TFE_Pozycje_Form::Usun_btnClick()
{
    if (IBQPozycje->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak pozycji do usunięcia."));
        return;
    }
    if (!Messages::ask(QStringLiteral("Czy usunąć zaznaczoną pozycję?"), QStringLiteral("Potwierdzenie"))) return;
    const QString key = QString::number(IBQPozycje->fieldByName(QStringLiteral("ID_Poz")).asInteger());
    db.action([&] { Statement(db).exec(QStringLiteral("Delete From \"FakturyEkspPoz\" where \"ID_Poz\"='") + key + QLatin1Char('\'')); });
    PokazPoz();
    clearBoxes();
}

void TFE_Pozycje_Form::Koniec_btnClick()
{
    clearBoxes();
    reject();
}
