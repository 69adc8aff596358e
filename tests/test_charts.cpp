// "Zestawienia": what each chart holds, checked against sums of the test's own statements over a
// small fixture (month by month, place by place), hovering, and the PNG, PDF and print.
#include "AppFixture.h"
#include "platform/db/DataSet.h"
#include "platform/db/Statement.h"
#include "platform/report/ReportPreview.h"
#include "statistics/ChartsForm.h"
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {
// The fixture holds two employees and two cars. It has five trips: four start in 2026, the last of
// them at year end, and one starts in 2025. There are five trip invoices, two car invoices and
// five legs. Firmy row 1 is written with UPDATE OR INSERT, so it works whether or not the base
// database already holds that row.
class Charts : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        t.addEmployee(1, QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Handlowiec"));
        t.addEmployee(2, QStringLiteral("Anna"), QStringLiteral("Nowak"), QStringLiteral("Kierownik"));
        t.addCar(1, QStringLiteral("Skoda"), QStringLiteral("Octavia"), QStringLiteral("1968"), QStringLiteral("2021"), QStringLiteral("WA 1"));
        t.addCar(2, QStringLiteral("Toyota"), QStringLiteral("Corolla"), QStringLiteral("1798"), QStringLiteral("2022"), QStringLiteral("KR 2"));
        // Trips of 2026 (one at its very end, with an invoice of the next year) and one of 2025.
        for (const auto& [id, employee, city, day, perDiem, refund, car] :
             {std::tuple{10, 1, "Kraków", "2026-03-05", "90.00", "NULL", "WA 1"}, {11, 1, "Gdańsk", "2026-03-20", "45.00", "36.80", "WA 1"},
              {12, 2, "Kraków", "2026-07-01", "135.00", "NULL", "KR 2"}, {13, 1, "Kraków", "2026-12-30", "45.00", "NULL", "KR 2"},
              {14, 1, "Poznań", "2025-11-02", "45.00", "NULL", "WA 1"}})
            t.exec(QStringLiteral("INSERT INTO \"Delegacje\" (\"ID_D\",\"ID_P\",\"Nr_Del\",\"Miasto\",\"Hotel\",\"Roz\",\"Data_Od\",\"Data_Do\",\"Diety\","
                                  "\"Zaliczka\",\"Samochod\",\"Zwrot_Km\") VALUES (%1,%2,'D/%1','%3',1,0,'%4','%4',%5,0,'%6',%7)")
                       .arg(id)
                       .arg(employee)
                       .arg(QString::fromUtf8(city), QLatin1String(day), QLatin1String(perDiem), QLatin1String(car), QLatin1String(refund)));
        // MATCHING on ID_F updates row 1 if it exists and inserts it otherwise.
        t.exec(QStringLiteral("UPDATE OR INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES (1,'Orlen S.A.') MATCHING (\"ID_F\")"));
        t.exec(QStringLiteral("INSERT INTO \"Firmy\" (\"ID_F\",\"Nazwa\") VALUES (2,'Hotel Polonia')"));
        // The VALUES list gives no column names, so it depends on the table's column order.
        // Invoice 4 is dated in the next year but belongs to the late-December trip 13.
        for (const auto& [id, employee, trip, company, amount, day, fuel] :
             {std::tuple{1, 1, 10, 1, "250.00", "2026-03-05", "40"}, {2, 1, 11, 2, "300.00", "2026-03-21", "0"},
              {3, 2, 12, 1, "180.50", "2026-07-01", "30"}, {4, 1, 13, 2, "60.00", "2027-01-02", "0"}, {5, 1, 14, 1, "99.00", "2025-11-02", "10"}})
            t.exec(QStringLiteral("INSERT INTO \"Faktury\" VALUES (%1,%2,%3,0,%4,'Towar',%5,'F/%1','%6',%7,NULL,0)")
                       .arg(id)
                       .arg(employee)
                       .arg(trip)
                       .arg(company)
                       .arg(QLatin1String(amount), QLatin1String(day), QLatin1String(fuel)));
        t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Data\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\","
                              "\"ID_S\",\"Przebieg\") VALUES (1,1,'S/1','2026-03-10',0,0,1,'830.00',0,1,0)"));
        t.exec(QStringLiteral("INSERT INTO \"FakturyEksp\" (\"ID_FE\",\"ID_P\",\"Nr_Fv\",\"Data\",\"Roz\",\"Platnosc\",\"Wystawil\",\"Kwota\",\"Zaliczka\","
                              "\"ID_S\",\"Przebieg\") VALUES (2,2,'S/2','2026-07-15',0,0,1,'120.40',0,2,0)"));
        // Trip 10 has two legs of 300 km and trip 11 one of 200 km, so WA 1 has 800 km in March.
        // Trip 13 has no legs.
        for (const auto& [id, day, km, trip] : {std::tuple{1, "2026-03-05", 300, 10}, {2, "2026-03-06", 300, 10}, {3, "2026-03-20", 200, 11},
                                                {4, "2026-07-01", 150, 12}, {5, "2025-11-02", 100, 14}})
            t.exec(QStringLiteral("INSERT INTO \"Kilometrowka\" VALUES (%1,'%2','Warszawa','X',%3,%4,1)").arg(id).arg(QLatin1String(day)).arg(km).arg(trip));
    }
    // Runs `check` with the window open for employee `employee`.
    void withWindow(qint64 employee, const std::function<void(TChartsForm&)>& check)
    {
        // Only the charts window is checked; any other dialog just returns 0. The scripted handler
        // is in place until open() returns, and check runs while the window is shown. A failed
        // ASSERT inside check leaves only the lambda.
        ScriptedModal modal([&](QDialog& d) {
            if (auto* w = qobject_cast<TChartsForm*>(&d)) {
                check(*w);
                return 0;
            }
            return 0;
        });
        windows->ChartsForm->open(employee);
    }
};

