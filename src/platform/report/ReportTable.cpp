#include "platform/report/ReportTable.h"
#include "platform/report/HtmlText.h"
#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <numeric>

namespace {
// More kinds of rows than this is not a list of like rows: the document lays it out.
constexpr int maxKinds = 16;
constexpr QChar lineBreak = QChar::LineSeparator;  // a <br> in a cell

QString tagName(QStringView body)
{
    int end = 0;
    while (end < body.size() && !body[end].isSpace() && body[end] != QLatin1Char('/')) ++end;
    return body.left(end).toString().toLower();
}

// A cell's text as HTML shows it: entities decoded, white space collapsed, <br> kept as a line break.
QString cellText(const QString& raw)
{
    QStringList lines = HtmlText::decode(raw).split(lineBreak);
    for (QString& line : lines) line = line.simplified();
    return lines.join(lineBreak);
}
}

bool ReportTable::addRow(const QString& html, bool header)
{
    Row row;
    QString key, raw;
    std::vector<int> spans;
    bool inCell = false;
    auto endCell = [&] {
        if (!inCell) return;
        row.texts << cellText(raw);
        raw.clear();
        inCell = false;
    };
    const int n = int(html.size());
    for (int i = 0; i < n;) {
        if (html[i] != QLatin1Char('<')) {
            const int next = html.indexOf(QLatin1Char('<'), i);
            const int end = next < 0 ? n : next;
            if (inCell) raw += QStringView(html).mid(i, end - i);
            i = end;
            continue;
        }
        const int close = html.indexOf(QLatin1Char('>'), i);
        if (close < 0) return false;
        const QStringView tag = QStringView(html).mid(i + 1, close - i - 1);
        i = close + 1;
        const bool ending = tag.startsWith(QLatin1Char('/'));
        const QStringView body = ending ? tag.mid(1) : tag;
        const QString name = tagName(body);
        if (name == QLatin1String("img") || name == QLatin1String("table") || name == QLatin1String("hr")
            || name.startsWith(QLatin1String("!")))
            return false;
        key += QLatin1Char('<');
        key += tag;
        key += QLatin1Char('>');
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            endCell();
            if (ending) continue;
            if (body.contains(QLatin1String("rowspan"), Qt::CaseInsensitive)) return false;
            spans.push_back(std::max(1, body.contains(QLatin1String("colspan"), Qt::CaseInsensitive)
                                            ? HtmlText::attribute(body, QStringLiteral("colspan")).toInt()
                                            : 1));
            inCell = true;
        } else if (name == QLatin1String("tr") && ending) {
            endCell();
        } else if (name == QLatin1String("br") && inCell) {
            raw += lineBreak;
        }
    }
    endCell();
    if (spans.empty()) return true;  // an empty row takes no room

    int kind = header ? -1 : bodyKinds_.value(key, -1);
    if (kind < 0) {
        if (int(kinds_.size()) >= maxKinds) return false;
        Kind k;
        k.sample = html;
        for (const int span : spans) {
            CellLook look;
            look.span = span;
            k.cells.push_back(look);
        }
        kind = int(kinds_.size());
        kinds_.push_back(std::move(k));
        if (!header) bodyKinds_.insert(key, kind);
    }
    row.kind = kind;
    (header ? header_ : rows_).push_back(std::move(row));
    return true;
}

std::unique_ptr<ReportTable> ReportTable::parse(const QStringList& headerRows, const QStringList& rows)
{
    std::unique_ptr<ReportTable> table(new ReportTable);
    for (const QString& row : headerRows)
        if (!table->addRow(row, true)) return nullptr;
    for (const QString& row : rows)
        if (!table->addRow(row, false)) return nullptr;
    if (table->rows_.empty()) return nullptr;
    return table;
}

QString ReportTable::sampleRows() const
{
    QString html;
    for (size_t k = header_.size(); k < kinds_.size(); ++k) html += kinds_[k].sample + kinds_[k].sample;
    return html;
}

