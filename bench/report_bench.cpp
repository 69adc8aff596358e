// Times the trip list printout for an employee with many listed trips: the main window's load of
// the list, the preview's first page (every page is laid out with it), and each export, with their
// ratio to the list's load.
// usage: bench_report [TRIPS...]   (default 1000 5000 10000)
#include "BenchSupport.h"
#include "platform/ui/Messages.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {
void measure(int trips)
{
    QTemporaryDir dir;
    prepareWorkingFolder(dir, trips * 2, trips * 2);  // half of them settled: the unsettled list holds `trips`
    QDir().mkpath(QStringLiteral("frm"));
    QFile::copy(QStringLiteral(FRM_DIR "/1.fr3"), QStringLiteral("frm/1.fr3"));

    Database db;
    Windows windows(db);
    TForm1& main = *windows.Form1;
    main.CurrentEmployeeId = benchEmployee(db);
    main.show();
    const double load = medianMs(3, [&] { main.Pokaz(); });
    main.IBQuery4->open(QStringLiteral("Select \"Imie\",\"Nazwisko\" from \"Pracownicy\" where \"ID_P\"='%1'").arg(main.CurrentEmployeeId));
    main.frxReport1->load(QStringLiteral("frm/1.fr3"));

    std::unique_ptr<ReportPreview> preview;
    // From "Drukuj Raport" to the first page painted: the report filled and laid out.
    const double first = medianMs(3, [&] {
        preview = std::make_unique<ReportPreview>(*main.frxReport1);
        preview->shownPage();
    });
    std::printf("\n%d listed trips (%lld kB of HTML), main window list: %.1f ms\n", main.IBQuery1->recordCount(),
                (long long)preview->html().size() / 1024, load);
    std::printf("  first preview page:   %8.1f ms  (%.1fx the list; all %d pages laid out)\n", first, first / load, preview->pageCount());
    using F = ReportExport::Format;
    for (const F format : {F::Csv, F::Xlsx, F::Ods, F::Pdf}) {
        const QString path = dir.filePath(QStringLiteral("raport.") + ReportExport::suffix(format));
        const double ms = medianMs(format == F::Pdf ? 1 : 3, [&] { ReportExport::write(format, preview->html(), path); });
        std::printf("  export %-4s           %8.1f ms  (%.1fx, %lld kB)\n", qPrintable(ReportExport::suffix(format).toUpper()), ms, ms / load,
                    (long long)QFileInfo(path).size() / 1024);
    }
    // "PDF" in the preview: its own pages (laid out while it was open) painted into the file.
    {
        const QString path = dir.filePath(QStringLiteral("podglad.pdf"));
        struct Quiet : MessageSink {
            void info(const QString&) override {}
            bool ask(const QString&, const QString&) override { return true; }
            void error(const QString& text) override { std::printf("  error: %s\n", qPrintable(text)); }
        } quiet;
        MessageSink* was = Messages::setSink(&quiet);
        const double ms = medianMs(1, [&] { preview->exportTo(F::Pdf, path); });
        Messages::setSink(was);
        std::printf("  PDF from the preview %8.1f ms  (%.1fx, %lld kB)\n", ms, ms / load, (long long)QFileInfo(path).size() / 1024);
    }
    preview.reset();
    QDir::setCurrent(QDir::tempPath());
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) sizes << std::atoi(argv[i]);
    if (sizes.isEmpty()) sizes = {1000, 5000, 10000};
    for (const int trips : sizes) measure(trips);
    return 0;
}
