// Printing the trip list: the template, the preview's exports read back, and the designer.
#include "MainFixture.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportPages.h"
#include "platform/report/ReportPreview.h"
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include "platform/ui/Guard.h"
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Printing tests run on the main window's fixture data; out holds the export files of one test.
class Printing : public MainWindow {
protected:
    // Runs "Drukuj Raport" and returns what the window it opened held.
    QString printAndCapture(std::function<void(ReportPreview&)> onPreview = {})
    {
        QString html;
        // Every intercepted dialog gets 0 back; only a ReportPreview has its HTML kept and is
        // passed to onPreview, so callers can export or read pages from that preview.
        ScriptedModal modal([&](QDialog& d) {
            if (auto* p = qobject_cast<ReportPreview*>(&d)) {
                html = p->html();
                if (onPreview) onPreview(*p);
            }
            return 0;
        });
        main->BitBtn2Click();
        return html;
    }
    // QTemporaryDir removes its directory and the exports in it when the fixture is destroyed.
    QTemporaryDir out;
};

QStringList csvRows(const QString& path)
{
    QFile f(path);
    // The open result is not checked: a missing file reads as empty, and the BOM check below then
    // fails.
    f.open(QIODevice::ReadOnly);
    QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));  // UTF-8 marked for spreadsheet programs
    // The three BOM bytes are dropped before decoding, so the first heading does not start with a
    // U+FEFF character.
    const QString text = QString::fromUtf8(bytes.mid(3));
    // Rows end in CRLF; SkipEmptyParts keeps the trailing line end from adding an empty row.
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}
}

