// Any text through the general conversion into every kind: no crash, no undefined behaviour, and
// a whole number read from a text reads back the same from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/ValueConvert.h"

namespace {

template <class T>
void Check(const std::string& text) {
    base::Result<T> v = base::ConvertValue<T>(text);
    if (!v) return;
    base::Result<std::string> back = base::ConvertValue<std::string>(*v);
    if (!back) std::abort();
    if constexpr (std::is_integral_v<T>) {
        base::Result<T> again = base::ConvertValue<T>(*back);
        if (!again || *again != *v) std::abort();
    }
    (void)base::ConvertValue<int32_t>(*v);
    (void)base::ConvertValue<uint8_t>(*v);
    (void)base::ConvertValue<float>(*v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check<bool>(text);
    Check<int8_t>(text);
    Check<uint16_t>(text);
    Check<int32_t>(text);
    Check<uint64_t>(text);
    Check<int64_t>(text);
    Check<float>(text);
    Check<double>(text);
    return 0;
}
