#include "platform/report/ReportPages.h"
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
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

// The table with the most rows in a laid-out document.
QTextTable* longestTable(QTextFrame* frame, QTextTable* best = nullptr)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* t = qobject_cast<QTextTable*>(child))
            if (!best || t->rows() > best->rows()) best = t;
        best = longestTable(child, best);
    }
    return best;
}
}

ReportPages::ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt, int rowsPerPart)
    : device_(device), printedAt_(printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm"))), rowsPerPart_(rowsPerPart)
{
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    footerHeight_ = QFontMetricsF(footerFont(), &device).height() * 2.2;
    width_ = area.width();
    bodyHeight_ = std::max(1.0, area.height() - footerHeight_);

    // Cut the report around the rows of its longest table (tables are not nested in reports).
    int bestOpen = -1, bestClose = -1, bestRows = 0;
    for (int open = html.indexOf(QLatin1String("<table"), 0, Qt::CaseInsensitive); open >= 0;) {
        const int close = html.indexOf(QLatin1String("</table>"), open, Qt::CaseInsensitive);
        if (close < 0) break;
        const int nextOpen = html.indexOf(QLatin1String("<table"), open + 6, Qt::CaseInsensitive);
        if (nextOpen >= 0 && nextOpen < close) {
            bestOpen = -1;  // a table inside a table: laid out whole
            bestRows = 0;
            break;
        }
        const int rows = int(QStringView(html).mid(open, close - open).count(QLatin1String("<tr"), Qt::CaseInsensitive));
        if (rows > bestRows) {
            bestRows = rows;
            bestOpen = open;
            bestClose = close;
        }
        open = nextOpen;
    }
    if (bestOpen >= 0 && bestRows > 1) {
        const int bodyOpen = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
        const int bodyStart = bodyOpen >= 0 && bodyOpen < bestOpen ? tagEnd(html, bodyOpen) : 0;
        head_ = html.left(bodyStart);
        before_ = html.mid(bodyStart, bestOpen - bodyStart);
        const int openEnd = tagEnd(html, bestOpen);
        tableOpen_ = html.mid(bestOpen, openEnd - bestOpen);
        int at = openEnd;
        const int theadOpen = html.indexOf(QLatin1String("<thead"), at, Qt::CaseInsensitive);
        if (theadOpen >= 0 && theadOpen < bestClose) {
            const int theadClose = html.indexOf(QLatin1String("</thead>"), theadOpen, Qt::CaseInsensitive);
            if (theadClose >= 0 && theadClose < bestClose) {
                tableHead_ = html.mid(theadOpen, theadClose + 8 - theadOpen);
                at = theadClose + 8;
            }
        }
        for (int tr = html.indexOf(QLatin1String("<tr"), at, Qt::CaseInsensitive); tr >= 0 && tr < bestClose;) {
            const int nextRow = html.indexOf(QLatin1String("<tr"), tr + 3, Qt::CaseInsensitive);
            const int limit = nextRow >= 0 && nextRow < bestClose ? nextRow : bestClose;
            const int end = html.indexOf(QLatin1String("</tr>"), tr, Qt::CaseInsensitive);
            const int rowEnd = end >= 0 && end < limit ? end + 5 : limit;
            rows_ << html.mid(tr, rowEnd - tr);
            tr = nextRow >= 0 && nextRow < bestClose ? nextRow : -1;
        }
        const int bodyClose = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
        const int afterStart = bestClose + 8;
        after_ = html.mid(afterStart, (bodyClose > afterStart ? bodyClose : int(html.size())) - afterStart);
        split_ = !rows_.isEmpty();
    }
    if (!split_) before_ = html;  // laid out whole
    layoutMore();  // the first page is ready at once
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

QString ReportPages::partHtml(int from, int to, bool first) const
{
    QString html = head_;
    if (first) html += before_;
    html += tableOpen_ + tableHead_ + QStringLiteral("<tbody>");
    for (int r = from; r < to; ++r) html += rows_[r];
    html += QStringLiteral("</tbody></table>");
    if (to == rows_.size()) html += after_;
    return html + QStringLiteral("</body></html>");
}

bool ReportPages::layoutMore()
{
    if (next_ < 0) return false;
    auto addPages = [&](std::unique_ptr<QTextDocument> doc, int pages) {
        parts_.push_back(std::move(doc));
        for (int i = 0; i < pages; ++i) pages_.push_back({int(parts_.size()) - 1, i});
    };
    if (!split_) {
        auto doc = layOut(before_);
        const int pages = std::max(1, doc->pageCount());
        addPages(std::move(doc), pages);
        next_ = -1;
        return false;
    }
    const int from = next_;
    // A small first part puts page 1 on screen at once; larger ones after it waste less (the last,
    // unfinished page of each part is laid out again with the next one).
    const int rows = int(rows_.size());
    for (int take = rowsPerPart_ <= 0 ? rows : from == 0 ? rowsPerPart_ / 2 : rowsPerPart_ * 3;; take *= 2) {
        const int to = std::min(rows, from + take);
        auto doc = layOut(partHtml(from, to, from == 0));
        const int pages = std::max(1, doc->pageCount());
        if (to == rows) {
            addPages(std::move(doc), pages);
            next_ = -1;
            return false;
        }
        // The part's last page may still fill up with the rows that follow: the next part starts
        // with the first row on it, and only the full pages before it are kept.
        QTextTable* table = longestTable(doc->rootFrame());
        int firstOnLast = -1;
        if (table && pages >= 2) {
            const int header = table->format().headerRowCount();
            for (int r = 0; r < to - from && header + r < table->rows(); ++r) {
                const QTextBlock block = table->cellAt(header + r, 0).firstCursorPosition().block();
                if (int(doc->documentLayout()->blockBoundingRect(block).top() / bodyHeight_) >= pages - 1) {
                    firstOnLast = r;
                    break;
                }
            }
        }
        if (firstOnLast < 0 || (firstOnLast == 0 && from > 0)) continue;  // one page or less: take more rows
        addPages(std::move(doc), pages - 1);
        next_ = from + firstOnLast;
        return true;
    }
}

bool ReportPages::ensurePage(int page)
{
    while (page >= knownCount() && layoutMore()) {
    }
    return page >= 0 && page < knownCount();
}

int ReportPages::count()
{
    while (layoutMore()) {
    }
    return knownCount();
}

QString ReportPages::footer(int page) const
{
    const QString total = complete() ? QString::number(knownCount()) : QStringLiteral("…");
    return QStringLiteral("Wydrukowano %1").arg(printedAt_) + QLatin1Char('\t') + QStringLiteral("strona %1 z %2").arg(page + 1).arg(total);
}

void ReportPages::paint(QPainter& painter, int page) const
{
    if (page < 0 || page >= knownCount()) return;
    const Page& at = pages_[size_t(page)];
    const QTextDocument& doc = *parts_[size_t(at.part)];
    painter.save();
    painter.translate(0, -at.index * bodyHeight_);
    const QRectF visible(0, at.index * bodyHeight_, width_, bodyHeight_);
    painter.setClipRect(visible, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.setFont(QFont(footerFont(), &device_));  // sized for the page, also when painted on an image
    painter.setPen(Qt::black);
    const QRectF line(0, bodyHeight_ + footerHeight_ * 0.35, width_, footerHeight_ * 0.65);
    const QStringList parts = footer(page).split(QLatin1Char('\t'));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignBottom, parts.value(0));
    painter.drawText(line, Qt::AlignRight | Qt::AlignBottom, parts.value(1));
    painter.restore();
}

bool ReportPages::printAll(QPagedPaintDevice& device, const std::function<bool(int)>& progress)
{
    count();  // every footer says how many pages there are
    QPainter painter(&device);
    for (int page = 0; page < knownCount(); ++page) {
        if (progress && !progress(page)) return false;
        if (page > 0) device.newPage();
        paint(painter, page);
    }
    return true;
}
