// Any bytes as the HTTP version check's reply: a clear error or a reply, never a crash; a data list
// inside a reply that was read has only safe names and digests of the list's form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/StartupReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    base::Result<CheckReply> reply = ParseCheckReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply || !reply->hasDataList) return 0;
    for (const auto& [name, md5] : reply->data_list.data)
        if (md5.size() != 32 || name.empty() || name.find("..") == 0 || name.front() == '/') std::abort();
    return 0;
}
