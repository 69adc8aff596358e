/*
 * Keeps libcurl's global set-up in a function-local static, which is created on first use and
 * cleaned up at program exit, and applies the shared limits to each easy handle.
 */
#include "platform/net/Curl.h"
#include <algorithm>

namespace Curl {
namespace {
struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Global() { curl_global_cleanup(); }
};

// An XFERINFOFUNCTION: abort once *flag (a const std::atomic_bool*, may be null) is true.
int checkCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancelled = static_cast<const std::atomic_bool*>(flag);
    return cancelled && cancelled->load() ? 1 : 0;
}
}

void ensureInitialised() { static Global global; }

void setLimits(CURL* curl, int connectSeconds, int timeLimitSeconds, const std::atomic_bool* cancelled, char* errors)
{
    // The connect limit never exceeds the whole limit: 15 s for connecting with a 10 s limit gives
    // 10 s.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(std::min(connectSeconds, timeLimitSeconds)));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeLimitSeconds));
    // libcurl calls the progress function only with progress on, and a nonzero return ends the
    // transfer with CURLE_ABORTED_BY_CALLBACK.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
}
}
