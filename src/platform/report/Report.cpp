/*
 * Fills a mustache template with data sets and callback values to produce report HTML, and opens
 * the modal preview or designer. render builds one mstch::map in stages: each source's rows,
 * count, first row, sums and optional groups come first, then shared common values, then callback
 * answers for the tags the template names. The text and map then go to mstch. load or
 * setTemplateText supplies the text. addDataSet keeps a pointer to the caller's DataSet, so that
 * set must live as long as the report renders from it.
 */
#include "platform/report/Report.h"
#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include <QDir>
#include <map>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <mstch/mstch.hpp>

namespace {
std::string s(const QString& text) { return text.toStdString(); }

mstch::node toNode(const QVariant& v)
{
    // Booleans stay booleans so a callback's true or false can open or skip a section. Doubles go
    // through Text::number, and everything else is passed as its string.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (v.typeId() == QMetaType::Double) return s(Text::number(v.toDouble()));
    return s(v.toString());
}

bool isAmount(const DataSet& data, int c) { return data.fieldType(c) == QMetaType::Double; }

// A row's fields; with `words`, every amount also as Field_slownie ("sto złotych 00/100").
mstch::map rowMap(const DataSet& data, int row, bool words = false)
{
    mstch::map m;
    for (int c = 0; c < data.fieldCount(); ++c) {
        m.emplace(s(data.fieldName(c)), s(data.displayText(row, c)));
        // The word form is added only for non-null double fields, under the field name plus
        // "_slownie", e.g. Kwota beside Kwota_slownie.
        if (words && isAmount(data, c) && !data.value(row, c).isNull())
            m.emplace(s(data.fieldName(c) + QStringLiteral("_slownie")), s(data.value(row, c).asMoney().inWords()));
    }
    return m;
}

// The sums of the numeric fields over rows [from, to), written like the rows: amounts (exact
// numerics) with two decimals, other numbers (distances, counts) as numbers.
mstch::map sumsOf(const DataSet& data, int from, int to, bool words = false)
{
    mstch::map sums;
    for (int c = 0; c < data.fieldCount(); ++c) {
        // Amounts (two decimals) add up in grosze; other numbers as they are, shown to the hundredth.
        const bool amounts = data.fieldScale(c) > 0;
        double sum = 0;
        Money total;
        // An empty range counts as non-numeric, so no sum key is emitted for it. One non-numeric
        // value likewise drops the whole column, while nulls are skipped.
        bool numeric = to > from;
        for (int r = from; r < to && numeric; ++r) {
            const Field f = data.value(r, c);
            if (f.isNull()) continue;
            const int type = f.value().typeId();
            numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
            if (!numeric) break;
            if (amounts) total += f.asMoney();
            else sum += f.asFloat();
        }
        if (!numeric) continue;
        if (!amounts) total = Money::fromDouble(sum);
        sums.emplace(s(data.fieldName(c)), s(amounts ? total.text() : Text::number(total.toDouble())));
        if (words) sums.emplace(s(data.fieldName(c) + QStringLiteral("_slownie")), s(total.inWords()));
    }
    return sums;
}

// Runs of rows with the same value of `field`, each with its first row, rows (each with its number
// "Lp"), sums and count.
mstch::array groupsOf(const DataSet& data, const QString& field)
{
    mstch::array groups;
    const int col = data.fieldIndex(field);
    if (col < 0) return groups;
    // Only consecutive rows form a run, so values A, A, B, A give three groups of sizes 2, 1 and
    // 1. Values are compared in their string form.
    for (int from = 0; from < data.recordCount();) {
        const QString value = data.value(from, col).asString();
        int to = from + 1;
        while (to < data.recordCount() && data.value(to, col).asString() == value) ++to;
        mstch::array rows;
        for (int r = from; r < to; ++r) {
            mstch::map row = rowMap(data, r);
            row.emplace("Lp", s(QString::number(r - from + 1)));  // the row's number in its group, from 1
            rows.push_back(std::move(row));
        }
        groups.push_back(mstch::map{{"first", rowMap(data, from)},
                                    {"rows", std::move(rows)},
                                    {"sum", sumsOf(data, from, to)},
                                    {"count", s(QString::number(to - from))}});
        from = to;
    }
    return groups;
}

// The tag names a template uses, so the callback is asked only for those.
QSet<QString> tagNames(const QString& text)
{
    // Matches {{name}}, {{{name}}} and the section, inverted, closing and unescaped forms,
    // capturing the name. {{# Pozycje }} yields "Pozycje"; {{Klient.Nazwa}} yields "Klient.Nazwa".
    static const QRegularExpression tag(QStringLiteral("\\{\\{\\{?\\s*[#^/&]?\\s*([^}\\s]+)\\s*\\}?\\}\\}"));
    QSet<QString> names;
    for (auto it = tag.globalMatch(text); it.hasNext();) names.insert(it.next().captured(1));
    return names;
}
}

