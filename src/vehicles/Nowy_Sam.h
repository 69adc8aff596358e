#pragma once
#include "vehicles/Cars.h"
#include "platform/db/ReadRow.h"
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QAction;
class QLineEdit;
class QMenu;
class QPushButton;

// "Nowy Samochód": the company's cars; add, edit, delete, and switch a car active or inactive.
class TForm11 : public Form {
    Q_OBJECT
public:
    TForm11(Database& db, QWidget* parent = nullptr);

    QLineEdit* Edit1;     // "Producent"
    QLineEdit* Edit2;     // "Marka"
    QLineEdit* Edit3;     // "Pojemność"
    QLineEdit* Edit4;     // "Rocznik"
    QLineEdit* Edit5;     // "Rejestracja"
    DataGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Edytuj1;     // "Edytuj"
    QAction* Nie1;        // "Dezaktywuj/Aktywuj"
    QPushButton* BitBtn2; // "Dodaj"
    QPushButton* BitBtn1; // "Usuń"
    QPushButton* BitBtn4; // "Modyfikuj"
    QPushButton* BitBtn3; // "Koniec"
    DataSet* IBQuery1;

    void FormShow() override;
    void BitBtn2Click();
    void Edytuj1Click();
    void BitBtn4Click();
    void BitBtn1Click();
    void Nie1Click();
    void BitBtn3Click() { reject(); }

private:
    void requireRegistration() const;
    Cars::Car typedCar() const;  // throws AppError naming the box when it is empty
    void Pokaz();
    qint64 selectedKey() const;   // the car on the current row (ID_S), 0 for none
    // Why the car may not be deleted (trips, insurance, inspections, invoices that use it); empty when it may.
    QString usedBy(qint64 key);
    qint64 EditedCarId = 0;
    ReadRow editedCar_;      // that car as read: "Modyfikuj" writes it only while unchanged  // the car whose values "Edytuj" put into the boxes
    void clearBoxes();
    Database& db;
};
