/*
 * Turns numbers and other arguments into text by standard specifiers such as "F2", custom patterns
 * such as "#,##0.00", and composite lines such as "{0,5:F1}". FormatList parses the line and hands
 * each item with an alignment or a specifier to FormatArg::ToText, which picks a FormatNumber
 * overload by the stored type. From there a number becomes a Digits buffer that is rounded in
 * decimal and then written out, while general formatting goes through FormatGeneral and fixed
 * formatting of doubles tries QuickFixed first. Malformed specifiers and lines are reported by
 * throwing FormatError. The functions share no mutable state.
 */
#include "base/Format.h"

#include "base/FixedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include <fmt/format.h>

namespace base {
namespace {

// A positive alignment puts the text at the right and a negative one at the left: "7" becomes "
// 7" at 3 and "7  " at -3. Width counts chars, and longer text is never cut.
std::string Pad(std::string text, int alignment) {
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width) return text;
    std::string fill(width - text.size(), ' ');
    return alignment < 0 ? text + fill : fill + text;
}

}  // namespace

// Writes the shortest form that holds the requested significant digits, positional for moderate
// exponents and scientific otherwise. With 3 digits, 1234.5 becomes "1.23e+03" in sci; exponent 3
// is not below 3, so the result is "1.23E+03".
std::string FormatGeneral(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (digits <= 0) digits = 15;
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // Round to the requested significant digits first; the exponent is the rounded value's.
    std::string sci = fmt::format("{:.{}e}", v, digits - 1);
    size_t epos = sci.find('e');
    int exponent = std::stoi(sci.substr(epos + 1));
    std::string mantissa = sci.substr(0, epos);
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    // Without the point, character k of digitsOnly has the weight 10^(exponent - k), which the
    // branches below rely on.
    std::string digitsOnly;
    for (char c : mantissa)
        if (c != '.') digitsOnly += c;
    while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();

    std::string out;
    // Positional form covers exponents from -4 to digits - 1, so with 15 digits 1e14 is written in
    // full and 1e15 becomes "1E+15".
    if (exponent > -5 && exponent < digits) {
        if (exponent >= 0) {
            // Trailing zeros were stripped above, so the integer part may need them back: 1200 is
            // held as "12" with exponent 3 and is padded to four characters.
            std::string intPart = digitsOnly.substr(0, std::min<size_t>(digitsOnly.size(), exponent + 1));
            while (static_cast<int>(intPart.size()) < exponent + 1) intPart += '0';
            std::string frac =
                digitsOnly.size() > static_cast<size_t>(exponent + 1) ? digitsOnly.substr(exponent + 1) : "";
            out = frac.empty() ? intPart : intPart + "." + frac;
        } else {
            // The first significant digit stands at decimal place -exponent, so 0.00123 with
            // exponent -3 gets two zeros before "123".
            out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digitsOnly;
        }
    } else {
        out = digitsOnly.substr(0, 1);
        if (digitsOnly.size() > 1) out += "." + digitsOnly.substr(1);
        // The exponent has at least two digits here, unlike the three that ExponentText writes for
        // "E".
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    }
    return negative ? "-" + out : out;
}

// Seven digits keep the widening to double from showing: 0.1f prints as "0.1" and not with the
// extra digits of its double value.
std::string ToText(float v) { return FormatGeneral(static_cast<double>(v), 7); }
std::string ToText(double v) { return FormatGeneral(v, 15); }
std::string ToText(bool v) { return v ? "True" : "False"; }

namespace {

constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// A number as decimal digits: value = 0.d1d2d3... x 10^point, with no leading or trailing zero
// digits; zero has no digits. This is the runtime's own number buffer, so that the formats below
// can follow its steps exactly.
struct Digits {
    bool negative = false;
    // Characters '0' to '9', most significant first. 1234.5 is "12345" with point 4, and 0.05 is
    // "5" with point -1.
    std::string d;
    int point = 0;

    bool IsZero() const { return d.empty(); }
    void Trim() {
        while (!d.empty() && d.back() == '0') d.pop_back();
        if (d.empty()) {
            point = 0;
            negative = false;  // a value that rounds to zero is written without a sign
        }
    }
    // Positions outside the buffer read as '0', so writers can ask for trimmed trailing zeros or
    // for zeros between the decimal point and the first digit.
    char At(int i) const { return i >= 0 && i < static_cast<int>(d.size()) ? d[static_cast<size_t>(i)] : '0'; }

