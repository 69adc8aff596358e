#pragma once
#include <optional>
#include "platform/Edition.h"
#include "platform/ui/Widgets.h"

class ClickableLineEdit;
class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPushButton;

// "Miasto": finds a town by the beginning of its name and hands it to the trip screens. For a foreign
// trip it lists the places of that country already used and takes a new one typed ("Użyj wpisanej").
class TForm13 : public Form {
    Q_OBJECT
public:
    TForm13(Database& db, Edition edition, QWidget* parent = nullptr);

    QString SelectedCityName;   // out: the current row's name when the window closed

    ClickableLineEdit* MiastoEdit;
    QPushButton* BitBtn1;       // "Szukaj"
    QPushButton* BitBtn2;       // "Wybierz"
    QPushButton* Wpisana;       // "Użyj wpisanej": a place abroad typed, not listed yet
    QPushButton* BitBtn3 = nullptr;  // "Koniec" (second build only)
    QPushButton* BitBtn4 = nullptr;  // "Dodaj", never enabled (second build only)
    DataGrid* DBGrid1;
    DataSet* IBQuery1;

    void FormShow() override;
    // Opens on `current`; returns the city on screen when the window closes (closing without moving
    // hands back `current`), nothing when the list is empty.
    // `country`: the trip's country abroad (empty: a Polish town).
    std::optional<QString> choose(const QString& current, const QString& country = QString());
    void BitBtn1Click();
    void MiastoEditClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void WpisanaClick();
    void FormClose();

    // The first city (in the database's order) whose name starts with `prefix`, any letter case;
    // empty when none does.
    static QString firstStartingWith(Database& db, const QString& prefix);

protected:
    void done(int result) override;

private:
    void open(const QString& pattern);
    Database& db;
    QLabel* label_;
    QString country_;
    bool typed_ = false;
};
