/*
 * Pins the text that base::Format and base::FormatNumber produce, in the style of .NET composite
 * format strings. Format fills numbered items from its arguments, applying an optional width and
 * format string, and throws FormatError when the format is malformed or does not suit the
 * argument. Several formats can be reached by more than one route, such as the direct writing of
 * plain integers or QuickFixed, and the tests demand the same text from each. Rounding works on a
 * limited count of decimal digits, 7 for float and 15 for double, and halves go away from zero.
 */
#include "base/FixedText.h"
#include "base/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Stands for a user type: Format has to take its text from ToString.
struct Named {
    std::string ToString() const { return "named"; }
};

TEST(Format, PositionalArgumentsAndEscapes) {
    EXPECT_EQ(base::Format("GetItemByid failed, id: {0}", 1011), "GetItemByid failed, id: 1011");
    EXPECT_EQ(base::Format("{1}/{0}", 3, 10), "10/3");
    EXPECT_EQ(base::Format("{0}{0}", "ab"), "abab");
    // Doubled braces are literals, so this reads as an escaped brace, the item {0} and another
    // escaped brace.
    EXPECT_EQ(base::Format("{{{0}}}", 5), "{5}");
    // A positive width aligns right and a negative one aligns left.
    EXPECT_EQ(base::Format("[{0,4}] [{0,-4}]", 7), "[   7] [7   ]");
    EXPECT_EQ(base::Format("{0} {1}", true, Named{}), "True named");
}

// Integers and texts in their default form are written straight into the line; widths, format
// strings and the other kinds still take the general road. Both must give the same line.
TEST(Format, DefaultTextsOfIntegersAndTextsBesideLiterals) {
    // The last argument is itself "{}": argument text is copied as it is and never read as a
    // format.
    EXPECT_EQ(base::Format("<c>Send : {0} {1} {2} {3}</c>", std::string_view("Ping"), 1000, int64_t{-7}, "{}"),
              "<c>Send : Ping 1000 -7 {}</c>");
    // The extremes catch a writer that negates the smallest int64_t in its own type or passes the
    // largest uint64_t through a signed one. The empty string still takes its place and writes
    // nothing.
    EXPECT_EQ(base::Format("{0}|{1}|{2}|{3}", std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max(),
                           0, std::string()),
              "-9223372036854775808|18446744073709551615|0|");
    EXPECT_EQ(base::Format("a{0}b{{c}}{1}", std::string("{1}"), 'x'), "a{1}b{c}x");
    // uint8_t must print as the number 5, not as a character, and -1 in hex takes the width of its
    // own 32-bit type.
    EXPECT_EQ(base::Format("[{0,-3}|{1,3}|{2:00}|{3:X}]", "ab", uint8_t{5}, 7, int32_t{-1}), "[ab |  5|07|FFFFFFFF]");
    EXPECT_EQ(base::Format("{0} {1} {2}", false, 0.5f, 2.0), "False 0.5 2");
    // The first item is sound, yet the unclosed second one makes the whole call throw; no partial
    // line is returned.
    EXPECT_THROW(base::Format("text {0} then {1:", 1, 2), base::FormatError);
}

