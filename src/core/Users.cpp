/*
 * Lets an administrator manage the server's user accounts and the program's role. Pokaz loads the
 * accounts through Accounts::openList into IBQuery1, which DBGrid1 shows, and clicking a row
 * copies its first field into the user box. Each command button first checks the typed name, and
 * the password where one is needed, through userName and password. These throw AppError before any
 * database call, so bad input writes nothing. Only then does the button run one Accounts call
 * inside db.action and reload the list. FormShow clears both boxes before loading, so nothing
 * typed in an earlier opening carries over.
 */
#include "core/Users.h"
#include "platform/db/Accounts.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TUsersForm::TUsersForm(Database& db, QWidget* parent) : Form(QStringLiteral("Użytkownicy"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    Uzytkownik = new QLineEdit(this);
    // 31 is the longest name the check in userName accepts: one leading letter plus at most 30
    // more characters.
    Uzytkownik->setMaxLength(31);
    Haslo = new QLineEdit(this);
    Haslo->setEchoMode(QLineEdit::Password);
    Dodaj = new QPushButton(QStringLiteral("Dodaj"), this);
    ZmienHaslo = new QPushButton(QStringLiteral("Zmień hasło"), this);
    Usun = new QPushButton(QStringLiteral("Usuń"), this);
    NadajRole = new QPushButton(QStringLiteral("Nadaj rolę"), this);
    OdbierzRole = new QPushButton(QStringLiteral("Odbierz rolę"), this);
    Koniec = new QPushButton(QStringLiteral("Koniec"), this);
    // None of the buttons becomes the dialog's default on focus, so Enter in a box does not run an
    // account command.
    for (QPushButton* b : {Dodaj, ZmienHaslo, Usun, NadajRole, OdbierzRole, Koniec}) b->setAutoDefault(false);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("UZYTKOWNIK"), QStringLiteral("Użytkownik"), true, 200},
                         {QStringLiteral("ROLA"), QStringLiteral("Rola programu"), true, 120}});

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Użytkownik"), Uzytkownik);
    form->addRow(QStringLiteral("&Hasło"), Haslo);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {Dodaj, ZmienHaslo, Usun, NadajRole, OdbierzRole}) commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(Koniec);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(commands);
    resize(640, 420);

    connect(DBGrid1, &DataGrid::cellClicked, this, guarded([this] { DBGrid1CellClick(); }));
    connect(Dodaj, &QPushButton::clicked, this, guarded([this] { DodajClick(); }));
    connect(ZmienHaslo, &QPushButton::clicked, this, guarded([this] { ZmienHasloClick(); }));
    connect(Usun, &QPushButton::clicked, this, guarded([this] { UsunClick(); }));
    connect(NadajRole, &QPushButton::clicked, this, guarded([this] { NadajRoleClick(); }));
    connect(OdbierzRole, &QPushButton::clicked, this, guarded([this] { OdbierzRoleClick(); }));
    // Not guarded: reject only closes the dialog.
    connect(Koniec, &QPushButton::clicked, this, [this] { reject(); });
}

void TUsersForm::FormShow()
{
    Uzytkownik->clear();
    Haslo->clear();
    Pokaz();
    Uzytkownik->setFocus();
}

void TUsersForm::Pokaz()
{
    Accounts::openList(*IBQuery1);
}

void TUsersForm::DBGrid1CellClick()
{
    // On an empty list the box keeps whatever it held.
    if (IBQuery1->recordCount() > 0) Uzytkownik->setText(IBQuery1->field(0).asString());
}

QString TUsersForm::userName() const
{
    // The first character must be an ASCII letter, followed by 0 to 30 letters, digits or "_".
    // "jan_2" passes, while "2jan" and any name with Polish letters fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    // Trimming means stray spaces around the name do not fail the pattern.
    const QString name = Uzytkownik->text().trimmed();
    if (name.isEmpty()) throw AppError(QStringLiteral("Użytkownik: wpisz nazwę użytkownika."));
    if (!plain.match(name).hasMatch())
        throw AppError(QStringLiteral("Użytkownik: nazwa może zawierać tylko litery bez polskich znaków, cyfry i „_” i zaczynać się literą."));
    // Upper-cased, so "jan_2" is sent as "JAN_2". The check in UsunClick relies on this form.
    return name.toUpper();
}

QString TUsersForm::password() const
{
    // Only an empty password is refused. Spaces count as characters and are not trimmed.
    if (Haslo->text().isEmpty()) throw AppError(QStringLiteral("Hasło: wpisz hasło."));
    return Haslo->text();
}

void TUsersForm::DodajClick()
{
    // The name is checked before the password, so a bad name is reported first even when the
    // password is empty too.
    const QString name = userName(), secret = password();
    db.action([&] { Accounts::add(db, name, secret); });
    // The name stays in its box so that further commands, such as granting the role, can follow.
    Haslo->clear();
    Pokaz();
    Messages::info(QStringLiteral("Dodano użytkownika %1 z rolą programu.").arg(name));
}

void TUsersForm::ZmienHasloClick()
{
    const QString name = userName(), secret = password();
    // The list shows no passwords, so it is not reloaded here.
    db.action([&] { Accounts::setPassword(db, name, secret); });
    Haslo->clear();
    Messages::info(QStringLiteral("Zmieniono hasło użytkownika %1.").arg(name));
}

void TUsersForm::UsunClick()
{
    const QString name = userName();
    // Both sides are upper-cased, so a user logged in as "admin" cannot remove "Admin".
    if (name == db.credentials().user.toUpper()) throw AppError(QStringLiteral("Nie można usunąć użytkownika, który jest teraz zalogowany."));
    if (!Messages::ask(QStringLiteral("Czy usunąć użytkownika %1?").arg(name), QStringLiteral("Potwierdzenie"))) return;
    db.action([&] { Accounts::remove(db, name); });
    Pokaz();
    Messages::info(QStringLiteral("Usunięto użytkownika %1.").arg(name));
}

void TUsersForm::NadajRoleClick()
{
    const QString name = userName();
    // Reloading shows the changed "Rola programu" column.
    db.action([&] { Accounts::grantRole(db, name); });
    Pokaz();
}

void TUsersForm::OdbierzRoleClick()
{
    const QString name = userName();
    db.action([&] { Accounts::revokeRole(db, name); });
    Pokaz();
}
