/*
 * Shows a DataSet in a table view and keeps the view's current row and the data set's current row
 * in step in both directions. DataSetModel maps each view column to a field index in fieldOf_:
 * either one column per configured GridColumn, or every field when no columns are set. It rebuilds
 * that mapping whenever the data set resets. DataGrid sizes its columns from their titles and
 * first rows, can shrink text columns to fit its width, and turns some keys into deleting,
 * appending or choosing a row. A row move that the data set refuses is undone in the view.
 */
#include "platform/ui/DataGrid.h"
#include <QResizeEvent>
#include <QPainter>
#include "platform/Money.h"
#include <QMetaMethod>
#include "platform/Text.h"
#include "platform/db/DataSet.h"
#include "platform/db/TableDataSet.h"
#include "platform/ui/DbNavigator.h"
#include "platform/ui/Guard.h"
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

DataSetModel::DataSetModel(DataSet& data, QObject* parent) : QAbstractTableModel(parent), data_(data)
{
    // The model connects to reset before the grid does, so the mapping is rebuilt before the
    // grid's applyColumns runs on the same signal.
    connect(&data_, &DataSet::reset, this, [this] {
        beginResetModel();
        refreshMapping();
        endResetModel();
    });
    connect(&data_, &DataSet::rowChanged, this, [this](int row) {
        // Rows out of range are ignored; a change repaints the whole row.
        if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && data_.isEditable(fieldOf_.value(index.column(), -1))) f |= Qt::ItemIsEditable;
    return f;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const int col = fieldOf_.value(index.column(), -1);
    if (!data_.isEditable(col)) return false;
    // A typed value that makes the engine refuse the row it leaves is shown, never thrown into Qt.
    bool stored = false;
    guard([&] {
        // The column's heading is passed along with the typed text. stored stays false when
        // setText throws, so Qt keeps the old value.
        data_.setText(index.row(), col, value.toString(), headerData(index.column(), Qt::Horizontal, Qt::DisplayRole).toString());
        stored = true;
    });
    return stored;
}

void DataSetModel::setColumns(const QVector<GridColumn>& columns)
{
    beginResetModel();
    columns_ = columns;
    refreshMapping();
    endResetModel();
}

void DataSetModel::refreshMapping()
{
    fieldOf_.clear();
    // Without a column list, view column i is field i.
    if (columns_.isEmpty()) {
        for (int i = 0; i < data_.fieldCount(); ++i) fieldOf_ << i;
        return;
    }
    for (const GridColumn& c : columns_) fieldOf_ << data_.fieldIndex(c.field);
}

int DataSetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return columns_.isEmpty() ? data_.fieldCount() : columns_.size();
}

int DataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : data_.recordCount(); }

Field DataSetModel::cell(int row, int column) const
{
    if (column < 0 || column >= fieldOf_.size()) return Field();
    return data_.value(row, fieldOf_[column]);
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // Without a column list, every column is plain.
    const GridColumn::Format format = columns_.isEmpty() ? GridColumn::Format::Plain : columns_[index.column()].format;
    const bool money = format == GridColumn::Format::Money || format == GridColumn::Format::Rate;
    if (role == Qt::DisplayRole) {
        const int col = fieldOf_.value(index.column(), -1);
        const Field f = data_.value(index.row(), col);
        if (format == GridColumn::Format::Money && !f.isNull()) return f.asMoney().text();
        if (format == GridColumn::Format::Rate && !f.isNull())
            if (const auto rate = CurrencyRate::fromDecimal(f.asString())) return rate->text();
        return data_.displayText(index.row(), col);
    }
    if (role == Qt::EditRole) return data_.value(index.row(), fieldOf_.value(index.column(), -1)).asString();
    if (role == Qt::ForegroundRole && rowColor) {
        const QColor c = rowColor(index.row());
        // An invalid colour from rowColor leaves the default text colour.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::TextAlignmentRole) {
        // Amounts and counts line up on their last digit.
        const int type = data_.fieldType(fieldOf_.value(index.column(), -1));
        const bool numeric = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int
                             || type == QMetaType::LongLong || type == QMetaType::Short;
        if (money || numeric) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Vertical) return {};
    if (columns_.isEmpty()) return data_.fieldName(section);
    const GridColumn& c = columns_.value(section);
    // A column without a title shows its field name.
    return c.title.isEmpty() ? c.field : c.title;
}

