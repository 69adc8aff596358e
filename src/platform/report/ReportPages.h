#pragma once
#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

// A rendered report laid out on the pages of a printer or PDF file: each page carries, below the
// text, the date it was printed and "strona N z M"; tables repeat their header rows on every page.
//
// A long report is laid out a few pages at a time: its longest table is cut into runs of rows, each
// run laid out in a document of its own that starts where the previous full page ended. The first
// page is ready at once whatever the length, and the pages come out as one document would give them.
class ReportPages {
public:
    // `rowsPerPart` rows of the longest table are laid out at a time (0: the whole report at once).
    ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt = QDateTime::currentDateTime(),
                int rowsPerPart = 160);
    ~ReportPages();

    // The paper's margins a report starts with, in millimetres.
    static QMarginsF margins() { return {15, 12, 15, 12}; }

    // Pages laid out so far, and whether that is all of them.
    int knownCount() const { return int(pages_.size()); }
    bool complete() const { return next_ < 0; }
    // Lays out the next part; false once everything is laid out.
    bool layoutMore();
    // Lays out as far as page `page` (from 0); whether the report has that page.
    bool ensurePage(int page);
    // All pages (lays out the rest first).
    int count();

    // Paints page `page` (from 0; laid out) with a painter open on the device, or on an image with
    // the painter scaled to the device's resolution.
    void paint(QPainter& painter, int page) const;
    // Every page onto the device; `progress(page)` returning false stops early. Whether all were printed.
    bool printAll(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {});
    // The footer of a page: "Wydrukowano …" and "strona N z M" ("z …" while the count is not known).
    QString footer(int page) const;
    // Page size in device pixels.
    QSizeF pageSize() const { return {width_, bodyHeight_ + footerHeight_}; }

private:
    struct Part;
    struct Page {
        int part;   // which laid-out document
        int index;  // its page in that document
    };
    std::unique_ptr<QTextDocument> layOut(const QString& html) const;
    QString partHtml(int from, int to, bool first) const;

    QPagedPaintDevice& device_;
    QString printedAt_;
    int rowsPerPart_;
    double width_ = 0, bodyHeight_ = 0, footerHeight_ = 0;
    // The report cut around the rows of its longest table.
    QString head_, before_, tableOpen_, tableHead_, after_;
    QStringList rows_;
    bool split_ = false;  // cut around a table (laid out in parts when it is long)
    std::vector<std::unique_ptr<QTextDocument>> parts_;
    std::vector<Page> pages_;
    int next_ = 0;  // first row of the next part; -1 when complete
};
