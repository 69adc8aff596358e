/*
 * Turns report table rows given as HTML into plain cell texts grouped by kind, reads each kind's
 * look and the column edges from small sample QTextDocuments, then measures and paints every row
 * without a document. parse calls addRow for each row, which splits the row into its cells' texts
 * and a key built from its tags; body rows with the same key share one Kind. readLooks expects a
 * sample table of the header rows plus sampleRows, and measure one of the header rows plus
 * sampleRows plus sizingRows; each checks the row count before reading. measure fills x_,
 * textTop_, outer_ and every row's height, which paint then uses. readLook fills fonts_ and
 * advances_ together, so a font's index selects both its metrics and its cache of widths.
 */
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

namespace {
// More kinds of rows than this is not a list of like rows: the document lays it out.
constexpr int maxKinds = 16;
constexpr QChar lineBreak = QChar::LineSeparator;  // a <br> in a cell
constexpr QChar textHere = QChar::ObjectReplacementCharacter;  // where a cell's text is in a row's tags

// Takes the element name up to the first space or slash and lowercases it, so "TD class=a" gives
// "td" and "br/" gives "br".
QString tagName(QStringView body)
{
    int end = 0;
    while (end < body.size() && !body[end].isSpace() && body[end] != QLatin1Char('/')) ++end;
    return body.left(end).toString().toLower();
}

// A cell's text as HTML shows it: entities decoded, white space collapsed, <br> kept as a line break.
QString cellText(const QString& raw)
{
    // The text is split on line breaks before simplifying, because simplified() counts the line
    // separator as white space and would turn it into a plain space.
    QStringList lines = HtmlText::decode(raw).split(lineBreak);
    for (QString& line : lines) line = line.simplified();
    return lines.join(lineBreak);
}
}

