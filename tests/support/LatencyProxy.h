#pragma once
// A TCP proxy on 127.0.0.1 between the program and a server: every chunk waits half the set round
// trip time in each direction (an office VPN's 30 ms is 15 ms there and 15 ms back), and the round
// trips are counted: a round trip is the client sending after the server has answered on the same
// connection. Plain sockets and threads: the program under measurement runs its own event loop.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class LatencyProxy {
public:
    explicit LatencyProxy(unsigned short targetPort);
    ~LatencyProxy();
    unsigned short port() const { return port_; }
    void setRoundTripMs(int ms) { delayUs_ = ms * 500; }
    // A frozen link passes nothing on (a VPN that went down with the connections still open).
    void setFrozen(bool frozen) { frozen_ = frozen; }
    long roundTrips() const { return roundTrips_; }

private:
    struct Connection;
    void acceptLoop();
    void pump(std::shared_ptr<Connection> c, bool toServer);
    int listener_ = -1;
    unsigned short port_ = 0, target_ = 0;
    std::atomic<int> delayUs_{0};
    std::atomic<long> roundTrips_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> frozen_{false};
    std::thread acceptor_;
    std::mutex threadsMutex_;
    std::vector<std::thread> threads_;
    std::vector<std::shared_ptr<Connection>> connections_;
};
