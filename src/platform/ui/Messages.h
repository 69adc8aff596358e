#pragma once
#include <QString>

class QDialog;

// Plain message boxes. A test replaces the sink with a script that records and answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void info(const QString& text) = 0;
    virtual bool ask(const QString& text, const QString& caption) = 0;
    virtual void error(const QString& text) = 0;
};

namespace Messages {
void info(const QString& text);                                         // OK box
bool ask(const QString& text, const QString& caption = QStringLiteral("Potwierdzenie"));  // Yes/No, question icon
void error(const QString& text);                                        // the standard error box, caption "Błąd"
// After an UPDATE or DELETE: the success message only when a row was changed, otherwise what
// happened instead (the row is gone, or no longer what the window showed).
void changed(int rows, const QString& success, const QString& nothingChanged);
// Replaces the sink (nullptr restores the real boxes); returns the previous one.
MessageSink* setSink(MessageSink* sink);
}

// Shows every window modally; a test replaces it to act on the window instead of running its loop.
class ModalHandler {
public:
    virtual ~ModalHandler() = default;
    virtual int show(QDialog& dialog) = 0;
};

namespace ModalHost {
int show(QDialog& dialog);
ModalHandler* setHandler(ModalHandler* handler);
}
