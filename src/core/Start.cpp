#include "core/Start.h"
#include "platform/db/Conf.h"
#include "staff/Employees.h"
#include "core/ChangeDataBase.h"
#include <QRegularExpression>
#include "schema/SchemaLadder.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/net/FtpError.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include <QDir>
#include <QFile>
#include <QTimer>
#include "core/Company.h"
#include "core/Login.h"
#include <QSettings>
#include "platform/report/Report.h"
#include "staff/Nowy.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm7::TForm7(Database& db, TChangeDB& changeDatabase, TForm10& staff, OpenMain openMain, QWidget* parent)
    : Form(QStringLiteral("Start"), parent), db(db), changeDatabase(changeDatabase), staff(staff), openMain(std::move(openMain))
{
    IBQuery1 = new DataSet(db, this);
    Label1 = new QLabel(QStringLiteral("Wybierz pracownika"), this);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setWordWrap(true);
    Button1 = new QPushButton(QStringLiteral("info"), this);
    Button1->setAutoDefault(false);
    Button1->setMaximumWidth(50);
    DBGrid1 = new DataGrid(*IBQuery1, this);
    DBGrid1->setColumns({{QStringLiteral("Imie"), QString(), true, 140},
                         {QStringLiteral("Nazwisko"), QString(), true, 180},
                         {QStringLiteral("Stanowisko"), QString(), true, 200},
                         {QStringLiteral("ID_P"), QString(), false, 40}});
    BitBtn2 = new QPushButton(QStringLiteral("Wybierz"), this);
    BitBtn2->setDefault(true);
    BitBtn3 = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn3->setAutoDefault(false);
    ZmienBaze = new QPushButton(QStringLiteral("Zmień bazę…"), this);
    ZmienBaze->setAutoDefault(false);
    ZmienBaze->hide();
    DodajPracownika = new QPushButton(QStringLiteral("Dodaj pracownika…"), this);
    DodajPracownika->setAutoDefault(false);
    DodajPracownika->hide();
    conf = new QPlainTextEdit(this);
    conf->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Label1, 1);
    top->addWidget(Button1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ZmienBaze);
    buttons->addWidget(DodajPracownika);
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    resize(600, 400);

    connect(BitBtn2, &QPushButton::clicked, this, guarded([this] { BitBtn2Click(); }));
    connect(DBGrid1, &DataGrid::cellDoubleClicked, this, guarded([this] { BitBtn2Click(); }));
    connect(BitBtn3, &QPushButton::clicked, this, guarded([this] { BitBtn3Click(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(ZmienBaze, &QPushButton::clicked, this, guarded([this] { ZmienBazeClick(); }));
    connect(DodajPracownika, &QPushButton::clicked, this, guarded([this] { DodajPracownikaClick(); }));
    // The start window ends the program, whichever way it is closed.
    connect(this, &QDialog::finished, this, [this] { this->db.disconnect(); });

    Login = new TLoginForm(this);
    try {
        FormCreate();
    } catch (const AppError& e) {
        if (!LoginCancelled) showNoConnection(e.text());  // "Koniec" in "Logowanie" ends the program without a word
    }
}

void TForm7::showNoConnection(const QString& reason)
{
    // A file held by another copy of the program (or any other process of the embedded engine).
    const bool locked = reason.contains(QLatin1String("already opened"), Qt::CaseInsensitive)
                        || reason.contains(QLatin1String("lock"), Qt::CaseInsensitive);
    const QString text = locked ? QStringLiteral("Baza danych jest już otwarta w innym programie (na przykład w drugim oknie Delegacji). "
                                                 "Zamknij tamten program i uruchom ten ponownie.\n\n")
                                          + reason
                                    : QStringLiteral("Nie można otworzyć bazy danych.\n\n") + reason;
    Label1->setText(locked ? QStringLiteral("Baza danych jest już otwarta w innym programie") : QStringLiteral("Brak połączenia z bazą danych"));
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn2, Button1, DBGrid1}) w->setEnabled(false);
    ZmienBaze->show();
    BitBtn3->setDefault(true);
    Messages::error(text);
}

void TForm7::ZmienBazeClick()
{
    if (changeDatabase.choose()) {
        Messages::info(QStringLiteral("Nowa baza danych zostanie użyta przy następnym uruchomieniu programu."));
        done(QDialog::Rejected);
    }
}

void TForm7::told(const QString& text) { Messages::info(text); }

void TForm7::repairCollation()
{
    // A database moved from a system with another version of the Unicode library (ICU) attaches,
    // but every statement on a name sorted the Polish way fails: "COLLATION PL_PL for CHARACTER SET
    // UTF8 is not installed". The engine's own tool rebuilds what depends on that version.
    try {
        Employees::probeCollation(db);
        return;
    } catch (const AppError& e) {
        // Any other refusal is met where it matters; this probe looks only for the collation.
        if (!e.text().contains(QLatin1String("is not installed")) || !e.text().contains(QLatin1String("COLLATION"))) return;
    }
    const QString name = db.name();
    if (db.onServer())
        throw AppError(QStringLiteral("Baza danych na serwerze została utworzona przy innej wersji biblioteki ICU (porządek polskich liter) "
                                      "niż ta, której używa serwer. Administrator serwera powinien: zrobić kopię bazy (gbak), poprosić "
                                      "wszystkich o zamknięcie programu, a potem na serwerze wykonać: gfix -icu -user SYSDBA %1 "
                                      "(poda hasło). Potem program zadziała jak dawniej.").arg(name.section(QLatin1Char(':'), 1)));
    // A file of this workstation: repaired with the file to itself, after a copy of it.
    db.disconnect();
    QDir().mkpath(QStringLiteral("backup"));
    const QString copy = QStringLiteral("backup/DELEGACJA_przed_naprawa.GDB");
    Files::copyAtomically(name, copy);
    Process::run(QStringLiteral("gfix"), {QStringLiteral("-icu"), QStringLiteral("-user"), db.credentials().user, name});
    db.connect(name);
    Messages::info(QStringLiteral("Baza danych pochodziła z systemu z inną wersją biblioteki ICU (porządek polskich liter) i została do "
                                  "niego dostosowana. Kopia bazy sprzed naprawy: %1.").arg(copy));
}

void TForm7::FormCreate()
{
    // The login's checks are one step: their reads share one transaction.
    const Database::ReadStep step;
    // conf.txt holds the database name, byte for byte: a file path or host:path.
    QFile file(QStringLiteral("conf.txt"));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku conf.txt: ") + file.errorString());
    // A line break or spaces that a text editor added at the end are not part of the name.
    static const QRegularExpression trailing(QStringLiteral("[\\s]+$"));
    conf->setPlainText(QString::fromUtf8(file.readAll()).remove(trailing));
    const QString name = conf->toPlainText();
    // A server asks each person for their own login (the program carries no server password);
    // a database file opened by the embedded engine needs none.
    if (Database::isServerName(name) && db.credentials().password.isEmpty())
        logIn(name);
    else
        db.connect(name);
    repairCollation();
}

void TForm7::logIn(const QString& name)
{
    QSettings settings;
    QString lastUser = settings.value(QStringLiteral("Logowanie/uzytkownik")).toString();
    for (;;) {
        const std::optional<Credentials> login = Login->ask(name, lastUser);
        if (!login) {
            LoginCancelled = true;
            throw AppError(QStringLiteral("Nie zalogowano do serwera bazy danych."));
        }
        db.setCredentials(*login);
        try {
            db.connect(name);
            settings.setValue(QStringLiteral("Logowanie/uzytkownik"), login->user);
        } catch (const AppError& e) {
            db.setCredentials(Credentials::embedded());
            if (!Database::isLoginRefused(e.text())) throw;
            Messages::error(QStringLiteral("Nieprawidłowa nazwa użytkownika lub hasło. Spróbuj ponownie."));
            lastUser = login->user;
            continue;
        }
        if (db.mayUseProgram()) return;
        const QString user = login->user;
        db.disconnect();
        throw AppError(QStringLiteral("Użytkownik %1 nie ma uprawnień do programu Delegacje (rola %2). Poproś administratora bazy, "
                                      "aby mu ją nadał.").arg(user, QLatin1String(Database::ProgramRole)));
    }
}

void TForm7::FormShow()
{
    // What a backup cut off last time (the program killed, the power gone) left beside it.
    Files::removeLeftovers(QStringLiteral("backup/DELEGACJA_kopia.GDB"));
    if (!db.isConnected()) return;  // said when the connection failed; nothing to read
    SchemaLadder(db, *this).run();
    Report::setCommonValue(QStringLiteral("NazwaFirmy"), Company::name(db));
    showEmployees();
    // The check runs once the window and its list are on screen; it never holds up the start.
    // Asked only of a build with an update server (the switch is read once the server is known).
    if (IdFTP1.configured() && Conf::updateCheck(db) && !UpdatePending) {
        UpdatePending = true;
        QTimer::singleShot(UpdateDelayMs, this, guarded([this] { UpdateCheck(); }));
    }
}

namespace {
const QStringList UpdateFolders = {QStringLiteral("_Kastrel"), QStringLiteral("Delegacje")};
const char* const VersionFile = "Ver.txt";
const char* const UpdateProgram = "delegacje_upg.exe";

// A failed connect or login is announced before its error, as the update check always did.
void announceConnectionFailure(const FtpError& e)
{
    if (e.connection()) Messages::info(QStringLiteral("blad polaczenia"));
}
}

void TForm7::download(const QString& remoteName, const QString& label, int timeLimitSeconds)
{
    try {
        Ui::runWithProgress(label, [&](const std::atomic_bool& cancelled) {
            IdFTP1.download(UpdateFolders, remoteName, remoteName, timeLimitSeconds, &cancelled);
        }, this);
    } catch (const FtpError& e) {
        announceConnectionFailure(e);
        throw;
    }
}

void TForm7::SprawdzenieVer()
{
    download(QLatin1String(VersionFile), QStringLiteral("Sprawdzanie dostępności nowej wersji programu…"), VersionTimeLimitSeconds);
}

void TForm7::Pobierz()
{
    download(QLatin1String(UpdateProgram), QStringLiteral("Pobieranie programu aktualizacji…"), ProgramTimeLimitSeconds);
    // The download is a plain file; the update program runs only once it may be executed.
    Files::makeExecutable(QLatin1String(UpdateProgram));
    UpdateProgramPath = QLatin1String(UpdateProgram);
}

bool TForm7::Aktualizator()
{
    if (Process::startDetached(UpdateProgramPath)) return true;
    Messages::error(QStringLiteral("Nie można uruchomić programu aktualizacji ") + UpdateProgramPath);
    return false;
}

void TForm7::UpdateCheck()
{
    struct Finished {
        bool& pending;
        ~Finished() { pending = false; }
    } finished{UpdatePending};
    // A build without an update server asks nothing of the network, whatever the switch says.
    if (!IdFTP1.configured() || !isVisible()) return;
    try {
        SprawdzenieVer();
    } catch (const FtpError& e) {
        if (e.cancelled()) return;  // the user's choice: nothing to report
        throw;
    }
    QFile file{QString::fromLatin1(VersionFile)};
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(QLatin1String(VersionFile), file.errorString()));
    conf->setPlainText(QString::fromUtf8(file.readAll()));
    if (!Text::isNewerVersion(conf->toPlainText(), Conf::version(db).value_or(QString()))) return;
    if (!Messages::ask(QStringLiteral("Czy pobrac poprawki?"), QStringLiteral("Potwierdzenie"))) return;
    try {
        Pobierz();
    } catch (const FtpError& e) {
        if (e.cancelled()) return;
        throw;
    }
    // The update program replaces this installation: the program ends once it has started.
    if (Aktualizator()) done(QDialog::Accepted);
}

