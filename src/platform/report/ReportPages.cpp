#include "platform/report/ReportPages.h"
#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextFrame>

namespace {
QFont footerFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    return f;
}
}

ReportPages::ReportPages(const QString& html, QPagedPaintDevice& device, const QDateTime& printedAt)
    : printedAt_(printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
{
    // The text is laid out for the device itself, so what the preview shows is what is printed.
    doc_.documentLayout()->setPaintDevice(&device);
    doc_.setHtml(html);
    const QRectF area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    footerHeight_ = QFontMetricsF(footerFont(), &device).height() * 2.2;
    width_ = area.width();
    bodyHeight_ = std::max(1.0, area.height() - footerHeight_);
    doc_.rootFrame()->setFrameFormat([&] {
        QTextFrameFormat f = doc_.rootFrame()->frameFormat();
        f.setMargin(0);
        return f;
    }());
    doc_.setPageSize(QSizeF(width_, bodyHeight_));
    count_ = std::max(1, doc_.pageCount());
}

QString ReportPages::footer(int page) const
{
    return QStringLiteral("Wydrukowano %1").arg(printedAt_) + QStringLiteral("\t") + QStringLiteral("strona %1 z %2").arg(page + 1).arg(count_);
}

void ReportPages::paint(QPainter& painter, int page) const
{
    painter.save();
    painter.translate(0, -page * bodyHeight_);
    const QRectF visible(0, page * bodyHeight_, width_, bodyHeight_);
    painter.setClipRect(visible);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = visible;
    context.palette.setColor(QPalette::Text, Qt::black);
    doc_.documentLayout()->draw(&painter, context);
    painter.restore();

    painter.save();
    painter.setFont(footerFont());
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
    for (int page = 0; page < count_; ++page) {
        if (progress && !progress(page)) return false;
        if (page > 0) device.newPage();
        paint(painter, page);
    }
    return true;
}
