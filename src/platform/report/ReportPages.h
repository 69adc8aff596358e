#pragma once
#include <QDateTime>
#include <QMarginsF>
#include <QString>
#include <QTextDocument>
#include <functional>

class QPagedPaintDevice;
class QPainter;

// A rendered report laid out on the pages of a printer or PDF file: each page carries, below the
// text, the date it was printed and "strona N z M". Tables repeat their header rows on every page.
class ReportPages {
public:
    ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt = QDateTime::currentDateTime());
    int count() const { return count_; }
    // The paper's margins a report starts with, in millimetres.
    static QMarginsF margins() { return {15, 12, 15, 12}; }
    // Paints page `page` (from 0) with a painter open on the device.
    void paint(QPainter& painter, int page) const;
    // Every page onto the device, one after the other; `progress(page)` returning false stops early.
    // Returns whether all pages were printed.
    bool printAll(QPagedPaintDevice& device, const std::function<bool(int page)>& progress = {}) const;
    // The footer text of a page, as printed.
    QString footer(int page) const;

private:
    QTextDocument doc_;
    QString printedAt_;
    double width_ = 0, bodyHeight_ = 0, footerHeight_ = 0;
    int count_ = 0;
};
