#include "staff/Nowy.h"
#include "staff/Employees.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Usage.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm10::TForm10(Database& db, QWidget* parent) : Form(QStringLiteral("Dodaj/Usuń Pracownika"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Imie"), QString(), true, 130},
                         {QStringLiteral("Nazwisko"), QString(), true, 170},
                         {QStringLiteral("Stanowisko"), QString(), true, 190},
                         {QStringLiteral("ID_P"), QString(), false, 40}});
    BitBtn2 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Usuń"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {BitBtn2, BitBtn1, BitBtn3}) b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Imie"), Edit1);
    form->addRow(QStringLiteral("&Nazwisko"), Edit2);
    form->addRow(QStringLiteral("&Stanowisko"), Edit3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 440);

    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
}

void TForm10::open(qint64 current)
{
    EmployeeId = current;
    ModalHost::show(*this);
}

void TForm10::Pokaz()
{
    Employees::openByKey(*IBQuery1);
}

void TForm10::FormShow()
{
    Pokaz();
    Edit1->setFocus();
}

void TForm10::BitBtn2Click()
{
    db.action([&] { Employees::add(db, Edit1->text(), Edit2->text(), Edit3->text()); });
    Messages::info(QStringLiteral("Użytkownik Dodany"));
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Pokaz();
    IBQuery1->setCurrentRow(IBQuery1->recordCount() - 1);
}

void TForm10::BitBtn1Click()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Lista jest pusta: nie ma kogo usunąć."));
        return;
    }
    const qint64 key = IBQuery1->fieldByName(QStringLiteral("ID_P")).asInteger();
    if (key == EmployeeId) {
        Messages::info(QStringLiteral("Nie można usunąć aktualnie zalogowanego użytkownika"));
        return;
    }
    // An employee with trips or invoices keeps them: deleting would leave rows that belong to nobody.
    const QString used = Employees::uses(db, key);
    if (!used.isEmpty()) {
        Messages::info(QStringLiteral("Pracownika „%1 %2” nie można usunąć: ma jeszcze %3.")
                           .arg(IBQuery1->fieldByName(QStringLiteral("Imie")).asString(),
                                IBQuery1->fieldByName(QStringLiteral("Nazwisko")).asString(), used));
        return;
    }
    if (!Messages::ask(QStringLiteral("Czy napewno chcesz usunąć tego użutkownika?"), QStringLiteral("Potwierdzenie"))) return;
    const int deleted = db.action([&] { return Employees::remove(db, key); });
    Messages::changed(deleted, QStringLiteral("Użytkownik został usunięty"),
                      QStringLiteral("Tego pracownika już nie ma w bazie (usunięto go w międzyczasie)."));
    const int row = IBQuery1->currentRow();
    Pokaz();
    IBQuery1->setCurrentRow(row);
}
