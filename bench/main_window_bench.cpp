// Times the main window's reload (trip list + balance) for one employee with many trips and
// invoices, against the raw engine time of the same statements.
// usage: bench_main_window [TRIPS [INVOICES]]   (defaults 5000 and 50000)
#include "BenchSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRadioButton>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int trips = argc > 1 ? std::atoi(argv[1]) : 5000;
    const int invoices = argc > 2 ? std::atoi(argv[2]) : 50000;
    QTemporaryDir dir;
    prepareWorkingFolder(dir, trips, invoices);

    Database db;
    Windows windows(db);
    TForm1& main = *windows.Form1;
    main.CurrentEmployeeId = benchEmployee(db);
    main.CurrentEmployeeName = QStringLiteral("Test Wydajności");

    const int runs = 7;
    const double show = medianMs(runs, [&] {
        main.show();
        main.hide();
    });
    const double settled = medianMs(runs, [&] {
        main.RB_Roz->setChecked(true);
        main.RB_Nroz->setChecked(true);
    }) / 2;
    const double rawList = medianMs(runs, [&] { raw(db, main.tripListSql(false, false, false)); });
    main.show();
    const double rawBalance = medianMs(runs, [&] { raw(db, main.IBQuery3->sql()); });
    std::printf("listed rows: %d\n", main.IBQuery1->recordCount());
    std::printf("show (list + balance): %8.1f ms   raw list + balance: %8.1f ms   ratio %.2f\n", show, rawList + rawBalance,
                show / (rawList + rawBalance));
    std::printf("radio switch (one reload + balance): %8.1f ms\n", settled);
    return 0;
}
