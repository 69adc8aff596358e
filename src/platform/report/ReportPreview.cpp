/*
 * Shows a rendered report as printed pages in a dialog, and prints or exports it from there. The
 * constructor renders the report to HTML once and sets A4, the template's orientation and the
 * default margins on a high-resolution printer. relayout() then builds ReportPages from that HTML
 * for the printer and records the layout and resolution it was built for. showPage() paints the
 * zero-based current_ page into an image at scale(), and toolbar actions change the zoom, fit or
 * page and redraw. print() lays the pages out again only when the printer's layout or resolution
 * has changed. PDF export paints the same pages, while the other formats read html_.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPages.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

// The HTML is rendered only here and kept in html_, so a later page setup lays out the same text
// again without rendering the report anew.
ReportPreview::ReportPreview(Report& report, QWidget* parent)
    : QDialog(parent), report_(report), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    {
        WaitCursor wait;
        html_ = report_.render();
    }
    printer_->setPageSize(QPageSize(QPageSize::A4));  // Polish offices print on A4
    // Orientation has to be set before relayout(), because ReportPages takes its page rectangle
    // from the printer's layout when it is built.
    printer_->setPageOrientation(ReportExport::orientation(html_));
    printer_->setPageMargins(ReportPages::margins(), QPageLayout::Millimeter);
    printer_->setDocName(QFileInfo(report_.templatePath()).completeBaseName());

    area_ = new QScrollArea(this);
    area_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    area_->setBackgroundRole(QPalette::Dark);
    page_ = new QLabel;
    page_->setFrameShape(QFrame::Box);
    area_->setWidget(page_);
    area_->setWidgetResizable(false);
    // Resizes of the visible area come to eventFilter(), which is how a fitted page keeps up with
    // the window.
    area_->viewport()->installEventFilter(this);

    auto* bar = new QToolBar(this);
    auto add = [&](const QString& text, const QKeySequence& key, auto fn) {
        QAction* a = bar->addAction(text);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, guarded(fn));
        return a;
    };
    add(QStringLiteral("Drukuj"), QKeySequence::Print, [this] { print(); });
    add(QStringLiteral("Ustawienia strony"), QKeySequence(), [this] { pageSetup(); });
    bar->addSeparator();
    // Zoom starts from scale(), the scale now shown, not from zoom_, so zooming in from a fitted
    // view at 0.2 gives 0.25 and leaves fitting off.
    add(QStringLiteral("Powiększ"), QKeySequence::ZoomIn, [this] { zoom_ = scale() * 1.25; fit_ = Fit::None; showPage(); });
    add(QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut, [this] { zoom_ = scale() / 1.25; fit_ = Fit::None; showPage(); });
    add(QStringLiteral("Cała strona"), QKeySequence(), [this] { fit_ = Fit::Page; showPage(); });
    add(QStringLiteral("Szerokość"), QKeySequence(), [this] { fit_ = Fit::Width; showPage(); });
    bar->addSeparator();
    // setCurrentPage() takes page numbers from 1 and ignores any outside 1..pageCount(), so "<" on
    // the first page does nothing.
    add(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(1); });
    add(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), [this] { setCurrentPage(currentPage() - 1); });
    add(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), [this] { setCurrentPage(currentPage() + 1); });
    add(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setCurrentPage(pageCount()); });
    pageLabel_ = new QLabel(this);
    bar->addWidget(pageLabel_);
    bar->addSeparator();
    using F = ReportExport::Format;
    add(QStringLiteral("PDF"), QKeySequence(), [this] { exportAs(F::Pdf); });
    add(QStringLiteral("CSV"), QKeySequence(), [this] { exportAs(F::Csv); });
    add(QStringLiteral("XLSX"), QKeySequence(), [this] { exportAs(F::Xlsx); });
    add(QStringLiteral("ODS"), QKeySequence(), [this] { exportAs(F::Ods); });
    bar->addSeparator();
    add(QStringLiteral("Zamknij"), QKeySequence(), [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(area_, 1);
    resize(1000, 700);
    Ui::fitToScreen(this);
    // This comes last because relayout() ends in showPage(), which needs area_, page_ and
    // pageLabel_ to exist.
    relayout();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::relayout()
{
    WaitCursor wait;
    pages_ = std::make_unique<ReportPages>(html_, *printer_);
    laidOutFor_ = printer_->pageLayout();
    laidOutAt_ = printer_->resolution();
    // The page count can change with a new layout, so the view goes back to the first page.
    current_ = 0;
    showPage();
}

int ReportPreview::pageCount() const { return pages_->count(); }

void ReportPreview::setCurrentPage(int page)
{
    if (page < 1 || page > pageCount()) return;
    current_ = page - 1;
    showPage();
}

// With a fitted view the scale depends on the viewport. For example, a viewport 1024 wide leaves
// 1000 after the 24-pixel border, and a sheet 5000 device pixels wide gives 0.2 for Fit::Width.
// The 0.01 floor keeps a tiny viewport from giving a zero or negative scale.
double ReportPreview::scale() const
{
    // Screen pixels per device pixel of the page.
    const QSizeF size = paperSize();
    const QSize view = area_->maximumViewportSize();  // without the scroll bars a large page brings
    const double room = view.width() - 24, height = view.height() - 24;
    switch (fit_) {
    case Fit::Width: return std::max(0.01, room / size.width());
    case Fit::Page: return std::max(0.01, std::min(room / size.width(), height / size.height()));
    case Fit::None: break;
    }
    return zoom_;
}

QImage ReportPreview::shownPage() const { return page_->pixmap().toImage(); }

void ReportPreview::showPage()
{
    const double s = scale();
    const QSizeF paper = paperSize() * s;
    // expandedTo keeps the image at least 1×1 however small the scale.
    QImage image(paper.toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The whole sheet, margins included, as it comes out of the printer.
        const QPageLayout layout = printer_->pageLayout();
        const QRect full = layout.fullRectPixels(printer_->logicalDpiX()), printable = layout.paintRectPixels(printer_->logicalDpiX());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(s, s);
        // ReportPages paints from the top-left of the printable area, so the painter is moved by
        // the margin to show the whole sheet.
        painter.translate(printable.topLeft() - full.topLeft());
        pages_->paint(painter, current_);
    }
    page_->setPixmap(QPixmap::fromImage(image));
    page_->resize(image.size() + QSize(2, 2));
    updatePageLabel();
}

// This is the whole sheet, margins included, in the printer's device pixels, which is the unit
// scale() works in.
QSizeF ReportPreview::paperSize() const { return printer_->pageLayout().fullRectPixels(printer_->logicalDpiX()).size(); }

bool ReportPreview::eventFilter(QObject* watched, QEvent* e)
{
    // A fitted page follows the size of the area it is shown in.
    if (watched == area_->viewport() && e->type() == QEvent::Resize && pages_ && fit_ != Fit::None) showPage();
    return QDialog::eventFilter(watched, e);
}

void ReportPreview::updatePageLabel()
{
    pageLabel_->setText(QStringLiteral("  Strona %1 z %2  ").arg(current_ + 1).arg(pageCount()));
}

// work gets a step callback that moves the bar to a page and returns false once the user cancels.
// The result of work is passed back. Setting the value to total at the end resets the dialog and
// closes it.
bool ReportPreview::withProgress(const QString& label, int total,
                                 const std::function<bool(const std::function<bool(int)>&)>& work)
{
    QProgressDialog progress(label, QStringLiteral("Anuluj"), 0, total, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);  // only for work that takes longer than a second
    const bool done = work([&](int page) {
        progress.setValue(page);
        return !progress.wasCanceled();
    });
    progress.setValue(total);
    return done;
}

void ReportPreview::print()
{
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Drukuj"));
    if (dialog.exec() != QDialog::Accepted) return;
    // The pages on screen are printed as laid out; only another paper or printer lays them out again.
    if (!(printer_->pageLayout() == laidOutFor_) || printer_->resolution() != laidOutAt_) relayout();
    // If the user cancels, printAll stops before the next page.
    withProgress(QStringLiteral("Drukowanie…"), pageCount(), [&](const std::function<bool(int)>& step) { return pages_->printAll(*printer_, step); });
}

void ReportPreview::pageSetup()
{
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted) relayout();
}

// The suggested file is "raport_<template name>.<suffix>" in the current directory, or
// "raport.<suffix>" for a template with no name. The suffix is added to a name typed without one,
// so "wyniki" becomes "wyniki.csv".
void ReportPreview::exportAs(ReportExport::Format format)
{
    const QString name = QFileInfo(report_.templatePath()).completeBaseName();
    const QString suggested = QDir::current().filePath((name.isEmpty() ? QStringLiteral("raport") : QStringLiteral("raport_") + name)
                                                       + QLatin1Char('.') + ReportExport::suffix(format));
    QString path = FileDialogs::save(this, QStringLiteral("Eksport raportu"), suggested, ReportExport::fileFilter(format));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QLatin1Char('.') + ReportExport::suffix(format);
    exportTo(format, path);
}

void ReportPreview::exportTo(ReportExport::Format format, const QString& path)
{
    if (format == ReportExport::Format::Pdf) {
        const int total = pageCount();
        // The preview's own pages, painted into the file.
        const bool done = withProgress(QStringLiteral("Zapisywanie PDF…"), total, [&](const std::function<bool(int)>& step) {
            // writePdf gets the preview's own pages and the printer they were laid out for, so the
            // file matches the screen and the document is not laid out again.
            ReportExport::writePdf(*pages_, *printer_, path, printer_->docName(), step);
            return true;
        });
        if (!done) return;
    } else {
        WaitCursor wait;
        // The CSV and spreadsheet exports read the tables of html_ and not the laid-out pages, so
        // paper and margins do not change them.
        ReportExport::write(format, html_, path, printer_->docName());
    }
    Messages::info(QStringLiteral("Raport zapisano w pliku ") + QDir::toNativeSeparators(path));
}
