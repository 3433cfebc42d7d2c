#pragma once
// The general value conversion between booleans, integers of every width, float, double and text,
// as the runtime's Convert.ChangeType does it (invariant culture):
//   - integer to integer: the same number, or a failure when the target cannot hold it;
//   - float or double to integer: rounded to the nearest whole number, halves to even (2.5 gives
//     2, 3.5 gives 4), then a failure outside the target's range or for NaN;
//   - to float or double: the nearest value (a double beyond float's range is an infinity);
//   - bool: true is 1 and any number but 0 is true; text "True" / "False" in any case;
//   - text to integer: blanks around, one optional sign, digits (base/IntParse.h);
//   - text to float or double: blanks around, an optional sign, digits with "," between groups of
//     the whole part, an optional "." and fraction, an optional exponent ("1.5e3"); "Infinity",
//     "-Infinity" and "NaN"; too large a number fails, too small a one gives 0;
//   - to text: integers in decimal, floats and doubles in their default texts (base/Format.h),
//     booleans "True" / "False".
// A source may also be a std::variant of such values (a list of mixed items) or a text view.
//
//   base::Result<int32_t> r = base::ConvertValue<int32_t>(std::string(" 42 "));   // 42
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/Format.h"
#include "base/IntParse.h"
#include "base/Result.h"

namespace base {

template <class T>
concept ConvertibleValue = std::is_same_v<T, bool> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, std::string> ||
    (std::is_integral_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
     !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>);

namespace convert_detail {

// "true" / "false" in any case, blanks around; nothing for another text.
bool ParseBoolText(std::string_view text, bool& out);
// The number forms above; BadFormat, or OutOfRange for a magnitude past the type's largest.
IntParse ParseFloatText(std::string_view text, double& out);
IntParse ParseFloatText(std::string_view text, float& out);
// To the nearest whole number, halves to even.
double RoundHalfEven(double value);
float DoubleToFloat(double value);

template <class T>
std::string TypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "text";
    else
        return std::string(std::is_signed_v<T> ? "int" : "uint") + std::to_string(sizeof(T) * 8);
}

template <class S>
std::string Text(const S& v) {
    if constexpr (std::is_same_v<S, std::string>)
        return v;
    else if constexpr (std::is_same_v<S, bool> || std::is_floating_point_v<S>)
        return ToText(v);
    else
        return std::to_string(v);
}

template <class T, class S>
Result<T> OutOfRange(const S& v) {
    return Result<T>::Fail(Text(v) + " is outside the range of " + TypeName<T>());
}

template <class T>
Result<T> FromText(const std::string& text) {
    if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        if (!ParseBoolText(text, b)) return Result<T>::Fail("\"" + text + "\" is not True or False");
        return b;
    } else if constexpr (std::is_floating_point_v<T>) {
        T out{};
        switch (ParseFloatText(text, out)) {
            case IntParse::Ok: return out;
            case IntParse::OutOfRange:
                return Result<T>::Fail("\"" + text + "\" is outside the range of " + TypeName<T>());
            case IntParse::BadFormat: break;
        }
        return Result<T>::Fail("\"" + text + "\" is not a number");
    } else {
        bool negative = false;
        uint64_t magnitude = 0;
        switch (ParseIntegerText(text, negative, magnitude)) {
            case IntParse::Ok: break;
            case IntParse::OutOfRange:
                return Result<T>::Fail("\"" + text + "\" is outside the range of " + TypeName<T>());
            case IntParse::BadFormat: return Result<T>::Fail("\"" + text + "\" is not a whole number");
        }
        if (!negative) {
            if (!std::in_range<T>(magnitude))
                return Result<T>::Fail("\"" + text + "\" is outside the range of " + TypeName<T>());
            return static_cast<T>(magnitude);
        }
        if (magnitude == 0) return T{0};
        // -magnitude fits T when magnitude - 1 fits the positive side of T's signed form.
        if constexpr (std::is_unsigned_v<T>) {
            return Result<T>::Fail("\"" + text + "\" is outside the range of " + TypeName<T>());
        } else {
            using U = std::make_unsigned_t<T>;
            if (magnitude - 1 > static_cast<U>(std::numeric_limits<T>::max()))
                return Result<T>::Fail("\"" + text + "\" is outside the range of " + TypeName<T>());
            return static_cast<T>(-static_cast<T>(magnitude - 1) - 1);
        }
    }
}

template <class T, class S>
Result<T> Convert(const S& v) {
    if constexpr (std::is_same_v<T, S>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Text(v);
    } else if constexpr (std::is_same_v<S, std::string>) {
        return FromText<T>(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_same_v<S, bool>) {
        return static_cast<T>(v ? 1 : 0);
    } else if constexpr (std::is_same_v<T, float> && std::is_same_v<S, double>) {
        return DoubleToFloat(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else if constexpr (std::is_integral_v<S>) {
        if (!std::in_range<T>(v)) return OutOfRange<T>(v);
        return static_cast<T>(v);
    } else {
        const double d = static_cast<double>(v);
        if (std::isnan(d)) return Result<T>::Fail("NaN is not a whole number");
        const double r = RoundHalfEven(d);
        // The type's bounds as doubles: the lowest is exact, one past the highest is a power of two.
        constexpr double kLowest = static_cast<double>(std::numeric_limits<T>::min());
        constexpr double kPastHighest = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
        if (!(r >= kLowest && r < kPastHighest)) return OutOfRange<T>(v);
        return static_cast<T>(r);
    }
}

template <class>
inline constexpr bool kIsVariant = false;
template <class... A>
inline constexpr bool kIsVariant<std::variant<A...>> = true;

}  // namespace convert_detail

template <ConvertibleValue T, class S>
Result<T> ConvertValue(const S& value) {
    if constexpr (convert_detail::kIsVariant<S>) {
        return std::visit([](const auto& v) { return ConvertValue<T>(v); }, value);
    } else if constexpr (ConvertibleValue<S>) {
        return convert_detail::Convert<T>(value);
    } else {
        static_assert(std::is_convertible_v<const S&, std::string_view>,
                      "the general conversion knows bool, integers, float, double and text");
        return convert_detail::Convert<T>(std::string(std::string_view(value)));
    }
}

}  // namespace base
