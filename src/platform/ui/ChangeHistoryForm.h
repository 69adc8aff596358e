#pragma once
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
    // Shows the lines meeting `condition` (on the trail's alias h) under the heading `what`.
    void open(const QString& what, const QString& condition);
    // The trail's columns as the window and the printouts say them.
    static QString describedColumns();

    QString What;
    QString Condition;
    QLabel* Label1;
    DataGrid* DBGrid1;
    DataSet* IBQuery1;
    QPushButton* Koniec_btn;

    void FormShow() override;

private:
    Database& db;
};