    // Keeps `keep` leading digits, rounding half away from zero on the decimal digits.
    void RoundDigits(int keep) {
        // A negative count means that the first digit lies more than one place right of the last
        // kept one, so the value cannot round up: 0.004 at one decimal has keep = -2 + 1 = -1 and
        // becomes zero.
        if (keep < 0) {
            d.clear();
            Trim();
            return;
        }
        if (keep >= static_cast<int>(d.size())) return;
        bool up = d[static_cast<size_t>(keep)] >= '5';
        d.resize(static_cast<size_t>(keep));
        // Nines carry leftwards and drop out, as they would become trailing zeros. For 9.96 at one
        // decimal, "99" empties, d becomes "1" and point goes from 1 to 2, giving 10. With keep =
        // 0 the same path turns 0.05 into 0.1.
        if (up) {
            while (!d.empty() && d.back() == '9') d.pop_back();
            if (d.empty()) {
                d = "1";
                ++point;
            } else {
                ++d.back();
            }
        }
        Trim();
    }
    void RoundDecimals(int decimals) { RoundDigits(point + decimals); }
};

// Expects a finite value, since it reads the digits back out of fmt's scientific text;
// FormatNumber deals with NaN and the infinities beforehand. The precision is the count of
// significant digits, and rounding to it here comes before the rounding to decimals.
Digits FromDouble(double v, int precision) {
    Digits out;
    // Negative zero also compares equal to 0, so it leaves here without a sign.
    if (v == 0) return out;
    out.negative = v < 0;
    // In a buffer on the stack: numbers are formatted in every frame of a battle's displays.
    fmt::memory_buffer sci;
    fmt::format_to(std::back_inserter(sci), "{:.{}e}", std::fabs(v), precision - 1);
    size_t i = 0;
    for (; i < sci.size() && sci[i] != 'e'; ++i)
        if (sci[i] != '.') out.d += sci[i];
    int exponent = 0;
    bool negativeExponent = false;
    // Steps over the 'e' and then the sign, leaving i at the first exponent digit.
    if (++i < sci.size() && (sci[i] == '-' || sci[i] == '+')) negativeExponent = sci[i++] == '-';
    for (; i < sci.size(); ++i) exponent = exponent * 10 + (sci[i] - '0');
    // The scientific text has one digit before its point and the buffer has none, hence the extra
    // one: 1234.5 gives exponent 3 and point 4.
    out.point = (negativeExponent ? -exponent : exponent) + 1;
    out.Trim();
    return out;
}

Digits FromInteger(uint64_t magnitude, bool negative) {
    Digits out;
    if (magnitude == 0) return out;
    out.negative = negative;
    out.d = fmt::format("{}", magnitude);
    // Must be taken before Trim, which drops trailing zeros: 1200 ends as "12" with point 4.
    out.point = static_cast<int>(out.d.size());
    out.Trim();
    return out;
}

// Negating in unsigned arithmetic keeps the smallest int64_t defined; its magnitude 2^63 does not
// fit the signed type.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

// Writes the digits left of the point, or a single '0' for a value below one. A comma follows when
// the count of digits still to come is a multiple of three: in 1234567 that is after the 1 (6
// left) and the 4 (3 left).
std::string IntegerText(const Digits& n, bool group) {
    std::string out;
    int count = n.point > 0 ? n.point : 1;
    for (int i = 0; i < count; ++i) {
        out += n.point > 0 ? n.At(i) : '0';
        int left = count - 1 - i;
        if (group && left > 0 && left % 3 == 0) out += ',';
    }
    return out;
}

std::string FixedText(Digits n, int decimals, bool group) {
    // Rounding comes before the sign and the integer digits are read because it can change both:
    // -0.004 at two decimals loses its sign, and 9.999 gains an integer digit.
    n.RoundDecimals(decimals);
    std::string out = n.negative ? "-" : "";
    out += IntegerText(n, group);
    if (decimals > 0) {
        out += '.';
        // The index is negative while point + i is still left of the first digit: 0.05 has point
        // -1, so At(-1) gives '0' and At(0) gives '5'.
        for (int i = 0; i < decimals; ++i) out += n.At(n.point + i);
    }
    return out;
}

std::string ExponentText(Digits n, int decimals, char letter) {
    // One digit stands before the point, so decimals + 1 are kept. Rounding first matters for the
    // exponent: 9.99 with one decimal becomes 1.0 with exponent 1. With two decimals 1234.5 is
    // written "1.23E+003".
    n.RoundDigits(decimals + 1);
    int exponent = n.IsZero() ? 0 : n.point - 1;
    std::string out = n.negative ? "-" : "";
    out += n.IsZero() ? '0' : n.d[0];
    if (decimals > 0) {
        out += '.';
        for (int i = 1; i <= decimals; ++i) out += n.At(i);
    }
    out += fmt::format("{}{}{:03}", letter, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return out;
}

// A standard format string is one letter and at most two digits; anything else is a custom one.
bool ParseStandard(std::string_view spec, char& letter, int& precision) {
    if (spec.empty()) return false;
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    // -1 stands for a letter without digits and lets the caller choose its default; an explicit 0,
    // as in "F0", stays distinct.
    precision = -1;
    if (spec.size() == 1) {
        letter = c;
        return true;
    }
    int value = 0;
    for (size_t i = 1; i < spec.size(); ++i) {
        if (spec[i] < '0' || spec[i] > '9') return false;
        value = value * 10 + (spec[i] - '0');
        // The limit is on the value, so "F007" reads as precision 7, while a value above 99 throws
        // instead of falling back to a custom format. It also keeps the int from overflowing on a
        // long run of digits.
        if (value > 99) throw FormatError(kBadSpecifier);
    }
    letter = c;
    precision = value;
    return true;
}

// Splits a custom format into its sections ("positive;negative;zero"), honouring quotes and
// backslash escapes.
std::vector<std::string_view> Sections(std::string_view format) {
    // The result holds one to three views into the caller's text, which has to outlive them.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '\\') {
            ++i;
        } else if (c == '\'' || c == '"') {
            size_t close = format.find(c, i + 1);
            // A quote left open takes in the rest of the format, so a ';' after it does not split.
            i = close == std::string_view::npos ? format.size() : close;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
            if (out.size() == 2) break;
        }
    }
    out.push_back(format.substr(std::min(start, format.size())));
    return out;
}

