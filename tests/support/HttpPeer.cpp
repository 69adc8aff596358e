#include "HttpPeer.h"
#include <QMutexLocker>
#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

HttpPeer::HttpPeer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

HttpPeer::~HttpPeer()
{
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
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        handle(client);
        ::close(client);
    }
}

void HttpPeer::handle(int client)
{
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, n);
    }
    const qsizetype headEnd = request.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = request.left(headEnd).split('\n');
    const QList<QByteArray> line = lines.value(0).trimmed().split(' ');
    Request asked;
    asked.method = line.value(0);
    asked.path = line.size() > 1 ? QString::fromUtf8(line[1]) : QString();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) asked.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    asked.body = request.mid(headEnd + 4);
    const qsizetype length = asked.headers.value("content-length", "0").toLongLong();
    while (asked.body.size() < length) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0) return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        asked.body.append(buffer, n);
    }
    const QString path = asked.path;
    Reply reply{404, "404 NotFound - Not Found"};
    std::function<std::optional<Reply>(const Request&)> handler;
    {
        QMutexLocker lock(&mutex_);
        requests_ << path;
        reply = replies_.value(path, reply);
        handler = handler_;
    }
    if (handler)
        if (const std::optional<Reply> handled = handler(asked)) reply = *handled;
    // A delay is waited out in steps, so that a test that gave up ends the peer promptly.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(reply.delayMs);
         std::chrono::steady_clock::now() < until && !stop_;)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const QByteArray body = reply.cutOff ? reply.body.left(reply.body.size() / 2) : reply.body;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Error") + "\r\n"
                      "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
    for (const QByteArray& h : reply.headers) head += h + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    const QByteArray all = head + body;
    ::send(client, all.constData(), size_t(all.size()), MSG_NOSIGNAL);
}
