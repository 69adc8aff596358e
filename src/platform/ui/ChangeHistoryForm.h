#pragma once
#include "platform/db/ChangeTrail.h"
#include "platform/ui/Widgets.h"

class Database;
class DataGrid;
class DataSet;
class QLabel;
class QPushButton;

// "Historia zmian": the lines of the trail the database keeps ("HistoriaZmian") that a window asks
// for (a trip and what belongs to it, a car's VAT record), newest first, in Polish.
class TChangeHistoryForm : public Form {
    Q_OBJECT
public:
    explicit TChangeHistoryForm(Database& db, QWidget* parent = nullptr);
    // Shows the trail's `lines` under the heading `what`.
    void open(const QString& what, const ChangeTrail::Lines& lines);

    QString What;
    ChangeTrail::Lines Lines;
    QLabel* Label1;
    DataGrid* DBGrid1;
    DataSet* IBQuery1;
    QPushButton* Koniec_btn;

    void FormShow() override;

private:
    Database& db;
};
