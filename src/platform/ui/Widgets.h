#pragma once
#include <functional>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <optional>

class QButtonGroup;
class QDateEdit;
class QSpinBox;
class QDateTimeEdit;
class QGroupBox;
class QPushButton;

// A label with a click event (the employee name of the main window counts clicks).
class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// An edit box with a click event.
class ClickableLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// Base of every window: created once, shown modally; FormShow runs guarded each time it is shown.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(const QString& caption, QWidget* parent = nullptr);
    virtual void FormShow() {}
    // A click on the bare window, not on a control (the report windows count them).
    virtual void FormClick() {}
protected:
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool tabOrderSet_ = false;
};

// Controls built the same way on every window.
// A date box showing yyyy-MM-dd that also takes a date typed or pasted the Polish way, "31.01.2025"
// or "31.1.2025", and sets the whole date from it.
class DateBox : public QDateEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    // Typing over the whole date (after a click that selected it, or Ctrl+A) collects the characters
    // and sets the date once they form one; the sections' own typing goes on otherwise.
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;  // Tab into the box selects the whole date

private:
    bool takeTyped();
    QString typed_;
    bool typing_ = false;
};

namespace Ui {
// A box that shows a value: read-only and left out of the tab order.
QLineEdit* displayBox(QWidget* parent);
// Limits what the user types into a box to `length` characters (the column's width), while a
// longer text put in by the program (a stored value) is shown and kept whole.
void limitTyping(QLineEdit* box, int length);
// Lays out a window as its body and its buttons: the body in a scroll area, so that on a small
// screen (1366×768) it scrolls inside while the buttons stay in view. `body` has no parent yet.
void scrolledBody(QWidget* window, QLayout* body, QLayout* buttons);
// Shrinks a window that would not fit on its screen (a 1366×768 screen with a task bar).
void fitToScreen(QWidget* window);
// The caption of the label that names a box in its window ("Numer Delegacji"); empty when none.
QString nameOf(const QWidget* box);

// Asks for one line of text in a small window ("OK" / "Anuluj"); nothing when cancelled.
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label, const QString& current, int maxLength);
// Tab goes through the window's controls in the order its layouts place them (top to bottom, left
// to right); every window gets it when first shown, unless it set its own order with tabOrder().
void tabInLayoutOrder(QWidget* window);
// Tab goes through `widgets` in this order, and the window keeps it (an order its users know).
void tabOrder(std::initializer_list<QWidget*> widgets);
// Puts `row` in a row of its own right below `field`'s row of the form it sits in (no label).
void addBelow(QWidget* field, QWidget* row);
// A small "..." button beside a box, opening a chooser or settings; it never takes Enter.
QPushButton* smallButton(const QString& toolTip, QWidget* parent);
// A date picker with a calendar, showing yyyy-MM-dd.
QDateEdit* datePicker(QWidget* parent, bool enabled = true);
// The boxes of a calculator window: a date and time with a calendar (yyyy-MM-dd HH:mm), a count of
// 0 to 99; each calls `changed` when its value changes.
QDateTimeEdit* dateTimeBox(QWidget* parent, std::function<void()> changed);
QSpinBox* countBox(QWidget* parent, std::function<void()> changed);
// A frame of radio buttons whose ids are the items' positions; the last item is selected.
QGroupBox* radioGroup(const QString& caption, const QStringList& items, QButtonGroup*& group, QWidget* parent);
}
