/*
 * Converts colours to and from hexadecimal text; parsing refuses a wrong length or digit, while
 * writing clamps each component.
 */
#include "engine/Color.h"

#include <cstdio>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> Color::FromHtml(std::string_view text) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    int digits[8];
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if ((digits[i] = HexDigit(text[i])) < 0) return std::nullopt;
    // One digit stands for itself doubled: 8 * 17 is 136, the same as 88 in hexadecimal, and F
    // gives 255.
    if (text.size() == 3) return Color(digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1);
    auto byte = [&](int i) { return (digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f; };
    return Color(byte(0), byte(1), byte(2), text.size() == 8 ? byte(3) : 1.0f);
}

std::string Color::ToHtmlRGBA(Color c) {
    auto to = [](float v) {
        // Adding a half rounds to nearest: 0.5 becomes 128, written 80. The clamp keeps each
        // component to two digits, so buf always fits.
        int b = static_cast<int>(v * 255.0f + 0.5f);
        return b < 0 ? 0 : (b > 255 ? 255 : b);
    };
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", to(c.r), to(c.g), to(c.b), to(c.a));
    return buf;
}

}  // namespace engine
