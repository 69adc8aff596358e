/*
 * Exports rendered report HTML as PDF, CSV, XLSX or ODS. PDF paginates the HTML with ReportPages
 * onto a QPdfWriter that writes to memory. The three table formats first reduce the HTML to a list
 * of Table values with TableScanner. They then type each cell by its text: isMoney, isNumber and
 * isDate decide between amount, number, date and plain text. PDF and CSV bytes go to
 * Files::writeAtomically; XLSX and ODS are built in a temporary sibling, which is handed to
 * Files::commitTemporary on success and removed on failure. write chooses by Format, and
 * fileFilter and suffix describe the same formats for file dialogs.
 */
#include "platform/report/ReportExport.h"
#include "platform/report/HtmlText.h"
#include "platform/report/ReportPages.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>
#include <zip.h>
#include <algorithm>

namespace ReportExport {
namespace {
// Reads the rendered HTML once, front to back: the tables' rows and cells as text, and the lines of
// text above each table. No document is built or laid out, so the time grows with the size only.
class TableScanner {
public:
    // Keeps a reference to the caller's string, so a scanner must not outlive the html it was
    // built from. tables() creates and uses one within a single expression.
    explicit TableScanner(const QString& html) : h_(html) {}

    QList<Table> scan()
    {
        QList<Table> out;
        QStringList text;     // lines outside tables since the last table
        QString line;         // the line being read outside tables
        Table* table = nullptr;
        QStringList* row = nullptr;
        QString cell;
        bool inCell = false, inHead = false;
        // span is the colspan of the open cell. skipDepth counts open style, script, title and
        // head elements, whose content is ignored.
        int span = 1, skipDepth = 0;
        // Collapses whitespace and drops empty results, so a paragraph holding only spaces adds no
        // title line.
        auto endLine = [&] {
            const QString t = line.simplified();
            if (!t.isEmpty()) text << t;
            line.clear();
        };
        auto endCell = [&] {
            if (!inCell || !row) return;
            *row << cell.simplified();
            // A cell with colspan="3" adds its text and then two empty strings, keeping later
            // cells under their columns.
            for (int i = 1; i < span; ++i) *row << QString();  // the columns a spanning cell covers
            cell.clear();
            inCell = false;
        };
        const int n = int(h_.size());
        for (int i = 0; i < n;) {
            // Text between tags is decoded and goes to the open cell, or to the current line when
            // outside any table. Text inside a table but outside a cell is dropped.
            if (h_[i] != QLatin1Char('<')) {
                const int next = h_.indexOf(QLatin1Char('<'), i);
                const int end = next < 0 ? n : next;
                if (skipDepth == 0) {
                    const QString chunk = HtmlText::decode(QStringView(h_).mid(i, end - i));
                    if (inCell) cell += chunk;
                    else if (!table) line += chunk;
                }
                i = end;
                continue;
            }
            // Comments are skipped whole; an unterminated one skips the rest of the input.
            if (h_.mid(i, 4) == QLatin1String("<!--")) {
                const int end = h_.indexOf(QLatin1String("-->"), i);
                i = end < 0 ? n : end + 3;
                continue;
            }
            const int close = h_.indexOf(QLatin1Char('>'), i);
            // A '<' with no closing '>' ends the scan, and the tables gathered so far are
            // returned.
            if (close < 0) break;
            const QStringView tag = QStringView(h_).mid(i + 1, close - i - 1);
            i = close + 1;
            const bool ending = tag.startsWith(QLatin1Char('/'));
            const QStringView body = ending ? tag.mid(1) : tag;
            int nameEnd = 0;
            while (nameEnd < body.size() && !body[nameEnd].isSpace() && body[nameEnd] != QLatin1Char('/')) ++nameEnd;
            const QString name = body.left(nameEnd).toString().toLower();
            if (name == QLatin1String("style") || name == QLatin1String("script") || name == QLatin1String("title")
                || name == QLatin1String("head")) {
                // Opening and closing tags move skipDepth by one. Clamping at zero keeps a stray
                // closing tag from driving it negative, which would hide all later text.
                skipDepth += ending ? -1 : 1;
                skipDepth = std::max(skipDepth, 0);
                continue;
            }
            if (skipDepth > 0) continue;
            if (name == QLatin1String("table") && !ending) {
                // Lines gathered since the previous table become this table's titles, so headings
                // written above a table travel with it into the sheet.
                endLine();
                out.append(Table{});
                table = &out.last();
                table->titles = text;
                text.clear();
            } else if (name == QLatin1String("table") && ending) {
                endCell();
                // A last row that received no cells is removed, so a table never ends with an
                // empty row.
                if (table && row && row->isEmpty()) table->rows.removeLast();
                table = nullptr;
                row = nullptr;
            } else if (name == QLatin1String("thead")) {
                // Rows opened inside thead are counted as header rows, which the exporters write
                // as headings.
                inHead = !ending;
            } else if (name == QLatin1String("tr") && table) {
                endCell();
                if (!ending) {
                    table->rows.append(QStringList());
                    row = &table->rows.last();
                    if (inHead) ++table->headerRows;
                }
            } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && table) {
                endCell();
                if (!ending) {
                    // A cell outside any tr starts a row of its own, so its text is not lost for
                    // want of a row tag.
                    if (!row) {
                        table->rows.append(QStringList());
                        row = &table->rows.last();
                    }
                    inCell = true;
                    // A missing or non-numeric colspan converts to 0 and is raised to 1.
                    span = std::max(1, HtmlText::attribute(body, QStringLiteral("colspan")).toInt());
                }
            } else if (name == QLatin1String("br")) {
                // Inside a cell a line break becomes a space. Outside tables it ends the current
                // title line; inside a table but outside a cell it is ignored.
                if (inCell) cell += QLatin1Char(' ');
                else if (!table) endLine();
            } else if (!table && blockLevel(name)) {
                endLine();
            }
        }
        return out;
    }

private:
    static bool blockLevel(const QString& name)
    {
        static const QStringList names = {QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"),
                                          QStringLiteral("h3"), QStringLiteral("h4"),  QStringLiteral("li"), QStringLiteral("body")};
        return names.contains(name);
    }
    const QString& h_;
};

QByteArray csvBytes(const QList<Table>& tables)
{
    // Cells are separated by semicolons and rows end with CRLF; an empty line separates
    // consecutive tables.
    QString out = QString(QChar(0xFEFF));  // lets spreadsheet programs recognise UTF-8
    bool first = true;
    for (const Table& t : tables) {
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        for (const QStringList& row : t.rows) {
            QStringList cells;
            for (QString cell : row) {
                // A cell with a semicolon, quote or newline is quoted with inner quotes doubled:
                // a"b;c becomes "a""b;c".
                if (cell.contains(QLatin1Char(';')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))) {
                    cell.replace(QLatin1Char('"'), QStringLiteral("\"\""));
                    cell = QLatin1Char('"') + cell + QLatin1Char('"');
                }
                cells << cell;
            }
            out += cells.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    }
    return out.toUtf8();
}

// A PDF written by `paint` onto a writer of that paper and resolution, whole or not at all.
void pdfFile(const QString& path, const QString& title, const QPageLayout& paper, int resolution,
             const std::function<bool(QPdfWriter&)>& paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Delegacje"));
        writer.setResolution(resolution);
        writer.setPageLayout(paper);
        // When paint returns false this throws before anything is written, so any existing file at
        // path is untouched.
        if (!paint(writer)) throw AppError(QStringLiteral("Zapis pliku PDF przerwany. Plik %1 nie został zapisany.").arg(path));
    }
    Files::writeAtomically(path, buffer.data());
}

