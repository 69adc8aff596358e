#pragma once
#include "platform/ui/Widgets.h"
#include "vehicles/MileageRecord.h"
#include <memory>

class TChangeHistoryForm;
class Database;
class Report;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "Ewidencja przebiegu (VAT)": the VAT mileage record of a company car. Its start (day and odometer
// reading, offered from the car's operating-cost invoices), its settlement period (a month or a
// quarter) and its end; the odometer reading at the end of each period of a year beside the
// kilometres of its entries, a difference shown; the printout of a period or of the year.
class TMileageRecordForm : public Form {
    Q_OBJECT
public:
    TMileageRecordForm(Database& db, QWidget* parent = nullptr);
    ~TMileageRecordForm() override;

    QComboBox* Samochod;
    QDateEdit* DataOd;
    QSpinBox* StanOd;
    QLabel* ZFaktur;             // the last reading typed on an operating-cost invoice
    QPushButton* PrzepiszBtn;    // takes it as the start reading
    QComboBox* Okres;            // "miesiąc" / "kwartał"
    QCheckBox* Zakonczona;
    QDateEdit* DataDo;
    QSpinBox* StanDo;
    QPushButton* ZapiszBtn;      // stores the record
    QSpinBox* Rok;
    QTableWidget* Okresy;        // the year's periods; the end reading is typed in place
    QPushButton* ZapiszStanyBtn; // stores the end readings
    QPushButton* OtworzOkresBtn; // "Otwórz okres": removes the chosen period's reading and the later ones
    QComboBox* Wydruk;           // which period to print, or the whole year
    QPushButton* DrukujBtn;
    QPushButton* HistoriaBtn;    // "Historia zmian" of the car's record, its readings and its legs
    TChangeHistoryForm* Historia;
    QPushButton* KoniecBtn;
    static constexpr int ReadingColumn = 3;

    void FormShow() override;
    void carChanged();
    void ZapiszBtnClick();
    void ZapiszStanyBtnClick();
    // Reopens the period of the current row (and every later one): their entries may change again
    // and the periods are closed anew by their readings. Asked first; the trail keeps the readings.
    void OtworzOkresBtnClick();
    void DrukujBtnClick();
    void HistoriaBtnClick();
    // The year's periods, their readings and kilometres, again.
    void Pokaz();
    // The printout of the chosen period (or year) as HTML, from the stored record.
    QString printed();

private:
    qint64 carId() const;
    MileageRecord::Record typed() const;
    Database& db;
    std::unique_ptr<Report> report_;
    QString title_, header_, body_;  // what the template's Tytul, Naglowek and Ewidencja say
    std::optional<MileageRecord::Record> record_;
    QList<MileageRecord::PeriodFigures> shown_;
};
