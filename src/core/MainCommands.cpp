// The main window's commands that open other windows: each hands the window what it needs (the
// employee, the trip on the list) and reads the list again afterwards where the window changed it.
#include "core/Main.h"
#include "platform/db/Statement.h"
#include "platform/db/Conf.h"
#include "trips/Legs.h"
#include "trips/TripQueries.h"
#include "trips/TripHistory.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "trips/ClosedTrips.h"
#include "vehicles/MileagePeriods.h"
#include "core/ChangeDataBase.h"
#include "core/Company.h"
#include "core/Users.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "formats/EInvoice.h"
#include "invoices/Edycja_FV.h"
#include "invoices/ImportEFaktur.h"
#include "invoices/InvoiceQueries.h"
#include "invoices/Nowa_FV.h"
#include "invoices/PokazFV.h"
#include "invoices/Szukanie_Fv.h"
#include "invoices/Usun_FV.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "staff/Nowy.h"
#include "staff/Stawki.h"
#include "trips/ForeignTrip.h"
#include "dictionaries/ExchangeRatesForm.h"
#include "trips/PrivateCar.h"
#include "vehicles/MileageRecordForm.h"
#include "statistics/ChartsForm.h"
#include "dictionaries/ForeignRatesForm.h"
#include "staff/Zmiana_Pr.h"
#include "trips/Edycja_DEL.h"
#include "trips/Kilometrowka.h"
#include "trips/Nowa_DEL.h"
#include "invoices/KsefForms.h"
#include "trips/PerDiem.h"
#include "trips/Roz_Del.h"
#include "trips/Szukanie_del.h"
#include "trips/ZmDel.h"
#include "vehicles/FakturyE.h"
#include "vehicles/Nowy_Sam.h"
#include "vehicles/Przeglady.h"
#include "vehicles/Terminy.h"
#include "vehicles/Ubezpieczenia.h"
#include "vehicles/Znajdz_Fv_Eksp.h"
#include <QAction>
#include <QRadioButton>

// Rows already on the list settle the question at once; only otherwise does it ask the database,
// and a nonzero count lets the command go on even with an empty grid, where currentTrip then gives
// key 0.
bool TForm1::tripGuard()
{
    // Trips on the list are trips there are; only an empty list (perhaps a filtered one) asks the database.
    if (IBQuery1->isOpen() && IBQuery1->recordCount() > 0) return true;
    // Check leaves its count in IBSQL2, which the next line reads.
    Check();
    if (IBSQL2->asInteger() == 0) {
        Messages::info(QStringLiteral("Brak Delegacji"));
        return false;
    }
    return true;
}

// The employee fields are always filled in; the trip fields come from the grid only when the list
// has rows and a current row, and otherwise keep TripContext's defaults.
TripContext TForm1::currentTrip() const
{
    TripContext trip;
    trip.employeeId = CurrentEmployeeId;
    trip.employeeName = CurrentEmployeeName;
    if (IBQuery1->recordCount() > 0 && IBQuery1->currentRow() >= 0) {
        // Cells are read by the Column positions, so the trip list's column order must keep these
        // indexes; other screens read the grid the same way.
        trip.tripId = DBGrid1->cell(ColID_D).asInteger();
        trip.tripNumber = DBGrid1->cell(ColNr_Del).asString();
        trip.city = DBGrid1->cell(ColMiasto).asString();
        trip.carRegistration = DBGrid1->cell(ColNr_rej).asString();
    }
    return trip;
}

// The key is kept so the next reload can return to this row; with no current row it stores 0.
void TForm1::rememberRow() { SelectedTripId = currentTrip().tripId; }

void TForm1::backToUnsettled()
{
    RB_Nroz->setChecked(true);  // runs RB_NrozClick when it was not selected
    // The list is read before Saldo, so the balance is worked out for the unsettled list just
    // shown.
    Pokaz();
    Ustaw();
    Saldo();
}

