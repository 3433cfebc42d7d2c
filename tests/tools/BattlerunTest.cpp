// battlerun's command line: what is wrong is said, help goes to standard output, numbers are
// digits only, runs too large to finish are refused, and the last hash line comes once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"

namespace {

size_t Count(const std::string& text, const std::string& line) {
    size_t n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(Battlerun, BadArgumentsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames"}, "option --frames needs a value"},
        {{"--frames", "+5"}, "option --frames needs a whole number from 0 to 1000000, not \"+5\""},
        {{"--towers", " 5"}, "option --towers needs a whole number from 0 to 10000, not \" 5\""},
        {{"--seed", "-1"}, "option --seed needs a whole number from 0 to 2147483647, not \"-1\""},
        {{"--every", "0"}, "option --every needs a whole number from 1 to 2147483647, not \"0\""},
        {{"--monsters", "10000000"}, "option --monsters 10000000 is more than this tool runs (at most 10000)"},
        {{"--frames", "2000000"}, "option --frames 2000000 is more than this tool runs (at most 1000000)"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--frames", "1\x1B[2J"}, "option --frames needs a whole number from 0 to 1000000, not \"1\\x1B[2J\""},
    };
    for (const Case& c : cases) {
        const auto run = testsupport::RunProgram(BATTLERUN_BIN, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.err.starts_with("battlerun: " + c.says + "\nusage: battlerun ")) << run.err;
        EXPECT_EQ(run.out, "");
    }
    const auto help = testsupport::RunProgram(BATTLERUN_BIN, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("usage: battlerun ")) << help.out;
    EXPECT_EQ(help.err, "");
}

TEST(Battlerun, TheLastHashLineComesOnce) {
    // The last frame falls on the every-K lines.
    auto run = testsupport::RunProgram(BATTLERUN_BIN, {"--frames", "30", "--every", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Count(run.out, "hash "), 3u) << run.out;  // frames 0, 15 and 30
    EXPECT_EQ(Count(run.out, "frame 30 hash "), 1u) << run.out;
    // It does not: the end comes on a line of its own.
    run = testsupport::RunProgram(BATTLERUN_BIN, {"--frames", "31", "--every", "15"});
    EXPECT_EQ(Count(run.out, "frame 31 hash "), 1u) << run.out;
    EXPECT_EQ(Count(run.out, "hash "), 4u) << run.out;
    // The battle ends before the frames run out, on a frame that every frame prints.
    run = testsupport::RunProgram(BATTLERUN_BIN, {"--frames", "100000", "--every", "1"});
    const size_t result = run.out.find("result ");
    ASSERT_NE(result, std::string::npos) << run.out;
    const size_t last = run.out.rfind("frame ", result);
    const std::string lastLine = run.out.substr(last, run.out.find('\n', last) - last);
    EXPECT_EQ(Count(run.out, lastLine + "\n"), 1u) << lastLine;
}
