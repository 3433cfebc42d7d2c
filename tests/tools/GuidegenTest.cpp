// guidegen as a program: guide files become the building calls of the content, guides in
// ascending id; a fault ends with its file and line, exit 1 and no output file.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileRead.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one guidegen call: the exit code and messages in `run`, and the text of the file
// it wrote, read back before the next call can remove it.
struct Generated {
    testsupport::ProgramRun run;
    std::string source;  // empty when nothing was written
};

// Writes the files (name, text) and runs guidegen over them in that order.
Generated Generate(const testsupport::TempFolder& dir, const std::vector<std::pair<std::string, std::string>>& files) {
    // Nothing here makes the gen folder, so in a new temporary folder the program has to create it
    // itself.
    const std::string out = dir.File("gen/GuideSteps.cpp");
    // Output left by an earlier call in the same folder must not pass for the output of this one.
    fs::remove(out);
    std::vector<std::string> args = {"--out", out};
    for (const auto& [name, text] : files) {
        // The stream closes at the end of the statement, so each file is complete before the
        // program starts. Binary mode keeps the line breaks as given, and the line numbers in the
        // messages count on them.
        std::ofstream(dir.File(name), std::ios::trunc | std::ios::binary) << text;
        args.push_back(dir.File(name));
    }
    Generated g{testsupport::RunProgram(GUIDEGEN_BIN, args), ""};
    // The file and not the exit code decides, so a run that fails but still writes something shows
    // up as a non-empty source.
    if (fs::exists(out)) g.source = base::ReadFileText(out).Value();
    return g;
}

const char* const kGood = R"(# two guides, the later id first
guide 24
trigger FinishGuide 6
trigger ButtonClick "UIRoot/A \"quoted\" \\ #not a comment"
skip PassPve 102, 1
1 SavePoint
2 Wait CloseUI, ScenesLoad   # a panel by name
3-5 Say2 "", "", "Story_Player", "Line", (0, 0, 0), (0.5, -1, 2), (1, 1, 1)
6 Free 0.35
guide 11
trigger OpenedUI Tech
1 Start EnableBackKey, false
)";

}  // namespace

TEST(GuidegenProgram, WritesTheCallsOfEveryGuideInAscendingId) {
    testsupport::TempFolder dir;
    const Generated g = Generate(dir, {{"a.guide", kGood}});
    ASSERT_EQ(g.run.exitCode, 0) << g.run.err;
    EXPECT_EQ(g.run.err, "");
    // The temporary file beside the output has to be gone after a good run as well as after a
    // failed one.
    EXPECT_FALSE(fs::exists(dir.File("gen/GuideSteps.cpp.tmp")));
    // Guide 11 is made first; the fold becomes the right box's In, the Say2 and its Out.
    const size_t g11 = g.source.find("{Op::NewGuide, 11,"), g24 = g.source.find("{Op::NewGuide, 24,");
    ASSERT_NE(g11, std::string::npos);
    ASSERT_NE(g24, std::string::npos);
    EXPECT_LT(g11, g24);
    // Text is escaped again for C++, which is why the quotes and backslashes look as they do in
    // the guide. 0.35 comes out as 0.349999994f: nine digits are enough to give the same float
    // back.
    for (const char* part : {"\"UIRoot/A \\\"quoted\\\" \\\\ #not a comment\"", "\"UIRoot/Guide/Dialogue_right\"",
                             "\"In\"", "\"Out\"", "{Kind::Vector3, 0, 0.5f, -1.0f, 2.0f, nullptr}",
                             "{Kind::Decimal, 0, 0.349999994f, 0, 0, nullptr}", "{Op::Event, 19,"})
        EXPECT_NE(g.source.find(part), std::string::npos) << part;
}

