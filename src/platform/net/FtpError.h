#pragma once
#include "platform/Error.h"

// A failed FTP operation: a failed connect or login (or no answer in time), a refused or broken
// transfer, or one the user cancelled.
class FtpError : public AppError {
public:
    enum class Kind { Connection, Transfer, Cancelled };
    FtpError(const QString& text, Kind kind) : AppError(text), kind_(kind) {}
    bool connection() const { return kind_ == Kind::Connection; }
    bool cancelled() const { return kind_ == Kind::Cancelled; }
private:
    Kind kind_;
};
