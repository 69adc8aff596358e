#pragma once
#include <optional>
#include "platform/Edition.h"
#include "platform/ui/Widgets.h"

class ClickableLineEdit;
class DataGrid;
class DataSet;
class Database;
class QPushButton;

// "Miasto": finds a town by the beginning of its name and hands it to the trip screens.
class TForm13 : public Form {
    Q_OBJECT
public:
    TForm13(Database& db, Edition edition, QWidget* parent = nullptr);

    QString SelectedCityName;   // out: the current row's name when the window closed

    ClickableLineEdit* MiastoEdit;
    QPushButton* BitBtn1;       // "Szukaj"
    QPushButton* BitBtn2;       // "Wybierz"
    QPushButton* BitBtn3 = nullptr;  // "Koniec" (second build only)
    QPushButton* BitBtn4 = nullptr;  // "Dodaj", never enabled (second build only)
    DataGrid* DBGrid1;
    DataSet* IBQuery1;

    void FormShow() override;
    // Opens on `current`; returns the city on screen when the window closes (closing without moving
    // hands back `current`), nothing when the list is empty.
    std::optional<QString> choose(const QString& current);
    void BitBtn1Click();
    void MiastoEditClick();
    void BitBtn2Click();
    void BitBtn3Click();
    void FormClose();

    // The first city (in the database's order) whose name starts with `prefix`, any letter case;
    // empty when none does.
    static QString firstStartingWith(Database& db, const QString& prefix);

protected:
    void done(int result) override;

private:
    void open(const QString& pattern);
    Database& db;
};
