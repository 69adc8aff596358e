#pragma once
#include <QString>
#include <stdexcept>

// The one exception type handlers let escape: guard() shows its text in the standard error box.
// It carries the underlying text (engine, conversion, file) unchanged.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }
private:
    QString text_;
};
