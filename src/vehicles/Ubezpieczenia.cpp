/*
 * The insurance-policy window is built entirely on CarRecords. The constructor passes the table
 * name, key field ID_UB, a caption and a column list. Each column entry gives a field, a caption
 * (empty where none is given), a flag and a width. The named members are bound to the base's grid,
 * table and navigator.
 */
#include "vehicles/Ubezpieczenia.h"
#include "platform/ui/DataGrid.h"

TUbez_Form::TUbez_Form(Database& db, QWidget* parent)
    : CarRecords(QStringLiteral("Ubezpieczenia"),
                 {QStringLiteral("Ubezpieczenia"), QStringLiteral("ID_UB"), QStringLiteral("Informacje ubezpieczeniowe"),
                  {{QStringLiteral("ID_UB"), QStringLiteral("ID_Ubezpieczenia"), true, 110},
                   {QStringLiteral("ID_P"), QString(), false, 30},
                   {QStringLiteral("ID_S"), QString(), false, 30},
                   {QStringLiteral("NR_P"), QString(), true, 110},
                   {QStringLiteral("Ubezpieczyciel"), QString(), true, 160},
                   {QStringLiteral("DataOD"), QStringLiteral("Data od"), true, 90},
                   {QStringLiteral("DataDO"), QStringLiteral("Data do"), true, 90}}},
                 db, parent),
      DBGUbez(detailGrid_), IBTUbez(detailTable_), DBNUbez(navigator_)
{
}
