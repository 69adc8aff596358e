#pragma once
#include "invoices/ImportEFaktur.h"
#include "trips/TripQueries.h"
#include <memory>
#include "platform/Edition.h"
#include "platform/ui/Widgets.h"
#include "staff/Employee.h"
#include "trips/TripContext.h"
#include <QVariant>
#include <optional>

class ClickableLabel;
class DataGrid;
class DataSet;
class Database;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QMenuBar;
class Report;
class QPushButton;
class QRadioButton;
class Statement;
class TChangeDB;
class TFakturyE_Form;
class TFind_FV_Eksp_Form;
class TFirmy;
class TForm10;
class TForm11;
class TForm12;
class TForm13;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm8;
class TForm9;
class THotel;
class TKilom_Form;
class TPrzeglad_Form;
class TStawki_Form;
class TForeignRatesForm;
class TExchangeRatesForm;
class TMileageRecordForm;
class TChartsForm;
class TSzukajFvForm;
class TSzukaj_DEL;
class TUbez_Form;
class TZmDel_Form;

// The main window: the current employee's trips (unsettled or settled, optionally within a date
// range) with their balance, and the working context the other screens receive.
class TTerminyForm;
class TChangeHistoryForm;
class TUsersForm;

// The windows the main window's commands open; the window registry makes and owns them.
struct MainWindows {
    TForm2& newTrip;
    TForm3& editTrip;
    TForm4& settlement;
    TKilom_Form& mileage;
    TForm5& newInvoice;
    TForm6& editInvoice;
    TForm9& deleteInvoice;
    TZmDel_Form& moveInvoice;
    TForm12& invoices;
    TForm8& changeEmployee;
    TForm10& staff;
    TFakturyE_Form& costInvoices;
    TFind_FV_Eksp_Form& findCostInvoice;
    TUbez_Form& insurance;
    TPrzeglad_Form& inspections;
    TForm11& cars;
    TStawki_Form& rates;
    TForeignRatesForm& foreignRates;
    TExchangeRatesForm& exchangeRates;
    TMileageRecordForm& mileageRecord;
    TChartsForm& charts;
    TForm13& cities;
    TFirmy& companies;
    THotel& hotels;
    TSzukaj_DEL& tripSearch;
    TSzukajFvForm& invoiceSearch;
    TChangeDB& changeDatabase;
};

class TForm1 : public Form {
    Q_OBJECT
public:
    TForm1(Database& db, const MainWindows& opens, Edition edition, QWidget* parent = nullptr);
    ~TForm1() override;

    // Opens as the window of `employee`; with `checkDeadlines` the car deadlines are shown once it is up.
    void open(const Employee& employee, bool checkDeadlines);

    // Working context
    qint64 CurrentEmployeeId = 0;
    QString CurrentEmployeeName;
    // Set by the start window: the car deadlines are shown once the window is up (at most once a day).
    bool CheckDeadlines = false;
    TTerminyForm* Terminy;       // "Samochody" > "Terminy"
    TUsersForm* Uzytkownicy;     // "Opcje" > "Użytkownicy" (an administrator of a server database)
    QAction* Uzytkownicy1;
    QAction* Terminy1;
    QAction* EwidencjaVat1;  // "Ewidencja przebiegu (VAT)"
    QAction* Zestawienia1;   // "Zestawienia" > "Wykresy kosztów, spalania, miejscowości…"
    QAction* ImportEFaktur1;     // "Faktury" > "Import e-faktur…"
    QAction* PobierzKsef1;       // "Faktury" > "Pobierz z KSeF…"
    QAction* Ksef1;              // "Opcje" > "KSeF…"
    qint64 SelectedTripId = 0;     // the trip the list returns to after it is read again
    int SearchResultMode = 0;       // 1: settled list, 2: unsettled list limited to SearchResultTripId
    qint64 SearchResultTripId = 0;
    int DesignClicks = 0;

    // Grid column positions that other screens read cells by.
    enum Column { ColID_D = 0, ColNr_Del = 1, ColID_P = 2, ColMiasto = 3, ColMarka = 4, ColNr_rej = 5 };

    DataGrid* DBGrid1;
    QLabel* Label1;
    ClickableLabel* Label2;
    QLabel* Label3;
    QGroupBox* RadioGroup1;
    QRadioButton* RB_Roz;
    QRadioButton* RB_Nroz;
    QCheckBox* SaldoCheck;
    QDateEdit* Data_OD;
    QDateEdit* Data_DO;
    QPushButton* SaldoBitBtn;
    QLineEdit* Edit_Saldo;
    QCheckBox* CBEkspolatacja;
    QPushButton* BitBtn2;   // "Drukuj Raport"
    QPushButton* BitBtn3;   // "Koniec"

    DataSet* IBQuery1;      // the trip list (report data set "frxDBDataset1")
    DataSet* IBQuery3;      // sums for the balance
    DataSet* IBQuery4;      // the report's employee (report data set "frxDane_pr")
    Statement* IBSQL2;      // counts
    std::unique_ptr<Report> frxReport1;

