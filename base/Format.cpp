#include "base/Format.h"

#include <cmath>
#include <cstdio>

#include <fmt/format.h>

namespace base {
namespace {

std::string Pad(std::string text, int alignment) {
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    if (text.size() >= width) return text;
    std::string fill(width - text.size(), ' ');
    return alignment < 0 ? text + fill : fill + text;
}

}  // namespace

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
    std::string digitsOnly;
    for (char c : mantissa)
        if (c != '.') digitsOnly += c;
    while (digitsOnly.size() > 1 && digitsOnly.back() == '0') digitsOnly.pop_back();

    std::string out;
    if (exponent > -5 && exponent < digits) {
        if (exponent >= 0) {
            std::string intPart = digitsOnly.substr(0, std::min<size_t>(digitsOnly.size(), exponent + 1));
            while (static_cast<int>(intPart.size()) < exponent + 1) intPart += '0';
            std::string frac = digitsOnly.size() > static_cast<size_t>(exponent + 1) ? digitsOnly.substr(exponent + 1) : "";
            out = frac.empty() ? intPart : intPart + "." + frac;
        } else {
            out = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digitsOnly;
        }
    } else {
        out = digitsOnly.substr(0, 1);
        if (digitsOnly.size() > 1) out += "." + digitsOnly.substr(1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    }
    return negative ? "-" + out : out;
}

std::string ToText(float v) { return FormatGeneral(static_cast<double>(v), 7); }
std::string ToText(double v) { return FormatGeneral(v, 15); }
std::string ToText(bool v) { return v ? "True" : "False"; }

std::string FormatNumber(int64_t v, std::string_view spec) {
    if (spec.empty() || spec == "G" || spec == "g") return fmt::format("{}", v);
    return FormatNumber(static_cast<double>(v), spec);
}

std::string FormatNumber(uint64_t v, std::string_view spec) {
    if (spec.empty() || spec == "G" || spec == "g") return fmt::format("{}", v);
    return FormatNumber(static_cast<double>(v), spec);
}

std::string FormatNumber(double v, std::string_view spec, int defaultDigits) {
    if (spec.empty()) return FormatGeneral(v, defaultDigits);
    char kind = spec[0];
    if ((kind == 'G' || kind == 'g') ) {
        int digits = spec.size() > 1 ? std::atoi(std::string(spec.substr(1)).c_str()) : defaultDigits;
        return FormatGeneral(v, digits == 0 ? defaultDigits : digits);
    }
    throw FormatError("unsupported numeric format: " + std::string(spec));
}

std::string FormatArg::ToText(std::string_view spec) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int64_t> || std::is_same_v<T, uint64_t>) {
                return FormatNumber(v, spec);
            } else if constexpr (std::is_same_v<T, Single>) {
                return FormatNumber(static_cast<double>(v.value), spec, 7);
            } else if constexpr (std::is_same_v<T, double>) {
                return FormatNumber(v, spec, 15);
            } else if constexpr (std::is_same_v<T, bool>) {
                return base::ToText(v);
            } else {
                return v;
            }
        },
        m_value);
}

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    size_t i = 0;
    const size_t n = format.size();
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            throw FormatError("Input string was not in a correct format.");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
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
            if (index > 1000000) throw FormatError("Input string was not in a correct format.");
            ++i;
        }
        while (i < n && format[i] == ' ') ++i;
        if (!anyDigit) throw FormatError("Input string was not in a correct format.");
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
                if (alignment > 1000000) throw FormatError("Input string was not in a correct format.");
                ++i;
            }
            if (!alignDigit) throw FormatError("Input string was not in a correct format.");
            if (negative) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string spec;
        if (i < n && format[i] == ':') {
            ++i;
            while (i < n && format[i] != '}') {
                if (format[i] == '{') throw FormatError("Input string was not in a correct format.");
                spec += format[i++];
            }
        }
        if (i >= n || format[i] != '}') throw FormatError("Input string was not in a correct format.");
        ++i;
        if (index >= args.size())
            throw FormatError("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        out += Pad(args[index].ToText(spec), alignment);
    }
    return out;
}

}  // namespace base
