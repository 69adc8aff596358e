#pragma once
#include "platform/db/ReadRow.h"
#include "trips/TripForm.h"

// "Edycja Delegacji": changes a trip's number, advance, dates, city, hotel and car, with the days
// and per diem recomputed from today's rates.
class TForm3 : public TripForm {
    Q_OBJECT
public:
    TForm3(Database& db, TForm13& cities, THotel& hotels, QWidget* parent = nullptr);

    // Opens on trip `trip` (ID_D).
    void open(qint64 trip);
    qint64 TripId = 0;

    DataSet* IBQuery1;   // the trip, read by column position

    void FormShow() override;
    void BitBtn2Click() override;   // "Modyfikuj"
    void BitBtn3Click() override;   // "Koniec"

private:
    ReadRow row_;        // the trip as read on show; the update writes only while it is unchanged
};
