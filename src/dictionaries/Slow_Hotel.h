#pragma once
#include <optional>
#include "dictionaries/AddressDictionary.h"

class QPlainTextEdit;

// "Słownik Hoteli": the hotels of the trips; the hotel chooser of the trip screens, and a
// read-only view of one hotel.
class THotel : public AddressDictionary {
    Q_OBJECT
public:
    explicit THotel(Database& db, QWidget* parent = nullptr);

    qint64 SelectedHotelId = 0;  // in/out: the chosen hotel's key (0: none)
    int SingleHotelMode = 0;    // 1: the next opening shows only SelectedHotelId, read-only
    QPlainTextEdit* Uwagi_M;
    QAction* Usun1;             // "Usun"
    QAction* Uwagi1;            // "Uwagi"

    void FormShow() override;
    // Opens as the hotel chooser on `current`; returns the hotel on screen when the window closes
    // (closing without moving hands back `current`), nothing when the list is empty.
    std::optional<qint64> choose(qint64 current);
    // Shows the one hotel, read-only.
    void showOne(qint64 hotelId);
    void Usun1Click() { deleteCurrent(); }
    void Uwagi1Click();
    qint64 EditedHotelId() const { return EditedId; }
    // The hotel's name as every caller reads it (empty when there is no such hotel).
    static QString nameOf(Database& db, qint64 hotelId);

protected:
    AddressBook::Book book() const override { return AddressBook::Book::Hotels; }
    AddressBook::Entry typedEntry() const override;
    QList<ReadRow::Column> editedColumns() const override;
    void fillBoxes() override;
    void clearBoxes() override;
    QString usedBy(qint64 key) override;
    QString deleteQuestion() const override;
    QString defaultRowText() const override;
    void FormClose() override;
};
