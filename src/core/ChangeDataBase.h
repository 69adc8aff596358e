#pragma once
#include "platform/ui/Widgets.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Wybór bazy danych": chooses the database file the next start connects to (written to conf.txt).
class TChangeDB : public Form {
    Q_OBJECT
public:
    explicit TChangeDB(QWidget* parent = nullptr);

    // Opens on the database in use; whether another one was chosen for the next start.
    bool choose();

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
