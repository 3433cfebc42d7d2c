// The console's history: recording without repeats and at most ten lines, its file's escaping and
// reading, and the console's load of a file that is long, missing or damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "core/XFile.h"
#include "devtools/console/GMRecord.h"
#include "engine/Files.h"
#include "tests/devtools/console/ConsoleFixture.h"

namespace {

using consoletest::ConsoleFixture;
using Lines = std::vector<std::string>;

// Both ends are included, so Numbered(2, 11) gives ten lines, "AddGold 2" up to "AddGold 11"; a
// `from` above `to` gives an empty list.
Lines Numbered(int from, int to) {
    Lines lines;
    for (int i = from; i <= to; ++i) lines.push_back("AddGold " + std::to_string(i));
    return lines;
}

TEST(GMRecordTest, ALineMovesToTheEndAndTheLastTenStay) {
    GMRecord r;
    // The second "A" takes the first one out and goes to the end, so three records leave two
    // lines, B then A.
    for (const char* line : {"A", "B", "A"}) r.Record(line);
    EXPECT_EQ(r.CMDList, (Lines{"B", "A"}));
    // Recording the line that is already last changes nothing, neither order nor length.
    r.Record("A");
    EXPECT_EQ(r.CMDList, (Lines{"B", "A"}));
    r.Record("a");
    EXPECT_EQ(r.CMDList, (Lines{"B", "A", "a"})) << "compared exactly";

    GMRecord eleven;
    // Eleven different lines are one over the limit, so the oldest, "AddGold 1", falls out at the
    // front.
    for (const std::string& line : Numbered(1, 11)) eleven.Record(line);
    EXPECT_EQ(eleven.CMDList, Numbered(2, 11));
}

TEST(GMRecordTest, TheFileEscapesEveryUnitOutsidePrintableAsciiAndReadsBackEqual) {
    struct Case {
        std::string line;
        // The text expected between the quotes of the single list entry; the loop adds the object
        // and the quotes around it.
        std::string written;
    };
    // Quotes, backslashes and the five common control characters get short escapes, other units
    // four lower-case hex digits. A character above U+FFFF takes two escapes: U+1F600 less 0x10000
    // is 0xF600, whose upper ten bits give d83d and lower ten bits de00. The slash and the tilde
    // stay as they are.
    const std::vector<Case> cases = {
        {"AddGold 5", "AddGold 5"},
        {"say \"hi\" \\ there", R"(say \"hi\" \\ there)"},
        {"a\nb\rc\td\fe\bf", R"(a\nb\rc\td\fe\bf)"},
        {std::string("nul\x01\x7F", 5), R"(nul\u0001\u007f)"},
        {"添加100金币", R"(\u6dfb\u52a0100\u91d1\u5e01)"},
        {"é", R"(\u00e9)"},
        {"\xF0\x9F\x98\x80", R"(\ud83d\ude00)"},
        {"/~", "/~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        GMRecord r;
        r.Record(c.line);
        const std::string json = r.ToJson();
        EXPECT_EQ(json, "{\"CMDList\":[\"" + c.written + "\"]}");
        base::Result<GMRecord> back = GMRecord::FromJson(json);
        // An assertion and not an expectation, because the next line dereferences the result.
        ASSERT_TRUE(back) << back.Error();
        EXPECT_EQ(back->CMDList, r.CMDList);
    }
    // Bytes that are not UTF-8 are written as the replacement character, never as raw bytes.
    GMRecord bad;
    // The hex escape ends at FF because y is no hex digit, so the line is three bytes with the bad
    // one in the middle.
    bad.Record("x\xFFy");
    EXPECT_EQ(bad.ToJson(), R"({"CMDList":["x\ufffdy"]})");
    // Upper-case escapes and white space read as well.
    base::Result<GMRecord> upper = GMRecord::FromJson(R"( { "CMDList" : [ "\u6DFB", "b" ] } )");
    ASSERT_TRUE(upper) << upper.Error();
    EXPECT_EQ(upper->CMDList, (Lines{"添", "b"}));
}

TEST(GMRecordTest, OnlyAnObjectWithAListOfTextsIsAHistory) {
    struct Case {
        std::string text;
        bool ok;
        // Compared only when the text parses; the refused cases carry 0 as a filler.
        size_t lines;
    };
    // A missing list counts as an empty one and other keys are ignored, but one entry that is not
    // a text makes the whole history fail. Cut-off JSON, a raw byte that is not UTF-8 and half a
    // surrogate pair fail as well.
    const std::vector<Case> cases = {
        {R"({})", true, 0},
        {R"({"Other":1})", true, 0},
        {R"({"CMDList":[]})", true, 0},
        {R"({"CMDList":["a","b"]})", true, 2},
        {R"(["a"])", false, 0},
        {R"("a")", false, 0},
        {R"({"CMDList":"a"})", false, 0},
        {R"({"CMDList":["a",1]})", false, 0},
        {R"({"CMDList":[null]})", false, 0},
        {R"({"CMDList":["a")", false, 0},
        {"{\"CMDList\":[\"\xFF\"]}", false, 0},
        {R"({"CMDList":["\ud83d"]})", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        base::Result<GMRecord> r = GMRecord::FromJson(c.text);
        EXPECT_EQ(r.Ok(), c.ok) << r.Error();
        if (r) {
            EXPECT_EQ(r->CMDList.size(), c.lines);
        }
    }
    // A list longer than a hundred keeps its last hundred.
    GMRecord many;
    // The list is filled directly because Record would hold it to ten lines. Of the entries 0 to
    // 149 the reader drops the first fifty, leaving 50 to 149.
    for (int i = 0; i < 150; ++i) many.CMDList.push_back(std::to_string(i));
    base::Result<GMRecord> r = GMRecord::FromJson(many.ToJson());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->CMDList.size(), 100u);
    EXPECT_EQ(r->CMDList.front(), "50");
    EXPECT_EQ(r->CMDList.back(), "149");
}

TEST_F(ConsoleFixture, ATwelveLineFileLoadsWholeAndTheNextLineTrimsItToTen) {
    GMRecord twelve;
    twelve.CMDList = Numbered(1, 12);
    // Written before Start(), since that is when the console reads its history.
    ASSERT_TRUE(XFile::CreatePersisitentFile("gmrecord", twelve.ToJson()));
    GMSystem& console = Start();
    EXPECT_EQ(console.m_GMRecord.CMDList, Numbered(1, 12));
    ASSERT_TRUE(console.DoString("AddGold 13"));
    // Loading does not apply the limit of ten, recording does: twelve loaded lines and one new one
    // make thirteen, and the first three go.
    EXPECT_EQ(console.m_GMRecord.CMDList, Numbered(4, 13));
}

TEST_F(ConsoleFixture, AMissingFileIsAnEmptyHistoryAndTheHistoryIsWrittenWithItsMarkAtTheEnd) {
    base::LogCapture capture;
    GMSystem& console = Start();
    EXPECT_TRUE(console.m_GMRecord.CMDList.empty());
    // A missing file is a normal first start, so nothing in the log may mention it.
    EXPECT_FALSE(capture.Contains("gmrecord"));
    ASSERT_TRUE(console.DoString("AddGold 7"));
    kit.reset();
    // Read as raw bytes, so that the three-byte mark at the front is part of the comparison.
    auto bytes = engine::Files::ReadBytes(saves.File("gmrecord"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "\xEF\xBB\xBF{\"CMDList\":[\"AddGold 7\"]}");
}

TEST_F(ConsoleFixture, ADamagedFileGivesAnEmptyHistoryOneErrorLineAndACopyOfTheFile) {
    // Well-formed JSON whose second entry is a number; entries are counted from 0, so the error
    // must name entry 1.
    const std::string damaged = "{\"CMDList\":[\"AddGold 1\",42]}";
    ASSERT_TRUE(XFile::CreatePersisitentFile("gmrecord", damaged));
    // Taken from the disk and not from the string above, so the copy is compared with the bytes
    // the file really held.
    auto original = engine::Files::ReadBytes(saves.File("gmrecord"));
    ASSERT_TRUE(original);
    std::vector<std::string> errors;
    {
        // The capture covers only the console's start, and its error texts are copied out because
        // they are checked after it is gone.
        base::LogCapture capture;
        GMSystem& console = Start();
        EXPECT_TRUE(console.m_GMRecord.CMDList.empty());
        for (const auto& l : capture.Lines())
            if (l.level == base::LogLevel::Error) errors.push_back(l.text);
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gmrecord"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("entry 1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("gmrecord.corrupt"), std::string::npos) << errors[0];
    auto copy = engine::Files::ReadBytes(saves.File("gmrecord.corrupt"));
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, *original);
    // The next write replaces the damaged file; the copy stays.
    kit.reset();
    // The failed load left an empty history, so the file written over the damaged one holds an
    // empty list.
    EXPECT_EQ(XFile::LoadPersisitentFile("gmrecord"), R"({"CMDList":[]})");
    EXPECT_TRUE(engine::Files::Exists(saves.File("gmrecord.corrupt")));
}

}  // namespace
