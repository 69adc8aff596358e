#pragma once
#include "platform/ui/Widgets.h"

class Database;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Windows;

// "Wybór bazy danych": chooses the database file the next start connects to (written to conf.txt).
class TChangeDB : public Form {
    Q_OBJECT
public:
    TChangeDB(Database& db, Windows& windows, QWidget* parent = nullptr);

    int DatabaseChanged = 0;     // out: 1 when another database was chosen

    QLabel* Label1;
    QLineEdit* DBDir;
    QPushButton* BitBtn1;        // "Przeglądaj"
    QPushButton* ChangeBitBtn;   // "Wykonaj"
    QPushButton* CancelBitBtn;   // "Anuluj"
    QPlainTextEdit* conf;        // the text conf.txt will hold

    void BitBtn1Click();
    void ChangeBitBtnClick();
    void CancelBitBtnClick();

private:
    QString lastChosen_;
};
