/*
 * Reads decimal text digit by digit and writes the caller's variables only once every check has
 * passed. The two signed readers strip blanks and one sign, then scan to the end even after an
 * overflow. The count reader does neither and gives up at the first character that breaks a rule.
 */
#include "base/IntParse.h"

namespace base {

IntParse ParseInt32(std::string_view text, int32_t& out) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return IntParse::BadFormat;
    constexpr int64_t kLimit = int64_t{1} << 31;  // the magnitude of INT32_MIN
    int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : s) {
        if (c < '0' || c > '9') return IntParse::BadFormat;
        // Once past the limit only the format is still checked, so the sum cannot overflow.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - '0');
            tooLarge = magnitude > kLimit;
        }
    }
    // The negative side reaches one further: "-2147483648" passes, "2147483648" is OutOfRange.
    if (tooLarge || magnitude > (negative ? kLimit : kLimit - 1)) return IntParse::OutOfRange;
    out = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return IntParse::Ok;
}

IntParse ParseIntegerText(std::string_view text, bool& negative, uint64_t& magnitude) {
    std::string_view s = TrimBlanks(text);
    bool minus = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        minus = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return IntParse::BadFormat;
    uint64_t value = 0;
    bool tooLarge = false;
    for (char c : s) {
        if (c < '0' || c > '9') return IntParse::BadFormat;
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently: after
        // 1844674407370955161 a digit 5 still fits, a 6 does not.
        if (!tooLarge && value > (UINT64_MAX - digit) / 10) tooLarge = true;
        if (!tooLarge) value = value * 10 + digit;
    }
    if (tooLarge) return IntParse::OutOfRange;
    // "-0" yields a set sign with magnitude 0.
    negative = minus;
    magnitude = value;
    return IntParse::Ok;
}

bool ParseCount(std::string_view text, int32_t max, int32_t& out) {
    if (text.empty() || max < 0) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Checking after each digit keeps the 64-bit sum from overflowing, however long the text;
        // leading zeros pass, so "007" gives 7.
        if (value > max) return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

}  // namespace base
