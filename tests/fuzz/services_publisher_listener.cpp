// Any bytes as a publisher's log-in answer: an account or a short error of the reader's own, never
// a crash, and never the answer quoted (it may hold the token).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/publisher/BrevikListener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    base::Result<brevik::BrevikUserInfo> read = brevik::ReadUserInfo(text);
    if (read) return 0;
    // A short reason of the reader's own: no room for the answer's text.
    if (read.Error().empty() || read.Error().size() > 64) std::abort();
    return 0;
}