// The bar set is copied into a list so that it can be compared as a whole.
QList<double> values(const QBarSet* set)
{
    QList<double> out;
    for (int i = 0; i < set->count(); ++i) out << set->at(i);
    return out;
}
}

TEST_F(Charts, EachChartHoldsTheSumsOfTheTestsOwnStatements)
{
    withWindow(1, [&](TChartsForm& w) {
        EXPECT_EQ(w.Rok->value(), QDate::currentDate().year());  // the current year
        EXPECT_EQ(w.Pracownik->currentText(), QStringLiteral("Kowalski Jan"));  // the main window's employee
        w.Rok->setValue(2026);
        // Employee 0 adds no ID_P filter, so the expected sums cover everyone.
        for (const qint64 employee : {1, 0}) {
            w.Pracownik->setCurrentIndex(w.Pracownik->findData(employee));
            // Costs: per diem by the trip's start, invoices by their own dates.
            w.Zakladki->setCurrentIndex(TChartsForm::Costs);
            auto* stacked = qobject_cast<QStackedBarSeries*>(w.KosztyView->chart()->series().value(0));
            ASSERT_TRUE(stacked);
            ASSERT_EQ(stacked->count(), 3);
            const QString sources[] = {QStringLiteral("(Select sum(\"Diety\") from \"Delegacje\""), QStringLiteral("(Select sum(\"Kwota\") from \"Faktury\""),
                                       QStringLiteral("(Select sum(cast(\"Kwota\" as numeric(18,2))) from \"FakturyEksp\"")};
            const QString columns[] = {QStringLiteral("\"Data_Od\""), QStringLiteral("\"Data\""), QStringLiteral("\"Data\"")};
            for (int s = 0; s < 3; ++s) {
                QList<double> expected;
                for (int m = 1; m <= 12; ++m) {
                    const QDate first(2026, m, 1);
                    Statement st(db);
                    // One query per month: the stream's sum over the dates at or after the month's
                    // first day and before the next month's. The sources leave their parenthesis
                    // open, and the ")" after %5 closes it. coalesce makes an empty month 0, as
                    // the chart shows it.
                    st.exec(QStringLiteral("Select coalesce(%1 where %2>='%3' and %2<'%4'%5),0) from rdb$database")
                                .arg(sources[s], columns[s], first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate),
                                     employee ? QStringLiteral(" and \"ID_P\"=%1").arg(employee) : QString()));
                    expected << st.value().toDouble();
                }
                EXPECT_EQ(values(stacked->barSets()[s]), expected) << s << " employee " << employee;
            }
            // Row 2 is the third month; row 12, after the twelve months, is the total.
            EXPECT_EQ(w.KosztyTabela->item(2, 0)->text(), QStringLiteral("marzec"));
            EXPECT_EQ(w.KosztyTabela->item(12, 0)->text(), QStringLiteral("Razem"));
        }
        // Hovering a bar says what and how much, in Polish.
        w.Pracownik->setCurrentIndex(w.Pracownik->findData(1));
        auto* stacked = qobject_cast<QStackedBarSeries*>(w.KosztyView->chart()->series().value(0));
        // Set 0 is per diem and index 2 is March: employee 1 has trips of 90 and 45 there, which
        // makes 135.
        emit stacked->barSets()[0]->hovered(true, 2);
        EXPECT_EQ(w.hoverText, QStringLiteral("Diety, marzec: 135.00 zł"));

        // Fuel: litres of the car's trips' invoices over their legs' kilometres, by the trip's month.
        w.Pracownik->setCurrentIndex(0);
        w.Zakladki->setCurrentIndex(TChartsForm::Fuel);
        QMap<QString, QList<QPointF>> lines;
        for (QAbstractSeries* s : w.SpalanieView->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s)) lines.insert(line->name(), line->points());
        QMap<QString, QList<QPointF>> expected;
        for (const QString car : {QStringLiteral("WA 1"), QStringLiteral("KR 2")})
            for (int m = 1; m <= 12; ++m) {
                const QDate first(2026, m, 1);
                const QString trips = QStringLiteral("(Select \"ID_D\" from \"Delegacje\" where \"Samochod\"='%1' and \"Data_Od\">='%2' and \"Data_Od\"<'%3')")
                                          .arg(car, first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate));
                DataSet q(db);
                // Litres of the invoices of the car's trips that start in the month, divided by
                // those trips' leg kilometres. A month is expected only when both are positive, at
                // x = month − 1.
                q.open(QStringLiteral("Select (Select sum(\"Paliwo\") from \"Faktury\" where \"ID_D\" in %1),(Select sum(\"Kilometry\") from "
                                      "\"Kilometrowka\" where \"ID_D\" in %1) from rdb$database")
                           .arg(trips));
                const double fuel = q.value(0, 0).asFloat(), km = q.value(0, 1).asFloat();
                if (fuel > 0 && km > 0) expected[car] << QPointF(m - 1, fuel / km * 100);
            }
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(expected.value(QStringLiteral("WA 1")), (QList<QPointF>{{2, 5.0}}));  // 40 l over 800 km in March
        EXPECT_EQ(w.SpalanieTabela->item(6, 1)->text(), QStringLiteral("20.00"));  // KR 2 in July: 30 l over 150 km

        // Places: trips and their costs (per diem, private car refund, all the trip's invoices).
        w.Zakladki->setCurrentIndex(TChartsForm::Ranking);
        // Measure 0 counts the trips and measure 1 sums their costs; subject 0 ranks places.
        for (const int measure : {0, 1}) {
            w.Temat->setCurrentIndex(0);
            w.Miara->setCurrentIndex(measure);
            DataSet q(db);
            // A trip's cost is its per diem, plus its refund, plus all its invoices whatever their
            // dates. The ten highest are ranked by value, ties by name.
            q.open(QStringLiteral("Select first 10 trim(d.\"Miasto\"),%1 from \"Delegacje\" d where d.\"Data_Od\">='2026-01-01' and "
                                  "d.\"Data_Od\"<'2027-01-01' group by 1 order by 2 desc,1")
                       .arg(measure == 0 ? QStringLiteral("count(*)")
                                         : QStringLiteral("sum(d.\"Diety\"+coalesce(d.\"Zwrot_Km\",0)+coalesce((Select sum(\"Kwota\") from \"Faktury\" f "
                                                          "where f.\"ID_D\"=d.\"ID_D\"),0))")));
            auto* bars = qobject_cast<QHorizontalBarSeries*>(w.RankingView->chart()->series().value(0));
            ASSERT_TRUE(bars);
            QList<double> shown = values(bars->barSets()[0]), own;
            std::reverse(shown.begin(), shown.end());  // the first place is drawn on top
            QStringList names;
            for (int r = 0; r < q.recordCount(); ++r) {
                own << q.value(r, 1).asFloat();
                names << QStringLiteral("%1. %2").arg(r + 1).arg(q.value(r, 0).asString());
            }
            EXPECT_EQ(shown, own) << measure;
            EXPECT_EQ(w.RankingTabela->item(0, 0)->text(), names.value(0)) << measure;
        }
        EXPECT_EQ(w.RankingTabela->item(0, 0)->text(), QStringLiteral("1. Kraków"));  // 90 + 250 + 135 + 180.50 + 45 + 60
        // Kraków's cost: per diem 90 + 135 + 45 = 270, plus invoices 250 + 180.50 + 60 = 490.50,
        // gives 760.50.
        EXPECT_EQ(w.RankingTabela->item(0, 2)->text(), QStringLiteral("760.50"));
        // Companies: the trip invoices of the year, by number and by amount.
        w.Temat->setCurrentIndex(1);
        w.Miara->setCurrentIndex(1);
        auto* bars = qobject_cast<QHorizontalBarSeries*>(w.RankingView->chart()->series().value(0));
        // Company 1 has 250 + 180.50 = 430.5 and company 2 has 300 + 60 = 360. The 99 of the 2025
        // trip is left out.
        QList<double> shown = values(bars->barSets()[0]);
        std::reverse(shown.begin(), shown.end());
        // The trips of the year with all their invoices, as for places: the hotel's 300 and its 60 of
        // 2 January 2027 for a trip begun on 30 December.
        EXPECT_EQ(shown, (QList<double>{430.5, 360.0}));
    });
    // Errors are checked after the window has closed, so boxes shown at any point count.
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// The chart saved as PNG and PDF (the picture and its table), and printed through the preview.
TEST_F(Charts, AChartIsSavedAsPngAndPdfAndPrinted)
{
    // Every file dialog returns files.answer, which is set before each button is pressed.
    ScriptedFiles files;
    withWindow(1, [&](TChartsForm& w) {
        w.Rok->setValue(2026);
        files.answer = QDir::current().absoluteFilePath(QStringLiteral("koszty.png"));
        w.PngBtnClick();
        QImage png(files.answer);
        EXPECT_EQ(png.size(), QSize(2280, 1290));
        files.answer = QDir::current().absoluteFilePath(QStringLiteral("koszty.pdf"));
        w.PdfBtnClick();
        const QString text = pdfText(files.answer).simplified();
        // For March, employee 1 has per diem 90 + 45 = 135, invoices 250 + 300 = 550 and the car
        // invoice 830, 1515 in all. For the year, per diem gains trip 13's 45, making 180, while
        // the next year's 60 stays out of the invoices.
        for (const char* expected : {"Koszty w miesiącach – 2026, Kowalski Jan", "marzec 135.00 550.00 830.00 1515.00", "Razem 180.00 550.00 830.00 1560.00"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), files.answer});
        images.waitForFinished();
        EXPECT_EQ(QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3);  // two header lines, one image

        // This handler is installed while the outer one's show is still running, so the preview
        // reaches it. At the end of the scope the outer one is restored.
        ScriptedModal preview([&](QDialog& d) {
            if (auto* p = qobject_cast<ReportPreview*>(&d)) {
                EXPECT_EQ(p->pageCount(), 1);
                EXPECT_TRUE(p->html().contains(QStringLiteral("data:image/png;base64,")));
            }
            return 0;
        });
        w.DrukujBtnClick();
    });
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
    EXPECT_EQ(messages.texts(QStringLiteral("info")).size(), 2);
}

