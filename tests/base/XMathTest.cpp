#include "base/XMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

namespace {

TEST(XMathTest, ToFloat) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"12.5", 12.5f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"-3.25", -3.25f},
        {"3.25-", -3.25f},
        {"1,5", 1.5f},
        {"+5", 0.5f},
        {"1.5.5", 2.0f},
        {"1e3", 1.3f},
        {"  7  ", 7.0f},
        {"\t\r\n8\n", 8.0f},
        {"\xC2\xA0"
         "9\xE3\x80\x80",
         9.0f},         // no-break and ideographic spaces are trimmed
        {"1 5", 1.5f},  // an inner space is a mark
        {"1\xC3\xA9"
         "5",
         1.5f},                     // so is a letter of two bytes
        {"16777217", 16777216.0f},  // the whole part accumulates in single precision
        {"0.1", 0.1f},
        {"0.3", 0.3f},
        {"123.456", 123.456f},
        {"", 0.0f},
        {"   ", 0.0f},
        {"abc", 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(XMath::ToFloat(c.text), c.value) << c.text;
}

TEST(XMathTest, ToFloatStepsInSinglePrecision) {
    // Each fractional digit is rounded to float on its own and added in float.
    float expected = 0.0f;
    expected = expected + static_cast<float>(1.0 / 10.0);
    expected = expected + static_cast<float>(2.0 / 100.0);
    expected = expected + static_cast<float>(3.0 / 1000.0);
    EXPECT_EQ(std::bit_cast<uint32_t>(XMath::ToFloat("0.123")), std::bit_cast<uint32_t>(expected));

    EXPECT_TRUE(std::signbit(XMath::ToFloat("-")));
    EXPECT_EQ(XMath::ToFloat("-"), 0.0f);

    // A digit far behind the mark: 9e-45 is a float subnormal; farther still it vanishes.
    EXPECT_EQ(XMath::ToFloat("." + std::string(44, '0') + "9"), static_cast<float>(9e-45));
    EXPECT_EQ(XMath::ToFloat("." + std::string(500, '0') + "9"), 0.0f);
    EXPECT_TRUE(std::isinf(XMath::ToFloat(std::string(60, '9'))));
}

}  // namespace
