#pragma once
#include <QList>
#include <QWidget>

class QPushButton;
class TableDataSet;

// Deletes the table's current row after the one confirmation question; false when nothing was deleted.
bool deleteWithConfirmation(TableDataSet& table);

// The navigator bar of an editable table: each button acts on the table, then `clicked` reports it.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    // Insert only reports the click: each window creates its new rows its own way.
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    DbNavigator(TableDataSet& table, const QList<Button>& buttons, QWidget* parent = nullptr);
    QPushButton* button(Button b) const;
    // Carries out a button's action (errors go to the standard error box), then emits clicked.
    void click(Button b);

signals:
    void clicked(DbNavigator::Button button);

private:
    void updateButtons();
    TableDataSet& table_;
    QList<QPair<Button, QPushButton*>> buttons_;
};