void writePdf(const QString& html, const QString& path, const QString& title, const std::function<bool(int)>& progress)
{
    // The page is A4 with ReportPages' margins, and the orientation comes from a meta tag in the
    // HTML. The PDF is laid out at 300 dpi.
    const QPageLayout paper(QPageSize(QPageSize::A4), orientation(html), ReportPages::margins(), QPageLayout::Millimeter);
    pdfFile(path, title, paper, 300, [&](QPdfWriter& writer) {
        ReportPages pages(html, writer);
        return pages.printAll(writer, progress);
    });
}

// Characters a column needs: its longest cell, within limits that keep a sheet readable.
QList<int> columnWidths(const QList<Table>& tables)
{
    QList<int> widths;
    for (const Table& t : tables)
        for (const QStringList& row : t.rows)
            for (int c = 0; c < row.size(); ++c) {
                while (widths.size() <= c) widths << 8;
                widths[c] = std::min(std::max(widths[c], int(row[c].size()) + 2), 50);
            }
    return widths;
}

void writeXlsx(const QList<Table>& tables, const QString& path)
{
    const QString tmp = Files::temporarySibling(path);
    const QByteArray tmpName = QFile::encodeName(tmp);
    lxw_workbook* wb = workbook_new(tmpName.constData());
    if (!wb) throw AppError(QStringLiteral("Nie można utworzyć pliku %1").arg(path));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Raport");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    format_set_font_size(heading, 13);
    // Amounts as an accountant reads them, dates as dates a sheet can sort and compute with.
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "0.00");
    lxw_format* moneyBold = workbook_add_format(wb);
    format_set_num_format(moneyBold, "0.00");
    format_set_bold(moneyBold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "yyyy-mm-dd");
    const QList<int> widths = columnWidths(tables);
    // Widths are set per column index in characters, once for the single "Raport" sheet.
    for (int c = 0; c < widths.size(); ++c) worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    lxw_row_t r = 0;
    for (const Table& t : tables) {
        // The first title line of a table uses the larger heading format and the rest are plain; a
        // blank row then follows the titles.
        for (int i = 0; i < t.titles.size(); ++i, ++r)
            worksheet_write_string(ws, r, 0, t.titles[i].toUtf8().constData(), i == 0 ? heading : nullptr);
        if (!t.titles.isEmpty()) ++r;  // a blank row under the heading
        for (int i = 0; i < t.rows.size(); ++i, ++r) {
            const bool header = i < t.headerRows;
            // The totals row under a table is set off in bold, like its header.
            const bool totals = !header && i == t.rows.size() - 1 && t.rows[i].value(0).startsWith(QStringLiteral("Razem"));
            lxw_format* fmt = header || totals ? bold : nullptr;
            for (int c = 0; c < t.rows[i].size(); ++c) {
                const QString& cell = t.rows[i][c];
                if (cell.isEmpty()) continue;
                // Checks run in order: amount, other number, date, then text. "12.50" is an
                // amount, while "12.5" and "3" are other numbers. Header cells are always written
                // as text.
                if (!header && isMoney(cell)) {
                    worksheet_write_number(ws, r, lxw_col_t(c), cell.toDouble(), totals ? moneyBold : money);
                } else if (!header && isNumber(cell)) {
                    worksheet_write_number(ws, r, lxw_col_t(c), cell.toDouble(), fmt);
                } else if (!header && isDate(cell)) {
                    // isDate has already accepted the yyyy-MM-dd form, so this parse succeeds; the
                    // time of day is set to midnight.
                    const QDate d = QDate::fromString(cell, QStringLiteral("yyyy-MM-dd"));
                    lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
                    worksheet_write_datetime(ws, r, lxw_col_t(c), &when, date);
                } else {
                    worksheet_write_string(ws, r, lxw_col_t(c), cell.toUtf8().constData(), fmt);
                }
            }
        }
        ++r;  // a blank row between tables
    }
    // workbook_close writes the file. On failure the temporary is removed and the library's error
    // text is put in the message.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tmp);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
    Files::commitTemporary(tmp, path);
}

