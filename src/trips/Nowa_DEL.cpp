#include "trips/Nowa_DEL.h"
#include "trips/TripQueries.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

TForm2::TForm2(Database& db, TForm13& cities, THotel& hotels, Edition edition, QWidget* parent)
    : TripForm(QStringLiteral("Nowa Delegacja"), QStringLiteral("Dodaj"), db, cities, hotels, parent), edition_(edition)
{
    Edit6 = Ui::displayBox(this);
    buildLayout(QStringLiteral("Pracownik"), Edit6);
}

void TForm2::open(qint64 employee, const QString& name)
{
    EmployeeId = employee;
    EmployeeName = name;
    ModalHost::show(*this);
}

void TForm2::FormShow()
{
    Edit6->setText(EmployeeName);
    setDates(QDate::currentDate(), QDate::currentDate());
    Edit7->setText(QStringLiteral("0"));
    HotelId = 1;  // hotel 1 is the default of a new trip
    showHotelName();
    // Cars marked active come before inactive ones; the second build lists them in table order.
    openCars(edition_ == Edition::Second ? Cars::Order::Stored : Cars::Order::ByStatus);
    Edit1->setFocus();
    Statutory.reset();
    savedPerDiem_.reset();
    DietyInfo->clear();
    Foreign.reset();
    showForeign();
    showPrivateCar(std::nullopt);
    showOrder(std::nullopt);
    showHours();
    computeDaysAndPerDiem();  // last: a missing rate is reported with everything else in place
    showStatutory();
}

void TForm2::BitBtn2Click()
{
    requireNumberAndPlace();
    const Money advance = TripForm::advance();
    const Money perDiem = TripForm::perDiem();
    const std::optional<PrivateCar::Car> own = privateCar();
    // Only a trip in a company car takes one of the company's cars; by train, bus, plane or other there is none.
    const bool companyCar = TripOrder::needsCompanyCar(transport());
    if (companyCar && IBTable1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak samochodu do wybrania: dodaj samochód w menu Samochody albo wybierz inny środek transportu."));
        return;
    }
    const QString car = companyCar ? selectedCar(QStringLiteral("ID_S")) : QString();
    const QString registration = own ? own->registration : companyCar ? selectedCar(QStringLiteral("Nr_rej")) : QString();
    // A refusal is returned from the action and shown after it: no box while its transaction is open.
    const QString refusal = db.action([&]() -> QString {
        if (TripQueries::numberTaken(db, Edit1->text())) return QStringLiteral("Taki numer delegacji już istnieje! Popraw");
        // Insurance and inspection must cover every day of the trip, their first and last day included.
        // The employee's own car is not the company's to insure and inspect.
        const qint64 carKey = car.toLongLong();
        for (const Cars::Cover cover : {Cars::Cover::Insurance, Cars::Cover::Inspection})
            if (companyCar)
                if (const QString refusal = Cars::coverRefusal(db, cover, carKey, registration, DateTimePicker1->date(), DateTimePicker2->date());
                    !refusal.isEmpty())
                    return refusal;
        const qint64 trip = TripQueries::add(db, EmployeeId, {Edit1->text(), registration, advance, DateTimePicker1->date(), DateTimePicker2->date(),
                                                             Edit3->text(), Edit2->text(), HotelId, perDiem});
        PerDiem::store(db, trip, Statutory);
        storeForeign(trip, perDiem, advance, QDate(), false);
        PrivateCar::store(db, trip, own);
        TripOrder::store(db, trip, order());
        return QString();
    });
    if (!refusal.isEmpty()) {
        Messages::info(refusal);
        return;
    }
    Messages::info(QStringLiteral("Delegacja dodana"));
    clearEdits();
    Edit6->clear();
    accept();
}

void TForm2::BitBtn3Click()
{
    clearEdits();
    Edit6->clear();
    reject();
}