void TForm1::NowaDelegacja1Click()
{
    // The row is remembered before the new-trip window runs, so the reload comes back to the trip
    // that was current.
    rememberRow();
    opens.newTrip.open(CurrentEmployeeId, CurrentEmployeeName);
    // The new trip was committed by its own screen; the list is read anew, as after any commit.
    IBQuery1->close();
    backToUnsettled();
}

void TForm1::EdytujDelegacje1Click()
{
    if (!tripGuard()) return;
    EdytujDelegacj1Click();
}

// The popup command reads the key straight from the grid; the menu command checks tripGuard before
// calling it.
void TForm1::EdytujDelegacj1Click()
{
    const qint64 trip = DBGrid1->cell(ColID_D).asInteger();
    rememberRow();
    opens.editTrip.open(trip);
    backToUnsettled();
}

void TForm1::UsuDelegacj1Click()
{
    if (Messages::ask(QStringLiteral("Czy napewno usunac delegacje?"), QStringLiteral("Potwierdzenie"))) {
        // The key comes from currentTrip, so an empty list gives 0 and takes the "Brak Delegacji"
        // branch.
        const qint64 id = currentTrip().tripId;
        if (id == 0) {
            Messages::info(QStringLiteral("Brak Delegacji"));  // nothing selected: nothing to delete
        } else if (const auto closed = MileagePeriods::ofTrip(db, id);
                   ClosedTrips::confirmChange(db, {id}) && MileagePeriods::confirmChange(closed, {Legs::firstDay(db, id)})) {
            // The closed-trip and mileage-period confirmations short-circuit: the mileage question
            // comes only after the closed-trip one passes. The periods and the first day are both
            // read before anything is removed. The trip and the mileage periods are reopened
            // before the trip's rows go, all inside one db.action call.
            db.action([&] {
                ClosedTrips::open(db, {id});
                MileagePeriods::open(db, closed);
                // The invoices, the part abroad and the legs go too: a later trip or invoice given the
                // same key must not inherit them (nor its mileage log, its car's VAT record or its refund).
                InvoiceQueries::removeOfTrip(db, id);
                TripQueries::remove(db, id);
                PerDiem::store(db, id, std::nullopt);
                ForeignTrip::store(db, id, std::nullopt);
                PrivateCar::store(db, id, std::nullopt);
            });
        }
    }
    // The list goes back to unsettled whatever the answer was, including a refusal or a declined
    // confirmation.
    RB_Nroz->setChecked(true);
    Pokaz();
    Saldo();
}

void TForm1::RozliczenieDelegacji1Click()
{
    if (!tripGuard()) return;
    // The settlement window gets the whole context (employee, trip key, number, city, car
    // registration).
    opens.settlement.open(currentTrip());
    RB_NrozClick();
    RB_Nroz->setChecked(true);
}

void TForm1::Kilometrwka1Click()
{
    if (!tripGuard()) return;
    rememberRow();
    opens.mileage.open(CurrentEmployeeId, currentTrip().tripId);
    reloadInPlace();  // a private car's refund is in the balance
}

// reloadForRadio reads the list for whichever radio button is selected, and the row remembered
// just before lets it return to the same trip.
void TForm1::reloadInPlace()
{
    rememberRow();
    reloadForRadio();
    Ustaw();
}

void TForm1::Nowafaktura1Click()
{
    if (!tripGuard()) return;
    // The context is taken before the window opens, while the grid still shows the row the user
    // chose.
    const TripContext trip = currentTrip();
    rememberRow();
    opens.newInvoice.open(trip);
    // The radio buttons stay as they are: after the settled list the grid shows the unsettled trips.
    RB_NrozClick();
    Ustaw();
    Saldo();
}

void TForm1::EdytujFaktur1Click()
{
    if (!tripGuard()) return;
    const TripContext trip = currentTrip();
    rememberRow();
    opens.editInvoice.open(trip);
    backToUnsettled();
}

