#include "invoices/ImportEFaktur.h"
#include "dictionaries/InvoiceRegister.h"
#include "trips/TripQueries.h"
#include "invoices/InvoiceQueries.h"
#include "trips/ForeignTrip.h"
#include "vehicles/Cars.h"
#include "vehicles/Consumption.h"
#include "vehicles/CostInvoiceStore.h"
#include <QCheckBox>
#include "dictionaries/Sellers.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMultiHash>
#include <QSet>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TImportEFaktur::TImportEFaktur(Database& db, qint64 employee, QWidget* parent, Scope scope)
    : Form(QStringLiteral("Import e-faktur"), parent), EmployeeId(employee), scope(scope), db(db)
{
    Wszystkie = new QCheckBox(QStringLiteral("pokaż &wszystkie (także zakupy bez delegacji i samochodu)"), this);
    Wszystkie->setVisible(scope == Scope::Company);
    connect(Wszystkie, &QCheckBox::toggled, this, [this] { showRows(); });
    Label1 = new QLabel(QStringLiteral("Zaznacz faktury do zaksięgowania i wybierz ich delegacje:"), this);
    Tabela = new QTableWidget(0, 8, this);
    Tabela->setHorizontalHeaderLabels({QString(), QStringLiteral("Plik"), QStringLiteral("Sprzedawca"), QStringLiteral("Numer"),
                                       QStringLiteral("Data"), QStringLiteral("Kwota"), QStringLiteral("Delegacja / powód"), QStringLiteral("Stan")});
    Tabela->verticalHeader()->hide();
    Tabela->setWordWrap(false);
    Tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabela->horizontalHeader()->setStretchLastSection(true);
    Importuj_btn = new QPushButton(QStringLiteral("Importuj"), this);
    Importuj_btn->setDefault(true);
    Koniec_btn = new QPushButton(QStringLiteral("Koniec"), this);
    Koniec_btn->setAutoDefault(false);
    connect(Importuj_btn, &QPushButton::clicked, this, guarded([this] { Importuj_btnClick(); }));
    connect(Koniec_btn, &QPushButton::clicked, this, [this] { reject(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Importuj_btn);
    buttons->addWidget(Wszystkie);
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Tabela, 1);
    layout->addLayout(buttons);
    resize(1320, 460);
    Ui::fitToScreen(this);
}

void TImportEFaktur::load(const QStringList& paths)
{
    // Only trips not yet settled: a settled trip has been handed to accounting.
    const bool company = scope == Scope::Company;
    const qint64 whose = company ? 0 : EmployeeId;
    DataSet trips(db);
    TripQueries::openUnsettledOf(trips, whose);
    // The currencies of those trips that are foreign.
    DataSet abroad(db);
    TripQueries::openUnsettledCurrenciesOf(abroad, whose);
    // The company cars, by registration: a fuel invoice names one.
    QStringList registrations;
    QHash<QString, qint64> carKeys;
    if (company) {
        DataSet cars(db);
        Cars::openChoice(cars);
        for (int r = 0; r < cars.recordCount(); ++r) {
            const QString registration = cars.value(r, 1).asString().trimmed();
            if (registration.isEmpty()) continue;
            registrations << registration;
            carKeys.insert(registration, cars.value(r, 2).asInteger());
        }
    }
    // Each trip's kilometres and the litres already on it: fuel that no car burns is pointed out.
    QHash<QString, std::pair<double, double>> distances;
    tripOwner_.clear();
    for (int t = 0; t < trips.recordCount(); ++t) tripOwner_.insert(trips.value(t, 0).asInteger(), trips.value(t, 6).asInteger());
    for (int t = 0; t < trips.recordCount(); ++t) distances.insert(trips.value(t, 0).asString(), {trips.value(t, 4).asFloat(), trips.value(t, 5).asFloat()});
    QMultiHash<QString, qint64> tripsIn;
    for (int r = 0; r < abroad.recordCount(); ++r) tripsIn.insert(abroad.value(r, 1).asString().trimmed(), abroad.value(r, 0).asInteger());
    // An invoice is taken in złoty or in the currency of one of those trips.
    const QStringList currencies = tripsIn.uniqueKeys();
    rows_.clear();
    Tabela->setRowCount(0);
    // A seller not in the dictionary is added once, under the name of the first file with its tax
    // number; the other files with that number go to that company, and the table says so.
    QHash<QString, QString> newSellers;
    const Sellers::Directory sellers(db);
    for (const QString& path : paths) {
        Row row;
        row.path = path;
        row.invoice = EInvoice::read(path, &row.problem, &row.why, currencies);
        row.ksef = EInvoice::ksefNumberInName(path);
        if (row.problem == EInvoice::Problem::None && currencies.contains(row.invoice.currency)) {
            row.currency = row.invoice.currency;
            row.lodging = row.invoice.isLodging();
        }
        QString sellerShown = row.invoice.sellerName;
        if (row.problem == EInvoice::Problem::None) {
            const std::optional<qint64> seller = sellers.find(row.invoice);
            row.seller = seller;
            row.booked = (seller && InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), row.invoice.number, *seller))
                         || (!row.ksef.isEmpty() && InvoiceRegister::ksefBooked(db, row.ksef));
            // The company the invoice will be booked to; the file's own name beside it where they differ.
            if (!seller) {
                row.newSeller = newSellers.value(row.invoice.sellerNip, row.invoice.sellerName);
                newSellers.insert(row.invoice.sellerNip, row.newSeller);
                sellerShown = row.newSeller.compare(row.invoice.sellerName, Qt::CaseInsensitive) == 0
                                  ? QStringLiteral("%1 (nowa firma w słowniku)").arg(row.newSeller)
                                  : QStringLiteral("%1 (nowa firma w słowniku; w pliku: %2)").arg(row.newSeller, row.invoice.sellerName);
            } else {
                const QString known = sellers.name(*seller);
                sellerShown = known.compare(row.invoice.sellerName, Qt::CaseInsensitive) == 0
                                  ? known
                                  : QStringLiteral("%1 (w pliku: %2)").arg(known, row.invoice.sellerName);
            }
        }
        if (company && row.problem == EInvoice::Problem::None) {
            row.purpose = row.invoice.purpose();
            if (row.purpose == EInvoice::Purpose::Fuel) row.registration = row.invoice.registrationIn(registrations);
        }
        rows_ << row;
        const int r = Tabela->rowCount();
        Tabela->insertRow(r);
        auto text = [&](int column, const QString& value, bool right = false) {
            auto* item = new QTableWidgetItem(value);
            if (right) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Tabela->setItem(r, column, item);
        };
        const bool ok = row.problem == EInvoice::Problem::None;
        // A foreign-currency or correcting invoice is shown too; of an unreadable one nothing is trusted.
        const bool read = !row.invoice.number.isEmpty() && row.problem != EInvoice::Problem::Unreadable;
        text(1, QFileInfo(path).fileName());
        text(2, read ? sellerShown : QString());
        text(3, read ? row.invoice.number : QString());
        text(4, read && row.invoice.date.isValid() ? Text::date(row.invoice.date) : QString());
        text(5, read ? row.invoice.gross.text() + (row.currency.isEmpty() ? QString() : QLatin1Char(' ') + row.currency) : QString(), true);
        QString status;
        switch (row.problem) {
        case EInvoice::Problem::None:
            status = row.booked              ? QStringLiteral("już zaksięgowana")
                     : row.currency.isEmpty() ? QStringLiteral("nowa")
                                              : QStringLiteral("nowa, w %1%2").arg(row.currency, row.lodging ? QStringLiteral(", nocleg") : QString());
            if (company && !(row.lodging && !row.currency.isEmpty()))  // a hotel in a currency says so already
                status += QStringLiteral("; ") + EInvoice::purposeName(row.purpose)
                          + (row.registration.isEmpty() ? QString() : QStringLiteral(", ") + row.registration);
            break;
        case EInvoice::Problem::NotPln: status = QStringLiteral("brak delegacji w %1").arg(row.invoice.currency); break;
        case EInvoice::Problem::NotInvoice: status = QStringLiteral("nie jest fakturą"); break;
        case EInvoice::Problem::Unreadable: status = QStringLiteral("nieczytelna"); break;
        case EInvoice::Problem::Correction: status = QStringLiteral("korekta"); break;
        }
        text(StatusColumn, status);
        // Why a file cannot be booked, where its trip would be chosen (the trip list covers it otherwise).
        text(ReasonColumn, row.why);
        Tabela->item(r, ReasonColumn)->setToolTip(row.why);
        Tabela->item(r, StatusColumn)->setToolTip(row.why);
        auto* tick = new QTableWidgetItem;
        const bool bookable = ok && !row.booked;
        tick->setFlags(bookable ? Qt::ItemIsUserCheckable | Qt::ItemIsEnabled : Qt::NoItemFlags);
        Tabela->setItem(r, TickColumn, tick);
        if (!bookable) {
            tick->setCheckState(Qt::Unchecked);
            continue;
        }
        // The trips whose dates hold the invoice date come first; one such trip is chosen at once.
        auto* choice = new QComboBox(Tabela);
        choice->addItem(QStringLiteral("(wybierz delegację)"), QString());
        QList<int> matching, others;
        for (int t = 0; t < trips.recordCount(); ++t) {
            if (!row.currency.isEmpty() && !tripsIn.contains(row.currency, trips.value(t, 0).asInteger())) continue;
            const QDate from = trips.value(t, 2).asDate(), to = trips.value(t, 3).asDate();
            bool holds = row.invoice.date >= from && row.invoice.date <= to;
            // Fuel of a named car goes onto that car's trip only.
            if (!row.registration.isEmpty() && trips.value(t, 8).asString().compare(row.registration, Qt::CaseInsensitive) != 0) holds = false;
            (holds ? matching : others) << t;
        }
        auto tripName = [&](int t) {
            const QString trip = QStringLiteral("%1 (%2 – %3)").arg(trips.value(t, 1).asString(), trips.value(t, 2).asString(), trips.value(t, 3).asString());
            return company ? trips.value(t, 7).asString() + QStringLiteral(": ") + trip : trip;
        };
        for (int t : matching + others) choice->addItem(tripName(t), trips.value(t, 0).asString());
        // A named car without a trip of the day: its operating costs.
        const bool toCar = !row.registration.isEmpty() && matching.isEmpty();
        if (!row.registration.isEmpty())
            choice->insertItem(1, QStringLiteral("koszty eksploatacji: %1").arg(row.registration),
                               QStringLiteral("car:%1").arg(carKeys.value(row.registration)));
        const bool forTrips = !company || row.purpose != EInvoice::Purpose::Other;
        const int proposed = toCar ? 1 : matching.size() == 1 && forTrips ? choice->findData(trips.value(matching.first(), 0).asString()) : 0;
        choice->setCurrentIndex(proposed);
        tick->setCheckState(proposed > 0 ? Qt::Checked : Qt::Unchecked);
        auto* state = Tabela->item(r, StatusColumn);
        const double litres = row.invoice.litres();
        auto chosen = [tick, state, status, litres, distances, choice](int index) {
            tick->setCheckState(index > 0 ? Qt::Checked : Qt::Unchecked);
            const auto [km, before] = distances.value(choice->itemData(index).toString());
            // Only a figure no car reaches: legs are often entered after the invoices.
            const QString warning = index > 0 && Consumption::implausible(before + litres, km) ? Consumption::warning(before + litres, km) : QString();
            state->setText(warning.isEmpty() ? status : QStringLiteral("%1; paliwo %2 l: %3").arg(status, Text::money(litres), warning));
        };
        chosen(choice->currentIndex());
        connect(choice, &QComboBox::currentIndexChanged, this, chosen);
        Tabela->setCellWidget(r, TripColumn, choice);
    }
    Tabela->resizeColumnsToContents();
    // Long company names and reasons are elided (the whole reason is the cell's tool tip), the state stays in view.
    Tabela->setColumnWidth(1, std::min(Tabela->columnWidth(1), 170));
    Tabela->setColumnWidth(2, std::min(Tabela->columnWidth(2), 240));
    Tabela->setColumnWidth(TripColumn, std::min(Tabela->columnWidth(TripColumn), 340));
    showRows();
}

