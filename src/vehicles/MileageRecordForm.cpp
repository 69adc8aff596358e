/*
 * Lets the user pick a car, edit its latest VAT mileage record (start day and reading, period
 * length, end), type the odometer readings at the ends of one year's periods, reopen closed
 * periods and print the record. carChanged loads the record into record_ and fills the edit boxes.
 * Pokaz rebuilds shown_, the period table and the print choices from record_, so table row r is
 * shown_[r] and print choice r + 1 is the same period. Each save refreshes through Pokaz. Printing
 * fills title_, header_ and body_, which the report reads back through its value callback when it
 * renders.
 */
#include "vehicles/MileageRecordForm.h"
#include "vehicles/Cars.h"
#include "vehicles/MileagePeriods.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The template's fallback, when frm/7.fr3 is missing.
const char* const DefaultTemplate =
    "<html><body><h1>{{Tytul}}</h1><p>{{{Naglowek}}}</p>{{{Ewidencja}}}</body></html>";

// Escapes names, routes and titles before they go into the printout's HTML.
QString esc(const QString& s) { return s.toHtmlEscaped(); }

// One period of the printout: its entries, totals, readings and the taxpayer's confirmation.
QString periodHtml(const MileageRecord::PeriodFigures& p)
{
    using MileageRecord::km;
    QString h;
    h += QStringLiteral("<h2>Okres rozliczeniowy: %1 (%2 – %3)</h2>").arg(esc(p.title), Text::date(p.first), Text::date(p.last));
    // The start reading, or "nie wpisano" when the period has none.
    h += QStringLiteral("<p>Stan licznika na początku okresu: <b>%1</b></p>")
             .arg(p.startReading ? QStringLiteral("%1 km").arg(*p.startReading) : QStringLiteral("nie wpisano"));
    h += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><thead><tr><th>Nr wpisu</th><th>Data</th>"
                        "<th>Cel wyjazdu</th><th>Opis trasy (skąd – dokąd)</th><th class=\"kw\">Liczba km</th><th>Imię i nazwisko kierującego</th>"
                        "</tr></thead><tbody>");
    // One row per entry; kilometres go through km, so fractions print as e.g. 12.5.
    for (const auto& e : p.entries)
        h += QStringLiteral("<tr><td class=\"kw\">%1</td><td>%2</td><td>%3</td><td>%4 – %5</td><td class=\"kw\">%6</td><td>%7</td></tr>")
                 .arg(e.number)
                 .arg(Text::date(e.date), esc(e.purpose), esc(e.from), esc(e.to), km(e.km), esc(e.driver));
    // An empty period still gets a row spanning all six columns, so its table is never blank.
    if (p.entries.isEmpty()) h += QStringLiteral("<tr><td colspan=\"6\">Brak wpisów w tym okresie.</td></tr>");
    h += QStringLiteral("<tr class=\"suma\"><td colspan=\"4\">Razem w okresie</td><td class=\"kw\">%1</td><td></td></tr></tbody></table>").arg(km(p.km));
    // The end line says "ewidencji" for the period that closes the record, and "okresu" otherwise.
    h += QStringLiteral("<p>Stan licznika na koniec %1: <b>%2</b><br>Liczba km od początku ewidencji: <b>%3</b></p>")
             .arg(p.endsRecord ? QStringLiteral("ewidencji") : QStringLiteral("okresu"),
                  p.endReading ? QStringLiteral("%1 km").arg(*p.endReading) : QStringLiteral("nie wpisano"), km(p.kmSinceStart));
    // Printed only when both readings exist and differ from the entries. The odometer part is
    // whole kilometres; the entries and the difference come from hundredths.
    if (const auto d = p.difference(); d && *d != 0)
        h += QStringLiteral("<p class=\"roznica\">Różnica: licznik %1 km, wpisy %2 km – różnica %3 km</p>")
                 .arg(*p.endReading - *p.startReading)
                 .arg(km(p.km), km(*d));
    // A signature line per period, titled with the period.
    h += QStringLiteral("<table width=\"100%\" style=\"margin-top: 18pt\"><tr><td>Potwierdzenie podatnika za okres %1 (data i podpis):</td>"
                        "<td align=\"right\">..............................................</td></tr></table>")
             .arg(esc(p.title));
    return h;
}
}

