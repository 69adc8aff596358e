/*
 * Builds the report designer dialog. It has a plain-text editor for the template, a tree of
 * insertable tags for each data set and variable, and a preview. The preview is rendered with
 * Report's static render from the editor's text, not from the saved template. Typing restarts a
 * single-shot timer, so the preview re-renders 400 ms after the last change. Save writes through
 * Report::saveTemplate, and closing with unsaved edits asks whether to save them.
 */
#include "platform/report/ReportDesigner.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
enum Role { TagRole = Qt::UserRole };
}

ReportDesigner::ReportDesigner(Report& report, QWidget* parent) : QDialog(parent), report_(report)
{
    setWindowTitle(QStringLiteral("Projektant raportu - ") + QFileInfo(report.templatePath()).fileName());
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Source = new QPlainTextEdit(this);
    Source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Source->setLineWrapMode(QPlainTextEdit::NoWrap);
    Source->setPlainText(report.templateText());
    // setPlainText marks the document modified; clearing the flag makes isModified report only the
    // user's own edits.
    Source->document()->setModified(false);

    Fields = new QTreeWidget(this);
    Fields->setHeaderLabel(QStringLiteral("Dane (dwuklik wstawia)"));
    for (const Report::Source& src : report.dataSets()) {
        auto* set = new QTreeWidgetItem(Fields, {src.userName});
        // Double-clicking a set inserts an empty section for its rows, {{#Name}} and {{/Name}} on
        // two lines.
        set->setData(0, TagRole, QStringLiteral("{{#%1}}\n{{/%1}}").arg(src.userName));
        auto addInfo = [&](const QString& text, const QString& tag) {
            auto* item = new QTreeWidgetItem(set, {text});
            item->setData(0, TagRole, tag);
        };
        for (int c = 0; c < src.data->fieldCount(); ++c)
            addInfo(src.data->fieldName(c), QStringLiteral("{{%1}}").arg(src.data->fieldName(c)));
        addInfo(QStringLiteral("liczba wierszy"), QStringLiteral("{{%1_count}}").arg(src.userName));
        for (int c = 0; c < src.data->fieldCount(); ++c)
            addInfo(QStringLiteral("suma ") + src.data->fieldName(c), QStringLiteral("{{%1_sum.%2}}").arg(src.userName, src.data->fieldName(c)));
        set->setExpanded(true);
    }
    if (!report.variables().isEmpty()) {
        // The heading item has no TagRole data, so double-clicking it inserts nothing.
        auto* vars = new QTreeWidgetItem(Fields, {QStringLiteral("Zmienne")});
        for (const QString& v : report.variables()) {
            auto* item = new QTreeWidgetItem(vars, {v});
            item->setData(0, TagRole, QStringLiteral("{{%1}}").arg(v));
        }
        vars->setExpanded(true);
    }
    connect(Fields, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { insertTag(item); });

    Preview = new QTextBrowser(this);
    refresh_ = new QTimer(this);
    refresh_->setSingleShot(true);
    refresh_->setInterval(400);
    connect(refresh_, &QTimer::timeout, this, [this] { refreshPreview(); });
    // Each textChanged restarts the timer, so fast typing causes one render, 400 ms after it
    // stops.
    connect(Source, &QPlainTextEdit::textChanged, refresh_, qOverload<>(&QTimer::start));

    SaveButton = new QPushButton(QStringLiteral("Zapisz"), this);
    CloseButton = new QPushButton(QStringLiteral("Zamknij"), this);
    SaveButton->setShortcut(QKeySequence::Save);
    // guarded handles an error thrown by the save. Close only rejects, and rejecting still passes
    // through done, which asks about unsaved changes.
    connect(SaveButton, &QPushButton::clicked, this, guarded([this] { SaveClick(); }));
    connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(Source);
    splitter->addWidget(Fields);
    splitter->addWidget(Preview);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setStretchFactor(2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QStringLiteral("Szablon HTML ze znacznikami {{...}}; podgląd odświeża się w trakcie pisania."), this));
    buttons->addStretch();
    buttons->addWidget(SaveButton);
    buttons->addWidget(CloseButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(1200, 700);
    Ui::fitToScreen(this);
    // Renders once at construction so the preview is filled before any typing.
    refreshPreview();
}

bool ReportDesigner::isModified() const { return Source->document()->isModified(); }

void ReportDesigner::refreshPreview()
{
    // Stops a pending timer so a direct call is not followed by a second render shortly after.
    refresh_->stop();
    try {
        // Renders the editor's unsaved text with the report's live data sets and callback, leaving
        // the report's own template text untouched.
        Preview->setHtml(Report::render(Source->toPlainText(), report_.dataSets(), report_.valueCallback()));
    } catch (const std::exception& e) {
        // An unfinished tag while typing: show why instead of the result.
        Preview->setPlainText(QStringLiteral("Błąd szablonu: ") + QString::fromLocal8Bit(e.what()));
    }
}

void ReportDesigner::insertTag(QTreeWidgetItem* item)
{
    const QString tag = item ? item->data(0, TagRole).toString() : QString();
    if (tag.isEmpty()) return;
    Source->insertPlainText(tag);
    Source->setFocus();
}

void ReportDesigner::SaveClick()
{
    report_.saveTemplate(Source->toPlainText());
    // Cleared only after saveTemplate returns; if it throws, the text stays marked as modified.
    Source->document()->setModified(false);
}

void ReportDesigner::done(int result)
{
    // Close and the dialog's other closing paths come here. Answering no discards the edits and
    // closes.
    if (isModified() && Messages::ask(QStringLiteral("Zapisać zmiany w szablonie?"), QStringLiteral("Projektant raportu"))) {
        bool saved = false;
        // guard shows an exception thrown by SaveClick instead of letting it escape, so saved
        // stays false when saving fails.
        guard([&] {
            SaveClick();
            saved = true;
        });
        if (!saved) return;  // the error was shown; keep the designer open so nothing typed is lost
    }
    QDialog::done(result);
}