// Litres without kilometres and a consumption no car reaches (a fleet card's monthly invoice on one
// trip) are said in the table and under the chart, not drawn.
TEST_F(Charts, FuelNoCarBurnsAndFuelWithoutKilometresAreSaidNotDrawn)
{
    // WA 1 in March: (2600.96 + 40) / 800 × 100 = 330.12 l/100 km, which is over the limit of 50
    // named in the text.
    t.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Paliwo\"=2600.96 where \"ID_F\"=2"));  // WA 1 in March: 2640.96 l over 800 km
    t.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Paliwo\"=25 where \"ID_F\"=4"));       // KR 2 in December: a trip without legs
    withWindow(0, [&](TChartsForm& w) {
        w.Rok->setValue(2026);
        w.Zakladki->setCurrentIndex(TChartsForm::Fuel);
        QMap<QString, QList<QPointF>> lines;
        for (QAbstractSeries* s : w.SpalanieView->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s)) lines.insert(line->name(), line->points());
        EXPECT_EQ(lines.value(QStringLiteral("WA 1")), QList<QPointF>());
        EXPECT_EQ(lines.value(QStringLiteral("KR 2")), (QList<QPointF>{{6, 20.0}}));
        // The test does not fix the order of the car columns: WA 1's column is read from the
        // header, and KR 2 has the other of columns 1 and 2.
        const int wa = w.SpalanieTabela->horizontalHeaderItem(1)->text() == QStringLiteral("WA 1") ? 1 : 2;
        EXPECT_EQ(w.SpalanieTabela->item(2, wa)->text(), QStringLiteral("330.12 l/100 km – sprawdź (ponad 50)"));
        // Row 11 is December, the month of trip 13, which has no legs.
        EXPECT_EQ(w.SpalanieTabela->item(11, 3 - wa)->text(), QStringLiteral("25.00 l, brak km"));
        EXPECT_TRUE(w.Objasnienie->text().contains(QStringLiteral("WA 1, marzec: 330.12 l/100 km"))) << w.Objasnienie->text().toStdString();
        EXPECT_TRUE(w.Objasnienie->text().contains(QStringLiteral("KR 2, grudzień: 25.00 l, brak km")));
    });
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
}