TEST(Format, DefaultNumberTexts) {
    EXPECT_EQ(base::Format("{0}", 1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(base::Format("{0}", 1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(base::Format("{0}", 2.5f), "2.5");
    EXPECT_EQ(base::Format("{0}", 100.0f), "100");
    // Plain notation still holds at 0.0001; one power of ten lower the exponent form starts, with
    // at least two exponent digits.
    EXPECT_EQ(base::Format("{0}", 0.00001), "1E-05");
    EXPECT_EQ(base::Format("{0}", 0.0001), "0.0001");
    EXPECT_EQ(base::Format("{0}", 1.5e20), "1.5E+20");
    EXPECT_EQ(base::Format("{0}", -0.25), "-0.25");
    EXPECT_EQ(base::Format("{0}", int64_t{-9000000000}), "-9000000000");
}

TEST(Format, BrokenFormatsRaise) {
    // With a single argument only index 0 exists, so "{1}" is refused like the malformed ones.
    for (const char* bad : {"{", "}", "{x}", "{0", "{0,}", "{1}"}) {
        EXPECT_THROW(base::Format(bad, 1), base::FormatError) << bad;
    }
}

}  // namespace

namespace {

// The text is formatted while the list is being built, so a FormatError in one entry ends the test
// before any entry is compared.
struct Case {
    std::string text;
    std::string expected;
};

void ExpectCases(const std::vector<Case>& cases) {
    // A failure is reported at this line, not at the entry, so the two printed strings are what
    // identifies the case.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

// 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass through one.
// 2.675 is stored slightly below its decimal value, but its 15 digits read 2.675 and round to
// 2.68. A negative that rounds to zero loses its minus: -0.04 gives "0.0".
TEST(FormatNumbers, ThousandsSeparatorsAndFixedPoint) {
    ExpectCases({
        {base::Format("{0:N0}", 1234567.0f), "1,234,567"},
        {base::Format("{0:N0}", 999), "999"},
        {base::Format("{0:N0}", -1234), "-1,234"},
        {base::Format("{0:N0}", int64_t{9007199254740993}), "9,007,199,254,740,993"},
        {base::Format("{0:N1}", 1234.56), "1,234.6"},
        {base::Format("{0:N1}", 2.45), "2.5"},
        {base::Format("{0:N1}", 0.05f), "0.1"},
        {base::Format("{0:N1}", -0.04), "0.0"},
        {base::Format("{0:N}", 1234), "1,234.00"},
        {base::Format("{0:N0}", 2.5), "3"},
        {base::Format("{0:N0}", -2.5), "-3"},
        {base::Format("{0:F1}", 9.95), "10.0"},
        {base::Format("{0:F1}", 3.0f), "3.0"},
        {base::Format("{0:F2}", 2.675), "2.68"},
        {base::Format("{0:F2}", 0.125f), "0.13"},
        {base::Format("{0:F0}", 0.4), "0"},
        {base::Format("{0:F}", 1), "1.00"},
        {base::Format("{0:F3}", 123456789.0), "123456789.000"},
        {base::Format("{0:E2}", 12345.678), "1.23E+004"},
        {base::Format("{0:e}", 0.0), "0.000000e+000"},
        {base::Format("{0:N1}", std::numeric_limits<double>::quiet_NaN()), "NaN"},
    });
}

// "N1" and "#,##0.0" (and the like) take the same digits and round them alike, but reach the text
// by separate walks; values next to every half at the last decimal, a display's countdown and
// numbers of every size must come out the same from both, floats and doubles.
TEST(FormatNumbers, FixedFormatsAgreeWithTheirCustomPatterns) {
    struct Pair {
        const char* standard;
        const char* custom;
    };
    const Pair pairs[] = {{"N1", "#,##0.0"}, {"F1", "0.0"}, {"N0", "#,##0"}, {"F2", "0.00"}, {"N3", "#,##0.000"}};
    std::vector<double> values = {0, -0.0, 0.05, 0.25, 2.45, 2.675, 9.95, 999999.95, 1e6 - 0.04, 1e6, 1e15, 1e-20};
    for (int k = -2000; k <= 2000; ++k) {
        // k = 24 gives 2.45, a half at one decimal. The neighbours on both sides differ from it in
        // the last bit, where two separate roundings would first disagree.
        const double half = (k + 0.5) / 10;
        values.insert(values.end(), {half, std::nextafter(half, 0.0), std::nextafter(half, 1e9)});
        const float halfFloat = static_cast<float>(half);
        values.insert(values.end(), {halfFloat, std::nextafter(halfFloat, 0.0f), std::nextafter(halfFloat, 1e9f)});
    }
    // A cooldown's seconds as a fixed-point count shows them.
    for (int64_t raw = 12 * 4096; raw > 0; raw -= 273) values.push_back(static_cast<float>(raw / 4096.0));
    // The seed is fixed, so a failure repeats on each run. It must not be 0, because shifts and
    // XORs would keep the state at 0 for good.
    uint64_t state = 88172645463325252u;
    for (int i = 0; i < 4000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Shifting by 11 leaves 53 bits, and dividing by 2^53 gives a value from 0 up to but not
        // including 1.
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;
        // Powers run from 10^-6 to 10^12, and odd turns are negative.
        values.push_back((i % 2 ? -1 : 1) * unit * std::pow(10.0, i % 19 - 6));
    }
    // The quick road a countdown calls straight, over a text it keeps, where it answers.
    std::string kept = "a longer text left from before";
    const auto expectQuick = [&](double v, const Pair& p, int digits) {
        const bool group = p.standard[0] == 'N';
        // QuickFixed may decline by returning false, and then there is nothing to compare. The
        // decimals come from the one digit after the letter, so "N3" asks for 3; a pair with
        // two-digit precision would be misread here.
        if (!base::QuickFixed(v, digits, p.standard[1] - '0', group, kept)) return;
        EXPECT_EQ(kept, base::FormatNumber(v, p.standard, digits)) << p.standard << " " << v;
    };
    for (const double v : values)
        for (const Pair& p : pairs) {
            EXPECT_EQ(base::FormatNumber(v, p.standard, 15), base::FormatNumber(v, p.custom, 15))
                << p.standard << " " << v;
            // The value goes through float and back to double, so the digit count of 7 is what
            // tells FormatNumber to treat it as a float.
            const double single = static_cast<float>(v);
            EXPECT_EQ(base::FormatNumber(single, p.standard, 7), base::FormatNumber(single, p.custom, 7))
                << p.standard << " " << single;
            expectQuick(v, p, 15);
            expectQuick(single, p, 7);
        }
}

TEST(FormatNumbers, PercentInTheInvariantCulture) {
    // The value is scaled by 100 before rounding: 0.005 becomes 0.5 and then 1. "P" puts a space
    // before the sign, unlike the custom pattern "0%".
    ExpectCases({
        {base::Format("{0:P0}", 0.25), "25 %"},
        {base::Format("{0:P0}", 0.5f), "50 %"},
        {base::Format("{0:P0}", 0.995f), "100 %"},
        {base::Format("{0:P0}", 0.005), "1 %"},
        {base::Format("{0:P1}", 0.255), "25.5 %"},
        {base::Format("{0:P1}", -0.125), "-12.5 %"},
        {base::Format("{0:P0}", 1234.5), "123,450 %"},
        {base::Format("{0:P}", 1), "100.00 %"},
    });
}

TEST(FormatNumbers, IntegerFormats) {
    // The precision is a minimum of digits: 123 is not cut by "00", and the minus is not counted,
    // so -7 with D3 is "-007".
    ExpectCases({
        {base::Format("GuideStep:{0:00}_{1:000}", 5, 7), "GuideStep:05_007"},
        {base::Format("{0:00}", 123), "123"},
        {base::Format("{0:D3}", 7), "007"},
        {base::Format("{0:D3}", -7), "-007"},
        {base::Format("{0:D}", 1234567), "1234567"},
        {base::Format("{0:X}", 255), "FF"},
        {base::Format("{0:x4}", 255), "00ff"},
        {base::Format("{0:X}", int32_t{-1}), "FFFFFFFF"},
        {base::Format("{0:X}", int64_t{-1}), "FFFFFFFFFFFFFFFF"},
        {base::Format("{0:X2}", uint8_t{10}), "0A"},
        {base::Format("{0:G}", int64_t{-42}), "-42"},
    });
}

TEST(FormatNumbers, CustomPatterns) {
    // Two commas after the last digit place divide by a million, so 1234567890 is 1234.56789 and
    // rounds to 1235. Sections split by semicolons serve positive, negative and zero; the negative
    // one writes no minus of its own. -0.01 rounds to zero at one decimal and so falls back to the
    // first section, giving "0.0" rather than "neg".
    ExpectCases({
        {base::Format("{0:0.###}", 9.98), "9.98"},
        {base::Format("{0:0.###}", 3.0), "3"},
        {base::Format("{0:0.###}", 1.23456), "1.235"},
        {base::Format("{0:0.###}", 0.0005), "0.001"},
        {base::Format("{0:0.###}", -0.0004), "0"},
        {base::Format("{0:0.###}", -1.5f), "-1.5"},
        {base::Format("{0:0.###}", 12), "12"},
        {base::Format("{0:0.00}", 2.5), "2.50"},
        {base::Format("{0:#,##0.00}", 1234567.891), "1,234,567.89"},
        {base::Format("{0:#,#}", 1234567), "1,234,567"},
        {base::Format("{0:0,,}", 1234567890), "1235"},
        {base::Format("{0:0%}", 0.25), "25%"},
        {base::Format("{0:#}", 0), ""},
        {base::Format("{0:#.##}", 0.5), ".5"},
        {base::Format("{0:0;(0);zero}", -5), "(5)"},
        {base::Format("{0:0;(0);zero}", 0), "zero"},
        {base::Format("{0:0.0;neg}", -0.01), "0.0"},
        {base::Format("{0:'#'0}", 5), "#5"},
        {base::Format("{0:\\#0 pts}", 5), "#5 pts"},
        {base::Format("{0:000.0}", 12345.67), "12345.7"},
    });
}

TEST(FormatNumbers, UnknownSpecifiersRaise) {
    // "D" and "X" are accepted for integers above but refused for floating-point values.
    EXPECT_THROW(base::Format("{0:D}", 1.5), base::FormatError);
    EXPECT_THROW(base::Format("{0:X}", 1.5f), base::FormatError);
    EXPECT_THROW(base::Format("{0:N100}", 1.5), base::FormatError);
    EXPECT_THROW(base::Format("{0:Q}", 1), base::FormatError);
    EXPECT_THROW(base::Format("{0:R}", 1.5), base::FormatError);
}

}  // namespace
