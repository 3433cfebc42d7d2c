#pragma once
// The console's history: the last lines run, oldest first, without repeats. Kept in the persistent
// file "gmrecord" as one compact JSON object {"CMDList":["...",...]} in which every character
// outside printable ASCII is a \u escape of its UTF-16 unit (so a line of Chinese, or one outside
// the basic plane as two escapes, stays plain ASCII in the file); quotes, backslashes and the five
// usual control characters use their short escapes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

class GMRecord {
public:
    // Lines kept after each new one.
    static constexpr size_t kKeep = 10;
    // Lines taken from a file: a damaged or foreign file would otherwise give one history button
    // per entry. Files the console wrote itself hold at most kKeep.
    static constexpr size_t kMaxLoaded = 100;

    std::vector<std::string> CMDList;

    // Drops the first equal line (exact comparison), appends this one, and keeps the last kKeep.
    void Record(const std::string& cmd);

    std::string ToJson() const;
    // The file's text (without its byte-order mark). A JSON object without "CMDList" is an empty
    // history; anything else that is not such an object, or a list holding something other than
    // texts, is the error. A list longer than kMaxLoaded keeps its last kMaxLoaded.
    static base::Result<GMRecord> FromJson(std::string_view text);
};

namespace console {
// The text as a JSON string's contents with the history's escaping. Bytes that are not UTF-8 are
// written as U+FFFD.
std::string EscapeJsonText(std::string_view text);
}  // namespace console
