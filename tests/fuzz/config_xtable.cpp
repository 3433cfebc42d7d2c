// Bag texts come from data and from the server's arguments: whatever the bytes, parsing either
// gives a bag whose keys and values hold no separator, or refuses with one of its two messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/XTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<XTable> t;
    try {
        t = XTable::ParseString(text);
    } catch (const XTableFormatError& e) {
        // what() stops at a NUL inside the key, so only the message's start is checked.
        std::string_view m = e.what();
        if (m != "Error syntax in XTable." && !m.starts_with("The key[")) std::abort();
        return 0;
    }
    for (const auto& [key, value] : t->Nodes()) {
        const std::string* v = value.As<std::string>();
        if (!v) std::abort();
        for (char c : key + *v)
            if (c == ';' || c == ':') std::abort();
        try {
            (void)t->Int(key);
        } catch (const XTableValueError&) {}
        try {
            (void)t->Double(key);
        } catch (const XTableValueError&) {}
        try {
            (void)t->Bool(key);
        } catch (const XTableValueError&) {}
        (void)t->Float(key);
    }
    std::string printed = t->ToString();
    if (printed.front() != '{' || printed.back() != '}') std::abort();
    return 0;
}