TMileageRecordForm::TMileageRecordForm(Database& db, QWidget* parent)
    : Form(QStringLiteral("Ewidencja przebiegu pojazdu (VAT)"), parent), db(db), report_(std::make_unique<Report>())
{
    // The callback reads the three members at render time, so printed must fill them before render
    // is called.
    report_->setValueCallback({QStringLiteral("Tytul"), QStringLiteral("Naglowek"), QStringLiteral("Ewidencja")},
                              [this](const QString& name) -> std::optional<QVariant> {
        if (name == QLatin1String("Tytul")) return QVariant(title_);
        if (name == QLatin1String("Naglowek")) return QVariant(header_);
        if (name == QLatin1String("Ewidencja")) return QVariant(body_);
        return std::nullopt;
    });
    Samochod = new QComboBox(this);
    DataOd = Ui::datePicker(this);
    StanOd = new QSpinBox(this);
    // The two reading boxes hold whole kilometres from 0 to 9 999 999.
    StanOd->setRange(0, 9999999);
    StanOd->setSuffix(QStringLiteral(" km"));
    ZFaktur = new QLabel(this);
    PrzepiszBtn = new QPushButton(QStringLiteral("Przepisz z faktury"), this);
    Okres = new QComboBox(this);
    Okres->addItems({QStringLiteral("miesiąc"), QStringLiteral("kwartał")});
    Zakonczona = new QCheckBox(QStringLiteral("ewidencja zakończona"), this);
    DataDo = Ui::datePicker(this);
    StanDo = new QSpinBox(this);
    StanDo->setRange(0, 9999999);
    StanDo->setSuffix(QStringLiteral(" km"));
    ZapiszBtn = new QPushButton(QStringLiteral("Zapisz ewidencję"), this);
    Rok = new QSpinBox(this);
    Rok->setRange(2000, 2100);
    // Eight columns, matching the labels below. Only the end reading cell is made editable, and
    // the edit triggers let the user type into it directly.
    Okresy = new QTableWidget(0, 8, this);
    Okresy->setHorizontalHeaderLabels({QStringLiteral("Okres"), QStringLiteral("Od"), QStringLiteral("Do"), QStringLiteral("Stan na koniec"),
                                       QStringLiteral("Na początku"), QStringLiteral("Km wg wpisów"), QStringLiteral("Różnica"),
                                       QStringLiteral("Km od początku")});
    Okresy->verticalHeader()->hide();
    Okresy->setSelectionBehavior(QAbstractItemView::SelectRows);
    Okresy->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Okresy->horizontalHeader()->setStretchLastSection(true);
    ZapiszStanyBtn = new QPushButton(QStringLiteral("Zapisz stany licznika"), this);
    OtworzOkresBtn = new QPushButton(QStringLiteral("Ot&wórz okres"), this);
    OtworzOkresBtn->setToolTip(QStringLiteral("Usuwa stan licznika zaznaczonego okresu i dalszych: ich wpisy można znów zmieniać"));
    Wydruk = new QComboBox(this);
    DrukujBtn = new QPushButton(QStringLiteral("Drukuj"), this);
    KoniecBtn = new QPushButton(QStringLiteral("Koniec"), this);
    HistoriaBtn = new QPushButton(QStringLiteral("&Historia zmian"), this);
    Historia = new TChangeHistoryForm(db, this);
    // None of these buttons becomes the dialog's automatic default, so pressing Enter while
    // editing does not trigger one.
    for (QPushButton* b : {PrzepiszBtn, ZapiszBtn, ZapiszStanyBtn, OtworzOkresBtn, DrukujBtn, HistoriaBtn, KoniecBtn}) b->setAutoDefault(false);
    connect(HistoriaBtn, &QPushButton::clicked, this, guarded([this] { HistoriaBtnClick(); }));

    // Picking another car reloads its record and redraws the periods.
    connect(Samochod, &QComboBox::currentIndexChanged, this, guarded([this] { carChanged(); }));
    // Changing the year redraws the periods of that year only.
    connect(Rok, &QSpinBox::valueChanged, this, guarded([this] { Pokaz(); }));
    // Copies the invoice reading for the chosen start day into the start reading; nothing happens
    // when there is none.
    connect(PrzepiszBtn, &QPushButton::clicked, this, guarded([this] {
        if (const auto r = MileageRecord::invoiceReading(this->db, carId(), DataOd->date())) StanOd->setValue(int(r->first));
    }));
    // Each new start day repeats the invoice lookup, updates the hint, and enables the copy button
    // only when a reading was found.
    connect(DataOd, &QDateEdit::dateChanged, this, guarded([this] {
        const auto r = MileageRecord::invoiceReading(this->db, carId(), DataOd->date());
        ZFaktur->setText(r ? QStringLiteral("z faktur eksploatacyjnych: %1 km (%2)").arg(r->first).arg(Text::date(r->second))
                           : QStringLiteral("brak stanu licznika na fakturach eksploatacyjnych"));
        PrzepiszBtn->setEnabled(bool(r));
    }));
    // The end day and end reading are editable only while the record is marked as ended.
    connect(Zakonczona, &QCheckBox::toggled, this, [this](bool on) {
        DataDo->setEnabled(on);
        StanDo->setEnabled(on);
    });
    connect(ZapiszBtn, &QPushButton::clicked, this, guarded([this] { ZapiszBtnClick(); }));
    connect(ZapiszStanyBtn, &QPushButton::clicked, this, guarded([this] { ZapiszStanyBtnClick(); }));
    connect(OtworzOkresBtn, &QPushButton::clicked, this, guarded([this] { OtworzOkresBtnClick(); }));
    connect(DrukujBtn, &QPushButton::clicked, this, guarded([this] { DrukujBtnClick(); }));
    connect(KoniecBtn, &QPushButton::clicked, this, [this] { reject(); });

    // The record's fields in a group, the car above it, then the year row with its buttons, the
    // table and the print row.
    auto* record = new QGroupBox(QStringLiteral("Ewidencja"), this);
    auto* recordForm = new QFormLayout(record);
    auto* start = new QHBoxLayout;
    start->addWidget(DataOd);
    start->addWidget(new QLabel(QStringLiteral("stan licznika"), record));
    start->addWidget(StanOd);
    start->addStretch();
    auto* startLabel = new QLabel(QStringLiteral("&Dzień rozpoczęcia"), record);
    startLabel->setBuddy(DataOd);
    recordForm->addRow(startLabel, start);
    auto* offered = new QHBoxLayout;
    offered->addWidget(ZFaktur, 1);
    offered->addWidget(PrzepiszBtn);
    recordForm->addRow(QString(), offered);
    recordForm->addRow(QStringLiteral("&Okres rozliczeniowy"), Okres);
    auto* end = new QHBoxLayout;
    end->addWidget(Zakonczona);
    end->addWidget(DataDo);
    end->addWidget(new QLabel(QStringLiteral("stan licznika"), record));
    end->addWidget(StanDo);
    end->addStretch();
    recordForm->addRow(QStringLiteral("Zakończenie"), end);
    recordForm->addRow(QString(), ZapiszBtn);

    auto* top = new QFormLayout;
    top->addRow(QStringLiteral("&Samochód"), Samochod);
    auto* year = new QHBoxLayout;
    auto* yearLabel = new QLabel(QStringLiteral("&Rok"), this);
    yearLabel->setBuddy(Rok);
    year->addWidget(yearLabel);
    year->addWidget(Rok);
    year->addStretch();
    year->addWidget(OtworzOkresBtn);
    year->addWidget(ZapiszStanyBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Wydruk:"), this));
    buttons->addWidget(Wydruk, 1);
    buttons->addWidget(DrukujBtn);
    buttons->addStretch();
    buttons->addWidget(HistoriaBtn);
    buttons->addWidget(KoniecBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(record);
    layout->addLayout(year);
    layout->addWidget(Okresy, 1);
    layout->addLayout(buttons);
    resize(900, 640);
    Ui::fitToScreen(this);
}

TMileageRecordForm::~TMileageRecordForm() = default;

// The key stored with the combo item; 0 when the list is empty.
qint64 TMileageRecordForm::carId() const { return Samochod->currentData().toLongLong(); }

void TMileageRecordForm::HistoriaBtnClick()
{
    // The trail covers the car's periods, its readings and the legs of trips made in it.
    const qint64 car = carId();
    // The record, its readings, and the legs of the trips made in the car (as their trips' lines).
    Historia->open(QStringLiteral("Ewidencja przebiegu samochodu %1").arg(Samochod->currentText()),
                   MileagePeriods::history(car));
}

void TMileageRecordForm::FormShow()
{
    // Remembers the chosen car so it stays selected after the list is refilled.
    const qint64 was = carId();
    {
        // Blocks signals so carChanged does not run for every item added; it runs once at the end.
        const QSignalBlocker block(Samochod);
        Samochod->clear();
        DataSet cars(db);
        // The cars with a record first.
        Cars::openWithRecordsFirst(cars);
        // Items read "registration – x y" (columns 3, 1, 2); printed splits on " – " to get the
        // registration back, so the two must agree.
        for (int r = 0; r < cars.recordCount(); ++r)
            Samochod->addItem(QStringLiteral("%1 – %2 %3").arg(cars.value(r, 3).asString().trimmed(), cars.value(r, 1).asString().trimmed(),
                                                              cars.value(r, 2).asString().trimmed()),
                              cars.value(r, 0).asInteger());
        const int index = Samochod->findData(was);
        // Falls back to the first car when the remembered one is gone.
        Samochod->setCurrentIndex(index >= 0 ? index : 0);
    }
    {
        const QSignalBlocker block(Rok);
        // Set with signals blocked; carChanged below redraws once.
        Rok->setValue(QDate::currentDate().year());
    }
    carChanged();
    Samochod->setFocus();
}

void TMileageRecordForm::carChanged()
{
    // No car means no record.
    record_ = carId() ? MileageRecord::load(db, carId()) : std::nullopt;
    // Without a stored record, a new one is offered: monthly, starting 1 January of this year,
    // with key 0.
    const MileageRecord::Record r = record_.value_or(MileageRecord::Record{carId(), QDate(QDate::currentDate().year(), 1, 1)});
    // Setting the date also runs the dateChanged handler, which refreshes the invoice hint.
    DataOd->setDate(r.started);
    // A new record is offered the invoice reading for its start day; a stored one shows its own.
    if (!record_) {
        const auto offered = MileageRecord::invoiceReading(db, carId(), r.started);
        StanOd->setValue(offered ? int(offered->first) : 0);
    } else {
        StanOd->setValue(int(r.startReading));
    }
    Okres->setCurrentIndex(r.period == MileageRecord::Period::Quarter ? 1 : 0);
    Zakonczona->setChecked(r.ended.isValid());
    // The end day defaults to today while the record goes on.
    DataDo->setDate(r.ended.isValid() ? r.ended : QDate::currentDate());
    StanDo->setValue(int(r.endReading.value_or(0)));
    DataDo->setEnabled(r.ended.isValid());
    StanDo->setEnabled(r.ended.isValid());
    Pokaz();
}

// Builds a record from the edit boxes with key 0. The end is set only when the box is checked;
// otherwise it stays invalid, meaning the record goes on.
MileageRecord::Record TMileageRecordForm::typed() const
{
    MileageRecord::Record r;
    r.carId = carId();
    r.started = DataOd->date();
    r.startReading = StanOd->value();
    r.period = Okres->currentIndex() == 1 ? MileageRecord::Period::Quarter : MileageRecord::Period::Month;
    if (Zakonczona->isChecked()) {
        r.ended = DataDo->date();
        r.endReading = StanDo->value();
    }
    return r;
}

void TMileageRecordForm::ZapiszBtnClick()
{
    // Checks run in order: a car, an end not before the start, then readings that go forward, all
    // before anything is written.
    if (carId() == 0) throw AppError(QStringLiteral("Brak samochodu: dodaj samochód w menu Samochody."));
    const MileageRecord::Record r = typed();
    if (r.ended.isValid() && r.ended < r.started) throw AppError(QStringLiteral("Zakończenie ewidencji nie może być przed jej rozpoczęciem."));
    // Checked against the stored readings only; typed table values are not included here.
    if (const QString problem = MileageRecord::readingProblem(r, MileageRecord::readings(db, carId())); !problem.isEmpty()) throw AppError(problem);
    // A start after the end of the car's record begins a new record; the ended one stays as it was.
    MileageRecord::Record stored = r;
    // With the stored record ended on 31 December 2025, a start on 1 January 2026 stores a new
    // record (key 0); any other start overwrites the stored one under its key.
    const bool anew = record_ && record_->ended.isValid() && r.started > record_->ended;
    stored.id = record_ && !anew ? record_->id : 0;
    // Stored in one action; the returned key replaces 0 for a new record.
    stored.id = db.action([&] { return MileageRecord::store(db, stored); });
    // Keeps the typed record with its key as the current one, so Pokaz and printing use what was
    // saved.
    record_ = stored;
    Pokaz();
    Messages::info(anew ? QStringLiteral("Rozpoczęto nową ewidencję; poprzednia, zakończona, została bez zmian.")
                        : QStringLiteral("Ewidencja zapisana."));
}

void TMileageRecordForm::Pokaz()
{
    // Clears the table, shown_ and the print choices together, so their indexes stay aligned.
    Okresy->setRowCount(0);
    shown_.clear();
    // Remembers the print choice by its text, so the same choice is selected again after the list
    // is refilled.
    const QString was = Wydruk->currentText();
    Wydruk->clear();
    ZapiszStanyBtn->setEnabled(bool(record_));
    DrukujBtn->setEnabled(bool(record_));
    // With no saved record, there are no periods, readings or printout to offer.
    if (!record_) {
        Wydruk->addItem(QStringLiteral("(najpierw zapisz ewidencję)"));
        return;
    }
    // The whole calendar year; periods clips it to the record's days.
    const QDate from(Rok->value(), 1, 1), to(Rok->value(), 12, 31);
    shown_ = MileageRecord::periods(*record_, MileageRecord::entries(db, *record_), MileageRecord::readings(db, carId()), from, to);
    Wydruk->addItem(QStringLiteral("cały rok %1").arg(Rok->value()));
    for (const auto& p : shown_) {
        Wydruk->addItem(p.title);
        const int r = Okresy->rowCount();
        Okresy->insertRow(r);
        auto cell = [&](int column, const QString& text, bool editable = false) {
            auto* item = new QTableWidgetItem(text);
            // The reading column and every column after it hold numbers and are right-aligned.
            if (column >= ReadingColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            Okresy->setItem(r, column, item);
            return item;
        };
        cell(0, p.title);
        cell(1, Text::date(p.first));
        cell(2, Text::date(p.last));
        // The end of the record has its reading above; a period's end reading is typed here.
        QTableWidgetItem* reading = cell(ReadingColumn, p.endReading ? QString::number(*p.endReading) : QString(), !p.endsRecord);
        reading->setToolTip(p.endsRecord ? QStringLiteral("Stan na zakończenie ewidencji: wpisz go wyżej")
                                         : QStringLiteral("Stan licznika w ostatnim dniu okresu"));
        cell(4, p.startReading ? QString::number(*p.startReading) : QString());
        cell(5, MileageRecord::km(p.km));
        const auto d = p.difference();
        QTableWidgetItem* diff = cell(6, d ? MileageRecord::km(*d) : QString());
        // A non-zero difference is shown in red.
        if (d && *d != 0) diff->setForeground(Qt::red);
        cell(7, MileageRecord::km(p.kmSinceStart));
    }
    Okresy->resizeColumnsToContents();
    const int index = Wydruk->findText(was);
    // Falls back to the whole year when the earlier choice is gone.
    Wydruk->setCurrentIndex(index >= 0 ? index : 0);
}

void TMileageRecordForm::OtworzOkresBtnClick()
{
    const int row = Okresy->currentRow();
    // Needs a saved record and a selected row that has a period.
    if (!record_ || row < 0 || row >= shown_.size()) {
        Messages::info(QStringLiteral("Zaznacz w tabeli okres do otwarcia."));
        return;
    }
    const MileageRecord::PeriodFigures& period = shown_[row];
    const QMap<QDate, qint64> stored = MileageRecord::readings(db, carId());
    QList<QDate> closing;
    // Every stored reading on or after the selected period's last day closes that period or a
    // later one. Opening March in a monthly record removes the readings of 31 March, 30 April and
    // so on.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (it.key() >= period.last) closing << it.key();
    // Without such a reading the period is already open.
    if (closing.isEmpty()) {
        Messages::info(QStringLiteral("Okres %1 nie jest zamknięty stanem licznika.").arg(period.title));
        return;
    }
    if (!Messages::ask(QStringLiteral("Otworzyć okres %1? Stany licznika na koniec tego okresu i dalszych (%2) zostaną usunięte: wpisy tych "
                                      "okresów będzie można zmieniać, a okresy trzeba będzie zamknąć i potwierdzić ponownie.")
                           .arg(period.title)
                           .arg(closing.size())))
        return;
    // All the readings are deleted in one action.
    db.action([&] {
        for (const QDate& day : closing) MileageRecord::storeReading(db, carId(), day, std::nullopt);
    });
    Pokaz();
}

void TMileageRecordForm::ZapiszStanyBtnClick()
{
    // Readings belong to a stored record, so it must be saved first.
    if (!record_) throw AppError(QStringLiteral("Najpierw zapisz ewidencję: dzień rozpoczęcia i stan licznika."));
    QList<std::pair<QDate, std::optional<qint64>>> typedReadings;
    // Reads each period row except the one ending the record, whose reading is saved with the
    // record.
    for (int r = 0; r < Okresy->rowCount() && r < shown_.size(); ++r) {
        if (shown_[r].endsRecord) continue;
        // Spaces are removed, so "12 345" is read as 12345.
        const QString text = Okresy->item(r, ReadingColumn)->text().trimmed().remove(QLatin1Char(' '));
        // An empty cell removes that period's reading.
        if (text.isEmpty()) {
            typedReadings << std::pair{shown_[r].last, std::optional<qint64>()};
            continue;
        }
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        // Anything that is not a whole number of at least 0 stops the save before anything is
        // written.
        if (!ok || value < 0)
            throw AppError(QStringLiteral("Stan licznika na koniec okresu %1: „%2” nie jest liczbą kilometrów.").arg(shown_[r].title, text));
        typedReadings << std::pair{shown_[r].last, std::optional<qint64>(value)};
    }
    // Checks the stored readings with every typed one over them, so one bad value stops the whole
    // save.
    if (const QString problem = MileageRecord::readingProblem(*record_, MileageRecord::readings(db, carId()), typedReadings); !problem.isEmpty())
        throw AppError(problem);
    // Every reading is written or deleted in one action.
    db.action([&] {
        for (const auto& [day, reading] : typedReadings) MileageRecord::storeReading(db, carId(), day, reading);
    });
    Pokaz();
}

QString TMileageRecordForm::printed()
{
    if (!record_) throw AppError(QStringLiteral("Najpierw zapisz ewidencję: dzień rozpoczęcia i stan licznika."));
    // Print choice 0 is the whole year; choice k is shown_[k − 1]. Choice 3, for example, prints
    // the third period shown.
    const int chosen = Wydruk->currentIndex() - 1;  // 0: the whole year
    // An index outside shown_ prints the whole year.
    const QList<MileageRecord::PeriodFigures> periods = chosen >= 0 && chosen < shown_.size() ? QList{shown_[chosen]} : shown_;
    const QString car = Samochod->currentText();
    // The registration is the text before " – ", as FormShow builds the item; the rest is the name
    // printed with it.
    const QString registration = car.section(QStringLiteral(" – "), 0, 0);
    title_ = QStringLiteral("Ewidencja przebiegu pojazdu – %1").arg(chosen >= 0 ? periods.value(0).title : QStringLiteral("rok %1").arg(Rok->value()));
    QString& header = header_;
    header = QStringLiteral("Pojazd: <b>%1</b>, numer rejestracyjny <b>%2</b><br>").arg(esc(car.section(QStringLiteral(" – "), 1)), esc(registration));
    header += QStringLiteral("Dzień rozpoczęcia prowadzenia ewidencji: <b>%1</b>, stan licznika na ten dzień: <b>%2 km</b><br>")
                  .arg(Text::date(record_->started))
                  .arg(record_->startReading);
    // An ended record with no end reading prints 0 km.
    header += record_->ended.isValid()
                  ? QStringLiteral("Dzień zakończenia prowadzenia ewidencji: <b>%1</b>, stan licznika na ten dzień: <b>%2 km</b>")
                        .arg(Text::date(record_->ended))
                        .arg(record_->endReading.value_or(0))
                  : QStringLiteral("Dzień zakończenia prowadzenia ewidencji: ewidencja prowadzona nadal");
    header += QStringLiteral("<br>Okresy rozliczeniowe: %1").arg(record_->period == MileageRecord::Period::Quarter ? QStringLiteral("kwartały") : QStringLiteral("miesiące"));
    body_.clear();
    for (const auto& p : periods) body_ += periodHtml(p);
    // Uses the built-in template only when the file did not load and no template text is left from
    // before.
    if (!report_->load(QStringLiteral("frm/7.fr3")) && report_->templateText().isEmpty()) report_->setTemplateText(QLatin1String(DefaultTemplate));
    // Renders with the fields filled above, through the value callback.
    return report_->render();
}

void TMileageRecordForm::DrukujBtnClick()
{
    // The text is not used here; the call fills the report's fields before the preview.
    printed();
    report_->preview();
}
