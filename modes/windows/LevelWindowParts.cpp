/*
 * Percent-encodes a value byte by byte, so a character of several bytes gives several groups.
 */
#include "modes/windows/LevelWindowParts.h"

#include <utility>

#include "base/Log.h"
#include "core/ui/UIManager.h"

std::string UrlQueryValue(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so c >> 4 stays within kHex for bytes above 127; "&" (0x26) becomes %26.
    for (unsigned char c : value) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '_' || c == '.' || c == '~';
        if (keep) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}
