/*
 * Checks the escaping of text for display. The table pairs raw bytes with their expected text, and
 * the loop compares both the escaped text and its second escaping with that. Control bytes and
 * bytes that form no valid UTF-8 become a backslash, x and two capital hex digits. Quotes and
 * backslashes change only in QuoteText.
 */
#include "base/TextEscape.h"

#include <string>

#include <gtest/gtest.h>

TEST(TextEscape, ControlsAndBrokenUtf8BecomeVisibleEverythingElseStays) {
    struct Case {
        // A std::string, since one row holds a zero byte, where a plain C string would end.
        std::string text;
        const char* escaped;
    };
    const Case cases[] = {
        {"plain text, 1 * 2", "plain text, 1 * 2"},
        {"h\xC3\xA9ros \xE8\x8B\xB1\xE9\x9B\x84 \xF0\x9F\x8E\xAF",
         "h\xC3\xA9ros \xE8\x8B\xB1\xE9\x9B\x84 \xF0\x9F\x8E\xAF"},
        {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
        {std::string("a\0b\n\r\t\x7F", 7), "a\\x00b\\x0A\\x0D\\x09\\x7F"},
        {"csi \xC2\x9B"
         "2J, nbsp \xC2\xA0",
         "csi \\xC2\\x9B2J, nbsp \xC2\xA0"},  // C1 controls, not the letters after
        {"cut \xE8\x8B", "cut \\xE8\\x8B"},
        {"lone \x80 and \xFF", "lone \\x80 and \\xFF"},
        {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xC0\\xAF \\xE0\\x80\\xAF"},
        {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
        {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
        {"back\\slash \"q\"", "back\\slash \"q\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base::EscapeText(c.text), c.escaped);
        // Holds because a backslash already in the text is left as it is.
        EXPECT_EQ(base::EscapeText(base::EscapeText(c.text)), c.escaped) << "escaping twice changes nothing";
    }
    EXPECT_EQ(base::QuoteText("a\"b\\c\x1B"), "\"a\\\"b\\\\c\\x1B\"");
    EXPECT_EQ(base::QuotePath("data/\xFF.bin"), "\"data/\\xFF.bin\"");
}