// Builds the content.xml of an OpenDocument spreadsheet. It declares automatic styles first:
// two-decimal amounts (N2), year-month-day dates (D1), bold cells and one column style per width.
// It then writes one "Raport" table holding every scanned table in order.
QByteArray odsContent(const QList<Table>& tables)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("office:document-content"));
    x.writeAttribute(QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:style"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:number"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:fo"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"));
    x.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    // Amounts with two decimals, dates as dates, bold headings and columns wide enough for their cells.
    const QList<int> widths = columnWidths(tables);
    x.writeStartElement(QStringLiteral("office:automatic-styles"));
    x.writeStartElement(QStringLiteral("number:number-style"));
    x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("N2"));
    x.writeEmptyElement(QStringLiteral("number:number"));
    x.writeAttribute(QStringLiteral("number:decimal-places"), QStringLiteral("2"));
    x.writeAttribute(QStringLiteral("number:min-integer-digits"), QStringLiteral("1"));
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("number:date-style"));
    x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("D1"));
    x.writeEmptyElement(QStringLiteral("number:year"));
    x.writeAttribute(QStringLiteral("number:style"), QStringLiteral("long"));
    x.writeTextElement(QStringLiteral("number:text"), QStringLiteral("-"));
    x.writeEmptyElement(QStringLiteral("number:month"));
    x.writeAttribute(QStringLiteral("number:style"), QStringLiteral("long"));
    x.writeTextElement(QStringLiteral("number:text"), QStringLiteral("-"));
    x.writeEmptyElement(QStringLiteral("number:day"));
    x.writeAttribute(QStringLiteral("number:style"), QStringLiteral("long"));
    x.writeEndElement();
    auto cellStyle = [&](const QString& name, const QString& dataStyle, bool bold) {
        x.writeStartElement(QStringLiteral("style:style"));
        x.writeAttribute(QStringLiteral("style:name"), name);
        x.writeAttribute(QStringLiteral("style:family"), QStringLiteral("table-cell"));
        if (!dataStyle.isEmpty()) x.writeAttribute(QStringLiteral("style:data-style-name"), dataStyle);
        if (bold) {
            x.writeEmptyElement(QStringLiteral("style:text-properties"));
            x.writeAttribute(QStringLiteral("fo:font-weight"), QStringLiteral("bold"));
        }
        x.writeEndElement();
    };
    cellStyle(QStringLiteral("money"), QStringLiteral("N2"), false);
    cellStyle(QStringLiteral("date"), QStringLiteral("D1"), false);
    cellStyle(QStringLiteral("bold"), QString(), true);
    for (int c = 0; c < widths.size(); ++c) {
        x.writeStartElement(QStringLiteral("style:style"));
        x.writeAttribute(QStringLiteral("style:name"), QStringLiteral("co%1").arg(c));
        x.writeAttribute(QStringLiteral("style:family"), QStringLiteral("table-column"));
        x.writeEmptyElement(QStringLiteral("style:table-column-properties"));
        // Widths in characters are scaled by 0.21 to centimetres, so 22 characters become 4.62cm.
        x.writeAttribute(QStringLiteral("style:column-width"), QStringLiteral("%1cm").arg(widths[c] * 0.21, 0, 'f', 2));
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeStartElement(QStringLiteral("office:body"));
    x.writeStartElement(QStringLiteral("office:spreadsheet"));
    x.writeStartElement(QStringLiteral("table:table"));
    x.writeAttribute(QStringLiteral("table:name"), QStringLiteral("Raport"));
    for (int c = 0; c < widths.size(); ++c) {
        x.writeEmptyElement(QStringLiteral("table:table-column"));
        x.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("co%1").arg(c));
    }
    auto row = [&](const QStringList& cells, bool header) {
        x.writeStartElement(QStringLiteral("table:table-row"));
        for (const QString& cell : cells) {
            x.writeStartElement(QStringLiteral("table:table-cell"));
            // Header cells get the bold style. Empty cells stay as untyped empty table cells,
            // which keeps later columns aligned.
            if (header && !cell.isEmpty()) x.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("bold"));
            if (!header && isMoney(cell)) {
                x.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("money"));
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                // The value is the cell text itself, which the isMoney pattern limits to a plain
                // decimal with a dot.
                x.writeAttribute(QStringLiteral("office:value"), cell);
            } else if (!header && isNumber(cell)) {
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                x.writeAttribute(QStringLiteral("office:value"), cell);
            } else if (!header && isDate(cell)) {
                x.writeAttribute(QStringLiteral("table:style-name"), QStringLiteral("date"));
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("date"));
                // The date value is the yyyy-MM-dd text itself, referenced to the D1 display
                // style.
                x.writeAttribute(QStringLiteral("office:date-value"), cell);
            } else if (!cell.isEmpty()) {
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("string"));
            }
            if (!cell.isEmpty()) x.writeTextElement(QStringLiteral("text:p"), cell);
            x.writeEndElement();
        }
        x.writeEndElement();
    };
    bool first = true;
    for (const Table& t : tables) {
        // One empty row separates tables. Title lines go through the header flag and so come out
        // bold, followed by an empty row as in the XLSX layout.
        if (!first) row({}, false);
        first = false;
        for (const QString& title : t.titles) row({title}, true);
        if (!t.titles.isEmpty()) row({}, false);
        for (int i = 0; i < t.rows.size(); ++i) row(t.rows[i], i < t.headerRows);
    }
    x.writeEndDocument();
    return bytes;
}

