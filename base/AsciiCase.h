#pragma once
// Lower- and upper-casing of names and captions the data and the platform give (bundle names, language codes): ASCII
// letters only, every other byte unchanged, the same on every machine and locale.
#include <string>
#include <string_view>

namespace base {

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

}  // namespace base