    // Main menu
    QMenuBar* MainMenu;
    QAction* NowaDelegacja1;
    QAction* EdytujDelegacje1;
    QAction* UsuDelegacje1;
    QAction* RozliczenieDelegacji1;
    QAction* Kilometrwka1;
    QAction* NowaFaktura1;
    QAction* EdytujFakture1;
    QAction* UsuFaktur1;
    QAction* Zmiedelegacj1;
    QAction* PokaFaktury2;
    QAction* Nowa2;
    QAction* EdytujUsu1;
    QAction* ZmiePracownika1;
    QAction* DodajUsuPracownika1;
    QAction* Samochod;
    QAction* Ubezpieczenie2;
    QAction* Przeglady1;
    QMenu* Opcje2;
    QAction* ImportBazyDanych1;
    QAction* EksportBazyDanych1;
    QAction* Zmiebaz1;
    QAction* SzukajDelegacji1;
    QAction* SzukajFaktur1;
    QAction* Aktualizacje1;
    QAction* NazwaFirmy1;        // "Nazwa firmy…": the company name of the caption and printouts
    QAction* Staw1;
    QAction* DietyZagraniczne1;  // "Słowniki" > "Diety zagraniczne"
    QAction* KursyWalut1;        // "Słowniki" > "Kursy walut"
    QAction* Hotele1;
    QAction* S1;
    QAction* Miejscowo1;
    QAction* Koniec1;
    // The trip grid's popup menu
    QMenu* PopupMenu1;
    QAction* EdytujDelegacj1;
    QAction* UsuDelegacj1;
    QAction* RozliczenieDelegacji2;
    QAction* PokaFaktury1;
    QAction* HistoriaZmian1;     // popup: "Historia zmian" of the trip
    TChangeHistoryForm* Historia;
    QAction* Exportcsv1;

    void Pokaz();
    void PokazRoz();
    void Ustaw();
    void Check();
    void Saldo();

    void FormCreate();
    void FormShow() override;
    void RB_RozClick();
    void RB_NrozClick();
    void SaldoCheckClick();
    void CBEkspolatacjaClick();
    void Data_ODChange();
    void Data_DOChange();
    void SaldoBitBtnClick();
    void Label2Click();
    void BitBtn3Click();

    // Commands
    void NowaDelegacja1Click();
    void EdytujDelegacje1Click();
    void EdytujDelegacj1Click();
    void UsuDelegacj1Click();
    void UsuDelegacje1Click() { UsuDelegacj1Click(); }
    void RozliczenieDelegacji1Click();
    void RozliczenieDelegacji2Click() { RozliczenieDelegacji1Click(); }
    void Kilometrwka1Click();
    void Nowafaktura1Click();
    void EdytujFaktur1Click();
    void UsuFaktur1Click();
    void Zmiedelegacj1Click();
    void PokaFaktury1Click();
    void HistoriaZmian1Click();
    // After a window that may have changed what the list shows: the same list read again, on the same trip.
    void reloadInPlace();
    void PokaFaktury2Click() { PokaFaktury1Click(); }
    void ZmiePracownika1Click();
    void DodajUsuPracownika1Click();
    void Nowa2Click();
    void EdytujUsu1Click();
    void Ubezpieczenie2Click();
    void Przeglady1Click();
    void Terminy1Click();
    void EwidencjaVat1Click();
    void Zestawienia1Click();
    void ImportEFaktur1Click();
    void PobierzKsef1Click();
    void Ksef1Click();
    // The e-invoice files in the import table, booked onto the employee's trips as the user ticks.
    void importEInvoices(const QStringList& files, TImportEFaktur::Scope scope = TImportEFaktur::Scope::Employee);
    void SamochodClick();
    void Staw1Click();
    void DietyZagraniczne1Click();
    void KursyWalut1Click();
    void Miejscowo1Click();
    void S1Click();
    void Hotele1Click();
    void SzukajDelegacji1Click();
    void SzukajFaktur1Click();
    void BitBtn2Click();
    void Exportcsv1Click();
    void Koniec1Click();
    void EksportBazyDanych1Click();
    void ImportBazyDanych1Click();
    void Zmiebaz1Click();
    void Opcje2Click();
    void Aktualizacje1Click();
    void NazwaFirmy1Click();
    void Uzytkownicy1Click();
    std::optional<QVariant> frxReport1GetValue(const QString& name) const;

    // The trip list statement: settled or unsettled, optionally limited to the search result and the date range.
    QString tripListSql(bool settled, bool searchRestriction, bool dateRange) const;
    bool newTablesThere() const;
    mutable bool newTables_ = false;  // the tables of the trips' part abroad and private cars are there

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TripQueries::MainList listed(bool settled, bool searchRestriction, bool dateRange) const;
    void setRangeEnabled(bool on);
    void showEmployeeName();
    void reloadForRadio();
    void buildMenus();
    // Shared steps of the commands.
    bool tripGuard();          // false (after "Brak Delegacji") when the selected state has no trip
    // The trip on the list's current row (no trip: key 0), with the employee.
    TripContext currentTrip() const;
    void rememberRow();
    void backToUnsettled();
    void showFoundTrip(qint64 tripId, const QString& roz);
    // File commands need this program's own open connection.
    void requireOwnConnection();
    // A backup of the working database into `target`, taken by the engine from the open connection
    // (a copy of the held local file, or the server's backup tool).
    void backupTo(const QString& target);
    // Replaces a server database with the checked backup `source`, keeping the replaced one.
    void restoreOnServer(const QString& source);
    void checkBackup(const QString& path);
    Database& db;
    MainWindows opens;
    Edition edition_;
};
