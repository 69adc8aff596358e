#include "platform/report/ReportPages.h"
#include "platform/report/ReportTable.h"
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>

namespace {
QFont footerFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    return f;
}

// Where a tag that starts at `from` ends (after its ">"), or -1.
int tagEnd(const QString& html, int from)
{
    const int end = html.indexOf(QLatin1Char('>'), from);
    return end < 0 ? -1 : end + 1;
}

// The "<tr>…</tr>" rows of html[from, to).
QStringList rowsIn(const QString& html, int from, int to)
{
    QStringList rows;
    for (int tr = html.indexOf(QLatin1String("<tr"), from, Qt::CaseInsensitive); tr >= 0 && tr < to;) {
        const int nextRow = html.indexOf(QLatin1String("<tr"), tr + 3, Qt::CaseInsensitive);
        const int limit = nextRow >= 0 && nextRow < to ? nextRow : to;
        const int end = html.indexOf(QLatin1String("</tr>"), tr, Qt::CaseInsensitive);
        const int rowEnd = end >= 0 && end < limit ? end + 5 : limit;
        rows << html.mid(tr, rowEnd - tr);
        tr = nextRow >= 0 && nextRow < to ? nextRow : -1;
    }
    return rows;
}
}

ReportPages::ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt, int ownTableFrom)
    : device_(device), printedAt_(printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
{
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    footerHeight_ = QFontMetricsF(footerFont(), &device).height() * 2.2;
    width_ = area.width();
    bodyHeight_ = std::max(1.0, area.height() - footerHeight_);
    if (ownTableFrom > 0 && pageOwnTable(html, ownTableFrom)) return;
    table_.reset();
    doc_ = layOut(html);
    for (int page = 0; page < std::max(1, doc_->pageCount()); ++page)
        pages_.push_back({Band{0, page * bodyHeight_, (page + 1) * bodyHeight_}});
}

ReportPages::~ReportPages() = default;

std::unique_ptr<QTextDocument> ReportPages::layOut(const QString& html) const
{
    auto doc = std::make_unique<QTextDocument>();
    // The text is laid out for the device itself, so what the preview shows is what is printed.
    doc->documentLayout()->setPaintDevice(&device_);
    // Paper and margin first: the text is then laid out once, for the page it goes on.
    doc->setDocumentMargin(0);
    doc->setPageSize(QSizeF(width_, bodyHeight_));
    doc->setHtml(html);
    return doc;
}

bool ReportPages::pageOwnTable(const QString& html, int ownTableFrom)
{
    // The longest table (tables are not nested in reports; a report that nests them is laid out whole).
    int bestOpen = -1, bestClose = -1, bestRows = 0, tablesBefore = 0;
    for (int open = html.indexOf(QLatin1String("<table"), 0, Qt::CaseInsensitive), index = 0; open >= 0; ++index) {
        const int close = html.indexOf(QLatin1String("</table>"), open, Qt::CaseInsensitive);
        if (close < 0) return false;
        const int nextOpen = html.indexOf(QLatin1String("<table"), open + 6, Qt::CaseInsensitive);
        if (nextOpen >= 0 && nextOpen < close) return false;
        const int rows = int(QStringView(html).mid(open, close - open).count(QLatin1String("<tr"), Qt::CaseInsensitive));
        if (rows > bestRows) {
            bestRows = rows;
            bestOpen = open;
            bestClose = close;
            tablesBefore = index;
        }
        open = nextOpen;
    }
    if (bestOpen < 0 || bestRows < ownTableFrom) return false;

    const int openEnd = tagEnd(html, bestOpen);
    int bodyFrom = openEnd;
    QString head;
    const int theadOpen = html.indexOf(QLatin1String("<thead"), openEnd, Qt::CaseInsensitive);
    if (theadOpen >= 0 && theadOpen < bestClose) {
        const int theadClose = html.indexOf(QLatin1String("</thead>"), theadOpen, Qt::CaseInsensitive);
        if (theadClose < 0 || theadClose > bestClose) return false;
        head = html.mid(theadOpen, theadClose + 8 - theadOpen);
        bodyFrom = theadClose + 8;
    }
    table_ = ReportTable::parse(rowsIn(html, openEnd, bodyFrom), rowsIn(html, bodyFrom, bestClose));
    if (!table_) return false;

    // The report with its long table cut down to a few rows of each kind: it lays out the text above
    // and below the table, shows how each kind of row looks and sizes the columns.
    auto sample = [&](const QString& rows) -> QTextTable* {
        doc_ = layOut(html.left(openEnd) + head + QStringLiteral("<tbody>") + rows + QStringLiteral("</tbody>") + html.mid(bestClose));
        if (doc_->pageCount() != 1) return nullptr;  // text around the table longer than a page: the document lays it out
        return qobject_cast<QTextTable*>(doc_->rootFrame()->childFrames().value(tablesBefore));
    };
    QTextTable* looks = sample(table_->sampleRows());
    if (!looks || !table_->readLooks(*looks, device_)) return false;
    QTextTable* sized = sample(table_->sampleRows() + table_->sizingRows());
    if (!sized || !table_->measure(*doc_, *sized)) return false;

    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    const QRectF rect = table_->sampleFrame();
    const double textEnd = layout->blockBoundingRect(doc_->lastBlock()).bottom();
    Page page;
    if (rect.top() > 0) page.push_back(Band{0, 0, rect.top()});
    double y = rect.top();
    for (int row = 0; row < table_->rowCount();) {
        double bottom = y + table_->headerHeight();
        int to = row;
        // A row that fits, or the first row of an empty page however tall.
        while (to < table_->rowCount() && (bottom + table_->rowHeight(to) <= bodyHeight_ || (to == row && y == 0)))
            bottom += table_->rowHeight(to++);
        if (to > row) {
            page.push_back(Band{y, 0, 0, row, to});
            row = to;
            y = bottom;
        }
        if (row < table_->rowCount()) {
            pages_.push_back(std::move(page));
            page.clear();
            y = 0;
        }
    }
    // The text below the table, on the same page when it fits.
    if (textEnd > rect.bottom()) {
        if (y + textEnd - rect.bottom() > bodyHeight_) {
            pages_.push_back(std::move(page));
            page.clear();
            y = 0;
        }
        page.push_back(Band{y, rect.bottom(), textEnd});
    }
    pages_.push_back(std::move(page));
    return true;
}

QString ReportPages::footer(int page) const
{
    return QStringLiteral("Wydrukowano %1").arg(printedAt_) + QLatin1Char('\t') + QStringLiteral("strona %1 z %2").arg(page + 1).arg(count());
}

void ReportPages::paint(QPainter& painter, int page) const
{
    if (page < 0 || page >= count()) return;
    for (const Band& band : pages_[size_t(page)]) {
        if (band.from >= 0) {
            table_->paint(painter, band.at, band.from, band.to);
            continue;
        }
        painter.save();
        painter.translate(0, band.at - band.docTop);
        const QRectF visible(0, band.docTop, width_, band.docBottom - band.docTop);
        painter.setClipRect(visible, Qt::IntersectClip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        doc_->documentLayout()->draw(&painter, context);
        painter.restore();
    }

    painter.save();
    // Sized for the page, also when painted on an image.
    painter.setFont(ReportTable::fontOn(QFont(footerFont(), &device_), double(device_.logicalDpiY()) / painter.device()->logicalDpiY()));
    painter.setPen(Qt::black);
    const QRectF line(0, bodyHeight_ + footerHeight_ * 0.35, width_, footerHeight_ * 0.65);
    const QStringList parts = footer(page).split(QLatin1Char('\t'));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom, parts.value(0));
    painter.drawText(line, Qt::AlignRight | Qt::AlignBottom, parts.value(1));
    painter.restore();
}

bool ReportPages::printAll(QPagedPaintDevice& device, const std::function<bool(int)>& progress) const
{
    QPainter painter(&device);
    for (int page = 0; page < count(); ++page) {
        if (progress && !progress(page)) return false;
        if (page > 0) device.newPage();
        paint(painter, page);
    }
    return true;
}
