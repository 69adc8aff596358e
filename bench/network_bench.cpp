// The program over a slow link: Debian's Firebird server on loopback, a proxy that delays every
// packet and counts round trips, and the real windows driven in-process through an office's
// everyday steps. Prints, per step, the round trips and the time at 0, 30 and 80 ms round trip time.
// usage: bench_network [DELAY_MS ...]   (default 0 30 80)
#include "BenchSupport.h"
#include "FirebirdServer.h"
#include "LatencyProxy.h"
#include "TestSupport.h"
#include "app/Windows.h"
#include "core/Login.h"
#include "core/Main.h"
#include "core/Start.h"
#include "invoices/Nowa_FV.h"
#include "platform/db/DataSet.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "statistics/ChartsForm.h"
#include "trips/Edycja_DEL.h"
#include "trips/Kilometrowka.h"
#include "trips/Roz_Del.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

namespace {
// One row of the result table: a step's label, the round trips the proxy counted during it, and
// its wall-clock time in milliseconds.
struct Step {
    QString name;
    long roundTrips = 0;
    double ms = 0;
};

// Marks the start and end of each step: round trips through the proxy and the time between.
class Steps {
public:
    explicit Steps(LatencyProxy& proxy) : proxy_(proxy) {}
    // Events already posted are handled before the counter and timer start, so work left over from
    // the previous step is not charged to this one.
    void begin(const QString& name)
    {
        QCoreApplication::processEvents();
        name_ = name;
        trips_ = proxy_.roundTrips();
        timer_.start();
    }
    void end()
    {
        QCoreApplication::processEvents();  // what the window posted for after its showing
        // Uses the name and start of the latest begin. Round trips are the difference of the
        // proxy's counter, e.g. 1250 at begin and 1268 now gives 18.
        done << Step{name_, proxy_.roundTrips() - trips_, timer_.nsecsElapsed() / 1e6};
    }
    QList<Step> done;

private:
    LatencyProxy& proxy_;
    QString name_;
    long trips_ = 0;
    QElapsedTimer timer_;
};

// One office day's steps at the proxy's present delay, on a fresh copy of the database.
QList<Step> walk(LatencyProxy& proxy, const QString& connection)
{
    Steps steps(proxy);
    ScriptedMessages messages;  // questions answered "yes": settle, add
    // A window's "open" step ends when it is shown; the script then saves in it as a user would.
    QMap<QString, std::function<void(QDialog&)>> inWindow;
    // Called with each dialog that ScriptedModal hands over, and returns 0 at once. The login form
    // is filled from ServerLogin and submitted, which begins the login step. Any other dialog
    // whose class is in inWindow ends the step that opened it, then runs its script. Other dialogs
    // record nothing.
    ScriptedModal modal([&](QDialog& d) {
        if (auto* login = qobject_cast<TLoginForm*>(&d)) {
            login->Uzytkownik->setText(ServerLogin.user);
            login->Haslo->setText(ServerLogin.password);
            steps.begin(QStringLiteral("Logowanie Enter → Start z listą"));
            login->Zaloguj->click();
            return 0;
        }
        // Dialogs are matched by class name, so the map's keys must equal the C++ class names,
        // e.g. TForm5.
        const auto it = inWindow.find(d.metaObject()->className());
        if (it == inWindow.end()) return 0;
        steps.end();
        it.value()(d);
        return 0;
    });
    // conf.txt is written in the current folder, which main set to the demo database's folder. The
    // Database created next is pointed through the proxy.
    QFile conf(QStringLiteral("conf.txt"));
    conf.open(QIODevice::WriteOnly);
    conf.write(connection.toUtf8());
    conf.close();

    Database db;
    Windows windows(db);
    TForm7& start = *windows.Form7;
    start.DeadlinesAtStart = true;
    start.show();
    // Closes the login step that the modal script began while the start window was being shown.
    steps.end();
    TForm1& main = *windows.Form1;
    // Triggers a main-window action by its object name. The window it opens reaches the modal
    // script, which ends the open step.
    auto menu = [&](const char* item) { main.findChild<QAction*>(QLatin1String(item))->trigger(); };
    auto save = [&](const QString& name, QAbstractButton* button) {
        steps.begin(name);
        button->click();
        steps.end();
    };
    // Runs once the main window is shown, after the Start Enter step has ended. Each opening is
    // begun here and ended by the modal script, which then runs that window's save step. The
    // switch back to unsettled is left untimed.
    inWindow.insert(QStringLiteral("TForm1"), [&](QDialog&) {
        steps.begin(QStringLiteral("Pokaż: Rozliczone"));
        main.RB_Roz->setChecked(true);
        steps.end();
        main.RB_Nroz->setChecked(true);
        steps.begin(QStringLiteral("Edycja Delegacji: otwarcie"));
        menu("EdytujDelegacje1");
        steps.begin(QStringLiteral("Nowa Faktura: otwarcie"));
        menu("NowaFaktura1");
        steps.begin(QStringLiteral("Kilometrówka: otwarcie"));
        menu("Kilometrwka1");
        steps.begin(QStringLiteral("Rozliczenie: otwarcie"));
        menu("RozliczenieDelegacji1");
        steps.begin(QStringLiteral("Zestawienia: otwarcie"));
        menu("Zestawienia1");
        // Pairs of menu object name and the label printed for that dictionary.
        for (const auto& [item, name] : {std::pair{"Staw1", "Stawki"}, {"DietyZagraniczne1", "Diety zagraniczne"}, {"KursyWalut1", "Kursy walut"},
                                         {"Hotele1", "Hotele"}, {"S1", "Firmy"}, {"Samochod", "Samochody"}}) {
            steps.begin(QStringLiteral("Słownik %1: otwarcie").arg(QLatin1String(name)));
            const int before = int(steps.done.size());
            menu(item);
            if (steps.done.size() == before) steps.end();  // a window shown without a script of its own
        }
    });
    inWindow.insert(QStringLiteral("TForm3"), [&](QDialog& d) { save(QStringLiteral("Edycja Delegacji: zapis"), static_cast<TForm3&>(d).BitBtn2); });
    inWindow.insert(QStringLiteral("TForm5"), [&](QDialog& d) {
        auto& f = static_cast<TForm5&>(d);
        // The invoice number includes the current time in milliseconds, so each delay's run enters
        // a different one.
        f.Edit1->setText(QStringLiteral("BENCH/%1").arg(QDateTime::currentMSecsSinceEpoch()));
        f.Edit3->setText(QStringLiteral("Paliwo ON"));
        f.Edit4->setText(QStringLiteral("123.45"));
        save(QStringLiteral("Nowa Faktura: dodanie"), f.BitBtn2);
    });
    inWindow.insert(QStringLiteral("TKilom_Form"), [&](QDialog& d) {
        auto& f = static_cast<TKilom_Form&>(d);
        f.ZEdit->setText(QStringLiteral("Warszawa"));
        f.DoEdit->setText(QStringLiteral("Radom"));
        f.LKEdit->setText(QStringLiteral("105"));
        save(QStringLiteral("Kilometrówka: dodanie odcinka"), f.AddBitBtn);
    });
    inWindow.insert(QStringLiteral("TForm4"), [&](QDialog& d) { save(QStringLiteral("Rozliczenie: rozlicz"), static_cast<TForm4&>(d).BitBtn2); });
    // Charts and dictionaries get empty scripts, so only their opening is timed.
    inWindow.insert(QStringLiteral("TChartsForm"), [](QDialog&) {});
    for (const char* dictionary : {"TStawki_Form", "TForeignRatesForm", "TExchangeRatesForm", "THotel", "TFirmy", "TForm11"})
        inWindow.insert(QLatin1String(dictionary), [](QDialog&) {});
    // Selects the first row of the start window's list, so Enter acts on that entry.
    start.IBQuery1->first();
    steps.begin(QStringLiteral("Start Enter → okno główne z listą i saldem"));
    start.BitBtn2Click();
    // Collected error messages are printed but do not stop the run; the steps measured so far are
    // still returned.
    if (!messages.errors().isEmpty()) std::fprintf(stderr, "errors: %s\n", qPrintable(messages.errors().join(QLatin1Char('|'))));
    return steps.done;
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> delays;
    for (int i = 1; i < argc; ++i) delays << std::atoi(argv[i]);
    if (delays.isEmpty()) delays = {0, 30, 80};
    // User-scope settings of both formats are redirected into a temporary folder, removed when
    // main returns, so the windows' saved settings stay out of the user's own.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());

    FirebirdServer server;
    // Without a running server, the benchmark prints the reason and exits with 0.
    if (!server.running()) {
        std::printf("skipped: %s\n", qPrintable(server.why));
        return 0;
    }
    // The demo database, copied afresh for each delay (the steps settle a trip and add rows).
    TestDb demo;
    DeliveredDb::fillDemo(demo.db());
    // The filling connection is closed before the file is copied and reopened through the proxy.
    demo.db().disconnect();
    // walk writes conf.txt relative to the current folder, so this must be set before the runs.
    QDir::setCurrent(QFileInfo(demo.path()).absolutePath());
    LatencyProxy proxy(server.portNumber());

    QList<QList<Step>> runs;
    for (const int delay : delays) {
        // A copy left from an earlier run is removed first, since QFile::copy does not overwrite
        // an existing file.
        const QString copy = QFileInfo(demo.path()).absoluteDir().filePath(QStringLiteral("NET_%1.GDB").arg(delay));
        QFile::remove(copy);
        QFile::copy(demo.path(), copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
        proxy.setRoundTripMs(delay);
        runs << walk(proxy, QStringLiteral("127.0.0.1/%1:%2").arg(proxy.port()).arg(copy));
    }
    std::printf("%-48s %6s", "step (Firebird server over a delaying proxy)", "trips");
    for (const int delay : delays) std::printf(" %8s", qPrintable(QStringLiteral("%1 ms").arg(delay)));
    std::printf("\n");
    // Rows follow the first run's steps by position, and the trips column comes from that run
    // only. A later run with fewer steps prints -1 for each missing one.
    for (int s = 0; s < runs.first().size(); ++s) {
        const Step& first = runs.first()[s];
        std::printf("%-48s %6ld", qPrintable(first.name.leftJustified(46)), first.roundTrips);
        for (const auto& run : runs) std::printf(" %8.0f", s < run.size() ? run[s].ms : -1.0);
        std::printf("\n");
    }
    return 0;
}