void TForm7::showEmployees()
{
    IBQuery1->close();
    Employees::openAll(*IBQuery1);
    const bool none = IBQuery1->recordCount() == 0;
    Label1->setText(none ? QStringLiteral("W bazie nie ma jeszcze pracowników: dodaj pierwszego przyciskiem „Dodaj pracownika…”.")
                         : QStringLiteral("Wybierz pracownika"));
    DodajPracownika->setVisible(none);
    BitBtn2->setEnabled(!none);
    DodajPracownika->setDefault(none);
    BitBtn2->setDefault(!none);
    if (none) DodajPracownika->setFocus();
    else DBGrid1->setFocus();
}

void TForm7::DodajPracownikaClick()
{
    if (Company::name(db).isEmpty()) {
        const auto name = Ui::askText(this, QStringLiteral("Nazwa firmy"),
                                      QStringLiteral("Nazwa firmy (w tytule okna programu i na wydrukach; można ją zmienić w menu Opcje):"),
                                      QString(), Company::MaxLength);
        if (name && !name->trimmed().isEmpty()) {
            Company::setName(db, *name);
            Report::setCommonValue(QStringLiteral("NazwaFirmy"), Company::name(db));
        }
    }
    staff.open(0);  // nobody works in the program yet: nobody is protected from deletion
    showEmployees();
}

