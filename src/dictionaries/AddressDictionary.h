#pragma once
#include "dictionaries/AddressBook.h"
#include "platform/db/ReadRow.h"
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QAction;
class QGridLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

// What the company and hotel dictionaries share: the address boxes that serve as search criteria,
// new values and modified values at once; the list; add, modify and delete; and the chooser
// contract (with "Wybierz" enabled, every way of closing hands back the current row's key).
class AddressDictionary : public Form {
    Q_OBJECT
public:
    QLineEdit* Nazwa_E;
    QLineEdit* Kod_E;
    QLineEdit* Miasto_E;
    QLineEdit* Ulica_E;
    QLineEdit* NIP_E;
    QLineEdit* Tel_E;
    QPushButton* Szukaj_btn;
    QPushButton* Edytuj_Btn;   // "Modyfikuj"
    QPushButton* Dodaj_btn;
    QPushButton* Wybierz_btn;
    QPushButton* BitBtn3;      // "Koniec"
    DataGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Edytuj1;
    DataSet* IBQuery1;         // the list

    // Opens the dictionary to look up and edit its rows, without "Wybierz": nothing is chosen.
    void browse();
    void Pokaz();
    void Szukaj_btnClick();
    void Dodaj_btnClick();
    void Edytuj1Click();
    void Edytuj_BtnClick();
    void Wybierz_btnClick();
    void BitBtn3Click();

protected:
    AddressDictionary(const QString& caption, const QString& nameLabel, Database& db, QWidget* parent);
    // Finishes the layout; `extraBox` (the hotel's remarks) goes below the address boxes.
    void buildLayout(QWidget* extraBox);
    void done(int result) override;

    // The dictionary the window shows, and what its boxes hold.
    virtual AddressBook::Book book() const = 0;
    virtual AddressBook::Entry typedEntry() const;
    QString tableName() const { return AddressBook::table(book()); }
    QString keyField() const { return AddressBook::keyField(book()); }
    // The columns "Modyfikuj" writes, with the names of their boxes.
    virtual QList<ReadRow::Column> editedColumns() const;
    virtual void fillBoxes();               // from the current row
    virtual void clearBoxes();
    // Why the current row may not be deleted (rows that still use it); empty when it may.
    virtual QString usedBy(qint64 key) = 0;
    virtual QString deleteQuestion() const = 0;
    virtual QString defaultRowText() const = 0;
    virtual void FormClose();
    // Deletes the current row unless something still uses it; asks first.
    void deleteCurrent();
    // Forgets the row an earlier opening was editing.
    void resetEditing();
    qint64 currentKey() const;  // 0: an empty list

    Database& db;
    qint64 EditedId = 0;
    ReadRow edited_;            // the row being edited, as read: "Modyfikuj" writes it only while unchanged
    QGridLayout* boxes_;
    QVBoxLayout* buttons_;
};
