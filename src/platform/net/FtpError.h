#pragma once
#include "platform/Error.h"

// A failed FTP operation; `connection()` tells a failed connect or login from a failed transfer.
class FtpError : public AppError {
public:
    FtpError(const QString& text, bool connection) : AppError(text), connection_(connection) {}
    bool connection() const { return connection_; }
private:
    bool connection_;
};