TEST(GuidegenProgram, RefusesABrokenFileWithItsLineAndWritesNothing) {
    struct Case {
        const char* text;
        const char* error;  // after "FILE:"
    };
    const Case cases[] = {
        {"guide 1\n1 SavePoint\n3 SavePoint\n", "3: step 3 out of sequence: guide 1 expects step 2"},
        {"guide 1\n2 SavePoint\n", "2: step 2 out of sequence: guide 1 expects step 1"},
        {"guide 1\n1-2 Say \"\", \"\", \"a\", \"b\"\n", "2: a step range spans three steps (1-3)"},
        {"guide 1\n1-3 Free 1\n", "2: a step range shows a Say or Say2, not Free"},
        {"guide 1\n1 Jump\n", "2: unknown step kind Jump"},
        {"guide 1\n1 Wait Sleep\n", "2: unknown Wait sub-kind Sleep"},
        {"guide 1\n1 Start\n", "2: Start needs its sub-kind first"},
        {"guide 1\ntrigger WhenReady\n", "2: unknown trigger WhenReady"},
        {"guide 1\nskip Never 1\n", "2: unknown skip Never"},
        {"guide 1\n1 Wait OpenUI, Nowhere\n", "2: Wait: unknown panel Nowhere"},
        {"guide 1\ntrigger OpenedUI Nowhere\n", "2: trigger OpenedUI: unknown panel Nowhere"},
        {"guide 1\n1 Free Fast\n", "2: Free: value 0 is the name Fast, which no position here takes"},
        {"guide 1\n1 Free \"3\"\n", "2: Free: value 0 is a text, a decimal is read there"},
        {"guide 1\n1 Start EnableBackKey, 1\n", "2: Start: value 1 is an integer, a boolean is read there"},
        {"guide 1\n1 Free 1, 2\n", "2: Free: 1 value is read, 2 given"},
        {"guide 1\n1 Wait CreateTourist, 1, 2\n", "2: Wait: 4 values are read, 3 given"},
        {"guide 1\n1 SavePoint 5\n", "2: SavePoint: 0 values are read, 1 given"},
        {"guide 1\ntrigger FinishGuide\n", "2: trigger FinishGuide: 1 value is read, 0 given"},
        {"guide 1\nskip PassPve 101\n", "2: skip PassPve: 2 values are read, 1 given"},
        {"guide 1\nguide 2\nguide 1\n", "3: guide 1 is defined twice (first at "},
        {"guide 1\nskip PassPve 101, 1\nskip PassPve 102, 1\n", "3: a second skip for guide 1"},
        {"guide 1\n1 SavePoint\ntrigger FirstGame\n", "3: a trigger after the guide's steps"},
        {"1 SavePoint\n", "1: a step before the first guide line"},
        {"guide 1\n1 Show \"UIRoot/A\n", "2: a text without its closing quote"},
        {"guide 1\n1 Show \"a\\n\"\n", "2: unknown escape \\n in a text"},
        {"guide 1\n1 Move \"a\", (1, 2, 3, 4)\n", "2: a vector has 2 or 3 coordinates, not 4"},
        {"guide 1\n1 Move \"a\", (1, 2\n", "2: malformed vector"},
        {"guide 1\n1 Free 1.\n", "2: malformed number"},
        {"guide 1\n1 Free 3x\n", "2: malformed number"},
        {"guide 1\n1 Wait WaveEnd, 99999999999\n", "2: the number 99999999999 is out of range"},
        {"guide 1\n1 Show \"a\" \"b\"\n", "2: a comma is expected at \"\"b\"\""},
        {"guide x\n", "1: a guide line holds one guide id, a positive integer"},
        {"guide 1\nstep 1\n", "2: unknown line \"step\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new folder for each case, so no output or temporary file of another case can be found
        // in it.
        testsupport::TempFolder dir;
        // The good file comes first and has no fault, yet nothing of it may be written: one broken
        // file stops the whole output. Its ids 11 and 24 do not clash with the 1 and 2 of the
        // broken ones.
        const Generated g = Generate(dir, {{"good.guide", kGood}, {"bad.guide", c.text}});
        EXPECT_EQ(g.run.exitCode, 1);
        // rfind with position 0 can match at the start only, so 0 means that the message begins
        // with this text. Some rows give just the beginning, such as "(first at ", as the path
        // behind it changes with the folder.
        EXPECT_EQ(g.run.err.rfind(dir.File("bad.guide") + ":" + c.error, 0), 0u) << g.run.err;
        EXPECT_TRUE(g.source.empty());
        EXPECT_FALSE(fs::exists(dir.File("gen/GuideSteps.cpp.tmp")));
    }
}

TEST(GuidegenProgram, AGuideIdOfAnotherFileCountsAsGivenTwice) {
    testsupport::TempFolder dir;
    const Generated g = Generate(dir, {{"a.guide", kGood}, {"b.guide", "# again\n\nguide 11\n"}});
    EXPECT_EQ(g.run.exitCode, 1);
    // The whole output is compared, so this is the only message. The order of the arguments
    // decides which file is the first: a.guide is read before b.guide.
    EXPECT_EQ(g.run.err,
              dir.File("b.guide") + ":3: guide 11 is defined twice (first at " + dir.File("a.guide") + ":10)\n");
    EXPECT_TRUE(g.source.empty());
}
