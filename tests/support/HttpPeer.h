#pragma once
#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

// A small HTTP/1.1 server on loopback, on a thread of its own, for the tests of the program's web
// requests: each path answers with a set status and body, optionally after a delay, or by closing the
// connection half way through its body. It records every request line it was sent.
class HttpPeer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        bool cutOff = false;  // sends the headers and half the body, then closes
        QList<QByteArray> headers;  // more header lines ("Retry-After: 2")
        QByteArray contentType = "application/json; charset=utf-8";
    };
    struct Request {
        QByteArray method;
        QString path;  // with its query
        QMap<QByteArray, QByteArray> headers;  // by lower-case name
        QByteArray body;
    };
    // Answers every request it returns a reply for (a service with state of its own); the replies set
    // by `answer` serve the rest.
    void setHandler(std::function<std::optional<Reply>(const Request&)> handler);
    HttpPeer();
    ~HttpPeer();
    HttpPeer(const HttpPeer&) = delete;
    HttpPeer& operator=(const HttpPeer&) = delete;

    // "http://127.0.0.1:PORT" and a base path to put before the paths given to `answer`.
    QString address() const;
    // The reply to a GET of `path` (with its query); a path not set answers 404 "Not Found".
    void answer(const QString& path, const Reply& reply);
    QStringList requests() const;

private:
    void serve();
    void handle(int client);
    int listener_ = -1;
    int port_ = 0;
    std::atomic_bool stop_{false};
    mutable QMutex mutex_;
    QMap<QString, Reply> replies_;
    std::function<std::optional<Reply>(const Request&)> handler_;
    QStringList requests_;
    std::thread thread_;
};