void TForm1::UsuFaktur1Click()
{
    if (!tripGuard()) return;
    const qint64 trip = currentTrip().tripId;
    rememberRow();
    opens.deleteInvoice.open(trip, CurrentEmployeeId);
    RB_NrozClick();
    Ustaw();
    Saldo();
}

// Unlike the other trip commands there is no tripGuard here, so an empty list hands key 0 to the
// window.
void TForm1::Zmiedelegacj1Click()
{
    const qint64 trip = currentTrip().tripId;
    rememberRow();
    opens.moveInvoice.open(trip, CurrentEmployeeId);
    RB_NrozClick();
    Saldo();
}

void TForm1::PokaFaktury1Click()
{
    if (!tripGuard()) return;
    opens.invoices.open(currentTrip());
}

void TForm1::HistoriaZmian1Click()
{
    if (!tripGuard()) return;
    const TripContext trip = currentTrip();
    // The history is titled "Delegacja" plus the trip's number and shows the trail for the trip's
    // key.
    Historia->open(QStringLiteral("Delegacja %1").arg(trip.tripNumber), ChangeTrail::ofTrip(trip.tripId));
}

void TForm1::ZmiePracownika1Click()
{
    rememberRow();
    // The chooser starts from the current employee, and whatever it returns replaces both context
    // fields before the list is read for that employee.
    const Employee chosen = opens.changeEmployee.choose({CurrentEmployeeId, CurrentEmployeeName});
    CurrentEmployeeId = chosen.id;
    CurrentEmployeeName = chosen.name;
    showEmployeeName();
    backToUnsettled();
}

void TForm1::DodajUsuPracownika1Click()
{
    // Only the name is shown again afterwards; the list is not read again.
    opens.staff.open(CurrentEmployeeId);
    showEmployeeName();
}

void TForm1::Nowa2Click()
{
    opens.costInvoices.open(CurrentEmployeeId, CurrentEmployeeName);
    reloadInPlace();  // the balance may count operating-cost invoices
}

void TForm1::EdytujUsu1Click()
{
    opens.findCostInvoice.open(CurrentEmployeeId);
    reloadInPlace();
}

void TForm1::Ubezpieczenie2Click()
{
    opens.insurance.open(CurrentEmployeeId);
}

void TForm1::Przeglady1Click()
{
    opens.inspections.open(CurrentEmployeeId);
}

void TForm1::SamochodClick()
{
    ModalHost::show(opens.cars);
    reloadInPlace();  // the list names each trip's car by its registration
}

void TForm1::Staw1Click() { ModalHost::show(opens.rates); }

void TForm1::DietyZagraniczne1Click() { ModalHost::show(opens.foreignRates); }

void TForm1::KursyWalut1Click() { ModalHost::show(opens.exchangeRates); }

void TForm1::Miejscowo1Click() { ModalHost::show(opens.cities); }

void TForm1::S1Click()
{
    opens.companies.browse();
}

void TForm1::Hotele1Click()
{
    opens.hotels.browse();
    reloadInPlace();
}

// The Reset guard puts SearchResultMode back to 0 on every exit, including the early return. This
// happens after the radio-button click has read the list with the mode in effect. For example,
// trip 42 with roz "0" sets mode 2 and the key 42, RB_NrozClick reads the unsettled list limited
// to 42, and the mode then returns to 0. Any roz other than "1" or "0" leaves the list as it was.
void TForm1::showFoundTrip(qint64 tripId, const QString& roz)
{
    // The list shows the found trip alone only until its next reload.
    struct Reset {
        int& mode;
        ~Reset() { mode = 0; }
    } reset{SearchResultMode};
    if (tripId == 0) return;
    if (roz == QLatin1String("1")) {
        SearchResultMode = 1;
        SearchResultTripId = tripId;
        RB_RozClick();
        RB_Roz->setChecked(true);
    } else if (roz == QLatin1String("0")) {
        SearchResultMode = 2;
        SearchResultTripId = tripId;
        RB_NrozClick();
        RB_Nroz->setChecked(true);
    }
}

