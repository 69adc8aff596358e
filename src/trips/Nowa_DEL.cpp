#include "trips/Nowa_DEL.h"
#include "dictionaries/Slow_Hotel.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Keys.h"
#include "platform/db/Sql.h"
#include "platform/db/Statement.h"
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
    HotelId = QStringLiteral("1");  // hotel 1 is the default of a new trip
    showHotelName();
    // Cars marked active come before inactive ones; the second build lists them in table order.
    openCars(edition_ == Edition::Second ? QString() : QStringLiteral("Status"));
    Edit1->setFocus();
    Statutory.reset();
    DietyInfo->clear();
    Foreign.reset();
    showForeign();
    showPrivateCar(std::nullopt);
    computeDaysAndPerDiem();  // last: a missing rate is reported with everything else in place
}

void TForm2::BitBtn2Click()
{
    requireNumberAndPlace();
    const QString from = Sql::date(DateTimePicker1->date()), to = Sql::date(DateTimePicker2->date());
    const QString advance = advanceText();
    const QString perDiem = perDiemText();
    const std::optional<PrivateCar::Car> own = privateCar();
    if (!own && IBTable1->recordCount() == 0) {
        Messages::info(QStringLiteral("Brak samochodu do wybrania: dodaj samochód w menu Samochody."));
        return;
    }
    const QString car = own ? QString() : selectedCar(QStringLiteral("ID_S"));
    const QString registration = own ? own->registration : selectedCar(QStringLiteral("Nr_rej"));
    // A refusal is returned from the action and shown after it: no box while its transaction is open.
    const QString refusal = db.action([&]() -> QString {
        Statement st(db);
        // The number must not match another trip's exactly: "%" and "_" are plain characters here.
        st.exec(QStringLiteral("Select Count(\"ID_D\") from \"Delegacje\" where \"Nr_Del\" like '")
                + Sql::likeLiteral(Edit1->text()) + QLatin1Char('\'') + QLatin1String(Sql::likeEscapeClause()) + QStringLiteral(";"));
        if (st.asInteger() != 0) return QStringLiteral("Taki numer delegacji już istnieje! Popraw");
        // Insurance and inspection must cover the whole trip: their periods strictly contain both dates.
        auto covered = [&](const QString& table, const QString& key, const QString& fromCol, const QString& toCol) {
            st.exec(QStringLiteral("Select Count(\"%1\") from \"%2\" where (\"%3\"<'").arg(key, table, fromCol) + from
                    + QStringLiteral("' and \"%1\">'").arg(toCol) + from + QStringLiteral("' and \"%1\"<'").arg(fromCol) + to
                    + QStringLiteral("' and \"%1\">'").arg(toCol) + to + QStringLiteral("' and \"ID_S\"='") + Sql::quote(car)
                    + QStringLiteral("');"));
            return st.asInteger() != 0;
        };
        // The employee's own car is not the company's to insure and inspect.
        if (!own && !covered(QStringLiteral("Ubezpieczenia"), QStringLiteral("ID_UB"), QStringLiteral("DataOD"), QStringLiteral("DataDO")))
            return QStringLiteral("Brak aktualnego ubezpieczenia");
        if (!own && !covered(QStringLiteral("Przeglady"), QStringLiteral("ID_PR"), QStringLiteral("Data_Od"), QStringLiteral("Data_Do")))
            return QStringLiteral("Brak aktualnego przeglądu");
        const qint64 trip = insertWithNextKey(db, QStringLiteral("Delegacje"), QStringLiteral("ID_D"), [&](qint64 key) {
            st.exec(QStringLiteral("Insert INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Samochod\",\"Zaliczka\",\"Data_Od\",\"Data_Do\","
                                   "\"Ilosc_dni\",\"Roz\",\"Miasto\",\"Hotel\",\"Diety\") VALUES('")
                    + QString::number(key) + QStringLiteral("','") + QString::number(EmployeeId) + QStringLiteral("','")
                    + Sql::quote(Edit1->text()) + QStringLiteral("', '") + Sql::quote(registration)
                    + QStringLiteral("','") + advance + QStringLiteral("','") + from + QStringLiteral("', '") + to
                    + QStringLiteral("','") + Sql::quote(Edit3->text()) + QStringLiteral("','0', '") + Sql::quote(Edit2->text())
                    + QStringLiteral("','") + Sql::quote(HotelId) + QStringLiteral("','") + Sql::quote(perDiem)
                    + QStringLiteral("'); "));
        });
        PerDiem::store(db, trip, Statutory);
        storeForeign(trip, perDiem, advance, QDate(), false);
        PrivateCar::store(db, trip, own);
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
