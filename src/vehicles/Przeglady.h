/*
 * Declares the inspections window: a CarRecords whose grid, table and navigator are reached under
 * their own names, with navigator clicks handed to the base.
 */
#pragma once
#include "vehicles/CarRecords.h"

// "Przeglądy": the technical inspections of each car.
class TPrzeglad_Form : public CarRecords {
    Q_OBJECT
public:
    TPrzeglad_Form(Database& db, QWidget* parent = nullptr);

    DataGrid* DBGPrzeglad;
    TableDataSet* IBTPrzeglad;
    DbNavigator* DBNPrzeglad;

    void DBNPrzegladClick(DbNavigator::Button button) { navigatorClicked(button); }
};
