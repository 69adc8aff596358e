/*
 * Login dialog. ask() shows the database and the last user, runs the dialog modally, and returns
 * the trimmed user name with the password only when Zaloguj accepted it. The password box is
 * emptied before and after each call, so it never keeps a password between calls.
 */
#include "core/Login.h"
#include "platform/ui/Messages.h"
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLoginForm::TLoginForm(QWidget* parent) : Form(QStringLiteral("Logowanie"), parent)
{
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Uzytkownik = new QLineEdit(this);
    Haslo = new QLineEdit(this);
    Haslo->setEchoMode(QLineEdit::Password);
    Zaloguj = new QPushButton(QStringLiteral("Zaloguj"), this);
    Zaloguj->setDefault(true);  // Enter logs in
    Koniec = new QPushButton(QStringLiteral("Koniec"), this);
    Koniec->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Użytkownik"), Uzytkownik);
    form->addRow(QStringLiteral("&Hasło"), Haslo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Zaloguj);
    buttons->addWidget(Koniec);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(420, 170);
    connect(Zaloguj, &QPushButton::clicked, this, [this] { accept(); });
    connect(Koniec, &QPushButton::clicked, this, [this] { reject(); });
}

std::optional<Credentials> TLoginForm::ask(const QString& database, const QString& lastUser)
{
    Label1->setText(QStringLiteral("Baza danych na serwerze: %1").arg(database));
    Uzytkownik->setText(lastUser);
    // The previous user name is selected, so typing replaces it.
    Uzytkownik->selectAll();
    Uzytkownik->setFocus();  // Tab goes on to the password
    Haslo->clear();
    // Clears an Accepted result left by an earlier call, so only a new Zaloguj counts.
    setResult(QDialog::Rejected);
    ModalHost::show(*this);
    // Both fields are read before the result is checked, so the password is cleared whichever
    // button ended the dialog.
    const Credentials login{Uzytkownik->text().trimmed(), Haslo->text()};
    Haslo->clear();  // the password is not kept in the window
    if (result() != QDialog::Accepted) return std::nullopt;
    return login;
}
