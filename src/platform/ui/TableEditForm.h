#pragma once
#include "platform/db/TableDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Widgets.h"

class Database;
class DbNavigator;
class QPushButton;
class TableDataSet;

// A table edited in place (a dictionary of figures): the grid is locked until "+" or the navigator's
// Edit opens it; Post, Cancel and Refresh lock it again; a changed row is not thrown away unasked
// when the window closes.
class TableEditForm : public Form {
    Q_OBJECT
public:
    struct Table {
        QString caption;       // the window's title
        QString name;          // the table
        QString key;           // its key column
        QVector<GridColumn> columns;
        QString addTip;        // the tooltip of "+"
        TableDataSet::NewRow newRow;  // the columns and values of a new row besides its key
        QString saveQuestion;  // asked when the window closes over a changed row
        QString generator = {}; // the generator of the table's keys; none: the largest key + 1, retried
    };
    TableEditForm(Database& db, Table table, QWidget* parent = nullptr);

    DataGrid* DBGrid1;
    DbNavigator* DBNavigator1;
    QPushButton* BitBtn1;   // "+"
    QPushButton* BitBtn3;   // "Koniec"
    TableDataSet* IBTable1;

    void FormShow() override;
    void BitBtn1Click();
    void DBNavigator1Click(int button);
    void BitBtn3Click() { reject(); }
    void FormClose();

protected:
    void done(int result) override;
    Database& db;

private:
    Table table_;
};
