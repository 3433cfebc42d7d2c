// Any bytes as a publisher's success answer (the first publisher's log-in, the second's log-in and
// bind): an account or a short error of the reader's own, never a crash, and never the answer
// quoted (it may hold the token).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/publisher/BrevikListener.h"
#include "services/publisher/TavroListener.h"

namespace {

// A short reason of the reader's own: no room for the answer's text.
void CheckReason(const std::string& error) {
    if (error.empty() || error.size() > 64) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (base::Result<brevik::BrevikUserInfo> read = brevik::ReadUserInfo(text); !read) CheckReason(read.Error());
    for (bool withBind : {true, false}) {
        base::Result<Tavro::TavroUserInfo> read = Tavro::ReadUserInfo(text, withBind);
        if (!read) {
            CheckReason(read.Error());
        } else if (!withBind && !read->bind.empty()) {
            std::abort();
        }
    }
    return 0;
}
