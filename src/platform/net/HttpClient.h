#pragma once
#include "platform/Error.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>

// Requests over HTTP or HTTPS (libcurl; certificates checked against the system's store).
namespace Http {
struct Answer {
    long status = 0;    // the HTTP status, 200, 404…
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;  // by lower-case name ("retry-after")
};
struct Request {
    QByteArray method = "GET";
    QString url;
    QList<QByteArray> headers;  // "Authorization: Bearer …", "Content-Type: application/json"
    QByteArray body;
};
// A request that got no answer: no connection, no answer in time, a broken transfer, or one the
// user cancelled. The text is Polish and names the address.
class Error : public AppError {
public:
    enum class Kind { Connection, TimedOut, Cancelled };
    Error(const QString& text, Kind kind) : AppError(text), kind_(kind) {}
    Kind kind() const { return kind_; }
private:
    Kind kind_;
};
// Fetches `url`; the whole exchange ends after `timeLimitSeconds` or as soon as `cancelled` turns
// true. Any answer of the server (also 404 or 500) is returned; only no answer throws Http::Error.
Answer get(const QString& url, int timeLimitSeconds, const std::atomic_bool* cancelled = nullptr);
// Sends `request` in the same way; the errors name its address without its query.
Answer send(const Request& request, int timeLimitSeconds, const std::atomic_bool* cancelled = nullptr);
}
