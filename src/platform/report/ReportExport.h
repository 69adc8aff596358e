#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class ReportPages;

// Exports of a rendered report. The spreadsheet and CSV exports take the report's HTML tables row
// by row, so a template decides what its export holds.
namespace ReportExport {
enum class Format { Pdf, Csv, Xlsx, Ods };

struct Table {
    QStringList titles;  // the report's lines of text above the table (its heading)
    int headerRows = 0;
    QList<QStringList> rows;
};
QList<Table> tables(const QString& html);
// A template asks for landscape pages with <meta name="orientation" content="landscape">.
QPageLayout::Orientation orientation(const QString& html);
// A cell that spreadsheets should hold as a number ("12", "-3.50"; not "007" or "1/2026").
bool isNumber(const QString& cell);
// A cell holding an amount ("105.25": two decimals) or a date ("2026-03-02").
bool isMoney(const QString& cell);
bool isDate(const QString& cell);

// Writes the export completely or not at all; throws AppError on failure.
// A PDF calls `progress(page)` before each page; false stops it (AppError, no file written).
void write(Format format, const QString& html, const QString& path, const QString& title = QString(),
           const std::function<bool(int page)>& progress = {});
// The pages a preview has laid out for `laidOutFor` (its printer), painted into a PDF of the same paper
// and resolution: no second layout of the document.
void writePdf(ReportPages& pages, const QPagedPaintDevice& laidOutFor, const QString& path, const QString& title,
              const std::function<bool(int page)>& progress = {});
QString fileFilter(Format format);
QString suffix(Format format);
}
