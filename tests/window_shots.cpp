// Pictures of every window as a user meets it, for looking at (not a test): over a copy of the
// delivered database with the demo data, the start window chooses the first employee, and every
// menu item and button of the main window, and every button of the windows they open, is pressed
// once. Questions are answered "No"; messages are written to messages.txt.
//   window_shots OUTPUT_FOLDER
#include "TestSupport.h"
#include "trips/ClosedTrips.h"
#include "trips/TripHistory.h"
#include "platform/ui/ChangeHistoryForm.h"
#include "platform/report/ReportPreview.h"
#include "WindowWalk.h"
#include "Schema.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "core/Login.h"
#include "core/Start.h"
#include "core/Users.h"
#include "platform/db/Statement.h"
#include "trips/Roz_Del.h"
#include "statistics/ChartsForm.h"
#include "platform/report/ReportExport.h"
#include <QComboBox>
#include <QTabWidget>
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Polish.h"
#include "invoices/ImportEFaktur.h"
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QThread>

namespace {
QString outDir;
QFile* shotLog = nullptr;

void shoot(QWidget& w, const QString& name)
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^\\w]+")), QStringLiteral("_"));
    w.grab().save(QDir(outDir).filePath(file + QStringLiteral(".png")));
    QTextStream(shotLog) << "window " << name << " " << w.width() << "x" << w.height() << "\n";
    // Every window fits the screen it opens on, the title bar included (1366×768 is the smallest in use).
    if (w.isWindow() && w.screen() && !w.screen()->availableGeometry().contains(w.frameGeometry()))
        QTextStream(shotLog) << "TOO BIG for the screen: " << name << " " << w.frameGeometry().width() << "x" << w.frameGeometry().height() << "\n";
}

class Silent : public MessageSink {
public:
    void info(const QString& t) override { QTextStream(shotLog) << "info: " << t << "\n"; }
    bool ask(const QString& t, const QString&) override
    {
        QTextStream(shotLog) << "ask: " << t << "\n";
        return false;
    }
    void error(const QString& t) override { QTextStream(shotLog) << "error: " << t << "\n"; }
};

