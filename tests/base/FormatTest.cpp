#include "base/Format.h"

#include <gtest/gtest.h>

namespace {

struct Named {
    std::string ToString() const { return "named"; }
};

TEST(Format, PositionalArgumentsAndEscapes) {
    EXPECT_EQ(base::Format("GetItemByid failed, id: {0}", 1011), "GetItemByid failed, id: 1011");
    EXPECT_EQ(base::Format("{1}/{0}", 3, 10), "10/3");
    EXPECT_EQ(base::Format("{0}{0}", "ab"), "abab");
    EXPECT_EQ(base::Format("{{{0}}}", 5), "{5}");
    EXPECT_EQ(base::Format("[{0,4}] [{0,-4}]", 7), "[   7] [7   ]");
    EXPECT_EQ(base::Format("{0} {1}", true, Named{}), "True named");
}

TEST(Format, DefaultNumberTexts) {
    EXPECT_EQ(base::Format("{0}", 1.0f / 3.0f), "0.3333333");
    EXPECT_EQ(base::Format("{0}", 1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(base::Format("{0}", 2.5f), "2.5");
    EXPECT_EQ(base::Format("{0}", 100.0f), "100");
    EXPECT_EQ(base::Format("{0}", 0.00001), "1E-05");
    EXPECT_EQ(base::Format("{0}", 0.0001), "0.0001");
    EXPECT_EQ(base::Format("{0}", 1.5e20), "1.5E+20");
    EXPECT_EQ(base::Format("{0}", -0.25), "-0.25");
    EXPECT_EQ(base::Format("{0}", int64_t{-9000000000}), "-9000000000");
}

TEST(Format, BrokenFormatsRaise) {
    for (const char* bad : {"{", "}", "{x}", "{0", "{0,}", "{1}"}) {
        EXPECT_THROW(base::Format(bad, 1), base::FormatError) << bad;
    }
}

}  // namespace
