#pragma once
#include <curl/curl.h>
#include <atomic>

// What the FTP and HTTP clients share of libcurl: its one-time set-up and the limits every transfer
// keeps.
namespace Curl {
// Initialises libcurl once per program (first use); safe from any thread after that.
void ensureInitialised();
// The transfer's limits: connecting within `connectSeconds`, the whole exchange within
// `timeLimitSeconds` (a server that accepts and stays silent, a stalled or a trickling transfer all
// end with it), ended as soon as *cancelled (may be null) turns true; no signals (worker threads);
// the error text into `errors` (CURL_ERROR_SIZE bytes).
void setLimits(CURL* curl, int connectSeconds, int timeLimitSeconds, const std::atomic_bool* cancelled, char* errors);
}
