#include "base/TextEscape.h"

#include <cstdint>

namespace base {
namespace {

// Length of the well-formed UTF-8 sequence that starts text[i] (Unicode's table of well-formed
// byte sequences), or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t b = at(i);
    if (b < 0x80) return 1;
    size_t n = 0;
    uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;  // no overlong forms
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

void AppendHex(std::string& out, uint8_t b) {
    static const char hex[] = "0123456789ABCDEF";
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 15];
}

// A byte that stands for itself whatever follows it.
bool IsPlainByte(uint8_t b, bool quoting) { return b >= 0x20 && b < 0x7F && !(quoting && (b == '"' || b == '\\')); }

std::string Escape(std::string_view text, bool quoting) {
    std::string out;
    out.reserve(text.size() + (quoting ? 2 : 0));
    if (quoting) out += '"';
    for (size_t i = 0; i < text.size();) {
        // Most texts are printable ASCII: such a run goes over in one piece.
        size_t run = i;
        while (run < text.size() && IsPlainByte(static_cast<uint8_t>(text[run]), quoting)) ++run;
        out.append(text.substr(i, run - i));
        i = run;
        if (i >= text.size()) break;
        const auto b = static_cast<uint8_t>(text[i]);
        const size_t n = Utf8Length(text, i);
        // U+0080..U+009F are C2 80..C2 9F in UTF-8; some terminals obey them as controls.
        const bool c1 = n == 2 && b == 0xC2 && static_cast<uint8_t>(text[i + 1]) <= 0x9F;
        if (n == 0 || c1 || b < 0x20 || b == 0x7F) {
            const size_t bad = n == 0 ? 1 : n;
            for (size_t k = 0; k < bad; ++k) AppendHex(out, static_cast<uint8_t>(text[i + k]));
            i += bad;
            continue;
        }
        if (quoting && (b == '"' || b == '\\')) out += '\\';
        out.append(text.substr(i, n));
        i += n;
    }
    if (quoting) out += '"';
    return out;
}

}  // namespace

std::string EscapeText(std::string_view text) { return Escape(text, false); }

std::string QuoteText(std::string_view text) { return Escape(text, true); }

bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (!IsPlainByte(static_cast<uint8_t>(c), false)) return false;
    return true;
}

}  // namespace base
