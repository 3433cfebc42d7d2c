#pragma once
// Decimal integers of data texts, read as the runtime's int.Parse reads them: blanks around the
// number, at most one sign ("+" or "-") right before the digits, then digits only, within the
// signed 32-bit range. Callers turn the outcome into their own error.
//
//   int32_t v = 0;
//   switch (base::ParseInt32(" -42 ", v)) { ... }   // IntParse::Ok, v == -42
#include <cstdint>
#include <string_view>

namespace base {

// The blanks that number texts may carry around them (space, tab, line feed, vertical tab, form
// feed, carriage return).
constexpr bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

enum class IntParse {
    Ok,
    BadFormat,   // no digits, a second sign, or any other character
    OutOfRange,  // well formed, but below -2147483648 or above 2147483647
};

// Reads `text` into `out` (left unchanged unless Ok). A malformed text is BadFormat even when its
// digits would also be out of range.
IntParse ParseInt32(std::string_view text, int32_t& out);

// The same form for any integer width: its sign and magnitude (OutOfRange above 2^64 - 1); the
// caller checks the range of its own type. `negative` and `magnitude` are set only when Ok.
IntParse ParseIntegerText(std::string_view text, bool& negative, uint64_t& magnitude);

// A number given on a command line (a count, a seed): decimal digits only, with no sign and no
// blanks ("+5", " 5" and "-0" are refused), from 0 to `max`. False otherwise, `out` unchanged.
bool ParseCount(std::string_view text, int32_t max, int32_t& out);

}  // namespace base
