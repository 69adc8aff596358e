// Times each chart of "Zestawienia" (the data the window reads for it, and the whole window's
// redraw) against the raw engine time of the same statements, for all employees and one year.
// usage: bench_charts [TRIPS [INVOICES [YEAR]]]   (defaults 100000, 1000000 and 2100)
#include "BenchSupport.h"
#include "app/Windows.h"
#include "statistics/ChartData.h"
#include "statistics/ChartsForm.h"
#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int trips = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int invoices = argc > 2 ? std::atoi(argv[2]) : 1000000;
    const int year = argc > 3 ? std::atoi(argv[3]) : 2100;
    QTemporaryDir dir;
    prepareWorkingFolder(dir, trips, invoices);

    Database db;
    Windows windows(db);
    using namespace ChartData;
    struct Chart {
        const char* name;
        QStringList statements;
        std::function<void()> data;
    };
    const Chart charts[] = {
        {"costs by month", monthlyCostsStatements(year, 0), [&] { monthlyCosts(db, year, 0); }},
        {"fuel by car", fuelStatements(year, 0), [&] { fuelByCar(db, year, 0); }},
        {"cities by costs", rankingStatements(year, 0, Subject::Cities, Measure::Costs, 10),
         [&] { ranking(db, year, 0, Subject::Cities, Measure::Costs); }},
        {"companies by amount", rankingStatements(year, 0, Subject::Companies, Measure::Costs, 10),
         [&] { ranking(db, year, 0, Subject::Companies, Measure::Costs); }},
    };
    std::printf("year %d, all employees\n", year);
    for (const Chart& c : charts) {
        rawAll(db, c.statements);  // warm the cache alike for both
        const double engine = medianMs(3, [&] { rawAll(db, c.statements); });
        const double data = medianMs(3, c.data);
        std::printf("  %-20s data %8.1f ms   engine %8.1f ms   ratio %.2f\n", c.name, data, engine, data / engine);
    }
    // The window as the user meets it: each tab drawn with its table.
    TChartsForm& form = *windows.ChartsForm;
    form.show();
    form.Rok->setValue(year);
    form.Pracownik->setCurrentIndex(0);
    for (int tab = 0; tab < form.Zakladki->count(); ++tab) {
        form.Zakladki->setCurrentIndex(tab);
        const double ms = medianMs(3, [&] { form.Pokaz(); });
        std::printf("  window tab %d (chart and table): %8.1f ms\n", tab, ms);
    }
    return 0;
}
