#include "platform/net/Curl.h"

namespace Curl {
namespace {
struct Global {
    Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Global() { curl_global_cleanup(); }
};
}

void ensureInitialised() { static Global global; }

int checkCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancelled = static_cast<const std::atomic_bool*>(flag);
    return cancelled && cancelled->load() ? 1 : 0;
}
}