// Example: "<tr><td>Ala</td><td class=x> </td></tr>" keeps the texts "Ala" and "" and the key
// "<tr><td>M</td><td class=x>M</td></tr>", with M for the mark. "<tr><td>Ola</td><td
// class=x></td></tr>" gives the same key, and so the same kind.
bool ReportTable::addRow(const QString& html, bool header)
{
    Row row;
    // The row's tags with one mark per cell where its text goes: rows of one kind share them.
    QString key, raw;
    std::vector<int> spans;
    bool inCell = false, marked = false;
    // Closes the open cell, if there is one. A cell that never showed visible text gets its mark
    // just before the tag that ended it, so each cell holds exactly one mark and row.texts gets
    // one entry per cell.
    auto endCell = [&] {
        if (!inCell) return;
        if (!marked) key += textHere;
        row.texts << cellText(raw);
        raw.clear();
        inCell = false;
    };
    const int n = int(html.size());
    // Text outside a cell (for example between <tr> and <td>) is dropped. Text never enters the
    // key, so rows that differ only in their texts share a kind.
    for (int i = 0; i < n;) {
        if (html[i] != QLatin1Char('<')) {
            const int next = html.indexOf(QLatin1Char('<'), i);
            const int end = next < 0 ? n : next;
            const QStringView text = QStringView(html).mid(i, end - i);
            if (inCell) {
                // Leading white space goes into raw but not into the key. The mark lands where the
                // first visible text starts, inside any formatting tags opened before it.
                if (!marked && !text.trimmed().isEmpty()) {
                    key += textHere;
                    marked = true;
                }
                raw += text;
            }
            i = end;
            continue;
        }
        const int close = html.indexOf(QLatin1Char('>'), i);
        // A "<" with no ">" after it makes the row unreadable, and parse then returns null.
        if (close < 0) return false;
        const QStringView tag = QStringView(html).mid(i + 1, close - i - 1);
        i = close + 1;
        const bool ending = tag.startsWith(QLatin1Char('/'));
        const QStringView body = ending ? tag.mid(1) : tag;
        const QString name = tagName(body);
        // Pictures, nested tables, rules, and comments or doctypes (names starting with "!") are
        // left to the document.
        if (name == QLatin1String("img") || name == QLatin1String("table") || name == QLatin1String("hr")
            || name.startsWith(QLatin1String("!")))
            return false;
        // A new cell, or the row's end, also closes a cell that was left without its </td>.
        if (name == QLatin1String("td") || name == QLatin1String("th") || (name == QLatin1String("tr") && ending)) endCell();
        // Tags are copied as written, with their attributes and case, so rows that differ only in
        // styling become different kinds.
        key += QLatin1Char('<');
        key += tag;
        key += QLatin1Char('>');
        if (name == QLatin1String("td") || name == QLatin1String("th")) {
            if (ending) continue;
            if (body.contains(QLatin1String("rowspan"), Qt::CaseInsensitive)) return false;
            // toInt gives 0 for a colspan that is not a number, and max turns that into 1.
            spans.push_back(std::max(1, body.contains(QLatin1String("colspan"), Qt::CaseInsensitive)
                                            ? HtmlText::attribute(body, QStringLiteral("colspan")).toInt()
                                            : 1));
            inCell = true;
            marked = false;
        } else if (name == QLatin1String("br") && inCell) {
            raw += lineBreak;
        }
    }
    endCell();
    if (spans.empty()) return true;  // an empty row takes no room

    // Every header row gets a kind of its own. A body row reuses the kind of an earlier body row
    // with the same key.
    int kind = header ? -1 : bodyKinds_.value(key, -1);
    if (kind < 0) {
        // The limit counts header kinds too: with 3 header rows, at most 13 body kinds fit.
        if (int(kinds_.size()) >= maxKinds) return false;
        Kind k;
        k.tags = key;
        // The sample keeps the whole first row, texts included, for sampleRows to lay out.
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

// Header rows are added first, so their kinds take the first indexes of kinds_. A single failing
// row, or having no body rows at all, gives null.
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
    // Kinds from header_.size() on are the body kinds, because each header row that has cells made
    // exactly one kind. Each body kind's first row is written twice so that measure can take the
    // distance between two rows of the same kind.
    for (size_t k = header_.size(); k < kinds_.size(); ++k) html += kinds_[k].sample + kinds_[k].sample;
    return html;
}

QString ReportTable::sizingRows() const
{
    // Per kind of row and cell: the widest text, and the longest word, of all the rows.
    const size_t headers = header_.size();
    // Widths start at -1 so that even an empty text is kept once for every cell.
    std::vector<QStringList> widest(kinds_.size()), longest(kinds_.size());
    std::vector<std::vector<double>> widestAt(kinds_.size()), longestAt(kinds_.size());
    for (size_t k = headers; k < kinds_.size(); ++k) {
        widest[k] = longest[k] = QList<QString>(qsizetype(kinds_[k].cells.size()));
        widestAt[k] = longestAt[k] = std::vector<double>(kinds_[k].cells.size(), -1);
    }
    // Keeps `text` for a cell when it is wider than the text kept so far.
    auto keep = [](QStringList& texts, std::vector<double>& widths, int cell, const QString& text, double width) {
        // On equal widths the first text found stays.
        if (width <= widths[size_t(cell)]) return;
        widths[size_t(cell)] = width;
        texts[cell] = text;
    };
    for (const Row& row : rows_) {
        const size_t k = size_t(row.kind);
        for (int i = 0; i < row.texts.size(); ++i) {
            // row.texts has one entry per cell of its kind, so i indexes the kind's cells
            // directly.
            const int font = kinds_[k].cells[size_t(i)].font;
            for (const QString& line : row.texts[i].split(lineBreak)) {
                const double w = advance(font, line);
                keep(widest[k], widestAt[k], i, line, w);
                // A line without spaces is itself the longest word of that line.
                if (!line.contains(QLatin1Char(' '))) {
                    keep(longest[k], longestAt[k], i, line, w);
                    continue;
                }
                for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    keep(longest[k], longestAt[k], i, word, advance(font, word));
            }
        }
    }
    // Puts each text back at its mark, escaped so the document shows it as plain text. A mark with
    // no text left gives an empty cell.
    auto fill = [](const QString& tags, const QStringList& texts) {
        QString html;
        int cell = 0;
        for (const QChar c : tags) {
            if (c == textHere) html += texts.value(cell++).toHtmlEscaped();
            else html += c;
        }
        return html;
    };
    QString html;
    // Two rows per body kind, first the widest texts and then the longest words. With the header
    // rows and sampleRows before them, this gives the header count plus four rows per body kind
    // that measure checks for.
    for (size_t k = headers; k < kinds_.size(); ++k) html += fill(kinds_[k].tags, widest[k]) + fill(kinds_[k].tags, longest[k]);
    return html;
}

int ReportTable::sampleRow(int kind) const
{
    // The header rows are their own samples; after them, each body kind's pair of rows.
    const int headers = int(header_.size());
    // Example: with 2 header rows, kind 1 is row 1, and kind 4 is row 2 + 2 × (4 − 2) = 6, the
    // first row of its pair.
    return kind < headers ? kind : headers + 2 * (kind - headers);
}

// Walks the kind's cells along the sample row. It returns false when a cell does not start where
// the previous one ended, spans a different number of columns than was parsed, or the cells do not
// fill the row exactly.
bool ReportTable::readLook(const QTextTable& table, int row, Kind& kind, const QPaintDevice& device)
{
    const QTextTableFormat tf = table.format();
    int column = 0;
    for (CellLook& look : kind.cells) {
        if (column >= table.columns()) return false;
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.column() != column || cell.columnSpan() != look.span) return false;
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        look.background = cf.background();
        // A side without its own padding takes the table's cell padding. Both are HTML pixels and
        // are scaled to device pixels.
        look.padLeft = (cf.hasProperty(QTextFormat::TableCellLeftPadding) ? cf.leftPadding() : tf.cellPadding()) * scale_;
        look.padRight = (cf.hasProperty(QTextFormat::TableCellRightPadding) ? cf.rightPadding() : tf.cellPadding()) * scale_;
        const QTextBlock block = cell.firstCursorPosition().block();
        look.align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        QTextCharFormat chars = block.charFormat();
        // The first fragment's format carries the text's own styling, such as bold or a colour. An
        // empty cell keeps the block's format.
        if (!block.begin().atEnd()) chars = block.begin().fragment().charFormat();
        if (chars.foreground().style() != Qt::NoBrush) look.color = chars.foreground().color();
        // Resolving the font for the device makes its metrics match the device the table is laid
        // out for.
        const QFont font(chars.font(), &device);
        auto same = std::find_if(fonts_.begin(), fonts_.end(), [&](const Font& f) { return f.font == font; });
        // Each distinct font is stored once. advances_ grows alongside fonts_, so both share an
        // index.
        if (same == fonts_.end()) {
            fonts_.push_back(Font{font, QFontMetricsF(font, &device)});
            advances_.emplace_back();
            same = fonts_.end() - 1;
        }
        look.font = int(same - fonts_.begin());
        column += look.span;
    }
    kind.edges.assign(size_t(table.columns()) + 1, 0);
    // Example: cells spanning 1 and 2 columns in a three-column table give edges [1, 1, 0, 1], so
    // rows of this kind have no vertical line at edge 2.
    for (int c = 0, i = 0; i < int(kind.cells.size()); c += kind.cells[size_t(i++)].span) kind.edges[size_t(c)] = 1;
    kind.edges.back() = 1;
    return column == table.columns();
}

