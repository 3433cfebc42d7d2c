/*
 * Finds each access_token name from left to right, tells by the characters after it whether a
 * query value or a JSON string follows, and overwrites that value in place.
 */
#include "base/TokenMask.h"

#include <string_view>

namespace base {

std::string MaskAccessTokens(std::string text) {
    static constexpr std::string_view kName = "access_token";
    size_t at = 0;
    while ((at = text.find(kName, at)) != std::string::npos) {
        size_t start = at + kName.size();
        if (start < text.size() && text[start] == '=') {
            // A query parameter: up to the next separator.
            ++start;
            size_t end = text.find_first_of("&\"' \\#", start);
            if (end == std::string::npos) end = text.size();
            text.replace(start, end - start, "***");
            at = start + 3;
            continue;
        }
        // A JSON member: "access_token" : "value".
        size_t colon = text.find_first_not_of(" \"", start);
        if (colon != std::string::npos && text[colon] == ':') {
            const size_t open = text.find('"', colon + 1);
            const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
            // Only spaces may stand between colon and quote: in "access_token":null,"id":"7" the
            // first quote found opens "id", so nothing is replaced.
            if (close != std::string::npos && text.find_first_not_of(" ", colon + 1) == open) {
                text.replace(open + 1, close - open - 1, "***");
                at = open + 4;
                continue;
            }
        }
        // Neither form follows: step past the name, or find would return the same position
        // forever.
        at = start;
    }
    return text;
}

}  // namespace base
