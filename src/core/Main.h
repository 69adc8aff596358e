#pragma once
#include "platform/ui/Widgets.h"

class ClickableLabel;
class DataGrid;
class DataSet;
class Database;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Statement;
class Windows;

// The main window: the current employee's trips (unsettled or settled, optionally within a date
// range) with their balance, and the working context the other screens receive.
class TForm1 : public Form {
    Q_OBJECT
public:
    TForm1(Database& db, Windows& windows, QWidget* parent = nullptr);
    ~TForm1() override;

    // Working context
    qint64 CurrentEmployeeId = 0;
    QString CurrentEmployeeName;
    QString SelectedTripId;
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

    DataSet* IBQuery1;      // the trip list
    DataSet* IBQuery3;      // sums for the balance
    Statement* IBSQL2;      // counts

    void Pokaz();
    void PokazRoz();
    void Ustaw();
    void Check();
    void Saldo();

    void FormCreate();
    void FormShow() override { FormCreate(); }
    void RB_RozClick();
    void RB_NrozClick();
    void SaldoCheckClick();
    void CBEkspolatacjaClick();
    void Data_ODChange();
    void Data_DOChange();
    void SaldoBitBtnClick();
    void Label2Click();
    void BitBtn3Click();

    // The trip list statement: settled or unsettled, optionally limited to the search result and the date range.
    QString tripListSql(bool settled, bool searchRestriction, bool dateRange) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString rangeCondition(bool dateRange) const;
    QString rangeSumSql() const;
    void setRangeEnabled(bool on);
    void reloadForRadio();
    Database& db;
    Windows& windows;
};
