#pragma once
#include "platform/Error.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include <QCursor>
#include <QGuiApplication>
#include <exception>
#include <utility>

namespace Ui {
// An error text with the engine's "too long" refusal said for the box that holds the text:
// "Numer Delegacji: najwyżej 30 znaków.", which says everything. Other texts are unchanged.
QString explainInWindow(const QString& text);
}

// Runs a handler so that no error escapes it: the text goes to the standard error box and the
// window stays open. Any action the handler had open has already rolled back while unwinding.
template <class F>
void guard(F&& handler)
{
    // One user step: its reads share one read transaction.
    const Database::ReadStep step;
    try {
        handler();
    } catch (const AppError& e) {
        Messages::error(Ui::explainInWindow(e.text()));
    } catch (const std::exception& e) {
        Messages::error(QString::fromLocal8Bit(e.what()));
    }
}

// Wraps a handler for QObject::connect.
template <class F>
auto guarded(F handler)
{
    return [handler = std::move(handler)](auto&&...) { guard(handler); };
}

// A wait cursor for the length of a scope.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
