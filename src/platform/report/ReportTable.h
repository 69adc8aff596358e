#pragma once
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;
class QTextLayout;
class QTextTable;

// A long report table paged and painted by the program itself. QTextDocument takes seconds to read
// and lay out thousands of rows, while the rows of a report table are plain text in cells whose look
// repeats from row to row. The look of each kind of row (font, colour, alignment, background,
// padding, border, height) is read from a small document laid out with every kind of row in it; the
// program then sizes the columns over all rows, breaks long cells into lines and paints the rows.
class ReportTable {
public:
    // The header rows (repeated on every page) and the body rows, one "<tr>…</tr>" each. Null when a
    // row holds what only a document lays out (a picture, a table, a row span) or the rows are of
    // too many kinds.
    static std::unique_ptr<ReportTable> parse(const QStringList& headerRows, const QStringList& rows);

    // The table is laid out by the document twice, small: first with the header rows and each kind
    // of body row twice (`sampleRows`), to read each kind's look (`readLooks`); then with, besides,
    // a row of each kind holding the widest texts and one holding the longest words of all its rows
    // (`sizingRows`), so the document sizes the columns as it would for the whole table
    // (`measure`). False when the sample does not hold the rows as expected.
    QString sampleRows() const;
    bool readLooks(const QTextTable& table, const QPaintDevice& device);
    QString sizingRows() const;
    bool measure(const QTextDocument& sample, QTextTable& table);

    // Where the table is in the sample document, borders included.
    QRectF sampleFrame() const { return outer_; }
    int rowCount() const { return int(rows_.size()); }
    double headerHeight() const { return headerHeight_; }
    double rowHeight(int row) const { return rows_[size_t(row)].height; }

    // Paints the header rows and the body rows [from, to) with the table's top edge at `top`.
    void paint(QPainter& painter, double top, int from, int to) const;
    // `font`, measured on one device, for a painter on a device of `ratio` times fewer dots per inch.
    static QFont fontOn(const QFont& font, double ratio);

private:
    struct CellLook {
        int span = 1;
        int font = 0;  // index into fonts_
        QColor color = Qt::black;
        QBrush background;
        Qt::Alignment align = Qt::AlignLeft;
        double padLeft = 0, padRight = 0;
    };
    struct Kind {
        QString tags;    // the row's tags, with a mark where each cell's text goes
        QString sample;  // the first row of this kind, laid out in the sample document
        std::vector<CellLook> cells;
        std::vector<char> edges;  // per column edge: whether a cell of this kind starts there
        double chrome = 0;        // the row's height less its text's: padding and borders
    };
    struct Row {
        int kind = 0;
        QStringList texts;
        double height = 0;
    };
    struct Font {
        QFont font;  // resolved for the device the table is laid out for
        QFontMetricsF metrics;
    };

    ReportTable() = default;
    bool addRow(const QString& html, bool header);
    int sampleRow(int kind) const;  // the row of the sample table showing the kind
    bool readLook(const QTextTable& table, int row, Kind& kind, const QPaintDevice& device);
    double advance(int font, const QString& text) const;
    double widest(int font, const QString& text) const;  // the widest line
    // Where the text of a cell goes, and whether it needs more than one line there.
    QRectF textRect(const CellLook& look, int column, double top, double height) const;
    bool wraps(const CellLook& look, const QString& text, double width) const;
    // Lays out a cell's text in lines of `width`; their height.
    static double wrapLines(QTextLayout& lines, const CellLook& look, double width);

    std::vector<Kind> kinds_;  // the header rows' own kinds first, then the body rows' kinds
    QHash<QString, int> bodyKinds_;  // a body row's tags -> its kind
    std::vector<Row> header_, rows_;
    std::vector<Font> fonts_;
    mutable std::vector<QHash<QString, double>> advances_;  // per font: the width of each text measured
    std::vector<double> x_;  // the column edges, from the table's left to its right
    int dpi_ = 0;  // of the device the table is laid out for
    double scale_ = 1;  // device pixels per HTML pixel
    QRectF outer_;
    double headerHeight_ = 0, textTop_ = 0, border_ = 0;
    QColor borderColor_;
};