bool ReportTable::readLook(const QTextTable& table, int row, Kind& kind, const QPaintDevice& device, double scale)
{
    const QTextTableFormat tf = table.format();
    int column = 0;
    for (CellLook& look : kind.cells) {
        if (column >= table.columns()) return false;
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.column() != column || cell.columnSpan() != look.span) return false;
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        look.background = cf.background();
        look.padLeft = (cf.hasProperty(QTextFormat::TableCellLeftPadding) ? cf.leftPadding() : tf.cellPadding()) * scale;
        look.padRight = (cf.hasProperty(QTextFormat::TableCellRightPadding) ? cf.rightPadding() : tf.cellPadding()) * scale;
        const QTextBlock block = cell.firstCursorPosition().block();
        look.align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QTextCharFormat chars = block.charFormat();
        if (!block.begin().atEnd()) chars = block.begin().fragment().charFormat();
        if (chars.foreground().style() != Qt::NoBrush) look.color = chars.foreground().color();
        const QFont font(chars.font(), &device);
        auto same = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.font == font; });
        if (same == fonts_.end()) {
            fonts_.push_back(Font{font, QFontMetricsF(font, &device)});
            advances_.emplace_back();
            same = fonts_.end() - 1;
        }
        look.font = int(same - fonts_.begin());
        column += look.span;
    }
    kind.edges.assign(size_t(table.columns()) + 1, 0);
    for (int c = 0, i = 0; i < int(kind.cells.size()); c += kind.cells[size_t(i++)].span) kind.edges[size_t(c)] = 1;
    kind.edges.back() = 1;
    return column == table.columns();
}

bool ReportTable::measure(const QTextDocument& sample, QTextTable& table, const QPaintDevice& device)
{
    const int headers = int(header_.size()), bodyKinds = int(kinds_.size()) - headers;
    if (table.rows() != headers + 2 * bodyKinds || table.format().headerRowCount() != headers) return false;
    // Lengths in HTML are pixels of a 96 dpi screen; the document scales them to the device.
    dpi_ = device.logicalDpiY();
    const double scale = dpi_ / 96.0;
    const QTextTableFormat tf = table.format();
    border_ = tf.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : tf.border() * scale;
    borderColor_ = tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush().color() : QColor(Qt::darkGray);
    QAbstractTextDocumentLayout* layout = sample.documentLayout();
    auto textTop = [&](int row) { return layout->blockBoundingRect(table.cellAt(row, 0).firstCursorPosition().block()).top(); };
    // The table's outer edge: the first cell's text sits inside the table's border, the cell's border
    // and the cell's padding. (The frame's own rectangle starts at that text.)
    const QRectF first = layout->blockBoundingRect(table.cellAt(0, 0).firstCursorPosition().block());
    const QTextTableCellFormat firstCell = table.cellAt(0, 0).format().toTableCellFormat();
    const double padTop = (firstCell.hasProperty(QTextFormat::TableCellTopPadding) ? firstCell.topPadding() : tf.cellPadding()) * scale;
    const double padLeft = (firstCell.hasProperty(QTextFormat::TableCellLeftPadding) ? firstCell.leftPadding() : tf.cellPadding()) * scale;
    const QRectF frame = layout->frameBoundingRect(&table);
    textTop_ = padTop + 2 * border_;
    outer_ = QRectF(first.left() - padLeft - 2 * border_, first.top() - textTop_, frame.width(), frame.height());
    for (int k = 0; k < int(kinds_.size()); ++k) {
        // A header row's look is its own row; a body kind's, the first of its pair of rows.
        const int row = k < headers ? k : headers + 2 * (k - headers);
        if (!readLook(table, row, kinds_[size_t(k)], device, scale)) return false;
        // What a row adds to its text's height (padding, borders): the sample's text may have
        // taken several lines in the sample's own columns.
        double text = 0;
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(row, c);
            text = std::max(text, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom()
                                      - layout->blockBoundingRect(cell.firstCursorPosition().block()).top());
        }
        kinds_[size_t(k)].chrome = textTop(row + 1) - textTop(row) - text;
    }
    sizeColumns(table, outer_.left(), outer_.width(), sample.pageSize().width() - outer_.left(), scale);
    headerHeight_ = 0;
    for (std::vector<Row>* rows : {&header_, &rows_})
        for (Row& row : *rows) {
            const Kind& kind = kinds_[size_t(row.kind)];
            double text = 0;
            for (int i = 0, c = 0; i < row.texts.size(); c += kind.cells[size_t(i++)].span) {
                const CellLook& look = kind.cells[size_t(i)];
                const double width = textRect(look, c, 0, 0).width();
                if (!wraps(look, row.texts[i], width)) {
                    text = std::max(text, fonts_[size_t(look.font)].metrics.height());
                    continue;
                }
                QTextLayout lines(row.texts[i], fonts_[size_t(look.font)].font);
                text = std::max(text, wrapLines(lines, look, width));
            }
            row.height = kind.chrome + text;
            if (rows == &header_) headerHeight_ += row.height;
        }
    return true;
}

double ReportTable::advance(int font, const QString& text) const
{
    QHash<QString, double>& known = advances_[size_t(font)];
    const auto it = known.constFind(text);
    if (it != known.constEnd()) return *it;
    return *known.insert(text, fonts_[size_t(font)].metrics.horizontalAdvance(text));
}

