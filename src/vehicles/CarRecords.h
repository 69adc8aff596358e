#pragma once
#include "platform/ui/DataGrid.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Widgets.h"

class DataSet;
class Database;
class QLabel;
class QPushButton;
class TableDataSet;

// What the insurance and inspection screens share: all cars on top, below them the selected car's
// rows edited in place with a navigator. A new row is made for the car and the current employee
// at once and then filled in.
class CarRecords : public Form {
    Q_OBJECT
public:
    // Opens for employee `employee` (the new rows are theirs), on car `car` when given (ID_S).
    void open(qint64 employee, qint64 car = 0);
    qint64 EmployeeId = 0;       // in: the current employee's ID_P
    qint64 ShowCarId = 0;        // in, optional: the car (ID_S) to open on; cleared when shown

    QLabel* Label1;              // "Wybierz auto:"
    DataGrid* DBGAuto;
    DataSet* IBTAuto;
    QLabel* Label2;
    QPushButton* Koniec_btn;

    void FormShow() override;
    void DBGAutoCellClick();     // shows the selected car's rows
    void Koniec_btnClick() { reject(); }

protected:
    struct Detail {
        QString table;           // "Ubezpieczenia" / "Przeglady"
        QString key;             // "ID_UB" / "ID_PR"
        QString title;           // the label above the rows
        QVector<GridColumn> columns;
    };
    CarRecords(const QString& caption, const Detail& detail, Database& db, QWidget* parent);
    // The navigator's click handler: Insert makes the new row.
    void navigatorClicked(DbNavigator::Button button);
    void done(int result) override;

    DataGrid* detailGrid_;
    TableDataSet* detailTable_;
    DbNavigator* navigator_;

private:
    void insertRow();
    void carChanged(int row);
    Detail detail_;
    int shownCarRow_ = -1;       // the car whose rows are below
    bool revertingCar_ = false;
    Database& db;
};
