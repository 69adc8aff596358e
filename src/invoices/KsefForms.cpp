/*
 * Two dialogs over the Ksef functions: one downloads purchase invoices into a local folder, the
 * other edits the stored KSeF settings. The fetch dialog reads the settings again on every show
 * and every click, runs Ksef::fetch under a cancellable progress, and after accept leaves the file
 * paths in Files for the caller. The settings dialog fills its boxes from Ksef::config when shown
 * and writes them back in one database action, after checking the tax number and the address.
 */
#include "invoices/KsefForms.h"
#include "formats/EInvoice.h"
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The stretch pushes both buttons to the right, with the main one first.
QHBoxLayout* buttonRow(QPushButton* main, QPushButton* other)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(main);
    row->addWidget(other);
    return row;
}
}

TKsefFetchForm::TKsefFetchForm(Database& db, QWidget* parent) : Form(QStringLiteral("Pobierz z KSeF"), parent), db(db)
{
    Od = Ui::datePicker(this);
    Do = Ui::datePicker(this);
    Token = new QLineEdit(this);
    Token->setEchoMode(QLineEdit::Password);
    Token->setPlaceholderText(QStringLiteral("token KSeF firmy"));
    Gdzie = new QLabel(this);
    Gdzie->setWordWrap(true);
    Pobierz = new QPushButton(QStringLiteral("&Pobierz"), this);
    Pobierz->setDefault(true);
    Anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    // Without this, focusing Anuluj would make it the default, and Enter would cancel instead of
    // fetching.
    Anuluj->setAutoDefault(false);
    connect(Pobierz, &QPushButton::clicked, this, guarded([this] { PobierzClick(); }));
    connect(Anuluj, &QPushButton::clicked, this, [this] { reject(); });
    auto* form = new QFormLayout;  // a row's label is its box's buddy: its mnemonic reaches the box
    form->addRow(QStringLiteral("Faktury zakupu wystawione &od"), Od);
    form->addRow(QStringLiteral("&do"), Do);
    form->addRow(QStringLiteral("&Token KSeF"), Token);
    // A row with no label, so the environment text lines up under the boxes.
    form->addRow(QString(), Gdzie);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Token nie jest nigdzie zapisywany: wpisz go przy każdym pobieraniu."), this));
    layout->addLayout(buttonRow(Pobierz, Anuluj));
    resize(520, 240);
}

// Taken from the working folder at each call, not when the program starts.
QString TKsefFetchForm::folder() { return QDir::current().filePath(QStringLiteral("ksef")); }

void TKsefFetchForm::FormShow()
{
    // Clears the previous fetch's files and token, so a reopened window starts empty.
    Files.clear();
    Token->clear();
    const QDate today = QDate::currentDate();
    // The whole previous month: on 2025-03-15 this gives 2025-02-01 to 2025-02-28, and on
    // 2025-01-10 it gives 2024-12-01 to 2024-12-31.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    Od->setDate(first);
    Do->setDate(first.addMonths(1).addDays(-1));
    // Read on every show, so changes made in the settings window appear here.
    const Ksef::Config c = Ksef::config(db);
    Gdzie->setText(c.nip.isEmpty() ? QStringLiteral("Najpierw wpisz NIP firmy: Opcje > KSeF…")
                                   : QStringLiteral("Środowisko: %1 (%2), NIP firmy %3.").arg(c.environment, c.address, c.nip));
    Token->setFocus();
}

void TKsefFetchForm::PobierzClick()
{
    if (Od->date() > Do->date()) throw AppError(QStringLiteral("Data „od” jest późniejsza niż data „do”."));
    const Ksef::Config c = Ksef::config(db);
    // The token is read once, before the step runs.
    const QString token = Token->text();
    QStringList files;
    // files is filled inside the step and read after runWithSteps returns.
    Ui::runWithSteps(QStringLiteral("Pobieranie faktur z KSeF…"), [&](const std::atomic_bool& cancelled, const Ui::StepReport& report) {
        files = Ksef::fetch(c, token, Od->date(), Do->date(), folder(), cancelled, report);
    }, this);
    Token->clear();  // the token goes with the fetch
    Files = files;
    // No paths, meaning either no invoices or only numbers that fetch skipped, keeps the window
    // open with a message instead of accepting it.
    if (files.isEmpty()) {
        Messages::info(QStringLiteral("KSeF nie ma faktur zakupu firmy wystawionych od %1 do %2.").arg(Od->date().toString(Qt::ISODate),
                                                                                                        Do->date().toString(Qt::ISODate)));
        return;
    }
    accept();
}

TKsefSettingsForm::TKsefSettingsForm(Database& db, QWidget* parent) : Form(QStringLiteral("KSeF"), parent), db(db)
{
    Srodowisko = new QComboBox(this);
    Srodowisko->addItems(Ksef::environments());
    Adres = new QLineEdit(this);
    Nip = new QLineEdit(this);
    // Room for 10 digits plus three separators; ZapiszClick then counts only what EInvoice::digits
    // returns.
    Nip->setMaxLength(13);
    Nip->setPlaceholderText(QStringLiteral("10 cyfr"));
    Zapisz = new QPushButton(QStringLiteral("&Zapisz"), this);
    Zapisz->setDefault(true);
    auto* anuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    anuluj->setAutoDefault(false);
    // Choosing an environment overwrites whatever address is typed with that environment's
    // default.
    connect(Srodowisko, &QComboBox::currentTextChanged, this, [this](const QString& e) { Adres->setText(Ksef::defaultAddress(e)); });
    connect(Zapisz, &QPushButton::clicked, this, guarded([this] { ZapiszClick(); }));
    connect(anuluj, &QPushButton::clicked, this, [this] { reject(); });
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Ś&rodowisko"), Srodowisko);
    form->addRow(QStringLiteral("&Adres API"), Adres);
    form->addRow(QStringLiteral("&NIP firmy"), Nip);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Token KSeF nie jest tu zapisywany: wpisuje się go przy każdym pobieraniu."), this));
    layout->addLayout(buttonRow(Zapisz, anuluj));
    resize(520, 200);
}

void TKsefSettingsForm::FormShow()
{
    const Ksef::Config c = Ksef::config(db);
    {
        // Blocked so that showing the stored environment does not run the default-address handler;
        // the stored address is set right after.
        const QSignalBlocker block(Srodowisko);
        Srodowisko->setCurrentText(c.environment);
    }
    Adres->setText(c.address);
    Nip->setText(c.nip);
}

void TKsefSettingsForm::ZapiszClick()
{
    const QString nip = EInvoice::digits(Nip->text());
    if (nip.size() != 10) throw AppError(QStringLiteral("NIP firmy: wpisz 10 cyfr."));
    if (!Adres->text().trimmed().startsWith(QLatin1String("http"))) throw AppError(QStringLiteral("Adres API: wpisz adres zaczynający się od https://."));
    // All three values are stored in one database action.
    db.action([&] { Ksef::storeConfig(db, {Srodowisko->currentText(), Adres->text().trimmed(), nip}); });
    accept();
}
