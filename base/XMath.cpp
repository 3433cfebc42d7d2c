#include "base/XMath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Correctly rounded 10^n for n = 0 .. 400 (infinite from 309 on), read from text so that no
// platform pow() decides the last bit.
const std::array<double, 401>& PowersOfTen() {
    static const std::array<double, 401> table = [] {
        std::array<double, 401> t{};
        for (size_t n = 0; n < t.size(); ++n) t[n] = std::strtod(("1e" + std::to_string(n)).c_str(), nullptr);
        return t;
    }();
    return table;
}

double PowerOfTen(int64_t n) {
    const auto& table = PowersOfTen();
    return n < static_cast<int64_t>(table.size()) ? table[static_cast<size_t>(n)] : table.back();
}

// Length of a white-space character (as the platform string trim knows it) starting at s[pos], or 0.
size_t WhiteSpaceAt(std::string_view s, size_t pos) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(pos);
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
    if (c == 0xC2 && pos + 1 < s.size() && (byte(pos + 1) == 0x85 || byte(pos + 1) == 0xA0)) return 2;
    if (pos + 2 >= s.size()) return 0;
    const uint32_t cp = (static_cast<uint32_t>(c) << 16) | (static_cast<uint32_t>(byte(pos + 1)) << 8) | byte(pos + 2);
    // U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 in UTF-8.
    if (cp == 0xE19A80 || (cp >= 0xE28080 && cp <= 0xE2808A) || cp == 0xE280A8 || cp == 0xE280A9 || cp == 0xE280AF ||
        cp == 0xE2819F || cp == 0xE38080) {
        return 3;
    }
    return 0;
}

// Length of a white-space character ending just before s[end], or 0.
size_t WhiteSpaceBefore(std::string_view s, size_t end) {
    for (size_t len = 1; len <= 3 && len <= end; ++len) {
        if (WhiteSpaceAt(s, end - len) == len) return len;
    }
    return 0;
}

}  // namespace

float XMath::ToFloat(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end) {
        const size_t n = WhiteSpaceAt(text.substr(0, end), begin);
        if (n == 0) break;
        begin += n;
    }
    while (end > begin) {
        const size_t n = WhiteSpaceBefore(text.substr(begin, end - begin), end - begin);
        if (n == 0) break;
        end -= n;
    }
    // Positions count bytes: a character of several bytes is a mark made of several marks, and
    // since only the last mark counts and digits are single bytes, every distance from the mark
    // comes out as it does when counting characters.
    const std::string_view body = text.substr(begin, end - begin);
    bool negative = false;
    int64_t mark = -1;
    float sum = 0.0f;
    for (size_t k = 0; k < body.size(); ++k) {
        const char c = body[k];
        if (c == '-') {
            negative = true;
        } else if (c < '0' || c > '9') {
            mark = static_cast<int64_t>(k);
        } else {
            const int32_t d = c - '0';
            if (mark == -1) {
                sum = sum * 10.0f + static_cast<float>(d);
            } else {
                sum = sum + static_cast<float>(static_cast<double>(d) / PowerOfTen(static_cast<int64_t>(k) - mark));
            }
        }
    }
    return negative ? -sum : sum;
}
