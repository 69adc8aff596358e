#pragma once
#include "platform/report/ReportExport.h"
#include <QDialog>
#include <QPageLayout>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;
class Report;
class ReportPages;

// The print preview of a report: print, page set-up, zoom, page navigation and exports. Printing
// and the PDF export paint the pages laid out for the preview.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const QString& html() const { return html_; }
    int pageCount() const;
    int currentPage() const { return current_ + 1; }
    void setCurrentPage(int page);  // from 1
    // The page on screen as the user sees it.
    QImage shownPage() const;

    void print();
    void pageSetup();
    // Asks for a file name, then exports.
    void exportAs(ReportExport::Format format);
    // Exports to the given file and says where it went.
    void exportTo(ReportExport::Format format, const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Fit { None, Page, Width };
    void relayout();      // after the paper changed
    void showPage();      // renders the current page at the current zoom
    void updatePageLabel();
    double scale() const;
    QSizeF paperSize() const;  // the whole sheet, in the printer's pixels
    // Runs `work(progress)` with a progress window that appears after a second and offers "Anuluj".
    bool withProgress(const QString& label, int total, const std::function<bool(const std::function<bool(int)>&)>& work);

    Report& report_;
    QString html_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<ReportPages> pages_;
    QPageLayout laidOutFor_;  // the paper and resolution pages_ were laid out for
    int laidOutAt_ = 0;
    QScrollArea* area_;
    QLabel* page_;
    QLabel* pageLabel_;
    int current_ = 0;
    double zoom_ = 1.0;  // screen pixels per point of paper, when not fitted
    Fit fit_ = Fit::Page;
};
