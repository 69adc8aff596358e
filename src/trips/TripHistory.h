#pragma once
#include "platform/ui/Widgets.h"

class Database;
class DataGrid;
class DataSet;
class QLabel;
class QPushButton;

// The trail the database keeps of a trip and what belongs to it (invoices, legs, foreign part,
// stages, private car), in Polish.
namespace TripHistory {
// Every change made after the trip was settled, in other transactions than the settlement's own,
// as one line for the settlement printout ("2026-12-13 12:05 anna: Delegacja, Zaliczka 100.00 →
// 80.00; …"); empty when there is none.
QString changesAfterSettlement(Database& db, qint64 trip);
}

// "Historia zmian": the trail of one trip, newest first.
class TTripHistoryForm : public Form {
    Q_OBJECT
public:
    explicit TTripHistoryForm(Database& db, QWidget* parent = nullptr);
    void open(qint64 trip, const QString& number);

    qint64 TripId = 0;
    QString TripNumber;
    QLabel* Label1;
    DataGrid* DBGrid1;
    DataSet* IBQuery1;
    QPushButton* Koniec_btn;

    void FormShow() override;

private:
    Database& db;
};