void TForm7::BitBtn2Click()
{
    if (!db.isConnected()) return;  // no database: no main window, no file commands
    if (IBQuery1->recordCount() == 0 || IBQuery1->currentRow() < 0) return;  // nobody chosen: nobody to work as
    const Employee employee{IBQuery1->fieldByName(QStringLiteral("ID_P")).asInteger(),
                            IBQuery1->fieldByName(QStringLiteral("Imie")).asString() + QLatin1Char(' ')
                                + IBQuery1->fieldByName(QStringLiteral("Nazwisko")).asString()};
    hide();
    openMain(employee, DeadlinesAtStart);
    done(QDialog::Accepted);  // hidden windows ignore close(); done() always ends the start window
}

void TForm7::BitBtn3Click()
{
    db.disconnect();
    done(QDialog::Rejected);
}

void TForm7::Button1Click()
{
    const QString version = Conf::version(db).value_or(QString());
    QString server = db.serverVersion();
    if (server.isEmpty()) server = QStringLiteral("nieznana");
    Messages::info(QStringLiteral("wersja aplikacji: ") + version + QLatin1Char('\r') + QStringLiteral("wersja serwera: ")
                   + server);
    // Back to the list: Down and Enter choose the employee the user sees.
    DBGrid1->setFocus();
}
