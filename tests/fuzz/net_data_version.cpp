// Any bytes as "data_version.lua" and as a "host:port" answer: a clear error or the fields, never a
// crash; a port read is always 1 to 65535.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/StartupReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)ParseDataVersion(text);
    base::Result<HostPort> address = ParseHostPort(text);
    if (address && (address->port < 1 || address->port > 65535 || address->host.empty())) std::abort();
    return 0;
}