double ReportTable::widest(int font, const QString& text) const
{
    if (!text.contains(lineBreak)) return advance(font, text);
    double w = 0;
    for (const QString& line : text.split(lineBreak)) w = std::max(w, advance(font, line));
    return w;
}

void ReportTable::sizeColumns(const QTextTable& table, double left, double width, double pageWidth, double scale)
{
    // Each column as wide as its widest text, as a browser sizes an automatic table: a table of a
    // set width shares the room left over in proportion; a table too narrow for its texts narrows
    // the columns towards their longest word and breaks the texts into lines.
    const int columns = table.columns();
    std::vector<double> natural(size_t(columns), 0), shortest(size_t(columns), 0);
    auto cellsOf = [&](auto&& visit) {
        for (const std::vector<Row>* rows : {&header_, &rows_})
            for (const Row& row : *rows) {
                const Kind& kind = kinds_[size_t(row.kind)];
                for (int i = 0, c = 0; i < row.texts.size(); c += kind.cells[size_t(i++)].span) visit(kind.cells[size_t(i)], c, row.texts[i]);
            }
    };
    // A cell has a border of its own on either side, inside the table's.
    auto sides = [&](const CellLook& look) { return look.padLeft + look.padRight + 2 * border_; };
    cellsOf([&](const CellLook& look, int c, const QString& text) {
        if (look.span == 1) natural[size_t(c)] = std::max(natural[size_t(c)], widest(look.font, text) + sides(look));
    });
    cellsOf([&](const CellLook& look, int c, const QString& text) {
        if (look.span == 1) return;
        const double need = widest(look.font, text) + sides(look);
        const double have = std::accumulate(natural.begin() + c, natural.begin() + c + look.span, 0.0);
        if (need > have)
            for (int i = c; i < c + look.span; ++i) natural[size_t(i)] += (need - have) / look.span;
    });
    // Columns given a width of their own keep it.
    const QList<QTextLength> given = table.format().columnWidthConstraints();
    const bool setWidth = table.format().width().type() != QTextLength::VariableLength;
    double total = setWidth ? width : std::min(std::accumulate(natural.begin(), natural.end(), 0.0) + 2 * border_, pageWidth);
    std::vector<double> w(size_t(columns), 0);
    std::vector<int> flexible;
    double room = total - 2 * border_;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = given.value(c);
        if (length.type() == QTextLength::PercentageLength) w[size_t(c)] = total * length.rawValue() / 100;
        else if (length.type() == QTextLength::FixedLength) w[size_t(c)] = length.rawValue() * scale;
        else flexible.push_back(c);
        room -= w[size_t(c)];
    }
    room = std::max(0.0, room);
    double sumNatural = 0;
    for (const int c : flexible) sumNatural += natural[size_t(c)];
    if (sumNatural <= room) {
        // Every text on one line; a table of a set width shares what is left evenly.
        for (const int c : flexible)
            w[size_t(c)] = natural[size_t(c)] + (setWidth && !flexible.empty() ? (room - sumNatural) / double(flexible.size()) : 0);
    } else {
        // Each column its longest word first, then the room left shared evenly among the columns
        // whose texts still need lines, each up to its widest text.
        cellsOf([&](const CellLook& look, int c, const QString& text) {
            if (look.span != 1) return;
            double word = 0;
            for (const QString& part : QString(text).replace(lineBreak, QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                word = std::max(word, advance(look.font, part));
            shortest[size_t(c)] = std::max(shortest[size_t(c)], word + sides(look));
        });
        double sumShortest = 0;
        for (const int c : flexible) sumShortest += shortest[size_t(c)];
        if (sumShortest >= room) {
            // Not even the words fit: narrower still, the words broken anywhere.
            for (const int c : flexible) w[size_t(c)] = shortest[size_t(c)] * room / std::max(sumShortest, 1.0);
        } else {
            std::vector<int> growing;
            for (const int c : flexible) {
                w[size_t(c)] = shortest[size_t(c)];
                if (natural[size_t(c)] > shortest[size_t(c)]) growing.push_back(c);
            }
            for (double left = room - sumShortest; left > 0.01 && !growing.empty();) {
                const double share = left / double(growing.size());
                for (const int c : growing) {
                    const double grow = std::min(share, natural[size_t(c)] - w[size_t(c)]);
                    w[size_t(c)] += grow;
                    left -= grow;
                }
                growing.erase(std::remove_if(growing.begin(), growing.end(), [&](int c) { return w[size_t(c)] >= natural[size_t(c)] - 0.01; }),
                              growing.end());
            }
        }
    }
    x_.assign(size_t(columns) + 1, left);
    for (int c = 0; c < columns; ++c) x_[size_t(c) + 1] = x_[size_t(c)] + w[size_t(c)];
}

QFont ReportTable::fontOn(const QFont& font, double ratio)
{
    if (std::abs(ratio - 1) < 1e-9 || font.pointSizeF() <= 0) return font;
    QFont scaled(font);
    scaled.setPointSizeF(font.pointSizeF() * ratio);
    return scaled;
}

QRectF ReportTable::textRect(const CellLook& look, int column, double top, double height) const
{
    const double l = x_[size_t(column)] + border_ + look.padLeft, r = x_[size_t(column + look.span)] - look.padRight;
    return QRectF(l, top + textTop_, std::max(0.0, r - l), height);
}

bool ReportTable::wraps(const CellLook& look, const QString& text, double width) const
{
    return text.contains(lineBreak) || advance(look.font, text) > width + 0.01;
}

double ReportTable::wrapLines(QTextLayout& lines, const CellLook& look, double width)
{
    QTextOption option(look.align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.setTextOption(option);
    lines.beginLayout();
    double y = 0;
    for (QTextLine line = lines.createLine(); line.isValid(); line = lines.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    lines.endLayout();
    return y;
}

void ReportTable::paint(QPainter& painter, double top, int from, int to) const
{
    painter.save();
    struct Placed {
        const Row* row;
        double top;
    };
    std::vector<Placed> placed;
    double y = top;
    for (const Row& row : header_) placed.push_back({&row, y}), y += row.height;
    for (int r = from; r < to; ++r) placed.push_back({&rows_[size_t(r)], y}), y += rows_[size_t(r)].height;
    const double bottom = y;

    // A painter resolves a font again for its own device: on an image (the preview) the sizes go up
    // by the ratio of resolutions, so the text keeps the size it was measured at.
    const double ratio = double(dpi_) / painter.device()->logicalDpiY();
    std::vector<QFont> fonts;
    for (const Font& f : fonts_) fonts.push_back(ReportTable::fontOn(f.font, ratio));
    int font = -1;
    QColor color;
    for (const Placed& at : placed) {
        const Kind& kind = kinds_[size_t(at.row->kind)];
        for (int i = 0, c = 0; i < at.row->texts.size(); c += kind.cells[size_t(i++)].span) {
            const CellLook& look = kind.cells[size_t(i)];
            if (look.background.style() != Qt::NoBrush)
                painter.fillRect(QRectF(x_[size_t(c)], at.top, x_[size_t(c + look.span)] - x_[size_t(c)], at.row->height), look.background);
            const QString& text = at.row->texts[i];
            if (text.isEmpty()) continue;
            if (look.font != font) painter.setFont(fonts[size_t(font = look.font)]);
            if (look.color != color) painter.setPen(color = look.color);
            const QRectF box = textRect(look, c, at.top, at.row->height);
            if (wraps(look, text, box.width())) {
                QTextLayout lines(text, fonts_[size_t(look.font)].font);
                wrapLines(lines, look, box.width());
                lines.draw(&painter, box.topLeft());
                continue;
            }
            // One positioned run of text per cell: no layout object for a line that fits.
            const double width = advance(look.font, text);
            double x = box.left();
            if (look.align & Qt::AlignRight) x = box.right() - width;
            else if (look.align & Qt::AlignHCenter) x = box.left() + (box.width() - width) / 2;
            painter.drawText(QPointF(x, box.top() + fonts_[size_t(look.font)].metrics.ascent()), text);
        }
    }

    if (border_ > 0) {
        // The grid as long lines: one across the table under each row, one down each column edge
        // for as many rows as share it.
        QList<QLineF> lines;
        const double left = x_.front(), right = x_.back();
        lines << QLineF(left, top, right, top);
        for (const Placed& at : placed) lines << QLineF(left, at.top + at.row->height, right, at.top + at.row->height);
        for (size_t edge = 0; edge < x_.size(); ++edge) {
            double from = -1;
            for (size_t i = 0; i <= placed.size(); ++i) {
                const bool there = i < placed.size() && kinds_[size_t(placed[i].row->kind)].edges[edge];
                if (there && from < 0) from = placed[i].top;
                if (!there && from >= 0) {
                    lines << QLineF(x_[edge], from, x_[edge], i < placed.size() ? placed[i].top : bottom);
                    from = -1;
                }
            }
        }
        QPen pen(borderColor_, border_);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLines(lines);
    }
    painter.restore();
}
