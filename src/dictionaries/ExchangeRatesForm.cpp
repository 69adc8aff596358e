/*
 * Two windows for the exchange rates. TRateDownloadForm is a small dialog that returns a day range
 * and the bank's address, each checked before it accepts. TExchangeRatesForm edits "KursyWalut"
 * through TableEditForm and adds two ways to bring in rates: reading files, and downloading over
 * the range the dialog returns. Both ways gather every rate first and hand them to
 * ExchangeRates::store in one call. Only after that call succeeds is the table reopened and the
 * counts reported. A pair of radio buttons shows the day setting and saves it at once.
 */
#include "dictionaries/ExchangeRatesForm.h"
#include <QDate>
#include "dictionaries/ExchangeRates.h"
#include "dictionaries/RateDownload.h"
#include "formats/CentralBankRates.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TRateDownloadForm::TRateDownloadForm(QWidget* parent) : Form(QStringLiteral("Pobierz kursy z NBP"), parent)
{
    Od = Ui::datePicker(this);
    Do = Ui::datePicker(this);
    // The range defaults to the last 30 days up to today.
    Od->setDate(QDate::currentDate().addDays(-30));
    Do->setDate(QDate::currentDate());
    Adres = new QLineEdit(this);
    Adres->setToolTip(QStringLiteral("Adres serwisu internetowego NBP; domyślnie %1").arg(RateDownload::DefaultAddress));
    OkBtn = new QPushButton(QStringLiteral("&Pobierz"), this);
    OkBtn->setDefault(true);
    AnulujBtn = new QPushButton(QStringLiteral("Anuluj"), this);
    AnulujBtn->setAutoDefault(false);
    auto* note = new QLabel(QStringLiteral("Tabele A kursów średnich z dni od – do (dni bez tabeli są pomijane; dłuższy zakres "
                                           "pobiera się w częściach po %1 dni).").arg(RateDownload::MaxDaysPerRequest),
                            this);
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Od dnia"), Od);
    form->addRow(QStringLiteral("&Do dnia"), Do);
    form->addRow(QStringLiteral("&Adres serwisu"), Adres);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(AnulujBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(460, 220);
    connect(OkBtn, &QPushButton::clicked, this, guarded([this] {
        // A reversed range is refused with focus on "Od dnia"; equal days are allowed.
        if (Od->date() > Do->date()) {
            Od->setFocus();
            throw AppError(QStringLiteral("Zakres dni: dzień „od” nie może być po dniu „do”."));
        }
        // A blank address is replaced by the default, so the caller never receives an empty one.
        if (Adres->text().trimmed().isEmpty()) Adres->setText(RateDownload::DefaultAddress);
        accept();
    }));
    connect(AnulujBtn, &QPushButton::clicked, this, [this] { reject(); });
}

// Configures the generic editor for "KursyWalut": the caption, table, key, grid columns and
// add-button text. It also sets the fields of a new row with their starting values (today, an
// empty currency, rate 1, no table), the save question and the key generator.
TExchangeRatesForm::TExchangeRatesForm(Database& db, QWidget* parent)
    : TableEditForm(db,
                    {QStringLiteral("Kursy walut"), QStringLiteral("KursyWalut"), QStringLiteral("ID_KW"),
                     {{QStringLiteral("ID_KW"), QString(), false, 40},
                      {QStringLiteral("Data"), QStringLiteral("Data"), true, 100},
                      {QStringLiteral("Waluta"), QStringLiteral("Waluta"), true, 60},
                      {QStringLiteral("Kurs"), QStringLiteral("Kurs średni (zł)"), true, 110, GridColumn::Format::Rate},
                      {QStringLiteral("Tabela"), QStringLiteral("Tabela NBP"), true, 140}},
                     QStringLiteral("Dodaj kurs z dzisiejszą datą (waluta i kurs do wpisania)"),
                     {{QStringLiteral("Data"), QStringLiteral("Waluta"), QStringLiteral("Kurs"), QStringLiteral("Tabela")},
                      {QDate::currentDate(), QStringLiteral(""), 1, QStringLiteral("")}},
                     QStringLiteral("Zapisać zmieniony kurs?"), QStringLiteral("GEN_KURSY")},
                    parent)
{
    Wczytaj = new QPushButton(QStringLiteral("Wczytaj plik NBP…"), this);
    Wczytaj->setAutoDefault(false);
    Wczytaj->setToolTip(QStringLiteral("Tabela A kursów średnich NBP: plik XML lub JSON z serwisu api.nbp.pl albo plik XML z archiwum"));
    IBTable1->setOrderBy(QStringLiteral("Data"), true);
    Pobierz = new QPushButton(QStringLiteral("Pobierz z &NBP…"), this);
    Pobierz->setAutoDefault(false);
    Pobierz->setToolTip(QStringLiteral("Tabele A kursów średnich z serwisu internetowego NBP za wybrane dni"));
    PobierzForm = new TRateDownloadForm(this);
    DzienPrzed = new QRadioButton(QStringLiteral("z dnia &poprzedzającego rozliczenie"), this);
    DzienZaliczki = new QRadioButton(QStringLiteral("z dnia &wypłaty zaliczki"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(DzienPrzed);
    group->addButton(DzienZaliczki);
    auto* box = new QGroupBox(QStringLiteral("Rozliczenie przelicza kursem"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(DzienPrzed);
    boxLayout->addWidget(DzienZaliczki);
    // Relies on TableEditForm having set a QVBoxLayout. The file buttons go at the top, and the
    // day box goes before the layout's last item.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* files = new QHBoxLayout;
    files->addWidget(Wczytaj);
    files->addWidget(Pobierz);
    files->addStretch();
    layout->insertLayout(0, files);
    layout->insertWidget(layout->count() - 1, box);
    resize(560, 520);

    connect(Wczytaj, &QPushButton::clicked, this, guarded([this] { WczytajClick(); }));
    connect(Pobierz, &QPushButton::clicked, this, guarded([this] { PobierzClick(); }));
    connect(group, &QButtonGroup::buttonClicked, this, guarded([this] { DayClick(); }));
}

void TExchangeRatesForm::FormShow()
{
    // The base form is shown first, then the radio button matching the stored setting is checked.
    TableEditForm::FormShow();
    const bool advance = ExchangeRates::day(db) == ExchangeRates::Day::AdvancePaid;
    (advance ? DzienZaliczki : DzienPrzed)->setChecked(true);
}

void TExchangeRatesForm::WczytajClick()
{
    const QStringList files = FileDialogs::openMany(this, QStringLiteral("Pliki kursów NBP"), QString(),
                                                    QStringLiteral("Tabele kursów (*.xml *.json);;Wszystkie pliki (*)"));
    // A cancelled file dialog changes nothing.
    if (files.isEmpty()) return;
    IBTable1->post();  // a typed rate is kept, not lost
    // Every file is read before anything is stored: one broken file stores nothing of the batch.
    QList<CentralBankRates::Rate> rates;
    {
        // The wait cursor covers only the reading of the files.
        WaitCursor wait;
        for (const QString& file : files) rates += CentralBankRates::read(file);
    }
    // store throws on a conflict, so the table is reopened and the counts reported only when the
    // batch was stored.
    const ExchangeRates::Loaded loaded = ExchangeRates::store(db, rates);
    IBTable1->openTable();
    Messages::info(loaded.alreadyThere == 0 ? QStringLiteral("Wczytano kursów: %1.").arg(loaded.stored)
                                            : QStringLiteral("Wczytano kursów: %1 (już zapisanych, takich samych: %2).")
                                                  .arg(loaded.stored)
                                                  .arg(loaded.alreadyThere));
}

void TExchangeRatesForm::PobierzClick()
{
    IBTable1->post();  // a typed rate is kept, not lost
    // The address is reloaded from the settings each time, replacing whatever the dialog held
    // before.
    PobierzForm->Adres->setText(RateDownload::address(db));
    // The end day is kept from the last opening unless it is invalid or in the future.
    if (!PobierzForm->Do->date().isValid() || PobierzForm->Do->date() > QDate::currentDate()) PobierzForm->Do->setDate(QDate::currentDate());
    if (ModalHost::show(*PobierzForm) != QDialog::Accepted) return;
    const QDate from = PobierzForm->Od->date(), to = PobierzForm->Do->date();
    const QString address = PobierzForm->Adres->text().trimmed();
    // The address is saved only when it differs from the stored one.
    if (address != RateDownload::address(db)) RateDownload::setAddress(db, address);
    QList<CentralBankRates::Rate> rates;
    // The download runs step by step with a way to cancel. fetch's result is copied into rates.
    Ui::runWithSteps(QStringLiteral("Pobieranie kursów NBP z dni %1 – %2…").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)),
                     [&](const std::atomic_bool& cancelled, const Ui::StepReport& report) {
                         rates = RateDownload::fetch(address, from, to, cancelled, report);
                     },
                     this);
    // No table in the range means nothing is stored and the list is not reopened.
    if (rates.isEmpty()) {
        Messages::info(QStringLiteral("W dniach %1 – %2 NBP nie opublikował żadnej tabeli A.").arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));
        return;
    }
    // Tables are counted by their distinct dates.
    QSet<QDate> tables;
    for (const auto& r : rates) tables.insert(r.date);
    const ExchangeRates::Loaded loaded = ExchangeRates::store(db, rates);
    IBTable1->openTable();
    Messages::info(QStringLiteral("Pobrano tabel: %1, kursów nowych: %2 (już zapisanych, takich samych: %3).")
                       .arg(tables.size())
                       .arg(loaded.stored)
                       .arg(loaded.alreadyThere));
}

void TExchangeRatesForm::DayClick()
{
    // Each click saves the setting straight away, with no separate save step.
    ExchangeRates::setDay(db, DzienZaliczki->isChecked() ? ExchangeRates::Day::AdvancePaid : ExchangeRates::Day::BeforeSettlement);
}