void writeOds(const QList<Table>& tables, const QString& path)
{
    // The package holds three entries: the mimetype, a manifest listing content.xml, and the
    // content itself.
    static const QByteArray mimetype("application/vnd.oasis.opendocument.spreadsheet");
    static const QByteArray manifest(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n");
    const QByteArray content = odsContent(tables);
    const QString tmp = Files::temporarySibling(path);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(tmp).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) throw AppError(QStringLiteral("Nie można utworzyć pliku %1").arg(path));
    auto add = [&](const char* name, const QByteArray& data, bool stored) {
        // With a last argument of 0 the source reads from data without taking ownership. mimetype,
        // manifest and content all stay alive until zip_close below reads them.
        zip_source_t* src = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(zip, name, src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that zip_file_add rejected still belongs to the caller, so it is freed
            // here.
            if (src) zip_source_free(src);
            return false;
        }
        // The "mimetype" entry comes first and uncompressed, so the file type is recognised.
        return !stored || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
    };
    // The chain stops at the first failed entry; the order places mimetype first in the archive.
    const bool ok = add("mimetype", mimetype, true) && add("META-INF/manifest.xml", manifest, false)
                    && add("content.xml", content, false);
    // The error text is taken before zip_discard releases the archive; the temporary file is then
    // removed.
    if (!ok || zip_close(zip) != 0) {
        const QString why = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        QFile::remove(tmp);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, why));
    }
    Files::commitTemporary(tmp, path);
}
}

