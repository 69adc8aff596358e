#include "app/Windows.h"
#include "core/Start.h"
#include "core/Main.h"
#include "trips/Nowa_DEL.h"
#include "trips/Edycja_DEL.h"
#include "invoices/Nowa_FV.h"
#include "invoices/Edycja_FV.h"
#include "staff/Zmiana_Pr.h"
#include "trips/Roz_Del.h"
#include "staff/Nowy.h"
#include "invoices/Usun_FV.h"
#include "vehicles/Nowy_Sam.h"
#include "invoices/PokazFV.h"
#include "dictionaries/Miasto.h"
#include "dictionaries/Slow_Firm.h"
#include "dictionaries/Slow_Hotel.h"
#include "trips/Szukanie_del.h"
#include "trips/ZmDel.h"
#include "staff/Stawki.h"
#include "trips/Kilometrowka.h"
#include "core/ChangeDataBase.h"
#include "invoices/Szukanie_Fv.h"
#include "vehicles/Ubezpieczenia.h"
#include "vehicles/Przeglady.h"
#include "vehicles/FakturyE.h"
#include "vehicles/Znajdz_Fv_Eksp.h"
#include "vehicles/FE_Pozycje.h"
#include "staff/Dzial.h"
#include "staff/Wybierz_Program.h"

template <class T>
T* Windows::make()
{
    T* w = new T(db_, *this);
    order_.push_back(w);
    return w;
}

Windows::Windows(Database& db) : db_(db)
{
    Form7 = make<TForm7>();
    Form1 = make<TForm1>();
    Form2 = make<TForm2>();
    Form3 = make<TForm3>();
    Form5 = make<TForm5>();
    Form6 = make<TForm6>();
    Form8 = make<TForm8>();
    Form4 = make<TForm4>();
    Form10 = make<TForm10>();
    Form9 = make<TForm9>();
    Form11 = make<TForm11>();
    Form12 = make<TForm12>();
    Form13 = make<TForm13>();
    Firmy = make<TFirmy>();
    Hotel = make<THotel>();
    Szukaj_DEL = make<TSzukaj_DEL>();
    ZmDel_Form = make<TZmDel_Form>();
    Stawki_Form = make<TStawki_Form>();
    Kilom_Form = make<TKilom_Form>();
    ChangeDB = make<TChangeDB>();
    SzukajFvForm = make<TSzukajFvForm>();
    Ubez_Form = make<TUbez_Form>();
    Przeglad_Form = make<TPrzeglad_Form>();
    FakturyE_Form = make<TFakturyE_Form>();
    Find_FV_Eksp_Form = make<TFind_FV_Eksp_Form>();
    FE_Pozycje_Form = make<TFE_Pozycje_Form>();
    DzialForm = make<TDzialForm>();
    ProgramForm = make<TProgramForm>();
}

Windows::~Windows()
{
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) delete *it;
}
