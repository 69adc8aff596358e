#pragma once
#include "platform/ui/Widgets.h"
#include "statistics/ChartData.h"

class Database;
class QChart;
class QChartView;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

// "Zestawienia": the year's costs by month (per diem, trip invoices, operating-cost invoices,
// stacked), the fuel consumption of each car by month, and the places or companies with the most
// trips or the highest costs, each chart with its numbers in a table below it; saved as PNG or PDF,
// or printed. For one employee or for all.
class QLabel;
class TChartsForm : public Form {
    Q_OBJECT
public:
    TChartsForm(Database& db, QWidget* parent = nullptr);

    QSpinBox* Rok;
    QComboBox* Pracownik;          // "wszyscy pracownicy" first, then each employee
    QTabWidget* Zakladki;          // the three charts
    QChartView* KosztyView;
    QTableWidget* KosztyTabela;
    QChartView* SpalanieView;
    QTableWidget* SpalanieTabela;
    QComboBox* Temat;              // "Miejscowości" / "Firmy (faktury delegacji)"
    QComboBox* Miara;              // "liczba" / "koszty"
    QChartView* RankingView;
    QTableWidget* RankingTabela;
    QLabel* Objasnienie;           // under the chart: how its figures are counted, what to check
    QPushButton* PngBtn;
    QPushButton* PdfBtn;
    QPushButton* DrukujBtn;
    QPushButton* KoniecBtn;
    enum Tab { Costs, Fuel, Ranking };

    // Opens on the current year and the main window's employee.
    void open(qint64 employee);
    void FormShow() override;
    // Reads the chart on the current tab again.
    void Pokaz();
    void PngBtnClick();
    void PdfBtnClick();
    void DrukujBtnClick();
    // The current chart with its table, as a printable document (HTML with the chart as an image).
    QString document() const;
    // What hovering a bar or point showed last (also the tool tip).
    QString hoverText;

private:
    qint64 employee() const;
    QString subtitle() const;
    void showCosts();
    void showFuel();
    void showRanking();
    QChartView* currentView() const;
    QTableWidget* currentTable() const;
    void hovered(const QString& text, bool on);
    Database& db;
    qint64 openedFor_ = 0;
};
