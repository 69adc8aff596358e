/*
 * Shows info, yes/no and error messages, and runs modal dialogs, through replaceable handlers: one
 * global pointer each, with null meaning the built-in message boxes and exec(). The setters return
 * the previous handler so it can be restored. Each box text passes through forDisplay, and each
 * box is parented to the active window.
 */
#include "platform/ui/Messages.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace {
// Message texts may hold a bare carriage return as their line break; Qt labels want a line feed.
QString forDisplay(const QString& text)
{
    QString s = text;
    // CRLF is replaced first so the pair becomes one line feed, not two: "a\r\nb" gives "a\nb",
    // and a lone "a\rb" then also gives "a\nb".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

class BoxSink : public MessageSink {
public:
    void info(const QString& text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Delegacje"), forDisplay(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }
    bool ask(const QString& text, const QString& caption) override
    {
        QMessageBox box(QMessageBox::Question, caption, forDisplay(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // The standard Yes and No buttons get Polish texts; No is the default, so Enter declines.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Tak"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nie"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void error(const QString& text) override
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), forDisplay(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.exec();
    }
};

BoxSink boxSink;
MessageSink* sink = nullptr;

class ExecHandler : public ModalHandler {
public:
    int show(QDialog& dialog) override { return dialog.exec(); }
};
ExecHandler execHandler;
ModalHandler* modal = nullptr;
}

namespace Messages {
void info(const QString& text) { (sink ? sink : &boxSink)->info(text); }
bool ask(const QString& text, const QString& caption) { return (sink ? sink : &boxSink)->ask(text, caption); }
void error(const QString& text) { (sink ? sink : &boxSink)->error(text); }
// Zero or negative rows count as nothing changed; both outcomes go through info, and so through
// the current sink.
void changed(int rows, const QString& success, const QString& nothingChanged) { info(rows > 0 ? success : nothingChanged); }

MessageSink* setSink(MessageSink* s)
{
    MessageSink* old = sink;
    sink = s;
    return old;
}
}

namespace ModalHost {
// The handler is picked at each call, as with the message sink.
int show(QDialog& dialog) { return (modal ? modal : &execHandler)->show(dialog); }
ModalHandler* setHandler(ModalHandler* h)
{
    ModalHandler* old = modal;
    modal = h;
    return old;
}
}
