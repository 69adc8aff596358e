#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class Database;
class DbNavigator;
class QPushButton;
class TableDataSet;

// "Stawki": the per-diem rates, edited in place. The grid is locked until "+" or the navigator's
// Edit opens it; Post, Cancel and Refresh lock it again.
class TStawki_Form : public Form {
    Q_OBJECT
public:
    TStawki_Form(Database& db, QWidget* parent = nullptr);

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

private:
    Database& db;
};
