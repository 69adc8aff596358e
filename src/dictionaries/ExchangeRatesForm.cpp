#include "dictionaries/ExchangeRatesForm.h"
#include <QDate>
#include "dictionaries/ExchangeRates.h"
#include "formats/CentralBankRates.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TExchangeRatesForm::TExchangeRatesForm(Database& db, QWidget* parent)
    : TableEditForm(db,
                    {QStringLiteral("Kursy walut"), QStringLiteral("KursyWalut"), QStringLiteral("ID_KW"),
                     {{QStringLiteral("ID_KW"), QString(), false, 40},
                      {QStringLiteral("Data"), QStringLiteral("Data"), true, 100},
                      {QStringLiteral("Waluta"), QStringLiteral("Waluta"), true, 60},
                      {QStringLiteral("Kurs"), QStringLiteral("Kurs średni (zł)"), true, 110},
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
    DzienPrzed = new QRadioButton(QStringLiteral("z dnia &poprzedzającego rozliczenie"), this);
    DzienZaliczki = new QRadioButton(QStringLiteral("z dnia &wypłaty zaliczki"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(DzienPrzed);
    group->addButton(DzienZaliczki);
    auto* box = new QGroupBox(QStringLiteral("Rozliczenie przelicza kursem"), this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(DzienPrzed);
    boxLayout->addWidget(DzienZaliczki);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, Wczytaj, 0, Qt::AlignLeft);
    layout->insertWidget(layout->count() - 1, box);
    resize(560, 520);

    connect(Wczytaj, &QPushButton::clicked, this, guarded([this] { WczytajClick(); }));
    connect(group, &QButtonGroup::buttonClicked, this, guarded([this] { DayClick(); }));
}

void TExchangeRatesForm::FormShow()
{
    TableEditForm::FormShow();
    const bool advance = ExchangeRates::day(db) == ExchangeRates::Day::AdvancePaid;
    (advance ? DzienZaliczki : DzienPrzed)->setChecked(true);
}

void TExchangeRatesForm::WczytajClick()
{
    const QStringList files = FileDialogs::openMany(this, QStringLiteral("Pliki kursów NBP"), QString(),
                                                    QStringLiteral("Tabele kursów (*.xml *.json);;Wszystkie pliki (*)"));
    if (files.isEmpty()) return;
    IBTable1->post();  // a typed rate is kept, not lost
    // Every file is read before anything is stored: one broken file stores nothing of the batch.
    QList<CentralBankRates::Rate> rates;
    {
        WaitCursor wait;
        for (const QString& file : files) rates += CentralBankRates::read(file);
    }
    const ExchangeRates::Loaded loaded = ExchangeRates::store(db, rates);
    IBTable1->openTable();
    Messages::info(loaded.alreadyThere == 0 ? QStringLiteral("Wczytano kursów: %1.").arg(loaded.stored)
                                            : QStringLiteral("Wczytano kursów: %1 (już zapisanych, takich samych: %2).")
                                                  .arg(loaded.stored)
                                                  .arg(loaded.alreadyThere));
}

void TExchangeRatesForm::DayClick()
{
    ExchangeRates::setDay(db, DzienZaliczki->isChecked() ? ExchangeRates::Day::AdvancePaid : ExchangeRates::Day::BeforeSettlement);
}
