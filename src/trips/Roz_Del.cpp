#include "trips/Roz_Del.h"
#include "platform/Error.h"
#include "staff/Rates.h"
#include "trips/PerDiem.h"
#include "trips/TripOrder.h"
#include "trips/ClosedTrips.h"
#include "trips/TripHistory.h"
#include "trips/PrivateCar.h"
#include "trips/TripQueries.h"
#include "trips/ForeignTrip.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm4::TForm4(Database& db, QWidget* parent) : Form(QStringLiteral("Rozliczenie"), parent), db(db)
{
    IBQuery1 = new DataSet(db, this);
    IBQuery2 = new DataSet(db, this);
    frxReport1 = std::make_unique<Report>();
    frxReport1->addDataSet(QStringLiteral("frxDelegacje"), *IBQuery2);
    frxReport1->addDataSet(QStringLiteral("frxFaktury"), *IBQuery1);
    // Dni: the trip's days with their Polish form ("1 dzień", "3 dni").
    // Zagranica: the part abroad of a foreign trip, line by line in its currency and in złoty (HTML).
    // Prywatny: the employee's own car and its refund a kilometre, when the trip was made in it.
    // The form's own values (fillForm): Slownie (the amount to pay out or to return, in words, as
    // payment documents carry it), Srodek, HotelOpis, GodzWyjazdu, GodzPowrotu, KosztPrzejazdu,
    // DietaOpis (HTML), Razem, Rozliczenie ("Do wypłaty pracownikowi" / "Do zwrotu przez pracownika"),
    // KwotaRozliczenia, DoWyplaty (the amount approved for payment, empty when the employee returns).
    QStringList names{QStringLiteral("Dni"), QStringLiteral("Zagranica"), QStringLiteral("Prywatny"), QStringLiteral("ZmianyPoRozliczeniu")};
    for (const char* formValue : {"Slownie", "Srodek", "HotelOpis", "GodzWyjazdu", "GodzPowrotu", "KosztPrzejazdu", "DietaOpis", "Razem",
                                  "Rozliczenie", "KwotaRozliczenia", "DoWyplaty"})
        names << QLatin1String(formValue);
    frxReport1->setValueCallback(names, [this](const QString& name) -> std::optional<QVariant> {
        if (form_.contains(name)) return QVariant(form_.value(name));
        if (name == QLatin1String("Dni")) return QVariant(Text::days(IBQuery2->fieldByName(QStringLiteral("Ilosc_dni")).asInteger()));
        if (name == QLatin1String("Zagranica")) {
            QStringList lines;
            for (const QString& line : abroadLines_) lines << line.toHtmlEscaped();
            return QVariant(lines.join(QStringLiteral("<br>")));
        }
        if (name == QLatin1String("Prywatny")) return QVariant(privateLine_);
        if (name == QLatin1String("ZmianyPoRozliczeniu")) return QVariant(TripHistory::changesAfterSettlement(this->db, TripId));
        return std::nullopt;
    });

    DBGrid1 = new DataGrid(*IBQuery1, this);
    Edit2 = Ui::displayBox(this);
    Edit3 = Ui::displayBox(this);
    Data_P = Ui::displayBox(this);
    Data_R = Ui::displayBox(this);
    Edit4 = Ui::displayBox(this);
    Edit4->setAlignment(Qt::AlignRight);
    Edit1 = Ui::displayBox(this);
    Zagranica = new QLabel(this);
    Zagranica->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Zagranica->setWordWrap(true);
    Prywatny = new QLabel(this);
    Prywatny->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Prywatny->setWordWrap(true);
    BitBtn4 = new QPushButton(QStringLiteral("&Przekaż"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&Rozlicz"), this);
    BitBtn3 = new QPushButton(QStringLiteral("&Dukuj"), this);
    BitBtn1 = new QPushButton(QStringLiteral("Koniec"), this);
    for (QPushButton* b : {BitBtn4, BitBtn2, BitBtn3, BitBtn1}) b->setAutoDefault(false);

    auto* left = new QFormLayout;
    left->addRow(QStringLiteral("Nr. Delegacji"), Edit2);
    left->addRow(QStringLiteral("Miasto"), Edit3);
    left->addRow(QStringLiteral("Suma Faktur"), Edit4);
    auto* right = new QFormLayout;
    right->addRow(QStringLiteral("Data przekazania"), Data_P);
    right->addRow(QStringLiteral("Data rozliczenia"), Data_R);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn2, BitBtn3}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Edit1);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Zagranica);
    layout->addWidget(Prywatny);
    layout->addLayout(buttons);
    resize(760, 520);

    connect(BitBtn4, &QPushButton::clicked, this, guarded([this] { BitBtn4Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TForm4::~TForm4() = default;  // the report is complete here

QString TForm4::tripCondition() const
{
    return QStringLiteral("\"ID_D\"='") + QString::number(TripId) + QStringLiteral("' and \"ID_P\"='") + QString::number(EmployeeId)
           + QLatin1Char('\'');
}

void TForm4::open(const TripContext& context)
{
    TripId = context.tripId;
    TripNumber = context.tripNumber;
    TripCity = context.city;
    EmployeeId = context.employeeId;
    EmployeeName = context.employeeName;
    ModalHost::show(*this);
}

void TForm4::openInvoices()
{
    // Every invoice booked on the trip, as the trip balance counts them: one whose company was
    // deleted meanwhile is listed too, so the list, its total and the balance agree.
    IBQuery1->close();
    // An invoice in a currency shows its own amount beside the złoty one.
    TripQueries::openInvoicesForSettlement(*IBQuery1, TripId);
}

void TForm4::openTrip()
{
    IBQuery2->close();
    TripQueries::openForSettlement(*IBQuery2, TripId, EmployeeId);
    Data_R->setText(IBQuery2->fieldByName(QStringLiteral("Data_R")).asString());
    Data_P->setText(IBQuery2->fieldByName(QStringLiteral("Data_P")).asString());
    // A settled trip is closed: handing it over or settling it again is not offered.
    const bool settled = IBQuery2->fieldByName(QStringLiteral("Roz")).asInteger() == 1;
    BitBtn2->setEnabled(!settled);
    BitBtn4->setEnabled(!settled);
    ForeignTrip::Data data;
    const auto figures = ForeignTrip::stored(db, TripId, &data);
    abroadLines_ = figures ? figures->lines(data) : QStringList();
    Zagranica->setText(abroadLines_.join(QLatin1Char('\n')));
    Zagranica->setVisible(!abroadLines_.isEmpty());
    privateLine_ = PrivateCar::settlementLine(db, TripId);
    Prywatny->setText(QStringLiteral("Samochód prywatny: ") + privateLine_);
    Prywatny->setVisible(!privateLine_.isEmpty());
    fillForm(figures ? &data : nullptr, figures);
}

void TForm4::fillForm(const ForeignTrip::Data* abroad, const std::optional<ForeignTrip::Figures>& figures)
{
    form_.clear();
    if (IBQuery2->recordCount() == 0) return;
    auto field = [this](const char* name) { return IBQuery2->fieldByName(QLatin1String(name)); };
    // How the employee travelled: the order says it; a trip entered before it, its car.
    const auto ordered = TripOrder::fromCode(field("SrodekKod").asString());
    const TripOrder::Transport how = ordered ? *ordered
                                             : !privateLine_.isEmpty() ? TripOrder::Transport::PrivateCar : TripOrder::Transport::CompanyCar;
    QString transport = TripOrder::name(how);
    if (const QString travelClass = field("Klasa").asString().trimmed(); !travelClass.isEmpty()) transport += QStringLiteral(", klasa ") + travelClass;
    const QString car = field("Samochod").asString().trimmed();
    if (!TripOrder::byTicket(how) && !car.isEmpty()) transport += QStringLiteral(" ") + car;
    form_.insert(QStringLiteral("Srodek"), transport);
    // A foreign trip's hotels are its invoices, whatever the trip's own hotel field says.
    bool hotelInvoices = false;
    if (figures)
        for (const auto& c : figures->currencies) hotelInvoices = hotelInvoices || c.hotelInvoices > Money();
    const bool noHotel = field("ID_H").asInteger() == 1;
    form_.insert(QStringLiteral("HotelOpis"), noHotel && hotelInvoices ? QStringLiteral("wg faktur hotelowych (poniżej)") : field("Hotele").asString());
    const auto statutory = PerDiem::load(db, TripId);
    const QDateTime leaving = statutory ? statutory->departure : abroad ? abroad->departure : QDateTime();
    const QDateTime back = statutory ? statutory->arrival : abroad ? abroad->arrival : QDateTime();
    form_.insert(QStringLiteral("GodzWyjazdu"), leaving.isValid() ? leaving.toString(QStringLiteral("HH:mm")) : QString());
    form_.insert(QStringLiteral("GodzPowrotu"), back.isValid() ? back.toString(QStringLiteral("HH:mm")) : QString());
    form_.insert(QStringLiteral("KosztPrzejazdu"), how == TripOrder::Transport::PrivateCar ? field("ZwrotKm").asMoney().text()
                                                   : TripOrder::byTicket(how)          ? QStringLiteral("wg biletów (faktury)")
                                                                                       : QString());
    // How the per diem came about: the statute's computation from the hours (when it gives the stored
    // amount at today's rate), the hours and meals, or the days at the rate.
    const Money perDiem = field("Diety").asMoney();
    QStringList how_;
    if (abroad) {
        how_ << QStringLiteral("część krajowa %1 zł i należności za granicą w złotych (poniżej)").arg(abroad->domesticPerDiem.text());
    } else if (statutory) {
        how_ << QStringLiteral("wg przepisów: ") + statutory->describe();
        try {
            const Money rate = Rates::dayRate(db);
            if (const PerDiem::Result computed = PerDiem::withLumpSums(*statutory, rate); computed.amount == perDiem) how_ << computed.breakdown;
        } catch (const AppError&) {
            // no current rate: the hours and meals say enough
        }
    } else {
        how_ << QStringLiteral("%1 bez godzin wyjazdu i powrotu: dni × stawka").arg(Text::days(field("Ilosc_dni").asInteger()));
    }
    QStringList escaped;
    for (const QString& line : how_) escaped << line.toHtmlEscaped();
    form_.insert(QStringLiteral("DietaOpis"), escaped.join(QStringLiteral("<br>")));
    const Money balance = field("F_2").asMoney();
    form_.insert(QStringLiteral("Razem"), (balance + field("Zaliczka").asMoney()).text());
    form_.insert(QStringLiteral("Rozliczenie"), balance < Money() ? QStringLiteral("Do zwrotu przez pracownika") : QStringLiteral("Do wypłaty pracownikowi"));
    // The amount to pay out or to return, in figures and in words; the form says which.
    const Money settled = balance < Money() ? Money() - balance : balance;
    form_.insert(QStringLiteral("KwotaRozliczenia"), settled.text());
    form_.insert(QStringLiteral("Slownie"), settled.inWords());
    form_.insert(QStringLiteral("DoWyplaty"), balance < Money() ? QString() : balance.text());
}

void TForm4::FormShow()
{
    openInvoices();
    Edit4->setText(TripQueries::invoicesTotal(db, TripId).value_or(Money()).text());
    Edit1->setText(EmployeeName);
    Edit2->setText(TripNumber);
    Edit3->setText(TripCity);
    openTrip();
}

namespace {
const QString TripGone = QStringLiteral("Tej delegacji już nie ma w bazie (usunięto ją w międzyczasie); nic nie zmieniono.");
}

void TForm4::BitBtn4Click()
{
    const int changed = db.action([&] {
        return TripQueries::handOver(db, TripId, EmployeeId, QDate::currentDate());
    });
    Messages::changed(changed, QStringLiteral("Delegacja przekazana do księgowosci"), TripGone);
    openTrip();  // the printout shows the hand-over date the screen shows
    openInvoices();
}

void TForm4::BitBtn2Click()
{
    if (IBQuery2->fieldByName(QStringLiteral("Roz")).asInteger() == 1) {
        Messages::info(QStringLiteral("Ta delegacja jest już rozliczona (%1).").arg(Data_R->text()));
        return;
    }
    // The trip and its invoices are settled together or not at all.
    const int changed = db.action([&] {
        // Settling closes the trip; what the settlement itself writes after that is its own.
        ClosedTrips::open(db, {TripId});
        // The part abroad is converted at the settlement's rate, now final.
        const int trips = TripQueries::settle(db, TripId, EmployeeId, QDate::currentDate());
        if (trips == 0) return 0;
        ForeignTrip::convert(db, TripId, QDate::currentDate(), true);
        TripQueries::settleInvoices(db, TripId);
        return trips;
    });
    openInvoices();
    Messages::changed(changed, QStringLiteral("Status Delegacji zmieniony na: Rozliczona"), TripGone);
    openTrip();
    accept();
}

void TForm4::BitBtn3Click()
{
    // Without the template file the report keeps the template it had.
    if (QFile::exists(QStringLiteral("frm/3.fr3"))) frxReport1->load(QStringLiteral("frm/3.fr3"));
    frxReport1->print(DesignClicks);
}