// A missing or empty section falls back to the first, and picked tells the caller which one was
// really used. That decides the sign: -5 under "0" falls back and gives "-5", while under "0;(0)"
// the second section gives "(5)".
std::string_view PickSection(const std::vector<std::string_view>& sections, int which, int& picked) {
    if (which < static_cast<int>(sections.size()) && !sections[static_cast<size_t>(which)].empty()) {
        picked = which;
        return sections[static_cast<size_t>(which)];
    }
    picked = 0;
    return sections[0];
}

// Custom numeric formats ("0.###", "00", "#,##0.00", "0%", "0.0 'pts'", sections), following the
// runtime's placeholder walk. Scientific notation inside custom formats is not supported: "E" is
// written as a literal.
std::string CustomText(Digits number, std::string_view format) {
    std::vector<std::string_view> sections = Sections(format);
    int picked = 0;
    std::string_view section = PickSection(sections, number.IsZero() ? 2 : number.negative ? 1 : 0, picked);
    // Kept unscaled and unrounded, because switching to the zero section restarts the work with
    // different placeholders. The switch sets picked to what PickSection gives for zero, so there
    // is no third pass.
    const Digits original = number;
    for (;;) {
        number = original;
        // The first walk only measures the section. Positions count placeholders from the left:
        // decimalPos is how many precede the point, firstDigit the index of the first '0',
        // lastDigit one past the last '0'. "#,##0.00" gives 4, 3 and 6.
        int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0, scaleAdjust = 0;
        int thousandPos = -1, thousandCount = 0;
        bool thousandSeps = false;
        for (size_t i = 0; i < section.size(); ++i) {
            char c = section[i];
            switch (c) {
                case '#': ++digitCount; break;
                case '0':
                    if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // A comma has a meaning only after a placeholder and before the point. Whether
                    // it groups or scales depends on where it stands, which is settled after the
                    // walk.
                    if (digitCount > 0 && decimalPos < 0) {
                        if (thousandPos >= 0) {
                            // Commas in a row share a position and are counted together; a comma
                            // at a new position shows that the earlier one stood between digits,
                            // which means grouping.
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                // Moves the point two places, so 0.25 under "0%" becomes 25; the sign itself is
                // written by the second walk as a literal.
                case '%': scaleAdjust += 2; break;
                // Escaped and quoted characters are skipped just as the second walk copies them,
                // so a '0' inside them is not counted as a placeholder.
                case '\\': ++i; break;
                case '\'':
                case '"': {
                    size_t close = section.find(c, i + 1);
                    i = close == std::string_view::npos ? section.size() : close;
                    break;
                }
                default: break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            // Commas directly before the point divide by a thousand each: "0,," takes 6 off the
            // point, and 12000000 is written as "12".
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (!number.IsZero()) {
            number.point += scaleAdjust;
            // Rounds to the number of placeholders right of the point, after scaling, so that the
            // rounding applies to the digits actually shown.
            number.RoundDecimals(digitCount - decimalPos);
            // A value too small for its section is formatted as zero: -0.001 under
            // "0.0;(0.0);none" gives "none".
            if (number.IsZero()) {
                int zeroPicked = 0;
                std::string_view zero = PickSection(sections, 2, zeroPicked);
                if (zeroPicked != picked) {
                    section = zero;
                    picked = zeroPicked;
                    continue;
                }
            }
        }
        // From here positions are relative to the point: 1 is the units, 0 the first decimal, -1
        // the second. Zeros are forced from firstDigit down to just above lastDigit; for
        // "#,##0.00" these are 1 and -2.
        firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
        lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
        int digPos = number.point > decimalPos ? number.point : decimalPos;
        // Above zero, this is how many integer digits have no placeholder of their own; below
        // zero, how many placeholders come before the first digit. 1234 under "00" gives 2, and 5
        // under "000" gives -2.
        int adjust = number.point - decimalPos;
        size_t next = 0;  // next digit of number.d to write
        auto nextDigit = [&]() -> char { return next < number.d.size() ? number.d[next] : '\0'; };
        std::string out;
        // Sections of their own for negative values carry their sign in their text, so the minus
        // is added just for the first one. A value rounded to zero has already lost its sign.
        if (number.negative && picked == 0) out += '-';
        auto groupAfter = [&](int pos) {
            // pos is the place just written, so a comma follows places 4, 7, 10 and so on: 1234
            // gives "1," and then "234".
            if (thousandSeps && pos > 1 && (pos - 1) % 3 == 0) out += ',';
        };
        bool decimalWritten = false;
        for (size_t i = 0; i < section.size(); ++i) {
            char c = section[i];
            // Surplus digits go out at the first placeholder or point, after any literal before
            // it: 123 under "$0" writes "$", then "12", then the placeholder's own "3".
            if (adjust > 0 && (c == '#' || c == '0' || c == '.')) {
                while (adjust > 0) {
                    char dc = nextDigit();
                    if (dc != '\0') ++next;
                    out += dc != '\0' ? dc : '0';
                    groupAfter(digPos);
                    --digPos;
                    --adjust;
                }
            }
            switch (c) {
                case '#':
                case '0': {
                    char dc;
                    if (adjust < 0) {
                        ++adjust;
                        // No digit reaches this place yet, so it is a forced zero or nothing.
                        // Right of the point digPos is at most 0 and firstDigit at least 0, so
                        // zeros between the point and the first digit are written even for '#'.
                        dc = digPos <= firstDigit ? '0' : '\0';
                    } else {
                        dc = nextDigit();
                        if (dc != '\0')
                            ++next;
                        else
                            dc = digPos > lastDigit ? '0' : '\0';
                    }
                    if (dc != '\0') {
                        out += dc;
                        groupAfter(digPos);
                    }
                    --digPos;
                    break;
                }
                case '.':
                    if (digPos != 0 || decimalWritten) break;
                    // The point appears if a '0' follows it or a digit is left to show: under
                    // "0.##", 5 gives "5" and 5.5 gives "5.5".
                    if (lastDigit < 0 || (decimalPos < digitCount && nextDigit() != '\0')) {
                        out += '.';
                        decimalWritten = true;
                    }
                    break;
                case ',': break;
                case '\\':
                    if (i + 1 < section.size()) out += section[++i];
                    break;
                case '\'':
                case '"': {
                    size_t close = section.find(c, i + 1);
                    size_t stop = close == std::string_view::npos ? section.size() : close;
                    out.append(section.substr(i + 1, stop - i - 1));
                    i = stop;
                    break;
                }
                default: out += c; break;
            }
        }
        return out;
    }
}

// Pads with zeros up to the precision; -1, meaning none was given, adds nothing.
std::string Hex(uint64_t bitsValue, int precision, bool upper) {
    std::string out = upper ? fmt::format("{:X}", bitsValue) : fmt::format("{:x}", bitsValue);
    if (precision > static_cast<int>(out.size())) out.insert(0, static_cast<size_t>(precision) - out.size(), '0');
    return out;
}

std::string NonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

// Rounding a value whose kept digits reach past its decimals straight to the decimals gives what
// rounding it first to its digits and then to the decimals gives, unless it lies within the first
// rounding's reach of a half at the last decimal: that case, and any other, is left to the digits'
// walk (false).
bool QuickFixed(double v, int digits, int decimals, bool group, std::string& out) {
    static constexpr double kPow10[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    constexpr int kMaxDecimals = 9;
    // Keeping decimals below digits holds the index digits - decimals between 1 and 15, inside the
    // table.
    if (digits < 1 || digits > kMaxDigits || decimals < 0 || decimals > kMaxDecimals || decimals >= digits)
        return false;
    // The comparison below is written negated so that NaN, for which each comparison is false, is
    // refused along with infinity and large values.
    const double magnitude = std::fabs(v);
    // Below 10^(digits - decimals) the last kept digit is at the last decimal or further right.
    if (!(magnitude < kPow10[digits - decimals])) return false;
    // The result stays around 10^15 at most, which is below 2^53, so its floor is an exact integer
    // and converts to uint64_t without loss.
    const double scaled = magnitude * kPow10[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    // The first rounding moves the value by at most half a unit of its last digit.
    const double reach = scaled / kPow10[digits - 1];
    // reach is at least one full unit of the last kept digit, twice what the first rounding can
    // move, which leaves room for the error of the multiplication. 1.005 with 7 digits and 2
    // decimals scales to about 100.5 and is refused; 1.234 scales to 123.4 and passes.
    if (std::fabs(fraction - 0.5) <= reach) return false;
    // Counts units of the last decimal, so a carry needs no special case: 0.999 at two decimals
    // gives 99 + 1 = 100 units and then "1.00".
    const auto units = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    uint64_t unitsPerOne = 1;
    for (int i = 0; i < decimals; ++i) unitsPerOne *= 10;
    // The text is put together on the stack and written over `out` once: at most 15 digits, their
    // commas, a sign, the point and 9 decimals.
    char integer[24];
    const char* integerEnd = std::to_chars(integer, integer + sizeof integer, units / unitsPerOne).ptr;
    const auto integerSize = static_cast<int>(integerEnd - integer);
    char text[48];
    char* at = text;
    // A value that rounds to zero is written without a sign.
    if (v < 0 && units != 0) *at++ = '-';
    for (int i = 0; i < integerSize; ++i) {
        *at++ = integer[i];
        const int left = integerSize - 1 - i;
        if (group && left > 0 && left % 3 == 0) *at++ = ',';
    }
    if (decimals > 0) {
        *at++ = '.';
        uint64_t rest = units % unitsPerOne;
        // Filled from the right so that leading zeros of the decimals are kept: 105 units at two
        // decimals leave rest = 5 and write "05".
        for (int i = decimals - 1; i >= 0; --i, rest /= 10) at[i] = static_cast<char>('0' + rest % 10);
        at += decimals;
    }
    // A countdown's text mostly keeps its length: then no more than its characters are written.
    const auto size = static_cast<size_t>(at - text);
    if (out.size() != size) out.resize(size);
    std::copy(text, at, out.begin());
    return true;
}

namespace {

// Standard formats shared by integers and floating-point numbers (not "D", "X" or "G").
std::string StandardText(const Digits& n, char letter, int precision) {
    switch (letter) {
        case 'F':
        case 'f': return FixedText(n, precision < 0 ? 2 : precision, false);
        case 'N':
        case 'n': return FixedText(n, precision < 0 ? 2 : precision, true);
        case 'P':
        case 'p': {
            Digits scaled = n;
            // Shifting the point multiplies by 100 without binary rounding: 0.1234 gives "12.34
            // %". Zero must keep point 0, or IntegerText would write two integer digits for it.
            if (!scaled.IsZero()) scaled.point += 2;
            return FixedText(scaled, precision < 0 ? 2 : precision, true) + " %";
        }
        case 'E':
        case 'e': return ExponentText(n, precision < 0 ? 6 : precision, letter);
        default: throw FormatError(kBadSpecifier);
    }
}

// Magnitude and sign come apart so that int64_t and uint64_t share one path over their full
// ranges. bitsValue, the two's complement pattern, serves "X" alone.
std::string IntegerFormat(uint64_t magnitude, bool negative, uint64_t bitsValue, std::string_view spec) {
    if (spec.empty()) return (negative ? "-" : "") + fmt::format("{}", magnitude);
    char letter = 0;
    int precision = -1;
    Digits n = FromInteger(magnitude, negative);
    if (!ParseStandard(spec, letter, precision)) return CustomText(n, spec);
    switch (letter) {
        case 'G':
        case 'g':
            // If the precision covers every digit, the integer is written exactly and without a
            // double; otherwise it is rounded, so 12345 under "G2" becomes "1.2E+04".
            if (precision <= 0 || precision >= static_cast<int>(fmt::format("{}", magnitude).size()))
                return (negative ? "-" : "") + fmt::format("{}", magnitude);
            return FormatGeneral(negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude),
                                 precision);
        case 'D':
        case 'd': {
            std::string digits = fmt::format("{}", magnitude);
            // The precision counts digits and not the sign: -5 under "D3" gives "-005".
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            return (negative ? "-" : "") + digits;
        }
        case 'X':
        case 'x': return Hex(bitsValue, precision, letter == 'X');
        default: return StandardText(n, letter, precision);
    }
}

}  // namespace

std::string FormatNumber(int64_t v, std::string_view spec, int bits) {
    uint64_t bitsValue = static_cast<uint64_t>(v);
    // Cuts the sign extension down to the argument's own width, so -1 with 8 bits prints "FF"
    // under "X". The guard is needed because shifting a 64-bit value by 64 is undefined.
    if (bits < 64) bitsValue &= (uint64_t{1} << bits) - 1;
    return IntegerFormat(Magnitude(v), v < 0, bitsValue, spec);
}

std::string FormatNumber(uint64_t v, std::string_view spec) { return IntegerFormat(v, false, v, spec); }

std::string FormatNumber(double v, std::string_view spec, int defaultDigits) {
    if (spec.empty()) return FormatGeneral(v, defaultDigits);
    char letter = 0;
    int precision = -1;
    bool standard = ParseStandard(spec, letter, precision);
    // These letters apply to integers only.
    if (standard && (letter == 'D' || letter == 'd' || letter == 'X' || letter == 'x'))
        throw FormatError(kBadSpecifier);
    // Has to come before FromDouble, which expects digits. A custom format has no effect on these
    // values, but an unknown standard letter still throws.
    if (std::isnan(v) || std::isinf(v)) {
        if (standard && letter != 'G' && letter != 'g' && letter != 'F' && letter != 'f' && letter != 'N' &&
            letter != 'n' && letter != 'P' && letter != 'p' && letter != 'E' && letter != 'e')
            throw FormatError(kBadSpecifier);
        return NonFinite(v);
    }
    if (!standard) return CustomText(FromDouble(v, defaultDigits), spec);
    if (letter == 'G' || letter == 'g') return FormatGeneral(v, precision <= 0 ? defaultDigits : precision);
    if (letter == 'F' || letter == 'f' || letter == 'N' || letter == 'n') {
        std::string out;
        // On false, out is dropped and the digits' walk below decides. 1.005 with 15 digits under
        // "F2" takes that way: it becomes "1005" with point 1 and rounds up to "1.01", although
        // the double lies just below 1.005.
        if (QuickFixed(v, defaultDigits, precision < 0 ? 2 : precision, letter == 'N' || letter == 'n', out))
            return out;
    }
    return StandardText(FromDouble(v, defaultDigits), letter, precision);
}

// The stored type decides both the overload and the significant digits. Bools and texts ignore the
// specifier.
std::string FormatArg::ToText(std::string_view spec) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t>) {
                return FormatNumber(v, spec, m_bits);
            } else if constexpr (std::is_same_v<T, uint64_t>) {
                return FormatNumber(v, spec);
            } else if constexpr (std::is_same_v<T, Single>) {
                return FormatNumber(static_cast<double>(v.value), spec, 7);
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatNumber(v, spec, 15);
            } else if constexpr (std::is_same_v<T, bool>) {
                // Qualified because the member ToText hides the namespace's functions of that
                // name.
                return base::ToText(v);
            } else {
                return v;
            }
        },
        m_value);
}

namespace {

// The default text of an integer or a text goes straight into the line: most log lines and labels
// are made of these, and the general road makes, copies and pads a string for each.
bool AppendDefaultText(std::string& out, const FormatArg& arg) {
    const FormatArg::Value& value = arg.value();
    // 20 characters are enough for a 64-bit integer, including the sign of the smallest int64_t.
    char digits[24];
    const auto appendDigits = [&](auto v) {
        const char* end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        out.append(digits, static_cast<size_t>(end - digits));
    };
    if (const auto* v = std::get_if<int64_t>(&value)) {
        appendDigits(*v);
        return true;
    }
    if (const auto* v = std::get_if<uint64_t>(&value)) {
        appendDigits(*v);
        return true;
    }
    if (const auto* v = std::get_if<std::string>(&value)) {
        out += *v;
        return true;
    }
    // Nothing has been appended at this point, so the caller can take the general road for
    // floating-point values and bools.
    return false;
}

[[noreturn]] void BadFormat() { throw FormatError("Input string was not in a correct format."); }

}  // namespace

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        // The literal text up to the next brace in one piece.
        size_t stop = i;
        while (stop < n && format[stop] != '{' && format[stop] != '}') ++stop;
        out.append(format.substr(i, stop - i));
        i = stop;
        if (i >= n) break;
        if (format[i] == '}') {
            // A closing brace outside an item has to be doubled; a single one throws.
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            BadFormat();
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // {index[,alignment][:formatString]}
        ++i;
        size_t index = 0;
        bool anyDigit = false;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            index = index * 10 + static_cast<size_t>(format[i] - '0');
            anyDigit = true;
            // Tested inside the loop so that a long run of digits cannot overflow the index; the
            // alignment below is bounded in the same way.
            if (index > 1000000) BadFormat();
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        // Spaces are skipped after the index but not before it, so "{0 }" is accepted and "{ 0}"
        // throws.
        if (!anyDigit) BadFormat();
        int alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool negative = false;
            if (i < n && format[i] == '-') {
                negative = true;
                ++i;
            }
            bool alignDigit = false;
            while (i < n && format[i] >= '0' && format[i] <= '9') {
                alignment = alignment * 10 + (format[i] - '0');
                alignDigit = true;
                if (alignment > 1000000) BadFormat();
                ++i;
            }
            if (!alignDigit) BadFormat();
            if (negative) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && format[i] == ':') {
            const size_t start = ++i;
            // The specifier ends at the first '}', even within quotes, and cannot contain a '{'.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') BadFormat();
                ++i;
            }
            spec = format.substr(start, i - start);
        }
        // Catches an item cut off by the end of the text as well as stray characters after the
        // index or alignment.
        if (i >= n || format[i] != '}') BadFormat();
        ++i;
        // Checked after the whole item has been parsed, so a malformed item reports its syntax
        // before its index.
        if (index >= args.size())
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                "list.");
        // The short road neither pads nor reads a specifier, so both must be absent; an explicit
        // alignment of 0 counts as absent.
        if (alignment == 0 && spec.empty() && AppendDefaultText(out, args[index])) continue;
        out += Pad(args[index].ToText(spec), alignment);
    }
    return out;
}

}  // namespace base
