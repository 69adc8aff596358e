#pragma once
#include <curl/curl.h>
#include <atomic>

// What the FTP and HTTP clients share of libcurl: its one-time set-up and the transfer callback that
// ends a transfer once the user cancelled.
namespace Curl {
// Initialises libcurl once per program (first use); safe from any thread after that.
void ensureInitialised();
// An XFERINFOFUNCTION: non-zero (abort) once *flag (a const std::atomic_bool*, may be null) is true.
int checkCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
}
