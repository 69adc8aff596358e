#pragma once
#include "platform/report/ReportExport.h"
#include <QDialog>
#include <memory>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolBar;
class Report;

// The print preview of a report: print, page set-up, zoom, page navigation and exports.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    const QString& html() const { return html_; }
    int pageCount() const;
    QPrintPreviewWidget* view() const { return view_; }

    void print();
    void pageSetup();
    // Asks for a file name, then exports.
    void exportAs(ReportExport::Format format);
    // Exports to the given file and says where it went.
    void exportTo(ReportExport::Format format, const QString& path);

private:
    void updatePageLabel();
    Report& report_;
    QString html_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* view_;
    QLabel* pageLabel_;
};
