#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <QTableView>
#include <QColor>
#include <QVector>
#include <functional>

class QMenu;

class DataSet;
class Field;

// One column of a grid: the data set field it shows, its title, whether it is visible, its width.
struct GridColumn {
    enum class Format { Plain, Money, Rate };  // Rate: an exchange rate with the decimals it has ("4.2417", "0.00030692")
    QString field;
    QString title;          // empty: the field name
    bool visible = true;
    int width = 90;
    Format format = Format::Plain;
    // Shown right after this column (by field) instead of at its place in the list; the column keeps
    // its index, so code and tests that address columns by position are not moved.
    QString shownAfter = {};
};

// A table model over a DataSet's in-memory rows: cheap for tens of thousands of rows.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet& data, QObject* parent = nullptr);
    // The text colour of a row (an invalid colour: the usual one).
    std::function<QColor(int row)> rowColor;
    // An empty list shows every field of the set, titled by its name.
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return columns_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    // The field shown at a column position for a row.
    Field cell(int row, int column) const;

private:
    void refreshMapping();
    DataSet& data_;
    QVector<GridColumn> columns_;
    QVector<int> fieldOf_;  // column position -> field index in the set (-1 when missing)
};

// The data grid: whole-row selection, the set's current row is the grid's current row.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(DataSet& data, QWidget* parent = nullptr);
    void setColumns(const QVector<GridColumn>& columns);
    DataSetModel* dataModel() const { return model_; }
    DataSet& dataSet() const { return data_; }
    // The grid's context menu; the row under the mouse becomes the current row before it opens.
    void setPopupMenu(QMenu* menu);
    // A cell of the current row by its position in the column list (hidden columns included);
    // an empty or closed list reads as NULL (0 / empty text).
    Field cell(int column) const;
    // An editable grid that its window lets grow: moving below the last row asks for a new row
    // (insertRequested).
    void setAppendable(bool on) { appendable_ = on; }
    // An editable grid whose window lets rows go: Ctrl+Delete deletes the current row after
    // confirmation. Off unless asked for: a grid never deletes what its window offers no way to delete.
    void setDeletable(bool on) { deletable_ = on; }
    // A list whose columns all stay in view: where they are wider than the grid, its text columns
    // give up width (down to their titles), so that the figures at the right end are not hidden.
    void setFitToView(bool on);
    // What an empty list says in its middle (how to begin); nothing by default.
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return emptyText_; }

signals:
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    // Enter on a row of a list that is chosen from (a chooser connects it; otherwise Enter goes on
    // to the window's default button).
    void rowChosen(int row);
    void insertRequested();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    static constexpr int MaxAutoWidth = 320;
    // Makes `row` the data set's current row; a row that cannot be left (its edit was refused)
    // keeps the selection where it is.
    void moveTo(int row);
    void applyColumns();
    void followDataSet(int row);
    DataSet& data_;
    DataSetModel* model_;
    bool appendable_ = false;
    bool deletable_ = false;
    bool fitToView_ = false;
    QString emptyText_;
    void fitColumnsToView(const QVector<int>& floors);
};
