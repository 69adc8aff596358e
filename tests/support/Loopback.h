#pragma once
// Listening on 127.0.0.1 for the tests' own servers (the HTTP peer, the delaying proxy).
namespace Loopback {
// A socket listening on a free port of 127.0.0.1; `port` is set to it.
int listen(unsigned short& port, int backlog = 16);
// The next connection when one comes within `ms`; -1 otherwise (the caller checks whether to stop).
int accept(int listener, int ms);
}
