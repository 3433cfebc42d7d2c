#include "base/ValueConvert.h"

#include <charconv>
#include <system_error>

#include "base/AsciiCase.h"

namespace base::convert_detail {

bool ParseBoolText(std::string_view text, bool& out) {
    std::string_view s = TrimBlanks(text);
    while (!s.empty() && s.back() == '\0') s.remove_suffix(1);
    const std::string lower = AsciiLower(s);
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

namespace {

// Checks the form and gives the number without its group separators, for from_chars; `exponent`
// is the power of ten of the first significant digit (to tell a number too small for the type
// from one too large), `zero` says whether every digit is 0.
bool CleanFloatText(std::string_view s, std::string& clean, int64_t& exponent, bool& zero) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        if (s[i] == '-') clean += '-';
        ++i;
    }
    int64_t wholeDigits = 0;  // significant digits of the whole part
    int64_t leadingFractionZeros = 0;
    bool anyDigit = false;
    zero = true;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (c != '0') zero = false;
            if (!zero) ++wholeDigits;
            clean += c;
        } else if (c == ',' && anyDigit) {
            continue;  // a group separator of the whole part
        } else {
            break;
        }
    }
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            anyDigit = true;
            if (s[i] != '0')
                zero = false;
            else if (zero)
                ++leadingFractionZeros;
            clean += s[i];
        }
    }
    if (!anyDigit) return false;
    int64_t power = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negative = s[i] == '-';
            clean += s[i];
            ++i;
        }
        if (i >= s.size()) return false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (power < 1000000) power = power * 10 + (s[i] - '0');
            clean += s[i];
        }
        if (negative) power = -power;
    }
    if (i != s.size()) return false;
    exponent = power + (wholeDigits > 0 ? wholeDigits - 1 : -leadingFractionZeros - 1);
    return true;
}

template <class F>
IntParse ParseFloat(std::string_view text, F& out) {
    const std::string_view s = TrimBlanks(text);
    if (s == "Infinity" || s == "-Infinity" || s == "NaN") {
        out = s == "NaN" ? std::numeric_limits<F>::quiet_NaN()
                         : (s[0] == '-' ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity());
        return IntParse::Ok;
    }
    std::string clean;
    int64_t exponent = 0;
    bool zero = true;
    if (!CleanFloatText(s, clean, exponent, zero)) return IntParse::BadFormat;
    const char* begin = clean.data();
    const char* end = clean.data() + clean.size();
    F value{};
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too small a number is 0 (with its sign); too large a one fails.
        if (zero || exponent < 0) {
            out = clean[0] == '-' ? -F{0} : F{0};
            return IntParse::Ok;
        }
        return IntParse::OutOfRange;
    }
    if (ec != std::errc() || ptr != end) return IntParse::BadFormat;
    out = value;
    return IntParse::Ok;
}

}  // namespace

IntParse ParseFloatText(std::string_view text, double& out) { return ParseFloat(text, out); }
IntParse ParseFloatText(std::string_view text, float& out) { return ParseFloat(text, out); }

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double below = std::floor(value);
    const double rest = value - below;  // exact for every double
    if (rest > 0.5) return below + 1.0;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

float DoubleToFloat(double value) {
    // Halfway between the largest float and the next power of two: from there on, an infinity.
    constexpr double kOverflow = 0x1.ffffffp+127;
    if (value >= kOverflow) return std::numeric_limits<float>::infinity();
    if (value <= -kOverflow) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace base::convert_detail