// The ranking as drawn at the picture's size: each bar's figure whole, with two decimals as the table
// writes it; whole-number ticks for counts; the axis says its unit. Read back from the chart drawn
// into a PDF.
TEST_F(Charts, TheRankingsLabelsAreWholeAndItsAxisIsNamed)
{
    // With 870.33 in place of 250, Kraków costs 760.50 − 250 + 870.33 = 1380.83 and company 1 has
    // 870.33 + 180.50 = 1050.83. Gdańsk stays at 45 + 36.80 + 300 = 381.80.
    t.exec(QStringLiteral("UPDATE \"Faktury\" SET \"Kwota\"=870.33 where \"ID_F\"=1"));
    withWindow(0, [&](TChartsForm& w) {
        w.Rok->setValue(2026);
        w.Zakladki->setCurrentIndex(TChartsForm::Ranking);
        struct Case { int subject, measure; QStringList drawn; };
        const Case cases[] = {
            {0, 1, {QStringLiteral("1. Kraków – 1380.83 zł"), QStringLiteral("2. Gdańsk – 381.80 zł"), QStringLiteral("zł")}},
            {0, 0, {QStringLiteral("1. Kraków – 3"), QStringLiteral("liczba delegacji"), QStringLiteral("0 1 2 3")}},
            {1, 1, {QStringLiteral("1. Orlen S.A. – 1050.83 zł"), QStringLiteral("2. Hotel Polonia – 360.00 zł")}},
        };
        // One folder serves every case; each case overwrites the same file.
        QTemporaryDir dir;
        for (const Case& c : cases) {
            w.Temat->setCurrentIndex(c.subject);
            w.Miara->setCurrentIndex(c.measure);
            const QString path = dir.filePath(QStringLiteral("ranking.pdf"));
            {
                QPdfWriter pdf(path);
                pdf.setPageSize(QPageSize(QSizeF(760, 430), QPageSize::Point));
                pdf.setResolution(72);
                pdf.setPageMargins(QMarginsF());
                QChart* chart = w.RankingView->chart();
                // The chart is sized to the page: at 72 dpi one point is one pixel, so the scene
                // maps onto the page one to one.
                chart->resize(760, 430);
                QPainter painter(&pdf);
                w.RankingView->scene()->render(&painter, QRectF(0, 0, 760, 430), QRectF(0, 0, 760, 430));
            }
            const QString text = pdfText(path).simplified();
            for (const QString& expected : c.drawn) EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
            // An ellipsis in the text would mean that a label was cut short.
            EXPECT_FALSE(text.contains(QStringLiteral("…"))) << text.toStdString();
        }
    });
    ASSERT_TRUE(messages.errors().isEmpty()) << errorsText();
}
