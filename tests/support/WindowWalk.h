#pragma once
// Walks the program as a curious user would: every menu item of the main window and every push
// button of each window it opens, once, to a depth of two windows; each window met is handed to
// `met` first. What was pressed is written to `log`. Used for the pictures of every window and for
// running every window's own statements under a given login.
#include "platform/ui/Messages.h"
#include <QSet>
#include <QStringList>
#include <functional>

class QWidget;

class WindowWalk : public ModalHandler {
public:
    WindowWalk() { previous_ = ModalHost::setHandler(this); }
    ~WindowWalk() override { ModalHost::setHandler(previous_); }
    int show(QDialog& dialog) override;
    void pressAll(QWidget& window);

    std::function<void(QDialog& dialog, const QString& title)> met;
    std::function<void(const QString& line)> log = [](const QString&) {};

private:
    int depth_ = 0;
    QSet<QString> seen_;
    ModalHandler* previous_ = nullptr;
};
