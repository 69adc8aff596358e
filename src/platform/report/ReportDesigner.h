#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class Report;

// The report designer: the template source, the data sets with their fields and the variables to
// insert, a live preview of the result, and Save.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    explicit ReportDesigner(Report& report, QWidget* parent = nullptr);

    QPlainTextEdit* Source;
    QTreeWidget* Fields;
    QTextBrowser* Preview;
    QPushButton* SaveButton;
    QPushButton* CloseButton;

    void SaveClick();
    void refreshPreview();
    // Inserts the tag of a data set, field or variable at the cursor.
    void insertTag(QTreeWidgetItem* item);
    bool isModified() const;

protected:
    void done(int result) override;

private:
    Report& report_;
    QTimer* refresh_;
};
