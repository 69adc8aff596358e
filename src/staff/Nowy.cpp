/*
 * The staff window: boxes for a new employee, the list from Employees::openByKey, and buttons to
 * add, delete or readdress. Every handler that writes is wrapped by guarded and runs its writes
 * inside db.action. After each change Pokaz reads the list again and a row is selected. A delete
 * must pass four checks in order: the list is not empty, the employee is not EmployeeId,
 * Employees::uses finds nothing, and the user confirms.
 */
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
    Adres = new QLineEdit(this);
    Adres->setMaxLength(200);
    Adres->setPlaceholderText(QStringLiteral("ulica, nr, kod, miejscowość"));
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Imie"), QString(), true, 130},
                         {QStringLiteral("Nazwisko"), QString(), true, 170},
                         {QStringLiteral("Stanowisko"), QString(), true, 190},
                         {QStringLiteral("ID_P"), QString(), false, 40},
                         {QStringLiteral("Adres"), QStringLiteral("Adres"), true, 220}});
    BitBtn2 = new QPushButton(QStringLiteral("Dodaj"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Usuń"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    ZmienAdres = new QPushButton(QStringLiteral("Zmień &adres…"), this);
    ZmienAdres->setToolTip(QStringLiteral("Adres zaznaczonego pracownika (ewidencja przejazdów samochodem prywatnym go podaje)"));
    // With autoDefault off on the other buttons, Enter triggers only Dodaj.
    for (QPushButton* b : {BitBtn1, BitBtn3, ZmienAdres}) b->setAutoDefault(false);
    BitBtn2->setDefault(true);  // Enter in the boxes adds the employee typed

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Imie"), Edit1);
    form->addRow(QStringLiteral("&Nazwisko"), Edit2);
    form->addRow(QStringLiteral("&Stanowisko"), Edit3);
    form->addRow(QStringLiteral("Adres"), Adres);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(ZmienAdres);
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 460);

    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guarded([this] { BitBtn1Click(); }));
    // Koniec only closes the window, so it is not wrapped by guarded.
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ZmienAdres, &QPushButton::clicked, this, guarded([this] { ZmienAdresClick(); }));
}

void TForm10::open(qint64 current)
{
    // Set before the window is shown, so the delete check compares against this caller's employee.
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
    // Both writes run inside one db.action, and the key returned by add goes straight to
    // setAddress.
    db.action([&] {
        const qint64 key = Employees::add(db, Edit1->text(), Edit2->text(), Edit3->text());
        Employees::setAddress(db, key, Adres->text());
    });
    Messages::info(QStringLiteral("Użytkownik Dodany"));
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Adres}) e->clear();
    Pokaz();
    // The list is ordered by ID_P, so this selects the row with the highest key.
    IBQuery1->setCurrentRow(IBQuery1->recordCount() - 1);
}

void TForm10::ZmienAdresClick()
{
    if (IBQuery1->recordCount() == 0) {
        Messages::info(QStringLiteral("Lista jest pusta: wybierz pracownika."));
        return;
    }
    // The key, the name and the shown address are taken from the current row before the dialog
    // opens.
    const qint64 key = IBQuery1->fieldByName(QStringLiteral("ID_P")).asInteger();
    const QString name = IBQuery1->fieldByName(QStringLiteral("Imie")).asString().trimmed() + QLatin1Char(' ')
                         + IBQuery1->fieldByName(QStringLiteral("Nazwisko")).asString().trimmed();
    const auto typed = Ui::askText(this, QStringLiteral("Adres pracownika"), QStringLiteral("Adres: %1").arg(name),
                                   IBQuery1->fieldByName(QStringLiteral("Adres")).asString().trimmed(), 200);
    // Nothing is written when the dialog is cancelled; an accepted empty text removes the address.
    if (!typed) return;
    db.action([&] { Employees::setAddress(db, key, *typed); });
    // The row number, not the key, is restored after the read, so the selection stays put as long
    // as the list keeps its order.
    const int row = IBQuery1->currentRow();
    Pokaz();
    IBQuery1->setCurrentRow(row);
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
    // deleted is 0 when the row was already gone, and Messages::changed then shows the second
    // sentence.
    const int deleted = db.action([&] { return Employees::remove(db, key); });
    Messages::changed(deleted, QStringLiteral("Użytkownik został usunięty"),
                      QStringLiteral("Tego pracownika już nie ma w bazie (usunięto go w międzyczasie)."));
    const int row = IBQuery1->currentRow();
    Pokaz();
    IBQuery1->setCurrentRow(row);
}
