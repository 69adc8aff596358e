/*
 * Shows three yearly statistics from ChartData, each as a Qt chart above a table of the same
 * figures, and saves or prints the current one. Any change of year, employee, tab, subject or
 * measure calls Pokaz, which dispatches on the current tab to showCosts, showFuel or showRanking.
 * Each of these reads its data, replaces the chart in its view through freshChart, fills its table
 * through fillTable and sets the explanation label. FormShow fills the year and employee selectors
 * with their signals blocked, so only the single Pokaz at its end reads data. currentView and
 * currentTable pick the current tab's widgets; document builds HTML around the chart rendered by
 * chartImage for the PDF and print buttons, while the PNG button writes the image alone.
 */
#include "statistics/ChartsForm.h"
#include "staff/Employees.h"
#include "vehicles/Consumption.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include <cmath>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
// Colours told apart in print and by most colour-blind readers (blue, orange, green, purple, …).
const QColor Palette[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd),
                          QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22)};

// Each view starts with an empty chart; freshChart replaces it on the first show.
QChartView* chartView(QWidget* parent)
{
    auto* view = new QChartView(new QChart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(260);
    return view;
}

// Read-only, whole-row selection, and rows sized to the font height plus 6 pixels.
QTableWidget* numbersTable(QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

// A new chart in the view (the old one, with its series and axes, goes).
QChart* freshChart(QChartView* view, const QString& title)
{
    QChart* old = view->chart();
    auto* chart = new QChart;
    view->setChart(chart);  // the view releases the old chart
    // Deleting the old chart only after the view holds the new one means the view never refers to
    // a deleted chart; the series and axes added to the old chart go with it.
    delete old;
    chart->setTitle(title);
    chart->setLocalizeNumbers(false);  // "1234.50", as the table and the whole program write amounts
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

// The months below (short Polish names) and the values on the left, with two decimals.
std::pair<QBarCategoryAxis*, QValueAxis*> monthAxes(QChart* chart, const QString& unit)
{
    auto* months = new QBarCategoryAxis;
    // Category position 0 is January, so a series' x value 0..11 lands on the matching month.
    for (int m = 1; m <= 12; ++m) months->append(Text::monthShort(m));
    auto* values = new QValueAxis;
    // Two decimals on the axis, matching the amounts written in the tables.
    values->setLabelFormat(QStringLiteral("%.2f"));
    values->setTitleText(unit);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    return {months, values};
}

void fillTable(QTableWidget* table, const QStringList& headers, const QList<QStringList>& rows)
{
    // clear removes old items and header labels, so a table switched between layouts, such as the
    // ranking's two subjects, starts empty.
    table->clear();
    table->setColumnCount(int(headers.size()));
    table->setRowCount(int(rows.size()));
    table->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto* item = new QTableWidgetItem(rows[r][c]);
            // The first column holds names or months; every further column holds numbers and is
            // right-aligned.
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(false);
}
}

TChartsForm::TChartsForm(Database& db, QWidget* parent) : Form(QStringLiteral("Zestawienia"), parent), db(db)
{
    Rok = new QSpinBox(this);
    // The year selector accepts only 2000 to 2100.
    Rok->setRange(2000, 2100);
    Pracownik = new QComboBox(this);
    Zakladki = new QTabWidget(this);
    // Builds one tab: chart above table in a vertical splitter sharing space 3 to 2, with an
    // optional options row above; it writes the created view and table into the member pointers
    // passed by reference.
    auto page = [this](QChartView*& view, QTableWidget*& table, QWidget* options) {
        auto* w = new QWidget;
        view = chartView(w);
        table = numbersTable(w);
        auto* split = new QSplitter(Qt::Vertical, w);
        split->addWidget(view);
        split->addWidget(table);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        auto* layout = new QVBoxLayout(w);
        if (options) layout->addWidget(options);
        layout->addWidget(split, 1);
        return w;
    };
    auto* rankingOptions = new QWidget;
    Temat = new QComboBox(rankingOptions);
    // Item order matters: showRanking maps index 0 to Cities and any other to Companies.
    Temat->addItems({QStringLiteral("Miejscowości (delegacje)"), QStringLiteral("Firmy (faktury delegacji)")});
    Miara = new QComboBox(rankingOptions);
    // Index 0 maps to Count and any other to Costs in showRanking.
    Miara->addItems({QStringLiteral("najwięcej delegacji / faktur"), QStringLiteral("najwyższe koszty")});
    auto* optionsRow = new QHBoxLayout(rankingOptions);
    optionsRow->setContentsMargins(0, 0, 0, 0);
    optionsRow->addWidget(Temat);
    optionsRow->addWidget(Miara);
    optionsRow->addStretch();
    // Tabs are added in the order of the Tab enum (Costs, Fuel, Ranking); Pokaz, currentView and
    // currentTable compare the current index against those values.
    Zakladki->addTab(page(KosztyView, KosztyTabela, nullptr), QStringLiteral("&Koszty w miesiącach"));
    Zakladki->addTab(page(SpalanieView, SpalanieTabela, nullptr), QStringLiteral("&Spalanie samochodów"));
    Zakladki->addTab(page(RankingView, RankingTabela, rankingOptions), QStringLiteral("&Miejscowości i firmy"));
    Objasnienie = new QLabel(this);
    Objasnienie->setWordWrap(true);
    PngBtn = new QPushButton(QStringLiteral("Zapisz P&NG…"), this);
    PdfBtn = new QPushButton(QStringLiteral("Zapisz P&DF…"), this);
    DrukujBtn = new QPushButton(QStringLiteral("D&rukuj…"), this);
    KoniecBtn = new QPushButton(QStringLiteral("Koniec"), this);
    // With auto-default off, none of these becomes the dialog's default button, so Enter in the
    // year box does not press one.
    for (QPushButton* b : {PngBtn, PdfBtn, DrukujBtn, KoniecBtn}) b->setAutoDefault(false);

    // Every selector re-reads only the chart on the current tab; the other tabs are read when
    // shown, through currentChanged.
    connect(Rok, &QSpinBox::valueChanged, this, guarded([this] { Pokaz(); }));
    connect(Pracownik, &QComboBox::currentIndexChanged, this, guarded([this] { Pokaz(); }));
    connect(Zakladki, &QTabWidget::currentChanged, this, guarded([this] { Pokaz(); }));
    connect(Temat, &QComboBox::currentIndexChanged, this, guarded([this] { Pokaz(); }));
    connect(Miara, &QComboBox::currentIndexChanged, this, guarded([this] { Pokaz(); }));
    connect(PngBtn, &QPushButton::clicked, this, guarded([this] { PngBtnClick(); }));
    connect(PdfBtn, &QPushButton::clicked, this, guarded([this] { PdfBtnClick(); }));
    connect(DrukujBtn, &QPushButton::clicked, this, guarded([this] { DrukujBtnClick(); }));
    // Koniec closes the dialog by rejecting it.
    connect(KoniecBtn, &QPushButton::clicked, this, [this] { reject(); });

    auto* top = new QHBoxLayout;
    auto* yearLabel = new QLabel(QStringLiteral("&Rok"), this);
    yearLabel->setBuddy(Rok);
    auto* employeeLabel = new QLabel(QStringLiteral("&Pracownik"), this);
    employeeLabel->setBuddy(Pracownik);
    top->addWidget(yearLabel);
    top->addWidget(Rok);
    top->addSpacing(16);
    top->addWidget(employeeLabel);
    top->addWidget(Pracownik, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(PngBtn);
    buttons->addWidget(PdfBtn);
    buttons->addWidget(DrukujBtn);
    buttons->addStretch();
    buttons->addWidget(KoniecBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Zakladki, 1);
    layout->addWidget(Objasnienie);
    layout->addLayout(buttons);
    resize(980, 760);
    Ui::fitToScreen(this);
}

void TChartsForm::open(qint64 employee)
{
    // Kept for FormShow, which selects this employee when the window shows.
    openedFor_ = employee;
    ModalHost::show(*this);
}

void TChartsForm::FormShow()
{
    {
        // Setting the year and refilling the combo box would each emit change signals and run
        // Pokaz several times; the blockers hold them until this scope ends, leaving the one Pokaz
        // below.
        const QSignalBlocker a(Rok), b(Pracownik);
        Rok->setValue(QDate::currentDate().year());
        Pracownik->clear();
        // Data 0 is the "all employees" entry, matching ChartData's employee 0.
        Pracownik->addItem(QStringLiteral("wszyscy pracownicy"), 0);
        DataSet people(db);
        Employees::openNames(people);
        // Column 0 of the names data set is the employee id, column 1 the displayed name.
        for (int r = 0; r < people.recordCount(); ++r) Pracownik->addItem(people.value(r, 1).asString(), people.value(r, 0).asInteger());
        const int index = Pracownik->findData(openedFor_);
        // An employee not in the list falls back to the first entry, all employees.
        Pracownik->setCurrentIndex(index >= 0 ? index : 0);
    }
    Pokaz();
}

// The current item's data: 0 for all employees, otherwise the employee id.
qint64 TChartsForm::employee() const { return Pracownik->currentData().toLongLong(); }

QString TChartsForm::subtitle() const
{
    // For example "2024, wszyscy pracownicy" for all employees in 2024; used in every chart title.
    return QStringLiteral("%1, %2").arg(Rok->value()).arg(employee() ? Pracownik->currentText() : QStringLiteral("wszyscy pracownicy"));
}

void TChartsForm::Pokaz()
{
    WaitCursor wait;
    switch (Zakladki->currentIndex()) {
    case Costs: showCosts(); break;
    case Fuel: showFuel(); break;
    // Any index other than Costs and Fuel is the ranking tab.
    default: showRanking(); break;
    }
}

void TChartsForm::hovered(const QString& text, bool on)
{
    // Leaving a bar or point hides the tool tip but keeps the last text in hoverText.
    if (!on) {
        QToolTip::hideText();
        return;
    }
    hoverText = text;
    QToolTip::showText(QCursor::pos(), text);
}

void TChartsForm::showCosts()
{
    const ChartData::MonthlyCosts c = ChartData::monthlyCosts(db, Rok->value(), employee());
    QChart* chart = freshChart(KosztyView, QStringLiteral("Koszty w miesiącach – %1").arg(subtitle()));
    auto* series = new QStackedBarSeries;
    // The three stacked parts in drawing order; they take palette colours 0, 1 and 2.
    const std::pair<QString, const std::array<Money, 12>*> parts[] = {{QStringLiteral("Diety"), &c.perDiem},
                                                                       {QStringLiteral("Faktury delegacji"), &c.tripInvoices},
                                                                       {QStringLiteral("Faktury eksploatacyjne"), &c.operating}};
    int colour = 0;
    for (const auto& [name, values] : parts) {
        auto* set = new QBarSet(name);
        set->setColor(Palette[colour++]);
        for (const Money& m : *values) *set << m.toDouble();
        // The bar index is the month index 0..11, so index 2 names March; the lambda keeps the set
        // pointer to read its label and value.
        connect(set, &QBarSet::hovered, this, [this, set](bool on, int index) {
            hovered(QStringLiteral("%1, %2: %3 zł").arg(set->label(), Text::monthName(index + 1), Text::money(set->at(index))), on);
        });
        series->append(set);
    }
    chart->addSeries(series);
    // Axes are attached only after addSeries, because a series must belong to the chart before it
    // can attach an axis.
    auto [months, amounts] = monthAxes(chart, QStringLiteral("zł"));
    series->attachAxis(months);
    series->attachAxis(amounts);
    amounts->applyNiceNumbers();

    QList<QStringList> rows;
    Money perDiem, trips, operating;
    // Totals are summed as Money rather than from the doubles drawn, so the Razem row matches the
    // month cells exactly.
    for (int m = 0; m < 12; ++m) {
        rows << QStringList{Text::monthName(m + 1), c.perDiem[m].text(), c.tripInvoices[m].text(), c.operating[m].text(), c.total(m).text()};
        perDiem += c.perDiem[m];
        trips += c.tripInvoices[m];
        operating += c.operating[m];
    }
    // Last row: each column's yearly sum and the grand total.
    rows << QStringList{QStringLiteral("Razem"), perDiem.text(), trips.text(), operating.text(), (perDiem + trips + operating).text()};
    Objasnienie->setText(QStringLiteral("Diety według miesiąca rozpoczęcia delegacji, faktury według ich dat."));
    fillTable(KosztyTabela, {QStringLiteral("Miesiąc"), QStringLiteral("Diety"), QStringLiteral("Faktury delegacji"),
                             QStringLiteral("Faktury eksploatacyjne"), QStringLiteral("Razem")},
              rows);
}

void TChartsForm::showFuel()
{
    const QList<ChartData::CarFuel> cars = ChartData::fuelByCar(db, Rok->value(), employee());
    QChart* chart = freshChart(SpalanieView, QStringLiteral("Spalanie samochodów (l/100 km) – %1").arg(subtitle()));
    auto [months, litres] = monthAxes(chart, QStringLiteral("l/100 km"));
    QStringList headers{QStringLiteral("Miesiąc")};
    QList<QStringList> rows;
    for (int m = 1; m <= 12; ++m) rows << QStringList{Text::monthName(m)};
    QStringList checks;
    // Tracks the largest drawn l/100 km value to size the axis.
    double top = 0;
    for (int i = 0; i < cars.size(); ++i) {
        auto* line = new QLineSeries;
        line->setName(cars[i].car);
        // Colours cycle through the eight palette entries: car 9 reuses car 1's colour.
        QPen pen(Palette[i % 8]);
        pen.setWidthF(2.5);
        // Beyond eight cars the colours repeat: the line's dash tells them apart.
        if (i >= 8) pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        line->setPointsVisible(true);
        headers << cars[i].car;
        for (int m = 0; m < 12; ++m) {
            const double fuel = cars[i].litres[size_t(m)], km = cars[i].km[size_t(m)];
            // A non-empty warning for the month's litres and kilometres keeps the month off the
            // chart.
            const QString warning = Consumption::warning(fuel, km);
            // Litres without kilometres, or more than a car can burn, are said in the table, not drawn.
            if (!warning.isEmpty()) {
                // With kilometres the warning itself fills the cell; without them the cell shows
                // the litres followed by "brak km". The cell text is also collected for the
                // explanation under the chart.
                rows[m] << (km > 0 ? warning : QStringLiteral("%1 l, brak km").arg(Text::money(fuel)));
                checks << QStringLiteral("%1, %2: %3").arg(cars[i].car, Text::monthName(m + 1), rows[m].last());
                continue;
            }
            const auto v = cars[i].per100km[size_t(m)];
            // A month without a figure leaves an empty cell and no point.
            rows[m] << (v ? Text::money(*v) : QString());
            if (!v) continue;
            // The x value is the month index 0..11, matching the category position on the month
            // axis.
            line->append(m, *v);
            top = std::max(top, *v);
        }
        connect(line, &QLineSeries::hovered, this, [this, line](const QPointF& p, bool on) {
            // The hovered point's x is rounded to its month index; x 4 gives month 5, May.
            const int month = int(std::lround(p.x())) + 1;
            hovered(QStringLiteral("%1, %2: %3 l/100 km").arg(line->name(), Text::monthName(month), Text::money(p.y())), on);
        });
        chart->addSeries(line);
        line->attachAxis(months);
        line->attachAxis(litres);
    }
    // Leaves 15% headroom above the highest value, so 8.0 gives 0..9.2 before rounding; with
    // nothing drawn the range is 0..10.
    litres->setRange(0, top > 0 ? top * 1.15 : 10);
    litres->applyNiceNumbers();
    fillTable(SpalanieTabela, headers, rows);
    QString note = QStringLiteral("Paliwo z faktur delegacji odbytych samochodem, na kilometry ich tras, według miesiąca rozpoczęcia delegacji.");
    if (!checks.isEmpty())
        note += QStringLiteral("\nNie pokazano na wykresie (sprawdź faktury i trasy; miesięczna faktura karty flotowej obejmuje wiele delegacji): ")
                + checks.join(QStringLiteral("; ")) + QLatin1Char('.');
    Objasnienie->setText(note);
}

void TChartsForm::showRanking()
{
    const auto subject = Temat->currentIndex() == 0 ? ChartData::Subject::Cities : ChartData::Subject::Companies;
    const auto measure = Miara->currentIndex() == 0 ? ChartData::Measure::Count : ChartData::Measure::Costs;
    const QList<ChartData::Ranked> ranked = ChartData::ranking(db, Rok->value(), employee(), subject, measure);
    const bool cities = subject == ChartData::Subject::Cities, counting = measure == ChartData::Measure::Count;
    const QString what = cities ? (counting ? QStringLiteral("Miejscowości z największą liczbą delegacji") : QStringLiteral("Miejscowości o najwyższych kosztach"))
                                : (counting ? QStringLiteral("Firmy z największą liczbą faktur") : QStringLiteral("Firmy o najwyższej kwocie faktur"));
    QChart* chart = freshChart(RankingView, QStringLiteral("%1 – %2").arg(what, subtitle()));
    auto* set = new QBarSet(counting ? (cities ? QStringLiteral("Delegacje") : QStringLiteral("Faktury")) : QStringLiteral("Koszty (zł)"));
    set->setColor(Palette[0]);
    // Each bar's figure stands in its name, as the table writes it: a label on the bar itself is cut
    // by the bar's end and printed with the axis's precision.
    auto figure = [counting](const ChartData::Ranked& r) { return counting ? QString::number(r.count) : r.costs.text() + QStringLiteral(" zł"); };
    auto* names = new QBarCategoryAxis;
    names->setTruncateLabels(false);
    double top = 0;
    // The first place on top.
    for (int i = int(ranked.size()) - 1; i >= 0; --i) {
        const double value = counting ? double(ranked[i].count) : ranked[i].costs.toDouble();
        *set << value;
        top = std::max(top, value);
        // An empty name shows as "(bez nazwy)" on the chart; the table keeps the name as it is.
        names->append(QStringLiteral("%1. %2 – %3").arg(i + 1).arg(ranked[i].name.isEmpty() ? QStringLiteral("(bez nazwy)") : ranked[i].name, figure(ranked[i])));
    }
    // Bar index equals category index, so the tool tip is that bar's full label with its figure.
    connect(set, &QBarSet::hovered, this, [this, names](bool on, int index) { hovered(names->at(index), on); });
    auto* series = new QHorizontalBarSeries;
    series->append(set);
    chart->addSeries(series);
    auto* values = new QValueAxis;
    values->setTitleText(counting ? (cities ? QStringLiteral("liczba delegacji") : QStringLiteral("liczba faktur")) : QStringLiteral("zł"));
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    if (counting) {
        // Whole numbers: ticks a whole step apart (1, 2, 5, 10, 20, 50, …), never "0 0 0 0 0 1".
        double step = 1;
        // The step grows 1, 2, 5, 10, 20, 50, 100 until at most eight steps cover the top: for 37
        // it stops at 5 (37/5 = 7.4), giving a 0..40 axis with ticks every 5.
        for (int i = 0; top / step > 8; ++i) step *= i % 3 == 1 ? 2.5 : 2;
        values->setLabelFormat(QStringLiteral("%d"));
        // With top 0 the range is 0..1, so the axis never collapses to zero length.
        values->setRange(0, std::max(step, std::ceil(top / step) * step));
        values->setTickType(QValueAxis::TicksDynamic);
        values->setTickAnchor(0);
        values->setTickInterval(step);
    } else {
        values->setLabelFormat(QStringLiteral("%.2f"));
        // A zero top would give an empty range; 0..1 is used instead before rounding to nice
        // numbers.
        values->setRange(0, top > 0 ? top : 1);
        values->applyNiceNumbers();
    }
    chart->legend()->hide();
    QList<QStringList> rows;
    for (int i = 0; i < ranked.size(); ++i)
        rows << QStringList{QStringLiteral("%1. %2").arg(i + 1).arg(ranked[i].name), QString::number(ranked[i].count), ranked[i].costs.text()};
    Objasnienie->setText(QStringLiteral("Delegacje rozpoczęte w roku %1 z ich fakturami (także wystawionymi po końcu roku), "
                                        "tak samo dla miejscowości i dla firm.").arg(Rok->value()));
    fillTable(RankingTabela, {cities ? QStringLiteral("Miejscowość") : QStringLiteral("Firma"), cities ? QStringLiteral("Delegacje") : QStringLiteral("Faktury"),
                              cities ? QStringLiteral("Koszty (diety, zwroty, faktury)") : QStringLiteral("Kwota faktur")},
              rows);
}

QChartView* TChartsForm::currentView() const
{
    // Any index other than Costs and Fuel selects the ranking view.
    return Zakladki->currentIndex() == Costs ? KosztyView : Zakladki->currentIndex() == Fuel ? SpalanieView : RankingView;
}

QTableWidget* TChartsForm::currentTable() const
{
    return Zakladki->currentIndex() == Costs ? KosztyTabela : Zakladki->currentIndex() == Fuel ? SpalanieTabela : RankingTabela;
}

namespace {
// The chart drawn afresh at a size of its own (not the window's: its labels keep their size against
// the chart on paper), three times as sharp as the screen.
QImage chartImage(QChartView* view, const QSize& size = QSize(760, 430))
{
    // Pixels are three times the logical size with a device pixel ratio of 3: 760×430 becomes
    // 2280×1290 pixels while painting uses 760×430 coordinates.
    QImage image(size * 3, QImage::Format_ARGB32);
    image.setDevicePixelRatio(3);
    image.fill(Qt::white);
    QChart* chart = view->chart();
    const QSizeF was = chart->size();
    // The chart is laid out at the export size for the render and resized back afterwards, so the
    // on-screen view keeps its layout.
    chart->resize(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    view->scene()->render(&painter, QRectF(QPointF(0, 0), size), QRectF(QPointF(0, 0), size));
    painter.end();
    chart->resize(was);
    return image;
}

QByteArray pngOf(QChartView* view)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes are kept in memory: written to a file by the PNG button or embedded as base64
    // in the document.
    chartImage(view).save(&buffer, "PNG");
    return png;
}
}

QString TChartsForm::document() const
{
    const QTableWidget* table = currentTable();
    QString rows;
    rows += QStringLiteral("<thead><tr>");
    for (int c = 0; c < table->columnCount(); ++c)
        rows += QStringLiteral("<th>%1</th>").arg(table->horizontalHeaderItem(c)->text().toHtmlEscaped());
    rows += QStringLiteral("</tr></thead><tbody>");
    for (int r = 0; r < table->rowCount(); ++r) {
        rows += QStringLiteral("<tr>");
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            rows += QStringLiteral("<td%1>%2</td>").arg(c > 0 ? QStringLiteral(" align=\"right\"") : QString(), item ? item->text().toHtmlEscaped() : QString());
        }
        rows += QStringLiteral("</tr>");
    }
    rows += QStringLiteral("</tbody>");
    // With four string arguments, arg fills %1 to %4 in order whatever their position: %1 the
    // title, %2 the base64 PNG, %3 the table rows, %4 the explanation, whose newlines become <br>
    // after escaping. The image shows at 640×363, close to the 760×430 shape it was rendered at.
    return QStringLiteral("<html><head><meta charset=\"utf-8\"><style>body { font-family: sans-serif; font-size: 9pt; } "
                          "th { background-color: #e6e6e6; }</style></head><body><h2>%1</h2>"
                          "<p><img src=\"data:image/png;base64,%2\" width=\"640\" height=\"363\"></p><p>%4</p>"
                          "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">%3</table></body></html>")
        .arg(currentView()->chart()->title().toHtmlEscaped(), QString::fromLatin1(pngOf(currentView()).toBase64()), rows,
             Objasnienie->text().toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
}

void TChartsForm::PngBtnClick()
{
    const QString path = FileDialogs::save(this, QStringLiteral("Zapisz wykres jako obraz PNG"), QDir::current().filePath(QStringLiteral("zestawienie.png")),
                                           QStringLiteral("Obraz PNG (*.png)"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty()) return;
    // Writes the same PNG that the document embeds.
    Files::writeAtomically(path, pngOf(currentView()));
    Messages::info(QStringLiteral("Wykres zapisano w pliku ") + QDir::toNativeSeparators(path));
}

void TChartsForm::PdfBtnClick()
{
    const QString path = FileDialogs::save(this, QStringLiteral("Zapisz zestawienie jako PDF"), QDir::current().filePath(QStringLiteral("zestawienie.pdf")),
                                           QStringLiteral("Dokument PDF (*.pdf)"));
    if (path.isEmpty()) return;
    WaitCursor wait;
    // The PDF comes from the same HTML document that the print preview shows.
    ReportExport::write(ReportExport::Format::Pdf, document(), path, currentView()->chart()->title());
    Messages::info(QStringLiteral("Zestawienie zapisano w pliku ") + QDir::toNativeSeparators(path));
}

void TChartsForm::DrukujBtnClick()
{
    // The print preview: printer, page set-up and exports, as every printout has them.
    Report report;
    // The report's template is the HTML document itself, chart and table included.
    report.setTemplateText(document());
    report.preview();
}
