/*
 * Makes every window once, each after the windows it is handed, and lists them in order_, which
 * all() exposes and the destructor frees. Windows reach one another only through the references or
 * callbacks set up here. Where a window must reach one made later, a lambda captures this and
 * reads the pointer when it is called. That is how the start window opens the main window, which
 * is made last.
 */
#include "app/Windows.h"
#include "app/Build.h"
#include "core/ChangeDataBase.h"
#include "core/Main.h"
#include "core/Start.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "invoices/Dzial.h"
#include "invoices/Edycja_FV.h"
#include "invoices/Nowa_FV.h"
#include "invoices/PokazFV.h"
#include "invoices/Szukanie_Fv.h"
#include "invoices/Usun_FV.h"
#include "invoices/Wybierz_Program.h"
#include "staff/Nowy.h"
#include "staff/Stawki.h"
#include "staff/Zmiana_Pr.h"
#include "trips/Edycja_DEL.h"
#include "dictionaries/ExchangeRatesForm.h"
#include "dictionaries/ForeignRatesForm.h"
#include "trips/Kilometrowka.h"
#include "trips/Nowa_DEL.h"
#include "trips/Roz_Del.h"
#include "trips/Szukanie_del.h"
#include "trips/ZmDel.h"
#include "vehicles/FE_Pozycje.h"
#include "vehicles/FakturyE.h"
#include "vehicles/Nowy_Sam.h"
#include "vehicles/MileageRecordForm.h"
#include "statistics/ChartsForm.h"
#include "vehicles/Przeglady.h"
#include "vehicles/Ubezpieczenia.h"
#include "vehicles/Znajdz_Fv_Eksp.h"

Windows::Windows(Database& db) : Windows(db, Build::edition()) {}

Windows::Windows(Database& db, Edition edition)
{
    // A window is made after the windows it opens, and is handed them. The start window connects
    // when it is made: it comes before the main window, which reads its list when made.
    ChangeDB = new TChangeDB;
    // Form7 is handed ChangeDB and Form10 by reference, so both come first.
    Form10 = new TForm10(db);
    // Form1 is still null here. The lambda captures this and reads Form1 only when the start
    // window opens an employee, after the constructor has finished.
    Form7 = new TForm7(db, *ChangeDB, *Form10, [this](const Employee& employee, bool checkDeadlines) {
        Form1->open(employee, checkDeadlines);
    });
    Form13 = new TForm13(db, edition);
    Firmy = new TFirmy(db);
    Hotel = new THotel(db);
    Form8 = new TForm8(db);
    Stawki_Form = new TStawki_Form(db);
    ForeignRatesForm = new TForeignRatesForm(db);
    ExchangeRatesForm = new TExchangeRatesForm(db);
    MileageRecordForm = new TMileageRecordForm(db);
    ChartsForm = new TChartsForm(db);
    Form11 = new TForm11(db);
    Ubez_Form = new TUbez_Form(db);
    Przeglad_Form = new TPrzeglad_Form(db);
    FE_Pozycje_Form = new TFE_Pozycje_Form(db);
    FakturyE_Form = new TFakturyE_Form(db, *Firmy, *FE_Pozycje_Form);
    Find_FV_Eksp_Form = new TFind_FV_Eksp_Form(db, *Firmy, *FE_Pozycje_Form);
    Form2 = new TForm2(db, *Form13, *Hotel, edition);
    Form3 = new TForm3(db, *Form13, *Hotel);
    Form4 = new TForm4(db);
    ZmDel_Form = new TZmDel_Form(db);
    Kilom_Form = new TKilom_Form(db);
    DzialForm = new TDzialForm(db);
    ProgramForm = new TProgramForm(db);
    Form5 = new TForm5(db, *DzialForm, *ProgramForm, *Firmy);
    Form6 = new TForm6(db, *DzialForm, *ProgramForm, *Firmy);
    Form9 = new TForm9(db);
    Form12 = new TForm12(db);
    SzukajFvForm = new TSzukajFvForm(db, *Firmy);
    // The trip search shows a found trip's invoices in the invoice list, a window above the trips.
    Szukaj_DEL = new TSzukaj_DEL(db, *Hotel, [list = Form12](qint64 employee, const QString& name, qint64 trip) {
        // The callback copies the Form12 pointer, which is already made above. It opens the
        // invoice list on a context built from the employee and trip the search hands over.
        TripContext context;
        context.employeeId = employee;
        context.employeeName = name;
        context.tripId = trip;
        list->open(context);
    });
    // Form1 comes last because MainWindows binds references to windows made above.
    Form1 = new TForm1(db,
                       MainWindows{*Form2, *Form3, *Form4, *Kilom_Form, *Form5, *Form6, *Form9, *ZmDel_Form, *Form12, *Form8, *Form10,
                                   *FakturyE_Form, *Find_FV_Eksp_Form, *Ubez_Form, *Przeglad_Form, *Form11, *Stawki_Form, *ForeignRatesForm, *ExchangeRatesForm, *MileageRecordForm, *ChartsForm, *Form13,
                                   *Firmy, *Hotel, *Szukaj_DEL, *SzukajFvForm, *ChangeDB},
                       edition);

    // The program's own order of its windows (the start window first).
    order_ = {Form7, Form1, Form2, Form3, Form5, Form6, Form8, Form4, Form10, Form9, Form11, Form12, Form13, Firmy, Hotel,
              Szukaj_DEL, ZmDel_Form, Stawki_Form, ForeignRatesForm, ExchangeRatesForm, MileageRecordForm, ChartsForm, Kilom_Form, ChangeDB, SzukajFvForm, Ubez_Form, Przeglad_Form, FakturyE_Form,
              Find_FV_Eksp_Form, FE_Pozycje_Form, DzialForm, ProgramForm};
}

Windows::~Windows()
{
    // Every window made in the constructor appears in order_, so each is deleted once here; a
    // window added later must be listed there too or it is never freed. Windows made inside TForm1
    // with it as parent go with it.
    for (QWidget* w : order_) delete w;
}