void TImportEFaktur::showRows()
{
    // For the company, purchases of no trip or car wait behind "pokaż wszystkie".
    int hidden = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        const bool other = scope == Scope::Company && rows_[r].problem == EInvoice::Problem::None && !rows_[r].booked
                           && rows_[r].purpose == EInvoice::Purpose::Other;
        Tabela->setRowHidden(r, other && !Wszystkie->isChecked());
        if (other && !Wszystkie->isChecked()) ++hidden;
    }
    if (scope == Scope::Company)
        Label1->setText(hidden ? QStringLiteral("Zaznacz faktury do zaksięgowania i wybierz ich delegacje (ukryte zakupy bez delegacji i samochodu: %1):").arg(hidden)
                               : QStringLiteral("Zaznacz faktury do zaksięgowania i wybierz ich delegacje:"));
}

void TImportEFaktur::Importuj_btnClick()
{
    struct Plan { int row; qint64 trip; qint64 car; };
    QList<Plan> plans;
    QStringList skipped;
    for (int r = 0; r < rows_.size(); ++r) {
        const QTableWidgetItem* tick = Tabela->item(r, TickColumn);
        if (!tick || tick->checkState() != Qt::Checked) continue;
        const auto* choice = qobject_cast<QComboBox*>(Tabela->cellWidget(r, TripColumn));
        const QString trip = choice ? choice->currentData().toString() : QString();
        if (trip.isEmpty()) {
            skipped << QStringLiteral("%1: nie wybrano delegacji").arg(QFileInfo(rows_[r].path).fileName());
            continue;
        }
        if (trip.startsWith(QLatin1String("car:"))) plans << Plan{r, 0, trip.mid(4).toLongLong()};
        else plans << Plan{r, trip.toLongLong(), 0};
    }
    int hidden = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        if (!Tabela->item(r, TickColumn) || Tabela->item(r, TickColumn)->checkState() == Qt::Checked) continue;
        // Purchases of no trip or car, not shown: counted, not listed one by one.
        if (Tabela->isRowHidden(r)) {
            ++hidden;
            continue;
        }
        // The reason it was not booked: why it was refused, already booked, or left unticked.
        const Row& row = rows_[r];
        const QString reason = row.problem != EInvoice::Problem::None ? Tabela->item(r, StatusColumn)->text()
                               : row.booked                           ? QStringLiteral("już zaksięgowana")
                                                                      : QStringLiteral("nie zaznaczono");
        skipped << QStringLiteral("%1: %2").arg(QFileInfo(row.path).fileName(), reason);
    }
    int booked = 0;
    db.action([&] {
        QSet<qint64> converted;
        QHash<QString, qint64> added;  // sellers added by this booking, by tax number
        for (const Plan& p : plans) {
            const EInvoice& invoice = rows_[p.row].invoice;
            // To the company the table showed; a new one is added once (the addition joins this action),
            // unless another workstation added it meanwhile.
            qint64 seller = 0;
            if (rows_[p.row].seller) {
                seller = *rows_[p.row].seller;
            } else if (added.contains(invoice.sellerNip)) {
                seller = added.value(invoice.sellerNip);
            } else {
                EInvoice named = invoice;
                named.sellerName = rows_[p.row].newSeller;
                const std::optional<qint64> found = Sellers::find(db, named);
                seller = found ? *found : Sellers::add(db, named);
                added.insert(invoice.sellerNip, seller);
            }
            const Row& row = rows_[p.row];
            // The register covers trip and operating-cost invoices alike.
            if (InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), invoice.number, seller)
                || (!row.ksef.isEmpty() && InvoiceRegister::ksefBooked(db, row.ksef))) {
                skipped << QStringLiteral("%1: już zaksięgowana").arg(QFileInfo(rows_[p.row].path).fileName());
                continue;
            }
            if (p.car) {
                // A company car's fuel outside its trips: its operating costs, with the invoice's lines.
                const qint64 key = CostInvoiceStore::add(db, {EmployeeId, invoice.number, invoice.date, 1, seller, Money(), p.car, QStringLiteral("0")},
                                                         invoice.costItems());
                if (!row.ksef.isEmpty()) InvoiceRegister::keepKsefNumber(db, row.ksef, QStringLiteral("FakturyEksp"), key);
                ++booked;
                continue;
            }
            const qint64 key = InvoiceQueries::insert(db, {tripOwner_.value(p.trip, EmployeeId), p.trip, seller, invoice.goods(100), invoice.gross,
                                                           Money::parse(Text::money(invoice.litres())), invoice.number, invoice.date,
                                                           row.currency, row.lodging});
            if (!row.ksef.isEmpty()) InvoiceRegister::keepKsefNumber(db, row.ksef, QStringLiteral("Faktury"), key);
            if (!row.currency.isEmpty()) converted.insert(p.trip);
            ++booked;
        }
        for (const qint64 trip : converted) ForeignTrip::convert(db, trip, QDate(), false);
    });
    if (hidden) skipped << QStringLiteral("zakupy bez delegacji i samochodu (ukryte): %1").arg(hidden);
    Messages::info(QStringLiteral("Zaksięgowano faktur: %1.").arg(booked)
                   + (skipped.isEmpty() ? QString() : QStringLiteral("\nPominięte:\n") + skipped.join(QLatin1Char('\n'))));
    accept();
}