bool Report::load(const QString& path)
{
    path_ = path;
    text_.clear();
    QFile f(path);
    // A missing file is not an error: the text stays cleared and false is returned. path_ is still
    // kept, so saveTemplate can create the file later.
    if (!f.exists()) return false;
    if (!f.open(QIODevice::ReadOnly)) throw AppError(QStringLiteral("Nie można odczytać szablonu %1: %2").arg(path, f.errorString()));
    text_ = QString::fromUtf8(f.readAll());
    return true;
}

void Report::saveTemplate(const QString& text)
{
    if (path_.isEmpty()) throw AppError(QStringLiteral("Raport nie ma pliku szablonu"));
    // The directory is created first. QSaveFile replaces the file only on commit, so a failed
    // write leaves the old template in place, and text_ changes only after success.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
        throw AppError(QStringLiteral("Nie można zapisać szablonu %1: %2").arg(path_, f.errorString()));
    text_ = text;
}

// Stores the address of data, not a copy, so each render reads the set's current rows.
void Report::addDataSet(const QString& userName, DataSet& data) { sources_.append({userName, &data, QString()}); }

void Report::setGroupField(const QString& userName, const QString& field)
{
    // Every source registered under that name gets the field; an unknown name changes nothing.
    for (Source& src : sources_)
        if (src.userName == userName) src.groupBy = field;
}

namespace {
std::map<QString, QString>& commonValues()
{
    // One map shared by every Report in the process; setting the same name again overwrites its
    // value.
    static std::map<QString, QString> values;
    return values;
}
}

void Report::setCommonValue(const QString& name, const QString& value) { commonValues()[name] = value; }

void Report::setValueCallback(const QStringList& variables, ValueCallback callback)
{
    variables_ = variables;
    callback_ = std::move(callback);
}

QString Report::render() const { return render(text_, sources_, callback_); }

QString Report::render(const QString& templateText, const QList<Source>& sources, const ValueCallback& callback)
{
    if (templateText.isEmpty()) return QString();
    // Escape what HTML needs and nothing more, so "1/2026" stays readable in the rendered source.
    static const bool escapeSet = [] {
        mstch::config::escape = [](const std::string& in) {
            std::string out;
            out.reserve(in.size());
            for (char c : in) {
                switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&#39;"; break;
                default: out += c;
                }
            }
            return out;
        };
        return true;
    }();
    (void)escapeSet;
    mstch::map root;
    // Amounts in words only where the template asks for them.
    const bool words = templateText.contains(QLatin1String("_slownie"));
    for (const Source& src : sources) {
        const DataSet& data = *src.data;
        mstch::array rows;
        rows.reserve(data.recordCount());
        for (int r = 0; r < data.recordCount(); ++r) rows.push_back(rowMap(data, r, words));
        const std::string name = s(src.userName);
        // emplace keeps the first value for a key, so if two sources share a name the earlier
        // one's keys stay.
        if (!src.groupBy.isEmpty()) root.emplace(name + "_groups", groupsOf(data, src.groupBy));
        root.emplace(name, std::move(rows));
        root.emplace(name + "_count", s(QString::number(data.recordCount())));
        // An empty set has no first row: its section is skipped.
        root.emplace(name + "_first", data.recordCount() ? mstch::node(rowMap(data, 0, words)) : mstch::node(false));
        root.emplace(name + "_sum", sumsOf(data, 0, data.recordCount(), words));
    }
    for (const auto& [name, value] : commonValues())
        if (!root.count(s(name)) && templateText.contains(name) && !(callback && callback(name))) root.emplace(s(name), s(value));
    if (callback) {
        for (const QString& name : tagNames(templateText)) {
            // For a dotted tag only the part before the first dot is asked, so {{Klient.Nazwa}}
            // asks the callback for "Klient". Names already in the map are not asked again.
            const QString base = name.section(QLatin1Char('.'), 0, 0);
            if (root.count(s(base))) continue;
            if (const std::optional<QVariant> v = callback(base)) {
                root.emplace(s(base), toNode(*v));
            } else if (base.startsWith(QLatin1String("Slownie_"))) {
                // Any amount the window answers, in words: {{Slownie_Name}} for {{Name}}.
                if (const std::optional<QVariant> amount = callback(base.mid(8)))
                    root.emplace(s(base), s(Money::parse(amount->toString()).inWords()));
            }
        }
    }
    // Anything mstch::render throws reaches the caller unchanged.
    return QString::fromStdString(mstch::render(s(templateText), root));
}

void Report::preview()
{
    ReportPreview window(*this);
    ModalHost::show(window);
}

void Report::design()
{
    ReportDesigner window(*this);
    ModalHost::show(window);
}

void Report::print(int& designClicks)
{
    // Fewer than three design clicks open the preview, three or more open the designer. The
    // counter resets once the modal window returns.
    if (designClicks < 3)
        preview();
    else
        design();
    designClicks = 0;
}
