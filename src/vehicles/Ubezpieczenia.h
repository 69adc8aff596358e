#pragma once
#include "vehicles/CarRecords.h"

// "Ubezpieczenia": the insurance policies of each car.
class TUbez_Form : public CarRecords {
    Q_OBJECT
public:
    TUbez_Form(Database& db, QWidget* parent = nullptr);

    DataGrid* DBGUbez;
    TableDataSet* IBTUbez;
    DbNavigator* DBNUbez;

    void DBNUbezClick(DbNavigator::Button button) { navigatorClicked(button); }
};