DataGrid::DataGrid(DataSet& data, QWidget* parent) : QTableView(parent), data_(data), model_(new DataSetModel(data, this))
{
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only cells the data set lets change can be edited; the others stay read-only.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setAlternatingRowColors(true);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    // Turning tab key navigation off lets Tab move the focus out of the grid instead of from cell
    // to cell.
    setTabKeyNavigation(false);

    // The view's current row drives the data set, and the data set's current row drives the view.
    // Each side returns early when the row is already current, which stops the loop.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { if (cur.isValid()) moveTo(cur.row()); });
    connect(&data_, &DataSet::currentRowChanged, this, &DataGrid::followDataSet);
    connect(&data_, &DataSet::reset, this, &DataGrid::applyColumns);
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
    connect(this, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit cellDoubleClicked(i.row(), i.column()); });
}

void DataGrid::setColumns(const QVector<GridColumn>& columns)
{
    model_->setColumns(columns);
    applyColumns();
}

void DataGrid::applyColumns()
{
    const auto& cols = model_->columns();
    // A column is as wide as its window gives it, and wider where its title or the first rows need
    // more (names are not cut to "Restauracja ..."), up to a limit that keeps the others in view.
    const QFontMetrics text(font()), title(horizontalHeader()->font());
    // Only the first 200 rows are measured, to bound the cost on large sets.
    const int sample = std::min(model_->rowCount(), 200);
    const GridColumn plain;  // a grid that shows every field of its set
    // The width below which a text column is not narrowed to fit the view: short values (dates,
    // numbers, registrations) stay whole, names keep at least 100 px, titles stay readable.
    QVector<int> floors(model_->columnCount(), 0);
    for (int i = 0; i < model_->columnCount(); ++i) {
        const GridColumn& c = i < cols.size() ? cols[i] : plain;
        setColumnHidden(i, !c.visible);
        int width = c.width;
        if (c.visible) {
            const int titled = title.horizontalAdvance(model_->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString()) + 16;
            int content = 0;
            for (int r = 0; r < sample; ++r)
                content = std::max(content, text.horizontalAdvance(model_->data(model_->index(r, i), Qt::DisplayRole).toString()) + 12);
            // Example: configured width 80, title 70 + 16 = 86 and content 128 + 12 = 140 give a
            // width of 140, provided MaxAutoWidth is at least 140.
            width = std::max(width, std::min(std::max(titled, content), MaxAutoWidth));
            // Only configured plain columns get a floor, and only they may be shrunk. Example:
            // content 262 and title 86 give max(60, 100, 86) = 100.
            if (i < cols.size() && c.format == GridColumn::Format::Plain) floors[i] = std::max({60, std::min(content, 100), titled});
        }
        setColumnWidth(i, width);
    }
    fitColumnsToView(floors);
    QHeaderView* header = horizontalHeader();
    for (int i = 0; i < cols.size() && i < model_->columnCount(); ++i) {
        if (cols[i].shownAfter.isEmpty()) continue;
        for (int j = 0; j < cols.size(); ++j)
            if (cols[j].field == cols[i].shownAfter) header->moveSection(header->visualIndex(i), header->visualIndex(j) + (header->visualIndex(i) > header->visualIndex(j) ? 1 : 0));
    }
    // After a reset the selection is set again to the data set's current row.
    followDataSet(data_.currentRow());
}

