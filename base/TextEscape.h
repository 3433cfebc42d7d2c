#pragma once
// Outside bytes (names and values from data files, paths, peers' texts) in messages and on the
// terminal. A data file can hold anything: an escape sequence or a bell in a map cell must reach
// the reader of a message as visible text, never as a command to the terminal.
//
//   base::QuoteText("a\x1B[31m")   -> "\"a\\x1B[31m\""
//   base::EscapeText("bad \xFF")    -> "bad \\xFF"
#include <string>
#include <string_view>

namespace base {

// The text with every byte that could act on a terminal or break a line written as \xNN
// (upper-case hex): control characters (0x00-0x1F, 0x7F), the C1 controls U+0080-U+009F, and
// every byte that is not part of well-formed UTF-8 (overlong forms, surrogates and code points
// above U+10FFFF included). Other text, UTF-8 letters included, stays as it is; a text that
// needs no escaping comes back unchanged, so escaping twice changes nothing.
std::string EscapeText(std::string_view text);

// The same in double quotes, with '"' and '\' escaped as well, so that where the value starts
// and ends stays clear: for names and values inside a message.
std::string QuoteText(std::string_view text);

// Whether every byte is printable ASCII (0x20-0x7E): such a text needs no escaping at all.
bool IsPrintableAscii(std::string_view text);

// A path in an error text: QuoteText of it.
inline std::string QuotePath(std::string_view path) { return QuoteText(path); }

}  // namespace base
