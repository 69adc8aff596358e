#pragma once
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QLineEdit;
class QPushButton;

// "Dodaj/Usuń Pracownika": adds and deletes employees (never the one working now).
class TForm10 : public Form {
    Q_OBJECT
public:
    TForm10(Database& db, QWidget* parent = nullptr);

    // Opens the staff list; `current` (the employee the program works as, 0 for nobody) cannot be deleted.
    void open(qint64 current);
    qint64 EmployeeId = 0;   // the current employee, who cannot be deleted

    QLineEdit* Edit1;        // "Imie"
    QLineEdit* Edit2;        // "Nazwisko"
    QLineEdit* Edit3;        // "Stanowisko"
    QLineEdit* Adres;        // the new employee's address (a private car's record names it)
    QPushButton* ZmienAdres; // "Zmień adres…": the chosen employee's
    DataGrid* DBGrid1;
    QPushButton* BitBtn2;    // "Dodaj"
    QPushButton* BitBtn1;    // "Usuń"
    QPushButton* BitBtn3;    // "Koniec"
    DataSet* IBQuery1;

    void FormShow() override;
    void BitBtn2Click();
    void BitBtn1Click();
    void ZmienAdresClick();
    void BitBtn3Click() { reject(); }

private:
    void Pokaz();
    Database& db;
};