bool ReportTable::readLooks(const QTextTable& table, const QPaintDevice& device)
{
    const int headers = int(header_.size()), bodyKinds = int(kinds_.size()) - headers;
    // The table must hold the header rows plus two per body kind, and the document must mark the
    // same number of header rows.
    if (table.rows() != headers + 2 * bodyKinds || table.format().headerRowCount() != headers) return false;
    // Lengths in HTML are pixels of a 96 dpi screen; the document scales them to the device.
    dpi_ = device.logicalDpiY();
    // Example: on a 300 dpi device the scale is 3.125, so a 1 px border becomes 3.125 device
    // pixels.
    scale_ = dpi_ / 96.0;
    const QTextTableFormat tf = table.format();
    // A border style of none counts as no border, and paint then draws no grid.
    border_ = tf.borderStyle() == QTextFrameFormat::BorderStyle_None ? 0 : tf.border() * scale_;
    borderColor_ = tf.borderBrush().style() != Qt::NoBrush ? tf.borderBrush().color() : QColor(Qt::darkGray);
    for (int k = 0; k < int(kinds_.size()); ++k)
        if (!readLook(table, sampleRow(k), kinds_[size_t(k)], device)) return false;
    return true;
}

bool ReportTable::measure(const QTextDocument& sample, QTextTable& table)
{
    const int headers = int(header_.size()), bodyKinds = int(kinds_.size()) - headers, columns = table.columns();
    // The table must hold the header rows, the pairs from sampleRows and the two sizing rows of
    // each body kind.
    if (table.rows() != headers + 4 * bodyKinds || table.format().headerRowCount() != headers) return false;
    const QTextTableFormat tf = table.format();
    QAbstractTextDocumentLayout* layout = sample.documentLayout();
    // This is the rectangle of a cell's first block, in document coordinates.
    auto text = [&](const QTextTableCell& cell) { return layout->blockBoundingRect(cell.firstCursorPosition().block()); };
    auto padding = [&](const QTextTableCell& cell, QTextFormat::Property side) {
        const QTextTableCellFormat f = cell.format().toTableCellFormat();
        return (f.hasProperty(side) ? f.doubleProperty(side) : tf.cellPadding()) * scale_;
    };
    // The table's outer edge: the first cell's text sits inside the table's border, the cell's own
    // border and the cell's padding. (The frame's own rectangle starts at that text.)
    const QTextTableCell first = table.cellAt(0, 0);
    // textTop_ is the distance from a row's top edge to its text: the cell's top padding plus the
    // table's border and the cell's own border.
    textTop_ = padding(first, QTextFormat::TableCellTopPadding) + 2 * border_;
    const QRectF frame = layout->frameBoundingRect(&table);
    // Example: first text at x 20, left padding 6 and border 1 put the outer left edge at 20 − 6 −
    // 2 = 12.
    outer_ = QRectF(text(first).left() - padding(first, QTextFormat::TableCellLeftPadding) - 2 * border_, text(first).top() - textTop_,
                    frame.width(), frame.height());
    // The columns as the document sized them for the widest texts and longest words of all rows:
    // each edge just left of a cell's own border.
    x_.assign(size_t(columns) + 1, outer_.left());
    x_.back() = outer_.right();
    for (int c = 1; c < columns; ++c) {
        int row = 0;
        while (row < table.rows() && table.cellAt(row, c).column() != c) ++row;
        if (row == table.rows()) return false;  // no cell starts in this column
        const QTextTableCell cell = table.cellAt(row, c);
        // Only one border is subtracted, because the cell's own border lies right of the edge.
        // textRect adds it back the same way.
        x_[size_t(c)] = text(cell).left() - padding(cell, QTextFormat::TableCellLeftPadding) - border_;
    }
    for (int k = 0; k < int(kinds_.size()); ++k) {
        // What a row adds to its text's height (padding, borders), from the pair of rows of the kind.
        const int row = sampleRow(k);
        double height = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table.cellAt(row, c);
            // Measuring to the bottom of the last block covers cells with several blocks. The
            // tallest cell gives the height of the row's text.
            height = std::max(height, layout->blockBoundingRect(cell.lastCursorPosition().block()).bottom() - text(cell).top());
        }
        // Example: pair tops at 100 and 130 with a text height of 18 give chrome 12. For a header
        // kind, row + 1 is simply the next row.
        kinds_[size_t(k)].chrome = text(table.cellAt(row + 1, 0)).top() - text(table.cellAt(row, 0)).top() - height;
    }
    headerHeight_ = 0;
    for (std::vector<Row>* rows : {&header_, &rows_})
        for (Row& row : *rows) {
            const Kind& kind = kinds_[size_t(row.kind)];
            double height = 0;
            for (int i = 0, c = 0; i < row.texts.size(); c += kind.cells[size_t(i++)].span) {
                const CellLook& look = kind.cells[size_t(i)];
                // Only the width of the text box at column c matters here, so top and height are
                // 0.
                const double width = textRect(look, c, 0, 0).width();
                // A cell that fits on one line takes its font's line height without a layout;
                // other cells are laid out in lines.
                if (!wraps(look, row.texts[i], width)) {
                    height = std::max(height, fonts_[size_t(look.font)].metrics.height());
                    continue;
                }
                QTextLayout lines(row.texts[i], fonts_[size_t(look.font)].font);
                height = std::max(height, wrapLines(lines, look, width));
            }
            // headerHeight_ is reset above, so measure can run again without counting the header
            // rows twice.
            row.height = kind.chrome + height;
            if (rows == &header_) headerHeight_ += row.height;
        }
    return true;
}

