// The general value conversion: numbers between widths, rounding of fractions, booleans, texts
// both ways, and the failures.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "base/ValueConvert.h"

namespace {

// The converted value as text, or "fails".
template <class T, class S>
std::string C(const S& value) {
    base::Result<T> r = base::ConvertValue<T>(value);
    if (!r) return "fails";
    // The result is turned into text by the same conversion, so its format shows in the expected
    // texts: up to 7 significant digits for a float, 15 for a double, True or False for a bool.
    return *base::ConvertValue<std::string>(*r);
}

// Both sides are texts, so one table can mix target types; got is computed while the table is
// built, before the first comparison.
struct Row {
    std::string got;
    std::string want;
};

TEST(ValueConvert, NumbersBetweenWidthsAndFractionsRoundedHalfToEven) {
    // A double too large for a float becomes Infinity instead of failing; only whole-number
    // targets refuse NaN and infinity here.
    const std::vector<Row> rows = {
        {C<uint8_t>(255), "255"},
        {C<uint8_t>(256), "fails"},
        {C<int8_t>(-129), "fails"},
        {C<uint32_t>(-1), "fails"},
        {C<int64_t>(std::numeric_limits<uint64_t>::max()), "fails"},
        {C<uint64_t>(std::numeric_limits<int64_t>::max()), "9223372036854775807"},
        {C<int32_t>(2.5), "2"},
        {C<int32_t>(3.5), "4"},
        {C<int32_t>(-2.5), "-2"},
        {C<int32_t>(1.5f), "2"},
        {C<uint32_t>(-0.4), "0"},
        {C<uint32_t>(-0.5), "0"},
        {C<uint32_t>(-0.6), "fails"},
        {C<int32_t>(2147483647.4), "2147483647"},
        {C<int32_t>(2147483647.5), "fails"},
        {C<int32_t>(-2147483648.5), "-2147483648"},
        {C<int64_t>(9223372036854775807.0), "fails"},  // the double is 2^63
        {C<int32_t>(std::nan("")), "fails"},
        {C<int32_t>(std::numeric_limits<double>::infinity()), "fails"},
        {C<double>(*base::ConvertValue<float>(16777217)), "16777216"},  // the nearest float
        {C<float>(16777217), "1.677722E+07"},                           // in its 7-digit text
        {C<float>(1e300), "Infinity"},
        {C<float>(-1e300), "-Infinity"},
        {C<double>(0.1f), "0.100000001490116"},
        {C<bool>(0.0), "False"},
        {C<bool>(-3), "True"},
        {C<int32_t>(true), "1"},
        {C<double>(false), "0"},
    };
    // The row number, counted from 0, is what finds the failing row, as texts such as "fails"
    // recur.
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
}

// Whole numbers take outer spaces and a sign, but no fraction or group comma. Fractional targets
// take a comma after a digit, so "1,234.5" passes and ",5" fails. The words Infinity and NaN must
// match in case, while True and False need not.
TEST(ValueConvert, TextsToNumbersAndBack) {
    using S = std::string;
    // Too large a text fails, too small a one gives 0: "1e400" against "1e-400". So "1e39" fails
    // for a float, although the double 1e300 converts to Infinity.
    const std::vector<Row> rows = {
        {C<int32_t>(S(" -42 ")), "-42"},
        {C<int32_t>(S("+7")), "7"},
        {C<int32_t>(S("1.5")), "fails"},
        {C<int32_t>(S("")), "fails"},
        {C<int32_t>(S("1,000")), "fails"},
        {C<uint8_t>(S("300")), "fails"},
        {C<uint32_t>(S("-0")), "0"},
        {C<uint32_t>(S("-1")), "fails"},
        {C<int8_t>(S("-128")), "-128"},
        {C<int8_t>(S("-129")), "fails"},
        {C<int64_t>(S("-9223372036854775808")), "-9223372036854775808"},
        {C<uint64_t>(S("18446744073709551615")), "18446744073709551615"},
        {C<uint64_t>(S("18446744073709551616")), "fails"},
        {C<double>(S("1,234.5")), "1234.5"},
        {C<double>(S(" -1.5e3 ")), "-1500"},
        {C<double>(S(".5")), "0.5"},
        {C<double>(S("5.")), "5"},
        {C<double>(S("2E-2")), "0.02"},
        {C<double>(S("1e400")), "fails"},
        {C<double>(S("1e-400")), "0"},
        {C<double>(S("Infinity")), "Infinity"},
        {C<double>(S("-Infinity")), "-Infinity"},
        {C<double>(S("NaN")), "NaN"},
        {C<double>(S("infinity")), "fails"},
        {C<double>(S("1e")), "fails"},
        {C<double>(S(",5")), "fails"},
        {C<double>(S("0x10")), "fails"},
        {C<float>(S("0.1")), "0.1"},
        {C<float>(S("1e39")), "fails"},
        {C<bool>(S(" TRUE ")), "True"},
        {C<bool>(S("false")), "False"},
        {C<bool>(S("yes")), "fails"},
        {C<bool>(S("1")), "fails"},
        {C<S>(1.0 / 3), "0.333333333333333"},
        {C<S>(1.0f / 3), "0.3333333"},
        {C<S>(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {C<S>(true), "True"},
    };
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].got, rows[i].want) << "row " << i;
}

TEST(ValueConvert, MixedSourcesAndTheErrorTexts) {
    using Item = std::variant<int64_t, double, std::string>;
    // A variant converts by the alternative it holds: 6.5 is rounded as a plain double is, the tie
    // going to the even 6, and "7" is parsed.
    EXPECT_EQ(*base::ConvertValue<int16_t>(Item{int64_t{-5}}), -5);
    EXPECT_EQ(*base::ConvertValue<int16_t>(Item{6.5}), 6);
    EXPECT_EQ(*base::ConvertValue<int16_t>(Item{std::string("7")}), 7);
    EXPECT_EQ(*base::ConvertValue<int32_t>("12"), 12);  // a text literal

    // The message follows the cause: a number out of range names the target type, here 300 against
    // a maximum of 255, while a text that does not parse is quoted with the form that was
    // expected.
    EXPECT_EQ(base::ConvertValue<uint8_t>(300).Error(), "300 is outside the range of uint8");
    EXPECT_EQ(base::ConvertValue<int32_t>(std::string("abc")).Error(), "\"abc\" is not a whole number");
    EXPECT_EQ(base::ConvertValue<double>(std::string("abc")).Error(), "\"abc\" is not a number");
    EXPECT_EQ(base::ConvertValue<bool>(std::string("abc")).Error(), "\"abc\" is not True or False");
}

}  // namespace
