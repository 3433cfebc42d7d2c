#pragma once
// Positional text formatting with the rules of .NET composite formats: "{0}", "{1,5}", "{0:N1}",
// "{{" and "}}" for literal braces. Every user-visible text and log line with arguments is made
// here, so that numbers look the same wherever they are written.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace base {

// A broken format text or an argument index past the end (System.FormatException).
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

// One argument of a composite format, captured by value.
class FormatArg {
public:
    struct Single {
        float value;
    };
    using Value = std::variant<int64_t, uint64_t, Single, double, bool, std::string>;

    FormatArg(bool v) : m_value(v) {}
    FormatArg(char v) : m_value(std::string(1, v)) {}
    template <std::signed_integral T>
    FormatArg(T v) : m_value(static_cast<int64_t>(v)), m_bits(sizeof(T) * 8) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatArg(T v) : m_value(static_cast<uint64_t>(v)), m_bits(sizeof(T) * 8) {}
    FormatArg(float v) : m_value(Single{v}) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const char* v) : m_value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : m_value(std::string(v)) {}
    FormatArg(const std::string& v) : m_value(v) {}
    FormatArg(std::string&& v) : m_value(std::move(v)) {}
    template <class T>
        requires(std::is_enum_v<T>)
    FormatArg(T v) : m_value(static_cast<int64_t>(v)), m_bits(sizeof(T) * 8) {}
    template <HasToString T>
    FormatArg(const T& v) : m_value(std::string(v.ToString())) {}

    // The argument's text under a .NET format string ("" for the default text).
    std::string ToText(std::string_view spec) const;
    const Value& value() const { return m_value; }
    // Width of the integer type the argument came from: "X" writes a negative Int32 in 8 digits.
    int bits() const { return m_bits; }

private:
    Value m_value;
    int m_bits = 64;
};

// Formats with the arguments in a list (the "params object[]" form).
std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Default texts of numbers as .NET writes them: single precision with 7 significant digits
// ("0.3333333"), double precision with 15, booleans as "True"/"False".
std::string ToText(float v);
std::string ToText(double v);
std::string ToText(bool v);

// The general ("G") format with the given number of significant digits, .NET style:
// scientific form "1E-05" / "1.5E+20" when the exponent is -5 or less, or not below the precision.
std::string FormatGeneral(double v, int significantDigits);

// Numbers under a standard or custom .NET numeric format string, invariant culture ("," groups,
// "." decimals, percent as "25 %"): "N1", "F2", "P0", "E3", "G5", "D3", "X8", "0.###", "00",
// "#,##0.00", "0%", "pos;neg;zero". An empty string gives the default text.
//
// Rounding follows the .NET Framework runtime the game was written for: a double is first taken
// to 15 significant digits (a float to 7, `defaultDigits`), then rounded half away from zero at
// the requested decimals, so 2.675 "F2" gives "2.68" and 0.125f "F2" gives "0.13". A value that
// rounds to zero is written without a minus sign. "D" and "X" take integers only; a standard
// letter the runtime does not know, or a precision above 99, raises FormatError.
// `bits` is the width of the integer's type, used by "X" for negative numbers.
std::string FormatNumber(int64_t v, std::string_view spec, int bits = 64);
std::string FormatNumber(uint64_t v, std::string_view spec);
std::string FormatNumber(double v, std::string_view spec, int defaultDigits = 15);

}  // namespace base
