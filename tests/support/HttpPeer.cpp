/*
 * Runs the test HTTP server. The constructor opens a loopback listener with a backlog of 8 and
 * starts serve on its own thread. serve accepts one connection at a time, polling every 50 ms so
 * that the stop flag set by the destructor ends it. handle reads the request head and body and
 * records the path. It takes the reply set for that path, or 404, lets the handler replace it,
 * waits out any delay and writes the reply before the connection is closed. answer, setHandler and
 * requests share the replies, handler and request list with the thread under mutex_.
 */
#include "HttpPeer.h"
#include "Loopback.h"
#include <QMutexLocker>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

HttpPeer::HttpPeer()
{
    unsigned short port = 0;
    listener_ = Loopback::listen(port, 8);
    port_ = port;
    // The thread starts last, once the listener and port are in place.
    thread_ = std::thread([this] { serve(); });
}

HttpPeer::~HttpPeer()
{
    // The flag ends serve after at most one 50 ms poll, or once the current request is done. Only
    // then is the listener closed, when the thread no longer uses it.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

QString HttpPeer::address() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void HttpPeer::answer(const QString& path, const Reply& reply)
{
    QMutexLocker lock(&mutex_);
    replies_.insert(path, reply);
}

void HttpPeer::setHandler(std::function<std::optional<Reply>(const Request&)> handler)
{
    QMutexLocker lock(&mutex_);
    handler_ = std::move(handler);
}

QStringList HttpPeer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void HttpPeer::serve()
{
    while (!stop_) {
        const int client = Loopback::accept(listener_, 50);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void HttpPeer::handle(int client)
{
    // What the client sends next, within 2 s; false when it sent nothing more.
    auto receive = [client](QByteArray& into) {
        char buffer[4096];
        pollfd p{client, POLLIN, 0};
        // Waits up to 2 s for data; a timeout, error or closed connection drops the request
        // without a reply.
        if (::poll(&p, 1, 2000) <= 0) return false;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        into.append(buffer, n);
        return true;
    };
    QByteArray request;
    // Reads until the blank line that ends the head.
    while (!request.contains("\r\n\r\n"))
        if (!receive(request)) return;
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    // Splitting on '\n' keeps each line's trailing '\r', which the trimmed calls below remove.
    const QList<QByteArray> lines = request.left(headEnd).split('\n');
    // A request line such as "GET /a?b=1 HTTP/1.1" gives method GET and path /a?b=1.
    const QList<QByteArray> line = lines.value(0).trimmed().split(' ');
    Request asked;
    asked.method = line.value(0);
    asked.path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Header names are lowercased for lookup; a line without a colon, or one starting with a
        // colon, is skipped.
        if (colon > 0) asked.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Bytes that arrived past the head are the start of the body.
    asked.body = request.mid(headEnd + 4);
    // With no Content-Length the body counts as complete at once. Otherwise reading continues
    // until that many bytes are in, or until receive gives up.
    const qsizetype length = asked.headers.value("content-length", "0").toLongLong();
    while (asked.body.size() < length)
        if (!receive(asked.body)) return;
    const QString path = asked.path;
    Reply reply{404, "404 NotFound - Not Found"};
    std::function<std::optional<Reply>(const Request&)> handler;
    {
        QMutexLocker lock(&mutex_);
        requests_ << path;
        // Every request's path is recorded, including one the handler answers.
        reply = replies_.value(path, reply);
        // The handler is copied under the lock and called outside it, so a slow handler does not
        // block answer or requests.
        handler = handler_;
    }
    if (handler)
        if (const std::optional<Reply> handled = handler(asked)) reply = *handled;
    // A delay is waited out in steps, so that a test that gave up ends the peer promptly.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
         std::chrono::steady_clock::now() < until && !stop_;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // cutOff sends the first half, for example 5 of 11 bytes. Content-Length below still declares
    // all 11, so the client sees the body end early.
    const QByteArray body = reply.cutOff ? reply.body.left(reply.body.size() / 2) : reply.body;
    // Status 200 gets the reason "OK"; every other status gets "Error".
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error") + "\r\n"
                      "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    for (const QByteArray& h : reply.headers) head += h + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    const QByteArray all = head + body;
    ::send(client, all.constData(), size_t(all.size()), MSG_NOSIGNAL);
}
