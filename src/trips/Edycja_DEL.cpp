/*
 * Edits one existing trip. FormShow reads the Delegacje row by column position into the widgets,
 * loads the trip's per diem, private car, order and foreign part, and records the row in row_.
 * BitBtn2Click asks every confirmation outside the database action, then writes the trip and all
 * its parts inside one action. TripId must be set through open before the form is shown.
 */
#include "trips/Edycja_DEL.h"
#include "trips/Legs.h"
#include "trips/TripQueries.h"
#include "trips/ClosedTrips.h"
#include "vehicles/MileagePeriods.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/Error.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace {
// Column positions of "Delegacje" (the table's physical order).
enum { ColID_D = 0, ColMiasto = 2, ColZaliczka = 3, ColHotel = 5, ColData_Od = 7, ColData_Do = 8, ColNr_Del = 9, ColDiety = 10, ColSamochod = 11 };
}

TForm3::TForm3(Database& db, TForm13& cities, THotel& hotels, QWidget* parent)
    : TripForm(QStringLiteral("Edycja Delegacji"), QStringLiteral("Modyfikuj"), db, cities, hotels, parent)
{
    // Parented to the form; FormShow closes and reopens it for each trip shown.
    IBQuery1 = new DataSet(db, this);
    buildLayout(QString(), nullptr);
}

void TForm3::open(qint64 trip)
{
    // Set before showing because FormShow reads TripId to load the row.
    TripId = trip;
    ModalHost::show(*this);
}

void TForm3::FormShow()
{
    // Cleared so a per diem remembered for the previously shown trip does not carry over; it is
    // set again only for a domestic trip with a stored Diety.
    savedPerDiem_.reset();
    IBQuery1->close();
    TripQueries::openTrip(*IBQuery1, TripId);
    Edit1->setText(IBQuery1->field(ColNr_Del).asString());
    Edit2->setText(IBQuery1->field(ColMiasto).asString());
    if (IBQuery1->recordCount() > 0)
        setDates(IBQuery1->field(ColData_Od).asDate(), IBQuery1->field(ColData_Do).asDate());
    Edit7->setText(IBQuery1->displayText(IBQuery1->currentRow(), ColZaliczka));
    HotelId = IBQuery1->field(ColHotel).asInteger();
    openCars(Cars::Order::ByKey);
    // Key 0 is passed when no row was found; each pair maps a Delegacje column to the label it is
    // shown under.
    row_.read(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), IBQuery1->recordCount() > 0 ? IBQuery1->field(ColID_D).asInteger() : 0,
              {{QStringLiteral("Nr_Del"), QStringLiteral("Numer Delegacji")}, {QStringLiteral("Zaliczka"), QStringLiteral("Zaliczka")},
               {QStringLiteral("Data_Od"), QStringLiteral("Data Od")}, {QStringLiteral("Data_Do"), QStringLiteral("Data Do")},
               {QStringLiteral("Diety"), QStringLiteral("Diety")}, {QStringLiteral("Hotel"), QStringLiteral("Hotel")},
               {QStringLiteral("Miasto"), QStringLiteral("Miejsce")}, {QStringLiteral("Samochod"), QStringLiteral("Samochód")}});
    // A registration that matches no car gives an empty carId, which no ID_S equals.
    const std::optional<qint64> car = Cars::keyOf(db, IBQuery1->field(ColSamochod).asString());
    const QString carId = car ? QString::number(*car) : QString();
    // Step through the cars to the trip's; without a match the last car stays selected.
    IBTable1->first();
    while (!IBTable1->eof() && IBTable1->fieldByName(QStringLiteral("ID_S")).asString() != carId) IBTable1->next();
    showHotelName();
    Edit1->setFocus();
    // The trip keeps the per diem it was saved with (whatever today's rates are); only a trip saved
    // without one gets it from the rates.
    Statutory = IBQuery1->recordCount() > 0 ? PerDiem::load(db, TripId) : std::nullopt;
    showStatutory();
    showPrivateCar(IBQuery1->recordCount() > 0 ? PrivateCar::load(db, TripId) : std::nullopt);
    showOrder(IBQuery1->recordCount() > 0 ? TripOrder::load(db, TripId) : std::nullopt);
    // A foreign trip shows its domestic part in złoty in "Diety" and "Zaliczka".
    Foreign = IBQuery1->recordCount() > 0 ? ForeignTrip::load(db, TripId) : std::nullopt;
    showHours();
    showForeign();
    if (Foreign) {
        showDays();
        Edit4->setText(Foreign->domesticPerDiem.text());
        Edit7->setText(Foreign->domesticAdvance.text());
        return;
    }
    // A domestic trip with a stored Diety keeps it and savedPerDiem_ records the shown text; a
    // null Diety was never saved, so days and per diem are computed instead.
    if (IBQuery1->recordCount() > 0 && !IBQuery1->field(ColDiety).isNull()) {
        showDays();
        Edit4->setText(IBQuery1->displayText(IBQuery1->currentRow(), ColDiety));
        savedPerDiem_ = Edit4->text();
    } else {
        computeDaysAndPerDiem();  // last: a missing rate is reported with everything else in place
    }
}

