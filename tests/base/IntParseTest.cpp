/*
 * Pins three small text readers: ParseInt32, which takes blanks and a sign and reports why it
 * failed, ParseCount, which accepts bare digits up to a limit, and TrimBlanks. The tables pair
 * each text with its outcome, and the text is printed in quotes on failure so that blanks show.
 */
#include "base/IntParse.h"

#include <gtest/gtest.h>

namespace {

TEST(IntParse, ReadsAsTheRuntimeIntParseDoes) {
    using base::IntParse;
    // A malformed text outranks one that is too large: twenty nines followed by x is BadFormat, so
    // the reader must go on to the end after overflowing. Leading zeros do not count towards the
    // range.
    struct Case {
        const char* text;
        IntParse outcome;
        int32_t value;
    } cases[] = {
        {"0", IntParse::Ok, 0},
        {"42", IntParse::Ok, 42},
        {"007", IntParse::Ok, 7},
        {"  42\t", IntParse::Ok, 42},
        {"\r\n-42 \v\f", IntParse::Ok, -42},
        {"+42", IntParse::Ok, 42},
        {"-0", IntParse::Ok, 0},
        {"2147483647", IntParse::Ok, 2147483647},
        {"-2147483648", IntParse::Ok, INT32_MIN},
        {"+0002147483647", IntParse::Ok, 2147483647},
        {"2147483648", IntParse::OutOfRange, 0},
        {"-2147483649", IntParse::OutOfRange, 0},
        {"99999999999999999999999", IntParse::OutOfRange, 0},
        {"", IntParse::BadFormat, 0},
        {"   ", IntParse::BadFormat, 0},
        {"+", IntParse::BadFormat, 0},
        {"-", IntParse::BadFormat, 0},
        {"+-5", IntParse::BadFormat, 0},
        {"--5", IntParse::BadFormat, 0},
        {"- 5", IntParse::BadFormat, 0},
        {"5-", IntParse::BadFormat, 0},
        {"1 2", IntParse::BadFormat, 0},
        {"1.5", IntParse::BadFormat, 0},
        {"0x10", IntParse::BadFormat, 0},
        {"1e3", IntParse::BadFormat, 0},
        {"99999999999999999999x", IntParse::BadFormat, 0},
    };
    for (const Case& c : cases) {
        // Starting from 0, the check on failing texts shows that no partly read number is left
        // behind.
        int32_t value = 0;
        EXPECT_EQ(base::ParseInt32(c.text, value), c.outcome) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

TEST(IntParse, CountsAreDigitsOnlyUpToTheirLimit) {
    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"0", true},
        {"007", true},
        {"10000", true},
        {"10001", false},
        {"+5", false},
        {" 5", false},
        {"5 ", false},
        {"-0", false},
        {"", false},
        {"5x", false},
        {"99999999999999999999", false},
    };
    for (const Case& c : cases) {
        // -1 is no possible count, so finding it afterwards proves that a refused text left the
        // output untouched.
        int32_t value = -1;
        EXPECT_EQ(base::ParseCount(c.text, 10000, value), c.ok) << '"' << c.text << '"';
        if (!c.ok) {
            EXPECT_EQ(value, -1) << '"' << c.text << '"';
        }
    }
    // With the limit at INT32_MAX, the next number up does not fit the output type, so it must be
    // caught before it is narrowed.
    int32_t value = 0;
    EXPECT_TRUE(base::ParseCount("2147483647", INT32_MAX, value));
    EXPECT_EQ(value, INT32_MAX);
    EXPECT_FALSE(base::ParseCount("2147483648", INT32_MAX, value));
}

TEST(IntParse, TrimsOnlyBlanks) {
    // Blanks inside the text stay; only the two ends are cut.
    EXPECT_EQ(base::TrimBlanks(" \t a b \r\n"), "a b");
    EXPECT_EQ(base::TrimBlanks("   "), "");
    EXPECT_EQ(base::TrimBlanks("\xC2\xA0x"), "\xC2\xA0x");  // a no-break space is not a blank here
}

}  // namespace
