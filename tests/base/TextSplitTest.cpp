/*
 * Runs one table of comma-separated texts through both splitters and compares the pieces, with
 * empty ones kept or left out.
 */
#include "base/TextSplit.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// The brackets tell one empty piece, "[]", from no pieces at all, "", and show that spaces stay in
// a piece.
std::string Joined(const std::vector<std::string_view>& pieces) {
    std::string out;
    for (auto p : pieces) out += "[" + std::string(p) + "]";
    return out;
}

TEST(TextSplit, KeepsOrSkipsEmptyPieces) {
    struct Case {
        const char* text;
        const char* kept;
        const char* skipped;
    } cases[] = {
        {"", "[]", ""},
        {"a", "[a]", "[a]"},
        {"a,,b", "[a][][b]", "[a][b]"},
        {",a,", "[][a][]", "[a]"},
        {" , ", "[ ][ ]", "[ ][ ]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(base::Split(c.text, ',')), c.kept) << c.text;
        EXPECT_EQ(Joined(base::SplitSkippingEmpty(c.text, ',')), c.skipped) << c.text;
    }
}

}  // namespace
