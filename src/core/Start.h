#pragma once
#include <functional>
#include "staff/Employee.h"
#include "platform/net/FtpClient.h"
#include "schema/SchemaLadder.h"
#include "platform/ui/Widgets.h"

class DataGrid;
class DataSet;
class Database;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TChangeDB;
class TLoginForm;
class TForm10;

// "Start": connects to the database named in conf.txt, brings its schema up to date and lets the
// user choose the employee to work as. It is the main form: closing it ends the program.
class TForm7 : public Form, private SchemaLadder::Listener {
    Q_OBJECT
public:
    // Opens the main window for the employee chosen (with the car deadlines when asked). The start
    // window connects when it is made, before the main window is made and reads its list.
    using OpenMain = std::function<void(const Employee& employee, bool checkDeadlines)>;
    TForm7(Database& db, TChangeDB& changeDatabase, TForm10& staff, OpenMain openMain, QWidget* parent = nullptr);

    QLabel* Label1;
    DataGrid* DBGrid1;
    QPushButton* BitBtn2;   // "Wybierz"
    QPushButton* BitBtn3;   // "Koniec"
    QPushButton* Button1;   // "info"
    QPushButton* ZmienBaze; // "Zmień bazę…": shown only when the database could not be opened
    QPushButton* DodajPracownika;  // "Dodaj pracownika…": shown while the database has no employee
    QPlainTextEdit* conf;   // hidden buffer for small text files
    DataSet* IBQuery1;      // employee list
    FtpClient IdFTP1;       // the update server
    QString UpdateProgramPath;
    // The check starts this long after the window is shown, so that it is painted first.
    int UpdateDelayMs = 200;
    int VersionTimeLimitSeconds = 10;   // the whole exchange for the version file
    int ProgramTimeLimitSeconds = 300;  // the update program (a few megabytes)
    bool UpdatePending = false;         // a check is waiting to run after the window appeared
    bool DeadlinesAtStart = false;      // the program (not a test) shows the car deadlines after "Wybierz"
    bool LoginCancelled = false;        // "Koniec" in "Logowanie": the program ends at once
    TLoginForm* Login;                  // "Logowanie", before a server database is opened

    void FormCreate();
    void FormShow() override;
    void BitBtn2Click();
    void BitBtn3Click();
    void Button1Click();
    void ZmienBazeClick();
    // A new installation: the company name (when none is set yet), then the employee window.
    void DodajPracownikaClick();
    // Without this program's own connection only "Koniec" and the choice of another database remain.
    void showNoConnection(const QString& reason);

    // The update check: the server's version file, the update program, starting it.
    void UpdateCheck();
    void SprawdzenieVer();
    void Pobierz();
    bool Aktualizator();

private:
    // Reads the employees; with none, the window guides to adding the first one.
    void showEmployees();
    // One file from the update folder, with a progress window and "Anuluj".
    void download(const QString& remoteName, const QString& label, int timeLimitSeconds);
    // Each step of the schema ladder is shown to the user before it runs.
    void told(const QString& text) override;
    // Asks "Logowanie" until the server takes a login that may use the program; throws AppError when
    // the user chose "Koniec" or the login has no right to the program.
    void logIn(const QString& name);
    // Repairs a database file whose Polish sorting was made with another ICU version (or, for a
    // server, says what its administrator must do).
    void repairCollation();
    Database& db;
    TChangeDB& changeDatabase;
    TForm10& staff;
    OpenMain openMain;
};
