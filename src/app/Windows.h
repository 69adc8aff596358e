#pragma once
#include <QWidget>
#include "platform/Edition.h"
#include <memory>
#include <vector>

class Database;
class TForm7;
class TForm1;
class TForm2;
class TForm3;
class TForm5;
class TForm6;
class TForm8;
class TForm4;
class TForm10;
class TForm9;
class TForm11;
class TForm12;
class TForm13;
class TFirmy;
class THotel;
class TSzukaj_DEL;
class TZmDel_Form;
class TStawki_Form;
class TForeignRatesForm;
class TExchangeRatesForm;
class TMileageRecordForm;
class TChartsForm;
class TKilom_Form;
class TChangeDB;
class TSzukajFvForm;
class TUbez_Form;
class TPrzeglad_Form;
class TFakturyE_Form;
class TFind_FV_Eksp_Form;
class TFE_Pozycje_Form;
class TDzialForm;
class TProgramForm;

// The program's 28 windows: made once, each handed the windows it opens and the settings it needs,
// and kept until the program ends. The registry only makes and owns them; windows reach each other
// through the references they were given, never through here.
class Windows {
public:
    // The edition of this executable.
    explicit Windows(Database& db);
    Windows(Database& db, Edition edition);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // In the program's order (the start window first).
    const std::vector<QWidget*>& all() const { return order_; }

    TForm7* Form7 = nullptr;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
    TForm3* Form3 = nullptr;
    TForm5* Form5 = nullptr;
    TForm6* Form6 = nullptr;
    TForm8* Form8 = nullptr;
    TForm4* Form4 = nullptr;
    TForm10* Form10 = nullptr;
    TForm9* Form9 = nullptr;
    TForm11* Form11 = nullptr;
    TForm12* Form12 = nullptr;
    TForm13* Form13 = nullptr;
    TFirmy* Firmy = nullptr;
    THotel* Hotel = nullptr;
    TSzukaj_DEL* Szukaj_DEL = nullptr;
    TZmDel_Form* ZmDel_Form = nullptr;
    TStawki_Form* Stawki_Form = nullptr;
    TForeignRatesForm* ForeignRatesForm = nullptr;    // "Diety zagraniczne"
    TExchangeRatesForm* ExchangeRatesForm = nullptr;  // "Kursy walut"
    TMileageRecordForm* MileageRecordForm = nullptr;  // "Ewidencja przebiegu (VAT)"
    TChartsForm* ChartsForm = nullptr;                // "Zestawienia"
    TKilom_Form* Kilom_Form = nullptr;
    TChangeDB* ChangeDB = nullptr;
    TSzukajFvForm* SzukajFvForm = nullptr;
    TUbez_Form* Ubez_Form = nullptr;
    TPrzeglad_Form* Przeglad_Form = nullptr;
    TFakturyE_Form* FakturyE_Form = nullptr;
    TFind_FV_Eksp_Form* Find_FV_Eksp_Form = nullptr;
    TFE_Pozycje_Form* FE_Pozycje_Form = nullptr;
    TDzialForm* DzialForm = nullptr;
    TProgramForm* ProgramForm = nullptr;

private:
    std::vector<QWidget*> order_;
};
