// The strict standard base64 reader: whole padded groups of the "+/" alphabet only, so a text
// that another tool wrapped, trimmed badly or wrote in the URL alphabet is refused, not guessed at.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Base64.h"

namespace {

std::vector<uint8_t> BytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST(Base64, ReadsOnlyWholePaddedGroupsOfTheStandardAlphabet) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;  // none: refused
    };
    const Case cases[] = {
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"+/+/", "\xfb\xff\xbf"},
        {"", std::nullopt},
        {"QUJ", std::nullopt},       // not a whole group
        {"QUJD\n", std::nullopt},    // a line break
        {" QUJD", std::nullopt},     // a blank
        {"QU=D", std::nullopt},      // padding inside
        {"Q===", std::nullopt},      // three padding characters
        {"QUJD====", std::nullopt},  // a group of padding alone
        {"-_-_", std::nullopt},      // the URL alphabet
        {"QUJD=RE=", std::nullopt},  // padding between groups
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto decoded = base64::Decode(c.text);
        if (!c.bytes) {
            EXPECT_FALSE(decoded.Ok());
            continue;
        }
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        EXPECT_EQ(*decoded, BytesOf(*c.bytes));
        EXPECT_EQ(base64::Encode(*decoded), c.text);
    }
}

}  // namespace
