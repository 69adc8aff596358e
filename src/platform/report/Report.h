#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;

// A printable report: an HTML template with mustache tags, filled from registered data sets and
// from variables answered by a callback.
//   {{#name}}...{{/name}}   the rows of data set `name` (fields by their names inside)
//   {{name_count}}          its number of rows
//   {{name_first.Field}}    a field of its first row
//   {{name_sum.Field}}      the sum of a numeric field, two decimals
//   {{#name_groups}}...{{/name_groups}}   with a group field set: one section per run of rows with
//                           the same value of it, holding {{first.Field}}, {{#rows}}, {{sum.Field}}, {{count}}
//   {{name_first.Field_slownie}}, {{name_sum.Field_slownie}}   an amount in Polish words
//   {{Other}}               asked of the value callback (true/false answers open or skip sections);
//                           {{Slownie_Other}} is the callback's amount Other in Polish words
class Report {
public:
    using ValueCallback = std::function<std::optional<QVariant>(const QString& name)>;
    struct Source {
        QString userName;
        DataSet* data;
        QString groupBy;  // the field whose runs of equal values make the groups; empty: no groups
    };

    // Loads a template; a missing file leaves the report empty without an error. Returns whether it was found.
    bool load(const QString& path);
    QString templatePath() const { return path_; }
    QString templateText() const { return text_; }
    void setTemplateText(const QString& text) { text_ = text; }
    // Writes the template back to its file (whole or not at all); throws AppError on failure.
    void saveTemplate(const QString& text);

    void addDataSet(const QString& userName, DataSet& data);
    // Groups a data set's rows (already ordered by the field) under headings of their own.
    void setGroupField(const QString& userName, const QString& field);
    const QList<Source>& dataSets() const { return sources_; }
    // `variables` are the names the designer offers; the callback may answer others too.
    void setValueCallback(const QStringList& variables, ValueCallback callback);
    // A value every report offers (the company name): {{name}} in any template, unless its window
    // answers the name itself.
    static void setCommonValue(const QString& name, const QString& value);
    QStringList variables() const { return variables_; }
    const ValueCallback& valueCallback() const { return callback_; }

    // The report as HTML, from the current template text and the data sets' current rows.
    QString render() const;
    static QString render(const QString& templateText, const QList<Source>& sources, const ValueCallback& callback);

    // The preview window (print, page set-up, zoom, pages, exports), modal.
    void preview();
    // The designer window (template source, fields and variables, live preview, Save), modal.
    void design();
    // A print request: the preview, or the designer once `designClicks` has reached 3; the count starts again.
    void print(int& designClicks);

private:
    QString path_;
    QString text_;
    QList<Source> sources_;
    QStringList variables_;
    ValueCallback callback_;
};
