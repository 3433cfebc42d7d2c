// Any text must give a number: no crash, no hang, and the same number every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/XMath.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const float a = XMath::ToFloat(text);
    const float b = XMath::ToFloat(text);
    if (std::memcmp(&a, &b, sizeof a) != 0) std::abort();
    return 0;
}