double ReportTable::advance(int font, const QString& text) const
{
    // Widths are cached per font. advances_ is mutable so that the const methods can fill it.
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

QFont ReportTable::fontOn(const QFont& font, double ratio)
{
    // The font is returned unchanged when the ratio is 1, or when its size is set in pixels
    // (pointSizeF() is then -1).
    if (std::abs(ratio - 1) < 1e-9 || font.pointSizeF() <= 0) return font;
    QFont scaled(font);
    // Example: a ratio of 6.25 turns a 10 pt font into 62.5 pt.
    scaled.setPointSizeF(font.pointSizeF() * ratio);
    return scaled;
}

QRectF ReportTable::textRect(const CellLook& look, int column, double top, double height) const
{
    // Between two cells lie both their borders; at the table's sides, the table's and the cell's.
    const double l = x_[size_t(column)] + (column == 0 ? 2 : 1) * border_ + look.padLeft;
    // The last edge is at x_.size() − 1, and a cell ending there keeps two borders on its right.
    // Example: with border 1, x_[0] = 0 and padLeft 6, text in column 0 starts at 8; in a column
    // whose edge is at 100, it starts at 107.
    const double r = x_[size_t(column + look.span)] - (column + look.span + 1 == int(x_.size()) ? 2 : 1) * border_ - look.padRight;
    return QRectF(l, top + textTop_, std::max(0.0, r - l), height);
}

bool ReportTable::wraps(const CellLook& look, const QString& text, double width) const
{
    // The 0.01 tolerance keeps a text whose width equals the box, give or take rounding, on one
    // line.
    return text.contains(lineBreak) || advance(look.font, text) > width + 0.01;
}

double ReportTable::wrapLines(QTextLayout& lines, const CellLook& look, double width)
{
    QTextOption option(look.align);
    // Words alone wider than the cell are broken anywhere rather than overflowing it.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    lines.setTextOption(option);
    lines.beginLayout();
    double y = 0;
    // Lines are stacked from y = 0; the sum of their heights is the text's height.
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
    // Header rows go first, at top, and the body rows follow directly under them, so every call
    // repeats the headers.
    for (const Row& row : header_) placed.push_back({&row, y}), y += row.height;
    for (int r = from; r < to; ++r) placed.push_back({&rows_[size_t(r)], y}), y += rows_[size_t(r)].height;
    const double bottom = y;

    // A painter resolves a font again for its own device: on an image (the preview) the sizes go up
    // by the ratio of resolutions, so the text keeps the size it was measured at.
    const double ratio = double(dpi_) / painter.device()->logicalDpiY();
    std::vector<QFont> fonts;
    for (const Font& f : fonts_) fonts.push_back(ReportTable::fontOn(f.font, ratio));
    // Starting with -1 and an invalid colour makes the first cell set the font and the pen; after
    // that they change only when a cell differs.
    int font = -1;
    QColor color;
    for (const Placed& at : placed) {
        const Kind& kind = kinds_[size_t(at.row->kind)];
        for (int i = 0, c = 0; i < at.row->texts.size(); c += kind.cells[size_t(i++)].span) {
            const CellLook& look = kind.cells[size_t(i)];
            // The background covers the whole cell between its column edges, padding and borders
            // included, and it is painted even when the cell is empty.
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
            // Alignment is applied as an offset from the measured width, and the text sits on its
            // baseline at the font's ascent below the box's top.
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
        // Example: at an edge used by rows of kinds A, A, B, A, where B has no cell starting
        // there, one line runs from the first row's top to the third row's top and another from
        // the fourth row's top to the bottom.
        for (size_t edge = 0; edge < x_.size(); ++edge) {
            double from = -1;
            // The loop runs one step past the last row, so a run still open is closed at the
            // table's bottom.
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
        // Square caps extend each line by half the pen's width, so horizontal and vertical lines
        // meet fully at the corners.
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLines(lines);
    }
    painter.restore();
}