void DataGrid::followDataSet(int row)
{
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == row) return;
    int col = 0;
    while (col < model_->columnCount() - 1 && isColumnHidden(col)) ++col;
    const QModelIndex idx = model_->index(row, col);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

Field DataGrid::cell(int column) const
{
    return model_->cell(data_.currentRow(), column);
}

void DataGrid::moveTo(int row)
{
    // Returning when the row is already current ends the round trip with followDataSet.
    if (row == data_.currentRow()) return;
    guard([&] { data_.setCurrentRow(row); });
    if (data_.currentRow() != row) {
        // The row being edited could not be written: the selection goes back to it, after Qt
        // has finished moving it.
        QTimer::singleShot(0, this, [this] { followDataSet(data_.currentRow()); });
    }
}

void DataGrid::setPopupMenu(QMenu* menu)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the connection's context, so the connection ends when the menu is destroyed.
    connect(this, &QWidget::customContextMenuRequested, menu, [this, menu](const QPoint& pos) {
        const QModelIndex at = indexAt(pos);
        if (at.isValid()) moveTo(at.row());
        // The menu opens only on empty space or after the move to the clicked row has succeeded.
        if (!at.isValid() || data_.currentRow() == at.row()) menu->popup(viewport()->mapToGlobal(pos));
    });
}

void DataGrid::keyPressEvent(QKeyEvent* e)
{
    auto* table = qobject_cast<TableDataSet*>(&data_);
    // Ctrl+Delete works only on a TableDataSet whose grid allows deleting; errors are shown by
    // guard.
    if (table && deletable_ && e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
        guard([&] { deleteWithConfirmation(*table); });
        return;
    }
    if (table && appendable_ && e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier
        && (data_.recordCount() == 0 || currentIndex().row() == data_.recordCount() - 1)) {
        emit insertRequested();
        return;
    }
    // Enter chooses a row only when something listens to rowChosen and no cell is being edited;
    // otherwise the view handles the key.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid() && state() != EditingState
        && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowChosen))) {
        emit rowChosen(currentIndex().row());
        return;
    }
    QTableView::keyPressEvent(e);
}

void DataGrid::setFitToView(bool on)
{
    fitToView_ = on;
    applyColumns();
}

void DataGrid::setEmptyText(const QString& text)
{
    emptyText_ = text;
    viewport()->update();
}

void DataGrid::fitColumnsToView(const QVector<int>& floors)
{
    // A hidden grid is not fitted, since its viewport width means nothing yet.
    if (!fitToView_ || !isVisible()) return;
    int total = 0, room = 0;
    QList<std::pair<int, int>> shrinkable;  // column, the width it can give up
    for (int i = 0; i < model_->columnCount(); ++i) {
        if (isColumnHidden(i)) continue;
        total += columnWidth(i);
        if (floors.value(i) > 0 && columnWidth(i) > floors[i]) {
            shrinkable.append({i, columnWidth(i) - floors[i]});
            room += columnWidth(i) - floors[i];
        }
    }
    const int excess = total - viewport()->width();
    if (excess <= 0 || room == 0) return;
    // Each text column gives up its share of the excess, in proportion to what it can give.
    const int take = std::min(excess, room);
    // Example: excess 50 and room 200 with columns that can give 120 and 80: they give up 120 × 50
    // / 200 + 1 = 31 and 80 × 50 / 200 + 1 = 21. The extra pixel per column makes up for the
    // integer division rounding down.
    for (const auto& [column, can] : shrinkable) setColumnWidth(column, columnWidth(column) - int(qint64(can) * take / room) - 1);
}

void DataGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    // Widths are worked out again for the new width (only when they are fitted to it).
    if (fitToView_ && e->size().width() != e->oldSize().width()) applyColumns();
}

void DataGrid::paintEvent(QPaintEvent* e)
{
    QTableView::paintEvent(e);
    // The hint is painted only over an empty grid that has a hint set, inside a 16 px margin.
    if (emptyText_.isEmpty() || model_->rowCount() > 0) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16), Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
}