void TForm1::SzukajDelegacji1Click()
{
    // The mode is cleared first, so a search that finds nothing leaves no restriction behind.
    SearchResultMode = 0;
    if (const auto found = opens.tripSearch.find(CurrentEmployeeId, CurrentEmployeeName)) showFoundTrip(found->id, found->roz);
}

void TForm1::SzukajFaktur1Click()
{
    SearchResultMode = 0;
    if (const auto found = opens.invoiceSearch.find(CurrentEmployeeName)) showFoundTrip(found->id, found->roz);
}

// ---- Options and the windows without a trip ------------------------------------------------

void TForm1::ImportEFaktur1Click()
{
    importEInvoices(EInvoice::chooseMany(this));
}

void TForm1::PobierzKsef1Click()
{
    TKsefFetchForm fetch(db, this);
    // Only an accepted fetch imports its files; cancelling leaves everything as it was.
    if (ModalHost::show(fetch) != QDialog::Accepted) return;
    // The company's purchases: onto any employee's trips and the cars' costs.
    importEInvoices(fetch.Files, TImportEFaktur::Scope::Company);
}

void TForm1::Ksef1Click()
{
    TKsefSettingsForm settings(db, this);
    ModalHost::show(settings);
}

void TForm1::importEInvoices(const QStringList& files, TImportEFaktur::Scope scope)
{
    // An empty selection, such as a cancelled file dialog, opens no window.
    if (files.isEmpty()) return;
    TImportEFaktur window(db, CurrentEmployeeId, this, scope);
    {
        // The inner block ends the wait cursor once the files are loaded, before the modal window
        // shows.
        WaitCursor wait;
        window.load(files);
    }
    // The list and balance are read again only when the import is accepted.
    if (ModalHost::show(window) == QDialog::Accepted) {
        rememberRow();
        Pokaz();
        Saldo();
    }
}

void TForm1::Terminy1Click()
{
    Terminy->open(CurrentEmployeeId);
}

void TForm1::EwidencjaVat1Click() { ModalHost::show(opens.mileageRecord); }

void TForm1::Zestawienia1Click() { opens.charts.open(CurrentEmployeeId); }

void TForm1::Opcje2Click()
{
    // The tick is refreshed from the stored setting each time the menu opens.
    Aktualizacje1->setChecked(Conf::updateCheck(db));
}

void TForm1::NazwaFirmy1Click()
{
    const auto name = Ui::askText(this, QStringLiteral("Nazwa firmy"),
                                  QStringLiteral("Nazwa firmy (w tytule okna programu i na wydrukach):"), Company::name(db), Company::MaxLength);
    if (!name) return;
    Company::setName(db, *name);
    // The name is read back after storing, so the report value and the caption use what the
    // database holds rather than the typed text.
    const QString stored = Company::name(db);
    Report::setCommonValue(QStringLiteral("NazwaFirmy"), stored);
    setWindowTitle(Company::caption(stored));
}

void TForm1::Aktualizacje1Click()
{
    const bool on = Conf::updateCheck(db);
    // The opposite of the value just read is written. The message also follows that old value: on
    // means automatic updates have now been turned off.
    db.action([&] { Conf::setUpdateCheck(db, !on); });
    Aktualizacje1->setChecked(!on);
    Messages::info(on ? QStringLiteral("Automatyczne aktualizacje zostaly wylaczone")
                      : QStringLiteral("Automatyczne aktualizacje zostaly wlaczone"));
}

void TForm1::Zmiebaz1Click()
{
    // The main window closes only when the chooser reports a change of database.
    if (opens.changeDatabase.choose()) close();
}

void TForm1::Uzytkownicy1Click() { ModalHost::show(*Uzytkownicy); }