TEST_F(Printing, TheTripListPrintsAsDisplayedWithTotals)
{
    const QString html = printAndCapture();
    EXPECT_TRUE(html.contains(QStringLiteral("Jan Kowalski")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>D/1</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>Hotel Polonia</td>")));
    // 105.25 is the first trip's balance and 285.25 is the Saldo total of both listed trips.
    EXPECT_TRUE(html.contains(QStringLiteral(">105.25</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">285.25</td>")));  // the Saldo total of the two listed trips
    EXPECT_TRUE(html.contains(QStringLiteral("Liczba delegacji: 2")));
    EXPECT_TRUE(html.contains(QStringLiteral("Delegacje: nierozliczone")));  // which list is printed
    EXPECT_FALSE(html.contains(QStringLiteral("Okres")));         // "Druk" is false without the date range
    EXPECT_FALSE(html.contains(QStringLiteral("D/3")));

    // With SaldoCheck on and a range of 1–30 March, only one of the two trips is listed, and the
    // period line appears with ISO dates.
    main->SaldoCheck->setChecked(true);
    main->Data_OD->setDate(QDate(2026, 3, 1));
    main->Data_DO->setDate(QDate(2026, 3, 30));
    const QString ranged = printAndCapture();
    EXPECT_TRUE(ranged.contains(QStringLiteral("Okres: od 2026-03-01 do 2026-03-30")));
    EXPECT_TRUE(ranged.contains(QStringLiteral("Liczba delegacji: 1")));
}

TEST_F(Printing, ValuesAreEscapedInTheReportAndComeBackPlainInExports)
{
    // The city gets every character that needs escaping in HTML or quoting in CSV: <, >, &, double
    // quotes and the ; separator.
    t.exec(QStringLiteral("UPDATE \"Delegacje\" SET \"Miasto\"='Kęty <Beskidy> & \"okolice\"; rejon' where \"ID_D\"=1"));
    // Pokaz reloads the main list so the report is built from the changed row.
    main->Pokaz();
    QString csv = out.filePath(QStringLiteral("lista.csv"));
    const QString html = printAndCapture([&](ReportPreview& p) { p.exportTo(ReportExport::Format::Csv, csv); });
    EXPECT_TRUE(html.contains(QStringLiteral("Kęty &lt;Beskidy&gt; &amp;")));
    const QStringList rows = csvRows(csv);
    ASSERT_GE(rows.size(), 2);
    // Because the field holds ; and quotes, the CSV wraps it in quotes and doubles each inner
    // quote: "Kęty <Beskidy> & ""okolice""; rejon".
    EXPECT_TRUE(rows[1].contains(QStringLiteral(";\"Kęty <Beskidy> & \"\"okolice\"\"; rejon\";"))) << rows[1].toStdString();
}

TEST_F(Printing, EveryExportHoldsTheSameRowsAndAmounts)
{
    using F = ReportExport::Format;
    // All four exports are made from one open preview and are checked against the same figures.
    const QString pdf = out.filePath(QStringLiteral("lista.pdf")), csv = out.filePath(QStringLiteral("lista.csv")),
                  xlsx = out.filePath(QStringLiteral("lista.xlsx")), ods = out.filePath(QStringLiteral("lista.ods"));
    printAndCapture([&](ReportPreview& p) {
        EXPECT_GE(p.pageCount(), 1);
        p.exportTo(F::Pdf, pdf);
        p.exportTo(F::Csv, csv);
        p.exportTo(F::Xlsx, xlsx);
        p.exportTo(F::Ods, ods);
    });
    // One info message per export, four in all.
    EXPECT_EQ(messages.texts(QStringLiteral("info")).size(), 4);

    const QString text = pdfText(pdf);
    // "Wydrukowano 20" matches only the start of the print time line, since the full time depends
    // on the clock.
    for (const char* expected : {"Zestawienie delegacji", "Jan Kowalski", "D/1", "D/2", "105.25", "285.25", "Hotel Polonia",
                                 "strona 1 z 1", "Wydrukowano 20"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    const QStringList rows = csvRows(csv);
    ASSERT_EQ(rows.size(), 4);  // heading, two trips, totals
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Nr delegacji;Miejscowość;")));
    // Balance = invoices + per diem - advance: 70.25 + 135.00 - 100.00 = 105.25, the last field.
    EXPECT_EQ(rows[1], QStringLiteral("D/1;Kraków;Octavia;WA 1;2026-03-02;2026-03-04;1;Hotel Polonia;100.00;70.25;135.00;105.25"));
    EXPECT_TRUE(rows[3].startsWith(QStringLiteral("Razem;")));
    // The totals row follows the same rule: 70.25 + 315.00 - 100.00 = 285.25.
    EXPECT_TRUE(rows[3].endsWith(QStringLiteral(";100.00;70.25;315.00;285.25"))) << rows[3].toStdString();

    // An xlsx file is a zip: cell values live in the sheet XML, and text cells refer to
    // sharedStrings.xml.
    const QString sheet = readZipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString strings = readZipEntry(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>105.25</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>285.25</v>")));
    EXPECT_TRUE(strings.contains(QStringLiteral("D/1")) && strings.contains(QStringLiteral("Hotel Polonia")));
    // For an accountant: the heading above the table, amounts in the "0.00" format, dates as dates.
    EXPECT_TRUE(strings.contains(QStringLiteral("Zestawienie delegacji")));
    const QString styles = readZipEntry(xlsx, QStringLiteral("xl/styles.xml"));
    // The custom number format with code 0.00 and its id are looked up in styles.xml.
    const QRegularExpression moneyFormat(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"0.00\""));
    const QString moneyId = moneyFormat.match(styles).captured(1);
    ASSERT_FALSE(moneyId.isEmpty()) << styles.toStdString();
    // The cell holding 105.25 names a style by its index s into the cellXfs list.
    const QRegularExpression amountCell(QStringLiteral("<c r=\"[A-Z]+\\d+\" s=\"(\\d+)\"><v>105.25</v>"));
    const int style = amountCell.match(sheet).captured(1).toInt();
    const QRegularExpression xf(QStringLiteral("<xf numFmtId=\"(\\d+)\""));
    QStringList formats;
    // Only xf elements from <cellXfs on are collected, in order, so list position equals the style
    // index used by cells.
    for (auto it = xf.globalMatch(styles.mid(styles.indexOf(QStringLiteral("<cellXfs")))); it.hasNext();) formats << it.next().captured(1);
    EXPECT_EQ(formats.value(style), moneyId) << sheet.toStdString();
    // Spreadsheet day numbers count from 1899-12-30, so 2026-03-02 becomes 46083; finding that
    // value shows the date was written as a date, not as text.
    const QString serial = QString::number(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 2)));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>") + serial + QStringLiteral("</v>"))) << "2026-03-02 as a date";
    // A <cols> element means the sheet sets its own column widths.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<cols>")));

    // In ODS the mimetype entry identifies a spreadsheet document; content.xml carries typed
    // values: a float with the money style, a date-value, and text in <text:p>.
    EXPECT_EQ(readZipEntry(ods, QStringLiteral("mimetype")), QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    const QString content = readZipEntry(ods, QStringLiteral("content.xml"));
    EXPECT_TRUE(content.contains(QStringLiteral("table:style-name=\"money\" office:value-type=\"float\" office:value=\"105.25\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("office:date-value=\"2026-03-02\"")));
    EXPECT_TRUE(content.contains(QStringLiteral("<text:p>D/2</text:p>")));
    EXPECT_TRUE(content.contains(QStringLiteral("<text:p>Hotel Polonia</text:p>")));
}

TEST_F(Printing, AFailedExportSaysWhyAndLeavesNoFile)
{
    // The directory "brak/katalogu" does not exist inside out, so the export cannot create the
    // file.
    const QString target = out.filePath(QStringLiteral("brak/katalogu/lista.xlsx"));
    printAndCapture([&](ReportPreview& p) {
        // guard turns the failure into a message box instead of ending the test.
        guard([&] { p.exportTo(ReportExport::Format::Xlsx, target); });
    });
    // Exactly one error is shown and no partial file is left at the target.
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_FALSE(QFile::exists(target));
    messages.boxes.clear();
}

TEST_F(Printing, AMissingTemplateGivesAnEmptyReportWithoutAnError)
{
    // Removing the template from the working directory leaves the report empty, and no message box
    // is shown.
    QFile::remove(QStringLiteral("frm/1.fr3"));
    const QString html = printAndCapture();
    EXPECT_TRUE(html.isEmpty());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(Printing, TheExportFormatUsesItsOwnFlatTemplate)
{
    QString html;
    ScriptedModal modal([&](QDialog& d) {
        if (auto* p = qobject_cast<ReportPreview*>(&d)) html = p->html();
        return 0;
    });
    main->Exportcsv1->trigger();
    // The export action's preview holds one flat table: one heading row and two data rows.
    const QList<ReportExport::Table> tables = ReportExport::tables(html);
    ASSERT_EQ(tables.size(), 1);
    ASSERT_EQ(tables[0].rows.size(), 3);
    EXPECT_EQ(tables[0].headerRows, 1);
    EXPECT_EQ(tables[0].rows[1].value(0), QStringLiteral("1"));
    // Cell values are checked by column position, including column 12 of the second data row.
    EXPECT_EQ(tables[0].rows[2].value(12), QStringLiteral("180.00"));
}

TEST_F(Printing, ThreeClicksOnTheNameOpenTheDesignerWhoseSavedTemplateIsUsedNext)
{
    // Three clicks on the name arm the designer, so the next "Drukuj Raport" opens it instead of
    // the preview.
    for (int i = 0; i < 3; ++i) main->Label2Click();
    bool designer = false;
    {
        ScriptedModal modal([&](QDialog& d) {
            auto* des = qobject_cast<ReportDesigner*>(&d);
            if (!des) return 0;
            designer = true;
            // The stock template repeats a {{#frxDBDataset1}} section once for each listed trip.
            EXPECT_TRUE(des->Source->toPlainText().contains(QStringLiteral("{{#frxDBDataset1}}")));
            des->Source->setPlainText(QStringLiteral("<p>Nowy wzór: {{frxDane_pr_first.Imie}} {{frxDBDataset1_count}}</p>"));
            des->refreshPreview();
            // The new template fills in the first employee's first name and the trip count: "Jan"
            // and 2.
            EXPECT_TRUE(des->Preview->toPlainText().contains(QStringLiteral("Nowy wzór: Jan 2")));
            des->SaveClick();
            return 0;
        });
        main->BitBtn2Click();
    }
    EXPECT_TRUE(designer);
    // Saving resets the click count, so the next print shows the preview again.
    EXPECT_EQ(main->DesignClicks, 0);
    const QString html = printAndCapture();  // the count started again: the preview, with the saved template
    EXPECT_EQ(html, QStringLiteral("<p>Nowy wzór: Jan 2</p>"));
}

TEST_F(Printing, ClosingTheDesignerWithUnsavedChangesAsksFirst)
{
    // The template's bytes are saved so the rejected edit can be shown to leave the file
    // unchanged.
    QFile original(QStringLiteral("frm/1.fr3"));
    original.open(QIODevice::ReadOnly);
    const QByteArray before = original.readAll();
    original.close();
    for (int i = 0; i < 3; ++i) main->Label2Click();
    // The scripted "no" answers the save question asked when the edited designer is closed.
    messages.answers = {false};
    ScriptedModal modal([&](QDialog& d) {
        auto* des = qobject_cast<ReportDesigner*>(&d);
        des->Source->appendPlainText(QStringLiteral("<p>dopisek</p>"));
        des->reject();
        return 0;
    });
    main->BitBtn2Click();
    EXPECT_EQ(messages.texts(QStringLiteral("ask")), QStringList{QStringLiteral("Zapisać zmiany w szablonie?")});
    original.open(QIODevice::ReadOnly);
    EXPECT_EQ(original.readAll(), before);
}

// A long table is paged and painted by the program: on the paper the template asks for, page by page
// the trips QTextDocument puts there, up to a long place name broken into lines (the document may
// give its row a line more); on narrower paper every trip once, in order, under the header repeated
// on each page, the totals and the text below the table last.
TEST_F(Printing, ALongTablePagesAsTheDocumentWould)
{
    // A recursive CTE over Firebird's one-row rdb$database adds 1000 trips, IDs 101–1100 numbered
    // L/1–L/1000; only L/500 gets the long, multi-word city with an ampersand.
    t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Miasto\",\"Zaliczka\",\"Ilosc_dni\",\"Hotel\",\"Roz\","
                          "\"Data_Od\",\"Data_Do\",\"Nr_Del\",\"Diety\",\"Samochod\") "
                          "WITH RECURSIVE n(i) AS (SELECT 1 FROM rdb$database UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                          "SELECT i + 100, 1, IIF(i = 500, 'Gdańsk Wrzeszcz Oliwa Sopot Gdynia Rumia Reda Wejherowo & Trójmiasto', 'Gdańsk'),"
                          " 10, 1, 1, 0, '2026-04-01', '2026-04-02', 'L/' || i, 45, '' FROM n"));
    main->Pokaz();
    // The two fixture trips plus the 1000 added make 1002 rows.
    ASSERT_EQ(main->IBQuery1->recordCount(), 1002);
    int previewPages = 0;
    double ink = 0;  // the share of black in the page on screen: text of its real size, not specks
    const QString html = printAndCapture([&](ReportPreview& p) {
        previewPages = p.pageCount();
        // Pixels with a gray value under 96 count as ink; a share above 1% means the page on
        // screen shows text at its real size.
        const QImage page = p.shownPage();
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 96;
        ink = double(dark) / (page.width() * page.height());
    });
    EXPECT_GT(ink, 0.01);
    // A fixed print time makes the page footers of every PDF the same.
    const QDateTime printedAt(QDate(2026, 12, 1), QTime(9, 30));
    // Builds a 300 dpi PDF with the report's margins and returns its text page by page;
    // ownTableFrom 0 leaves paging to the document, and a nonzero value makes ownTable() true.
    auto pdfPages = [&](QPageLayout::Orientation paper, int ownTableFrom) {
        const QString path = out.filePath(QStringLiteral("lista%1_%2.pdf").arg(int(paper)).arg(ownTableFrom));
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageOrientation(paper);
            writer.setPageMargins(ReportPages::margins(), QPageLayout::Millimeter);
            const ReportPages pages(html, writer, printedAt, ownTableFrom);
            EXPECT_EQ(pages.ownTable(), ownTableFrom != 0);
            EXPECT_TRUE(pages.printAll(writer));
        }
        return pdfText(path).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    };
    // Trip numbers are D/ or L/ followed by digits, taken as whole words.
    const QRegularExpression trip(QStringLiteral("\\b[DL]/\\d+\\b"));
    auto trips = [&](const QString& text) {
        QStringList found;
        for (auto it = trip.globalMatch(text); it.hasNext();) found << it.next().captured(0);
        return found.join(QLatin1Char(' '));
    };

    const QStringList whole = pdfPages(QPageLayout::Landscape, 0), own = pdfPages(QPageLayout::Landscape, 200);
    EXPECT_GT(whole.size(), 30);
    EXPECT_EQ(previewPages, own.size());
    // The program's paging may differ from the document's by at most one page, and the preview
    // shows exactly the program's page count.
    EXPECT_LE(std::abs(own.size() - whole.size()), 1);
    int page = 0;
    // Pages are compared trip by trip up to the one holding L/500, where the long name may take an
    // extra line.
    for (; page < std::min(own.size(), whole.size()) && !whole[page].contains(QStringLiteral("L/500 ")); ++page)
        EXPECT_EQ(trips(own[page]).toStdString(), trips(whole[page]).toStdString()) << "page " << page + 1;
    EXPECT_GT(page, 1);
    // From that page on, the program's page must at least begin with the first 21 trips of the
    // document's page.
    EXPECT_TRUE(trips(own.value(page)).startsWith(trips(whole.value(page)).section(QLatin1Char(' '), 0, 20)));
    // All pages together list each trip once, in the order of the report's HTML.
    EXPECT_EQ(trips(own.join(QLatin1Char(' '))).toStdString(), trips(html).toStdString());
    EXPECT_TRUE(own.first().contains(QStringLiteral("Zestawienie delegacji")));
    EXPECT_TRUE(own.first().contains(QStringLiteral("D/1")));
    // The long name is never split across pages: all of its words stay on the page that holds
    // L/500.
    for (const QString& page : own)
        if (page.contains(QStringLiteral("L/500 ")))
            for (const QString word : {QStringLiteral("Wrzeszcz"), QStringLiteral("Wejherowo"), QStringLiteral("Trójmiasto")})
                EXPECT_TRUE(page.contains(word)) << "the long name, whole: " << word.toStdString();
    EXPECT_TRUE(own.last().contains(QStringLiteral("strona %1 z %1").arg(own.size())));

    const QStringList narrow = pdfPages(QPageLayout::Portrait, 200);
    // Portrait is narrower, so the same trips need more pages.
    EXPECT_GT(narrow.size(), own.size());
    QStringList all;
    for (const QString& page : narrow) {
        EXPECT_TRUE(page.contains(QStringLiteral("Saldo"))) << "the header on every page";
        all << trips(page);
    }
    EXPECT_EQ(all.join(QLatin1Char(' ')).toStdString(), trips(html).toStdString());
    // The totals and the balance formula come after the last trip, on the final page.
    EXPECT_TRUE(narrow.last().contains(QStringLiteral("Razem")));
    EXPECT_TRUE(narrow.last().contains(QStringLiteral("Saldo = faktury + diety - zaliczka")));

    // A row holding what only the document lays out (a picture) leaves the whole report to it.
    QString pictured = html;
    // One image in the L/7 cell makes ReportPages leave the whole report to the document, which
    // still pages it to more than 30 pages.
    pictured.replace(QStringLiteral("<td>L/7</td>"), QStringLiteral("<td><img src=\"x.png\">L/7</td>"));
    QPdfWriter writer(out.filePath(QStringLiteral("obraz.pdf")));
    writer.setResolution(300);
    writer.setPageOrientation(QPageLayout::Landscape);
    const ReportPages pages(pictured, writer, printedAt);
    EXPECT_FALSE(pages.ownTable());
    EXPECT_GT(pages.count(), 30);
}
