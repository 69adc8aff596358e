#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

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
};
