#include "platform/report/ReportExport.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamWriter>
#include <xlsxwriter.h>
#include <zip.h>

namespace ReportExport {
namespace {
QString cellText(QTextTable* table, int r, int c)
{
    const QTextTableCell cell = table->cellAt(r, c);
    if (!cell.isValid() || cell.row() != r || cell.column() != c) return QString();  // covered by a span
    QTextCursor cur = cell.firstCursorPosition();
    cur.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cur.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QChar::Nbsp, QLatin1Char(' ')).trimmed();
}

void collect(QTextFrame* frame, QList<Table>& out)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        QTextFrame* child = it.currentFrame();
        if (!child) continue;
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            Table t;
            t.headerRows = table->format().headerRowCount();
            for (int r = 0; r < table->rows(); ++r) {
                QStringList row;
                for (int c = 0; c < table->columns(); ++c) row << cellText(table, r, c);
                t.rows << row;
            }
            out << t;
        } else {
            collect(child, out);
        }
    }
}

QByteArray csvBytes(const QList<Table>& tables)
{
    QString out = QString(QChar(0xFEFF));  // lets spreadsheet programs recognise UTF-8
    bool first = true;
    for (const Table& t : tables) {
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        for (const QStringList& row : t.rows) {
            QStringList cells;
            for (QString cell : row) {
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

void writePdf(const QString& html, const QString& path, const QString& title)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Delegacje"));
        writer.setPageOrientation(orientation(html));
        QTextDocument doc;
        doc.setHtml(html);
        doc.print(&writer);
    }
    Files::writeAtomically(path, buffer.data());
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
    lxw_row_t r = 0;
    for (const Table& t : tables) {
        for (int i = 0; i < t.rows.size(); ++i, ++r) {
            lxw_format* fmt = i < t.headerRows ? bold : nullptr;
            for (int c = 0; c < t.rows[i].size(); ++c) {
                const QString& cell = t.rows[i][c];
                if (cell.isEmpty()) continue;
                if (isNumber(cell) && i >= t.headerRows)
                    worksheet_write_number(ws, r, lxw_col_t(c), cell.toDouble(), fmt);
                else
                    worksheet_write_string(ws, r, lxw_col_t(c), cell.toUtf8().constData(), fmt);
            }
        }
        ++r;  // a blank row between tables
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tmp);
        throw AppError(QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err))));
    }
    Files::commitTemporary(tmp, path);
}

QByteArray odsContent(const QList<Table>& tables)
{
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.writeStartDocument();
    x.writeStartElement(QStringLiteral("office:document-content"));
    x.writeAttribute(QStringLiteral("xmlns:office"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:table"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0"));
    x.writeAttribute(QStringLiteral("xmlns:text"), QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0"));
    x.writeAttribute(QStringLiteral("office:version"), QStringLiteral("1.2"));
    x.writeStartElement(QStringLiteral("office:body"));
    x.writeStartElement(QStringLiteral("office:spreadsheet"));
    x.writeStartElement(QStringLiteral("table:table"));
    x.writeAttribute(QStringLiteral("table:name"), QStringLiteral("Raport"));
    auto row = [&](const QStringList& cells, bool header) {
        x.writeStartElement(QStringLiteral("table:table-row"));
        for (const QString& cell : cells) {
            x.writeStartElement(QStringLiteral("table:table-cell"));
            if (!header && isNumber(cell)) {
                x.writeAttribute(QStringLiteral("office:value-type"), QStringLiteral("float"));
                x.writeAttribute(QStringLiteral("office:value"), cell);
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
        if (!first) row({}, false);
        first = false;
        for (int i = 0; i < t.rows.size(); ++i) row(t.rows[i], i < t.headerRows);
    }
    x.writeEndDocument();
    return bytes;
}

void writeOds(const QList<Table>& tables, const QString& path)
{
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
        zip_source_t* src = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = src ? zip_file_add(zip, name, src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (src) zip_source_free(src);
            return false;
        }
        // The "mimetype" entry comes first and uncompressed, so the file type is recognised.
        return !stored || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) == 0;
    };
    const bool ok = add("mimetype", mimetype, true) && add("META-INF/manifest.xml", manifest, false)
                    && add("content.xml", content, false);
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
    QTextDocument doc;
    doc.setHtml(html);
    QList<Table> out;
    collect(doc.rootFrame(), out);
    return out;
}

QPageLayout::Orientation orientation(const QString& html)
{
    static const QRegularExpression landscape(
        QStringLiteral("<meta\\s+name=\"orientation\"\\s+content=\"landscape\""), QRegularExpression::CaseInsensitiveOption);
    return landscape.match(html).hasMatch() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

bool isNumber(const QString& cell)
{
    static const QRegularExpression number(QStringLiteral("^-?(0|[1-9][0-9]{0,14})(\\.[0-9]+)?$"));
    return number.match(cell).hasMatch();
}

void write(Format format, const QString& html, const QString& path, const QString& title)
{
    switch (format) {
    case Format::Pdf: writePdf(html, path, title); break;
    case Format::Csv: Files::writeAtomically(path, csvBytes(tables(html))); break;
    case Format::Xlsx: writeXlsx(tables(html), path); break;
    case Format::Ods: writeOds(tables(html), path); break;
    }
}

QString fileFilter(Format format)
{
    switch (format) {
    case Format::Pdf: return QStringLiteral("Dokument PDF (*.pdf)");
    case Format::Csv: return QStringLiteral("Plik CSV (*.csv)");
    case Format::Xlsx: return QStringLiteral("Arkusz Excel (*.xlsx)");
    case Format::Ods: return QStringLiteral("Arkusz OpenDocument (*.ods)");
    }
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
    return QString();
}
}