class NoFiles : public FileChooser {
public:
    QString open(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    QString save(QWidget*, const QString&, const QString&, const QString&) override { return QString(); }
    // The e-invoice import is pictured with the sample e-invoices of the tests.
    QStringList openMany(QWidget*, const QString&, const QString&, const QString&) override
    {
        QStringList files;
        for (const QString& f : QDir(QStringLiteral(EINVOICES_DIR)).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
            files << QStringLiteral(EINVOICES_DIR "/") + f;
        return files;
    }
};

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Ui::speakPolish();
    outDir = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots")).absolutePath();
    QDir().mkpath(outDir);
    QFile messages(QDir(outDir).filePath(QStringLiteral("messages.txt")));
    messages.open(QIODevice::WriteOnly);
    shotLog = &messages;

    TestDb t;
    DeliveredDb::fillDemo(t.db());
    t.db().disconnect();
    t.makeWorkingFolder();
    QDir().mkpath(QStringLiteral("frm"));
    for (const QString& f : QDir(QStringLiteral(FRM_DIR)).entryList(QDir::Files))
        QFile::copy(QDir(QStringLiteral(FRM_DIR)).filePath(f), QStringLiteral("frm/") + f);

    Silent silent;
    Messages::setSink(&silent);
    NoFiles noFiles;
    FileDialogs::setChooser(&noFiles);
    WindowWalk walk;
    walk.met = [](QDialog& d, const QString& title) { shoot(d, title); };
    walk.log = [](const QString& line) { QTextStream(shotLog) << line << "\n"; };
    Database db;
    Windows windows(db);
    TForm7& start = *windows.Form7;
    // The login a server database asks for, as it first appears.
    TLoginForm& login = *start.Login;
    login.Label1->setText(QStringLiteral("Baza danych na serwerze: serwer.firma.local:/var/lib/firebird/3.0/data/DELEGACJA.GDB"));
    login.Uzytkownik->setText(QStringLiteral("anna"));
    login.show();
    shoot(login, QStringLiteral("Logowanie"));
    login.hide();
    // The users of a server database, as its administrator sees them (here: the embedded engine's).
    TUsersForm& users = *windows.Form1->Uzytkownicy;
    users.show();
    shoot(users, QStringLiteral("Użytkownicy"));
    users.hide();
    start.show();
    shoot(start, QStringLiteral("Start"));
    start.BitBtn2Click();  // the main window, through the handler
    // The settlement of the demo's trip to Germany, and its printout.
    TForm4& settlement = *windows.Form4;
    if (!db.isConnected()) db.connect(t.path());  // the main window's end closed the connection
    Statement abroad(db);
    abroad.exec(QStringLiteral("select \"ID_D\" from \"DelegacjeZagraniczne\""));
    settlement.TripId = abroad.asInteger();
    settlement.EmployeeId = windows.Form1->CurrentEmployeeId;
    settlement.TripNumber = QStringLiteral("(podróż do Niemiec)");
    settlement.TripCity = QStringLiteral("Berlin");
    settlement.show();
    shoot(settlement, QStringLiteral("Rozliczenie zagraniczne"));
    settlement.BitBtn3Click();
    // Settled, then corrected: the trip's history and the printout that names the correction.
    settlement.BitBtn2Click();
    db.action([&] {
        ClosedTrips::open(db, {settlement.TripId});
        Statement(db).exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Zaliczka\"=\"Zaliczka\"+50 where \"ID_D\"=%1").arg(settlement.TripId));
    });
    settlement.show();
    {
        // This printout goes to a PDF to be looked at as a page.
        struct ToPdf : ModalHandler {
            int show(QDialog& d) override
            {
                if (auto* preview = qobject_cast<ReportPreview*>(&d))
                    preview->exportTo(ReportExport::Format::Pdf, QDir(outDir).filePath(QStringLiteral("rozliczenie_po_korekcie.pdf")));
                return 0;
            }
        } toPdf;
        ModalHandler* walking = ModalHost::setHandler(&toPdf);
        settlement.BitBtn3Click();
        ModalHost::setHandler(walking);
    }
    settlement.hide();
    TChangeHistoryForm& history = *windows.Form1->Historia;
    history.What = QStringLiteral("Delegacja ") + settlement.TripNumber;
    history.Lines = ChangeTrail::ofTrip(settlement.TripId);
    history.show();
    shoot(history, QStringLiteral("Historia zmian"));
    history.hide();
    // "Zestawienia" of all employees: each chart, and the printout of the last.
    TChartsForm& charts = *windows.ChartsForm;
    charts.show();
    charts.Pracownik->setCurrentIndex(0);
    for (int tab = 0; tab < charts.Zakladki->count(); ++tab) {
        charts.Zakladki->setCurrentIndex(tab);
        shoot(charts, QStringLiteral("Zestawienia – ") + charts.Zakladki->tabText(tab).remove(QLatin1Char('&')));
    }
    charts.Miara->setCurrentIndex(1);
    shoot(charts, QStringLiteral("Zestawienia – koszty miejscowości"));
    charts.DrukujBtnClick();
    // The chart's PDF, to be looked at as a page (pdftoppm).
    ReportExport::write(ReportExport::Format::Pdf, charts.document(), QDir(outDir).filePath(QStringLiteral("zestawienie.pdf")));
    charts.hide();
    // The import table as the whole company's (the invoices fetched from KSeF), with every purchase shown.
    TImportEFaktur company(db, windows.Form1->CurrentEmployeeId, nullptr, TImportEFaktur::Scope::Company);
    company.load(noFiles.openMany(nullptr, QString(), QString(), QString()));
    company.show();
    shoot(company, QStringLiteral("Import e-faktur (firma)"));
    company.Wszystkie->setChecked(true);
    shoot(company, QStringLiteral("Import e-faktur (firma, wszystkie)"));
    return 0;
}
