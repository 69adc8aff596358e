/*
 * Relays TCP connections from its own loopback port to a target port with a delay. The accept
 * thread polls every 100 ms, connects each client to the target and starts two pump threads per
 * connection, one per direction. Each pump reads chunks, stamps them with the current time plus
 * the delay and queues them for its own writer thread. The writer sends each chunk when it is due,
 * holds it while the link is frozen, and shuts the write side once reading has ended. The two
 * pumps of a connection share its lastFrom flag for counting round trips.
 */
#include "LatencyProxy.h"
#include "Loopback.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>

using Clock = std::chrono::steady_clock;

struct LatencyProxy::Connection {
    int client = -1, server = -1;
    std::atomic<int> lastFrom{-1};  // 0: the client spoke last, 1: the server
};

namespace {
int connectTo(unsigned short port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    const int on = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return s;
}
}

LatencyProxy::LatencyProxy(unsigned short targetPort) : target_(targetPort)
{
    listener_ = Loopback::listen(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LatencyProxy::~LatencyProxy()
{
    // The flag stops the accept loop and releases any writer held by a freeze.
    stopping_ = true;
    acceptor_.join();
    ::close(listener_);
    {
        // Shutting both sockets down makes each pump's blocking recv return, so its threads can
        // finish.
        std::lock_guard<std::mutex> lock(threadsMutex_);
        for (auto& c : connections_) {
            ::shutdown(c->client, SHUT_RDWR);
            ::shutdown(c->server, SHUT_RDWR);
        }
    }
    // The accept loop has already ended, so the thread list no longer grows and can be joined
    // outside the lock.
    for (std::thread& t : threads_) t.join();
    // Sockets are closed only after every thread is done, so no thread uses a closed descriptor.
    for (auto& c : connections_) {
        ::close(c->client);
        ::close(c->server);
    }
}

void LatencyProxy::acceptLoop()
{
    while (!stopping_) {
        const int client = Loopback::accept(listener_, 100);
        if (client < 0) continue;
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto c = std::make_shared<Connection>();
        c->client = client;
        c->server = connectTo(target_);
        // When the target cannot be reached, the client is closed without a relay.
        if (c->server < 0) {
            ::close(client);
            continue;
        }
        // The lock keeps the destructor from reading the lists while this loop appends to them.
        std::lock_guard<std::mutex> lock(threadsMutex_);
        connections_.push_back(c);
        threads_.emplace_back([this, c] { pump(c, true); });
        threads_.emplace_back([this, c] { pump(c, false); });
    }
}

void LatencyProxy::pump(std::shared_ptr<Connection> c, bool toServer)
{
    // One direction: a reader stamps each chunk, a writer sends it when its delay has passed, so a
    // chunk never waits for the one before it to be delayed again.
    const int from = toServer ? c->client : c->server, to = toServer ? c->server : c->client;
    struct Chunk {
        Clock::time_point due;
        std::vector<char> bytes;
    };
    std::deque<Chunk> queue;
    std::mutex m;
    std::condition_variable cv;
    // ended tells the writer that no more chunks will come; it leaves once the queue is also
    // empty.
    bool ended = false;
    std::thread writer([&] {
        for (;;) {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return ended || !queue.empty(); });
            // Reached only when ended is set and nothing is left to send.
            if (queue.empty()) break;
            Chunk chunk = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            // The due time was fixed on arrival. With a 15 ms delay, chunks read 5 ms apart also
            // leave 5 ms apart, not 15 ms apart.
            std::this_thread::sleep_until(chunk.due);
            while (frozen_ && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            size_t sent = 0;
            while (sent < chunk.bytes.size()) {
                const ssize_t n = ::send(to, chunk.bytes.data() + sent, chunk.bytes.size() - sent, MSG_NOSIGNAL);
                // A failed send abandons the rest of this chunk; later chunks are still tried.
                if (n <= 0) break;
                sent += size_t(n);
            }
        }
        ::shutdown(to, SHUT_WR);
    });
    std::vector<char> buffer(65536);
    for (;;) {
        // recv returns 0 or less when the peer closed or the destructor shut the socket, which
        // ends reading.
        const ssize_t n = ::recv(from, buffer.data(), buffer.size(), 0);
        if (n <= 0) break;
        const int side = toServer ? 0 : 1;
        // Only the client direction counts. The exchange marks the client as last speaker and
        // counts when it was not already. For the sequence client, server, client, client the
        // count is 2: the first send finds -1, the third finds 1 and the fourth finds 0.
        if (toServer && c->lastFrom.exchange(side) != side) ++roundTrips_;
        if (!toServer) c->lastFrom = side;
        std::lock_guard<std::mutex> lock(m);
        // The delay is read per chunk, so a new setting applies to chunks read afterwards.
        // delayUs_ holds half the round trip, for example 15000 µs for 30 ms.
        queue.push_back({Clock::now() + std::chrono::microseconds(delayUs_.load()), std::vector<char>(buffer.begin(), buffer.begin() + n)});
        cv.notify_one();
    }
    {
        std::lock_guard<std::mutex> lock(m);
        // Set under the mutex the writer waits on, so its wait cannot miss the end.
        ended = true;
    }
    cv.notify_one();
    // pump returns only after every queued chunk has been sent or dropped.
    writer.join();
}