void TForm3::BitBtn2Click()
{
    // Without the row read on show there is nothing to update.
    if (!row_.isRead()) {
        Messages::info(QStringLiteral("Brak Delegacji"));
        return;
    }
    requireNumberAndPlace();
    const Money advance = TripForm::advance();
    const Money perDiem = TripForm::perDiem();
    const std::optional<PrivateCar::Car> own = privateCar();
    // Asked outside db.action, as ClosedTrips requires; a refusal returns with nothing written.
    if (!ClosedTrips::confirmChange(db, {TripId})) return;
    // Another car takes the trip's legs out of one car's VAT record into another's.
    const QString car = own ? own->registration : TripOrder::needsCompanyCar(transport()) ? selectedCar(QStringLiteral("Nr_rej")) : QString();
    // The car is the own car's registration, else the selected company car only when the transport
    // needs one, else empty. Both periods stay empty when the car is unchanged.
    std::optional<MileagePeriods::Closed> before, after;
    // Compared trimmed, so padding in the stored value does not count as a change of car.
    if (car.trimmed() != IBQuery1->field(ColSamochod).asString().trimmed()) {
        const QDate firstLeg = Legs::firstDay(db, TripId);
        before = MileagePeriods::ofTrip(db, TripId);
        // A private car has no mileage period, so only the new company car's period is checked.
        after = own ? std::nullopt : MileagePeriods::ofCar(db, car);
        // Both the old and the new car's closed periods are confirmed against the trip's first
        // leg; either refusal returns before the action.
        if (!MileagePeriods::confirmChange(before, {firstLeg}) || !MileagePeriods::confirmChange(after, {firstLeg}))
            return;
    }
    db.action([&] {
        // The flags are set first in the action, before any write the database would otherwise
        // refuse on a settled trip or closed period.
        ClosedTrips::open(db, {TripId});
        MileagePeriods::open(db, before);
        MileagePeriods::open(db, after);
        const TripQueries::Trip trip{Edit1->text(), car, advance, DateTimePicker1->date(), DateTimePicker2->date(), Edit3->text(), Edit2->text(),
                                     HotelId, perDiem};
        if (TripQueries::save(db, trip, row_.where()) == 0) row_.refuse(db);  // changed or deleted at another workstation: nothing is written
        PrivateCar::store(db, TripId, own);
        TripOrder::store(db, TripId, order());
        PerDiem::store(db, TripId, Statutory);
        // A settled trip keeps its settlement's rate day.
        storeForeign(TripId, perDiem, advance, IBQuery1->fieldByName(QStringLiteral("Data_R")).asDate(),
                     IBQuery1->fieldByName(QStringLiteral("Roz")).asInteger() == 1);
    });
    // Reread so a further save compares with the row just written.
    row_.reread(db);
    // A foreign trip's per diem field holds only its domestic part, so nothing is remembered for
    // it.
    savedPerDiem_ = Foreign ? std::optional<QString>() : std::optional<QString>(Edit4->text());
    showPrivateCar(PrivateCar::load(db, TripId));
    Messages::info(QStringLiteral("Wpis zaktualizowano"));
}

void TForm3::BitBtn3Click()
{
    IBTable1->close();
    reject();
}
