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
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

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
    printer_->setPageOrientation(ReportExport::orientation(html_));
    printer_->setPageMargins(ReportPages::margins(), QPageLayout::Millimeter);
    printer_->setDocName(QFileInfo(report_.templatePath()).completeBaseName());

    view_ = new QPrintPreviewWidget(printer_.get(), this);
    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        WaitCursor wait;
        ReportPages(html_, *p).printAll(*p);
    });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::updatePageLabel);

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
    add(QStringLiteral("Powiększ"), QKeySequence::ZoomIn, [this] { view_->zoomIn(); });
    add(QStringLiteral("Pomniejsz"), QKeySequence::ZoomOut, [this] { view_->zoomOut(); });
    add(QStringLiteral("Cała strona"), QKeySequence(), [this] { view_->fitInView(); });
    add(QStringLiteral("Szerokość"), QKeySequence(), [this] { view_->fitToWidth(); });
    bar->addSeparator();
    add(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { view_->setCurrentPage(1); });
    add(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), [this] { view_->setCurrentPage(view_->currentPage() - 1); });
    add(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), [this] { view_->setCurrentPage(view_->currentPage() + 1); });
    add(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { view_->setCurrentPage(view_->pageCount()); });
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
    layout->addWidget(view_, 1);
    resize(1000, 700);
    Ui::fitToScreen(this);
}

ReportPreview::~ReportPreview() = default;

int ReportPreview::pageCount() const { return view_->pageCount(); }

void ReportPreview::updatePageLabel()
{
    pageLabel_->setText(QStringLiteral("  Strona %1 z %2  ").arg(view_->currentPage()).arg(view_->pageCount()));
}

void ReportPreview::print()
{
    QPrintDialog dialog(printer_.get(), this);
    dialog.setWindowTitle(QStringLiteral("Drukuj"));
    if (dialog.exec() != QDialog::Accepted) return;
    WaitCursor wait;
    ReportPages(html_, *printer_).printAll(*printer_);
}

void ReportPreview::pageSetup()
{
    QPageSetupDialog dialog(printer_.get(), this);
    if (dialog.exec() == QDialog::Accepted) view_->updatePreview();
}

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
    {
        WaitCursor wait;
        ReportExport::write(format, html_, path, printer_->docName());
    }
    Messages::info(QStringLiteral("Raport zapisano w pliku ") + QDir::toNativeSeparators(path));
}
