#pragma once
#include <QDateTime>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;
class ReportTable;

// A rendered report laid out on the pages of a printer or PDF file: each page carries, below the
// text, the date it was printed and "strona N z M"; tables repeat their header rows on every page.
//
// A report is laid out by QTextDocument, except for a long table (a list of thousands of trips or
// invoices): that one the program pages and paints itself (ReportTable), between the text above it
// and the text below it as the document lays them out. So the first page of any report, all its pages
// and a PDF of them take a fraction of the time a document of thousands of rows would.
class ReportPages {
public:
    // A table of at least `ownTableFrom` rows is paged by the program (0: the document lays out all).
    ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt = QDateTime::currentDateTime(),
                int ownTableFrom = 200);
    ~ReportPages();

    // The paper's margins a report starts with, in millimetres.
    static QMarginsF margins() { return {15, 12, 15, 12}; }

    int count() const { return int(pages_.size()); }
    // Whether a long table is paged by the program (rather than by the document).
    bool ownTable() const { return table_ != nullptr; }

    // Paints page `page` (from 0) with a painter open on the device, or on an image with the painter
    // scaled to the device's resolution.
    void paint(QPainter& painter, int page) const;
    // Every page onto the device; `progress(page)` returning false stops early. Whether all were printed.
    bool printAll(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {}) const;
    // The footer of a page: "Wydrukowano …" and "strona N z M".
    QString footer(int page) const;
    // Page size in device pixels.
    QSizeF pageSize() const { return {width_, bodyHeight_ + footerHeight_}; }

private:
    // What goes on a page, top to bottom: bands of the laid-out document and runs of the long table.
    struct Band {
        double at = 0;                  // where on the page it starts
        double docTop = 0, docBottom = 0;  // a band of the document
        int from = -1, to = -1;         // or the table's rows [from, to)
    };
    using Page = std::vector<Band>;
    std::unique_ptr<QTextDocument> layOut(const QString& html) const;
    bool pageOwnTable(const QString& html, int ownTableFrom);

    QPagedPaintDevice& device_;
    QString printedAt_;
    double width_ = 0, bodyHeight_ = 0, footerHeight_ = 0;
    std::unique_ptr<QTextDocument> doc_;  // the report, or the text around its long table
    std::unique_ptr<ReportTable> table_;
    std::vector<Page> pages_;
};
