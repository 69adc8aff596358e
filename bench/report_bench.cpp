// Times preparing the trip list report (template filled from the displayed list) for an employee
// with many trips, and extracting its tables for the spreadsheet exports.
// usage: bench_report [TRIPS]   (default 2000)
#include "BenchSupport.h"
#include "app/Windows.h"
#include "core/Main.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include <QApplication>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTextDocument>
#include <QSqlQuery>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int trips = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir dir;
    prepareWorkingFolder(dir, trips * 2, trips * 2);  // half of them settled: the unsettled list holds `trips`
    QDir().mkpath(QStringLiteral("frm"));
    QFile::copy(QStringLiteral(FRM_DIR "/1.fr3"), QStringLiteral("frm/1.fr3"));

    Database db;
    Windows windows(db);
    TForm1& main = *windows.Form1;
    main.CurrentEmployeeId = benchEmployee(db);
    main.show();
    main.IBQuery4->open(QStringLiteral("Select \"Imie\",\"Nazwisko\" from \"Pracownicy\" where \"ID_P\"='%1'").arg(main.CurrentEmployeeId));
    main.frxReport1->load(QStringLiteral("frm/1.fr3"));

    QString html;
    const double render = medianMs(7, [&] { html = main.frxReport1->render(); });
    const double tables = medianMs(3, [&] { ReportExport::tables(html); });
    std::printf("listed trips: %d, report HTML: %lld kB\n", main.IBQuery1->recordCount(), (long long)html.size() / 1024);
    std::printf("prepare report: %8.1f ms\n", render);
    std::printf("tables for export: %8.1f ms\n", tables);
    QPrinter printer(QPrinter::HighResolution);
    QElapsedTimer t; t.start();
    QTextDocument doc; doc.documentLayout()->setPaintDevice(&printer);
    doc.setHtml(html);
    std::printf("setHtml: %lld ms\n", t.restart());
    doc.setPageSize(QSizeF(9000, 13000));
    std::printf("pageSize: %lld ms\n", t.restart());
    std::printf("pages %d: %lld ms\n", doc.pageCount(), t.restart());
    return 0;
}
