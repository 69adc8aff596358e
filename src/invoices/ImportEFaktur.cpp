#include "invoices/ImportEFaktur.h"
#include "dictionaries/InvoiceRegister.h"
#include "trips/TripQueries.h"
#include "invoices/InvoiceQueries.h"
#include "trips/ForeignTrip.h"
#include "vehicles/Consumption.h"
#include "dictionaries/Sellers.h"
#include "dictionaries/Slow_Firm.h"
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

TImportEFaktur::TImportEFaktur(Database& db, qint64 employee, QWidget* parent)
    : Form(QStringLiteral("Import e-faktur"), parent), EmployeeId(employee), db(db)
{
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
    buttons->addStretch();
    buttons->addWidget(Koniec_btn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Tabela, 1);
    layout->addLayout(buttons);
    resize(1200, 440);
    Ui::fitToScreen(this);
}

void TImportEFaktur::load(const QStringList& paths)
{
    // Only trips not yet settled: a settled trip has been handed to accounting.
    DataSet trips(db);
    TripQueries::openUnsettledOf(trips, EmployeeId);
    // The currencies of those trips that are foreign.
    DataSet abroad(db);
    TripQueries::openUnsettledCurrenciesOf(abroad, EmployeeId);
    // Each trip's kilometres and the litres already on it: fuel that no car burns is pointed out.
    QHash<QString, std::pair<double, double>> distances;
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
            const std::optional<qint64> seller = Sellers::find(db, row.invoice);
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
                const QString known = TFirmy::nameOf(db, *seller);
                sellerShown = known.compare(row.invoice.sellerName, Qt::CaseInsensitive) == 0
                                  ? known
                                  : QStringLiteral("%1 (w pliku: %2)").arg(known, row.invoice.sellerName);
            }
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
            (row.invoice.date >= from && row.invoice.date <= to ? matching : others) << t;
        }
        for (int t : matching + others)
            choice->addItem(QStringLiteral("%1 (%2 – %3)").arg(trips.value(t, 1).asString(), trips.value(t, 2).asString(), trips.value(t, 3).asString()),
                            trips.value(t, 0).asString());
        if (matching.size() == 1) choice->setCurrentIndex(1);
        tick->setCheckState(matching.size() == 1 ? Qt::Checked : Qt::Unchecked);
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
    Tabela->setColumnWidth(2, std::min(Tabela->columnWidth(2), 300));
    Tabela->setColumnWidth(TripColumn, std::min(Tabela->columnWidth(TripColumn), 420));
}

void TImportEFaktur::Importuj_btnClick()
{
    struct Plan { int row; qint64 trip; };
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
        plans << Plan{r, trip.toLongLong()};
    }
    for (int r = 0; r < rows_.size(); ++r) {
        if (!Tabela->item(r, TickColumn) || Tabela->item(r, TickColumn)->checkState() == Qt::Checked) continue;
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
            if (InvoiceRegister::numberBooked(db, QStringLiteral("Faktury"), invoice.number, seller)) {
                skipped << QStringLiteral("%1: już zaksięgowana").arg(QFileInfo(rows_[p.row].path).fileName());
                continue;
            }
            const Row& row = rows_[p.row];
            const qint64 key = InvoiceQueries::insert(db, {EmployeeId, p.trip, seller, invoice.goods(100), invoice.gross,
                                                           Money::parse(Text::money(invoice.litres())), invoice.number, invoice.date,
                                                           row.currency, row.lodging});
            if (!row.ksef.isEmpty()) InvoiceRegister::keepKsefNumber(db, row.ksef, QStringLiteral("Faktury"), key);
            if (!row.currency.isEmpty()) converted.insert(p.trip);
            ++booked;
        }
        for (const qint64 trip : converted) ForeignTrip::convert(db, trip, QDate(), false);
    });
    Messages::info(QStringLiteral("Zaksięgowano faktur: %1.").arg(booked)
                   + (skipped.isEmpty() ? QString() : QStringLiteral("\nPominięte:\n") + skipped.join(QLatin1Char('\n'))));
    accept();
}
