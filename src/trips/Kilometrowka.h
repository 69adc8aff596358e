#pragma once
#include "trips/Legs.h"
#include <functional>
#include <memory>
#include "platform/db/ReadRow.h"
#include "platform/ui/Widgets.h"
#include <QDate>
#include <QVariant>
#include <optional>

class DataGrid;
class DataSet;
class Database;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class Report;

// "Kilometrówka": the vehicle mileage log of a trip, with place and distance suggestions, the fuel
// consumption of the trip or of a date range, and its printout.
class TKilom_Form : public Form {
    Q_OBJECT
public:
    TKilom_Form(Database& db, QWidget* parent = nullptr);
    ~TKilom_Form() override;

    // Opens the log of trip `trip` of employee `employee`.
    void open(qint64 employee, qint64 trip);
    qint64 EmployeeId = 0;
    qint64 TripId = 0;
    qint64 CurrentEntryId = 0;   // the leg last clicked: the one "Edytuj" rewrites
    ReadRow currentEntry_;       // that leg as read: "Edytuj" writes it only while unchanged
    int DesignClicks = 0;

    DataGrid* DBGrid1;
    QDateEdit* Data;             // "Data wyjazdu"
    QLineEdit* ZEdit;            // "Skąd"
    QLineEdit* DoEdit;           // "Dokąd"
    QLineEdit* LKEdit;           // "Liczba Kilometrów"
    QPushButton* AddBitBtn;      // "Dodaj"
    QPushButton* DelBitBtn;      // "Usuń"
    QPushButton* EditBitBtn;     // "Edytuj"
    QTabWidget* PageControl1;
    QCheckBox* NrWpisu;          // "Pokazuj nr wpisu"
    QCheckBox* Podsum;           // "Licz podsumowanie"
    QCheckBox* Cel;              // "Nr Del jako Cel"
    QCheckBox* DateCheck;        // print range
    QDateEdit* Data_Od;
    QDateEdit* Data_Do;
    QCheckBox* DateCheckS;       // consumption range
    QDateEdit* Data_OdS;
    QDateEdit* Data_DoS;
    QPushButton* PrzeliczBtn;    // "Przelicz wg dat"
    QLabel* Nr_DelLabel;
    QLineEdit* SpalanieEdit;
    QPushButton* BitBtnPrint;    // "Drukuj"
    QPushButton* BitBtn3;        // "Koniec"
    DataSet* IBQuery1;           // the legs (report data set "frxKilometrowka")
    DataSet* IBQuery2;           // the print data (report data set "frxDane")
    DataSet* IBQuery3;           // consumption figures
    std::unique_ptr<Report> frxReport1;

    void FormShow() override;
    void FormClick() override { ++DesignClicks; }
    void AddBitBtnClick();
    void EditBitBtnClick();
    void DelBitBtnClick();
    void DBGrid1CellClick();
    void ZEditKeyPress() { suggestPlace(ZEdit); }
    void DoEditKeyPress() { suggestPlace(DoEdit); }
    void LKEditClick() { suggestDistance(Legs::Distance::Longest); }
    void LKEditDblClick() { suggestDistance(Legs::Distance::Shortest); }
    void DateCheckClick();
    void DateCheckSClick();
    void PrzeliczBtnClick();
    void BitBtnPrintClick();
    void BitBtn3Click();
    std::optional<QVariant> frxReport1GetValue(const QString& name) const;

private:
    void openLegs();
    // Fuel per 100 km from a statement giving the trip number, the fuel and the kilometres.
    void showConsumption(const std::function<void(DataSet&)>& open);
    void tripConsumption();
    void afterChange();
    void suggestPlace(QLineEdit* box);
    void suggestDistance(Legs::Distance which);
    void requireLeg() const;  // throws AppError naming the empty box
    // Asks before a leg outside its trip's days or longer than MaxPlausibleKilometres; false: not saved.
    bool confirmUnusual() const;
    static constexpr int MaxPlausibleKilometres = 1500;
    Legs::Leg typedLeg() const;
    Database& db;
};