QList<Table> tables(const QString& html)
{
    return TableScanner(html).scan();
}

QPageLayout::Orientation orientation(const QString& html)
{
    // Landscape only when the HTML has a meta tag with name="orientation" then
    // content="landscape", in that order and with double quotes. Anything else is portrait.
    static const QRegularExpression landscape(
        QStringLiteral("<meta\\s+name=\"orientation\"\\s+content=\"landscape\""), QRegularExpression::CaseInsensitiveOption);
    return landscape.match(html).hasMatch() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool isMoney(const QString& cell)
{
    // Exactly two decimals, no leading zeros, up to 15 integer digits. "0.50" and "-1234.00"
    // match; "01.00", "1.5" and "1,50" do not.
    static const QRegularExpression money(QStringLiteral("^-?(0|[1-9][0-9]{0,14})\\.[0-9]{2}$"));
    return money.match(cell).hasMatch();
}

bool isDate(const QString& cell)
{
    // Only ten-character text in yyyy-MM-dd form that names a real calendar day counts.
    return cell.size() == 10 && QDate::fromString(cell, QStringLiteral("yyyy-MM-dd")).isValid();
}

bool isNumber(const QString& cell)
{
    // Like isMoney but with any number of decimals or none: "3" and "-0.125" match, "1e5" and "+3"
    // do not.
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
    return number.match(cell).hasMatch();
}

void write(Format format, const QString& html, const QString& path, const QString& title, const std::function<bool(int)>& progress)
{
    switch (format) {
    case Format::Pdf: writePdf(html, path, title, progress); break;
    // Each table format scans the HTML afresh into tables; only PDF keeps the page layout.
    case Format::Csv: Files::writeAtomically(path, csvBytes(tables(html))); break;
    case Format::Xlsx: writeXlsx(tables(html), path); break;
    case Format::Ods: writeOds(tables(html), path); break;
    }
}

void writePdf(ReportPages& pages, const QPagedPaintDevice& laidOutFor, const QString& path, const QString& title,
              const std::function<bool(int page)>& progress)
{
    // Uses pages already laid out for another paged device, copying its page layout and logical
    // horizontal DPI so the pages need no new layout.
    pdfFile(path, title, laidOutFor.pageLayout(), laidOutFor.logicalDpiX(), [&](QPdfWriter& writer) { return pages.printAll(writer, progress); });
}

QString fileFilter(Format format)
{
    switch (format) {
    case Format::Pdf: return QStringLiteral("Dokument PDF (*.pdf)");
    case Format::Csv: return QStringLiteral("Plik CSV (*.csv)");
    case Format::Xlsx: return QStringLiteral("Arkusz Excel (*.xlsx)");
    case Format::Ods: return QStringLiteral("Arkusz OpenDocument (*.ods)");
    }
    // Not reached for the listed formats; a value outside them gives an empty filter.
    return QString();
}

QString suffix(Format format)
{
    switch (format) {
    case Format::Pdf: return QStringLiteral("pdf");
    case Format::Csv: return QStringLiteral("csv");
    case Format::Xlsx: return QStringLiteral("xlsx");
    case Format::Ods: return QStringLiteral("ods");
    }
    // Not reached for the listed formats; a value outside them gives an empty suffix.
    return QString();
}
}
