// The content file: what the reader takes from it, what it refuses, and the writer's round trip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "tutorial/model/GuideFile.h"

namespace {

using tutorial::ReadGuideFile;
using tutorial::SameFileContent;
using tutorial::WriteGuideFile;

// Content chosen for its edges: an empty text among a step's values, a path outside ASCII, a guide
// with two triggers, one with nothing in it, and a hint of a kind the game's content does not
// build.
GuideConfig Sample() {
    GuideConfig c;
    GuideModel* g = c.NewGuide(1);
    g->SetTrigger(GuideTrigger::FirstGame);
    g->SetSkip(GuideSkip::PassPve, {101, 1});
    g->AddEvent(GuideEventType::Start, {GuideStartType::GuideMuseum});
    g->AddEvent(GuideEventType::Say2,
                {"npc", "", "t", "c", GuideVector3{}, GuideVector3{0, 180, 0}, GuideVector3{1, 1, 1}});
    // The second path is not ASCII, so the round trip also covers names that take several bytes in
    // UTF-8.
    g->AddEvent(GuideEventType::Hidden, {"UIRoot/A", "名字"});
    g = c.NewGuide(24);
    g->SetTrigger(GuideTrigger::FinishGuide, {6});
    g->SetTrigger(GuideTrigger::ButtonClick, {"UIRoot/UIpanel/PvePrepare/Window/Hor/ButtonFight"});
    g->AddEvent(GuideEventType::FollowTarget, {"UIRoot/A", "UIRoot/B"});
    c.NewGuide(25);  // no triggers, no steps
    c.unlockings.emplace_back(GuideUnlockingType::PassPve, 306, "UIRoot/Real", "UIRoot/Lock", "UI_Title3_lock");
    c.tipings.emplace_back(GuideTipsType::FinishGuide, std::initializer_list<GuideValue>{6, 11, "UIRoot/Hint"});
    // Built empty and then given its kind by hand, because the constructor that takes a kind
    // leaves tips_t at 0.
    c.tipings.emplace_back();
    c.tipings.back().tips_t = 1;
    return c;
}

// Checks the reader against the writer, and SameFileContent against both: the fields are also
// compared one at a time, so a comparison that overlooked one of them would show.
TEST(GuideFile, WrittenContentReadsBackFieldByField) {
    const GuideConfig original = Sample();
    auto text = WriteGuideFile(original);
    ASSERT_TRUE(text) << text.Error();
    auto read = ReadGuideFile(*text);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_TRUE(SameFileContent(original, *read));
    ASSERT_EQ(read->guides.size(), 3u);
    EXPECT_EQ(read->guides[0].steps, original.guides[0].steps);
    EXPECT_EQ(read->guides[1].triggers_p, original.guides[1].triggers_p);
    EXPECT_EQ(*read->names, *original.names);
    EXPECT_EQ(read->unlockings, original.unlockings);
    EXPECT_EQ(read->tipings, original.tipings);
    for (const GuideModel& g : read->guides) {
        // Pointer equality matters here: with a copy per guide, a key added through one guide
        // would be missing for the others.
        EXPECT_EQ(g.names.get(), read->names.get());  // the file's list, shared
        EXPECT_EQ(g.step_id, 1);                      // not in the file
        EXPECT_EQ(g.split_char, ",");
    }
    // Nothing of the building state comes from a file.
    EXPECT_EQ(read->g, nullptr);
    EXPECT_TRUE(read->guide_ids.empty());

    // The content is moved out, so read must not be used from here on.
    GuideConfig changed = std::move(*read);
    // One character in one step has to be enough for the comparison to fail.
    changed.guides[0].steps[1].p += "|";
    EXPECT_FALSE(SameFileContent(original, changed));
}

// Members the reader does not know, "later" and "version", are passed over, and whitespace around
// the object is accepted.
TEST(GuideFile, AbsentKeysKeepTheConstructedValues) {
    base::SetLogEcho(false);
    auto read = ReadGuideFile(
        " \r\n\t{\"guides\": [{\"id\": 7, \"steps\": [{\"s\": 1, \"t\": 3}], \"later\": {\"x\": [1]}},"
        " {\"id\": 8}],"
        " \"tipings\": [{\"tips_t\": 1, \"tips_p\": \"1,2,x\"}], \"unlockings\": [{}], \"version\": 3}\n ");
    base::SetLogEcho(true);
    ASSERT_TRUE(read) << read.Error();
    ASSERT_EQ(read->guides.size(), 2u);
    const GuideModel& seven = read->guides[0];
    EXPECT_EQ(seven.id, 7);
    // The step has no "p", so its parameter stays the empty text.
    EXPECT_EQ(seven.steps, (std::vector<GuideEvent>{{1, 3, ""}}));
    EXPECT_TRUE(seven.triggers.empty());
    EXPECT_EQ(seven.skip, 0);
    const GuideModel& eight = read->guides[1];
    EXPECT_TRUE(eight.steps.empty());
    EXPECT_EQ(eight.step_id, 1);
    EXPECT_TRUE(read->names->empty());
    // An empty object still counts as an entry, with the values a new GuideUnlocking has.
    EXPECT_EQ(read->unlockings, std::vector<GuideUnlocking>{GuideUnlocking{}});
    // A hint of another kind is kept as read; applying hints passes over it.
    ASSERT_EQ(read->tipings.size(), 1u);
    EXPECT_EQ(read->tipings[0].tips_t, 1);
    EXPECT_EQ(read->tipings[0].tips_p, "1,2,x");
}

// One bad member refuses the file as a whole, and the error gives the path to it with indexes from
// 0, so it can be found in a long file.
TEST(GuideFile, RefusesTheWholeFileNamingTheMember) {
    // guides[3].steps[7].t holds a text.
    std::string deep = "{\"guides\": [{}, {}, {}, {\"steps\": [";
    // Seven good steps come first, which puts the faulty one at index 7.
    for (int i = 0; i < 7; ++i) deep += "{\"t\": 1}, ";
    deep += "{\"t\": \"1\"}]}]}";
    // The id rows sit just outside the limits: 2147483648 and -2147483649 are integers one step
    // past 32 bits and get the range message. 18446744073709551616, one past the largest unsigned
    // 64-bit number, is reported as no integer, as 1.0 is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {deep, "guides[3].steps[7].t: not an integer"},
        {"[]", "the file: not an object"},
        {"{\"guides\": {}}", "guides: not a list"},
        {"{\"guides\": [1]}", "guides[0]: not an object"},
        {"{\"guides\": [{\"id\": 2147483648}]}", "guides[0].id: 2147483648 is outside 32 bits"},
        {"{\"guides\": [{\"id\": -2147483649}]}", "guides[0].id: -2147483649 is outside 32 bits"},
        {"{\"guides\": [{\"id\": 1.0}]}", "guides[0].id: not an integer"},
        {"{\"guides\": [{\"id\": 18446744073709551616}]}", "guides[0].id: not an integer"},
        {"{\"guides\": [{\"triggers\": [0, true]}]}", "guides[0].triggers[1]: not an integer"},
        {"{\"guides\": [{\"triggers_p\": [null]}]}", "guides[0].triggers_p[0]: not a text"},
        {"{\"guides\": [{\"skip_p\": 3}]}", "guides[0].skip_p: not a text"},
        {"{\"guides\": [{\"steps\": [{\"p\": [\"0\"]}]}]}", "guides[0].steps[0].p: not a text"},
        {"{\"names\": [\"a\", 1]}", "names[1]: not a text"},
        {"{\"unlockings\": [{\"unlock_p\": \"306\"}]}", "unlockings[0].unlock_p: not an integer"},
        {"{\"tipings\": [{\"tips_p\": 5}]}", "tipings[0].tips_p: not a text"},
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        auto read = ReadGuideFile(text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.Error(), error);
    }
    // Not JSON: the parser's reason on one line, after the member it was reading.
    const std::vector<std::pair<std::string, std::string>> notJson = {
        {"", "not JSON: parse error at line 1, column 1"},
        {"   ", "not JSON: parse error at line 1, column 1"},
        {"{", "not JSON: parse error at line 1, column 2"},
        {"{\"guides\": [{}, {\"steps\": [{\"s\": 1e400}]}]}", "guides[1].steps[0].s: not JSON: number overflow"},
        {"{\"names\": [\"a\", \"\x1B\"]}", "names[1]: not JSON: parse error at line 1, column 18"},
    };
    for (const auto& [text, error] : notJson) {
        SCOPED_TRACE(text);
        auto read = ReadGuideFile(text);
        ASSERT_FALSE(read);
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
        EXPECT_EQ(read.Error().rfind(error, 0), 0u) << read.Error();
        // The last row's input holds a raw escape byte, which must not come back in the message; a
        // newline would break the one-line form.
        EXPECT_EQ(read.Error().find_first_of("\n\x1B"), std::string::npos) << read.Error();
    }
}

// The byte 0xFF cannot occur in UTF-8. The step takes it without complaint, so the writer is where
// it is caught, and the error names the guide and step and shows the byte in escaped form.
TEST(GuideFile, WriterRefusesATextJsonCannotHold) {
    GuideConfig c;
    c.NewGuide(1)->AddEvent(GuideEventType::PlaySound, {"bad \xFF"});
    auto text = WriteGuideFile(c);
    ASSERT_FALSE(text);
    EXPECT_EQ(text.Error(), "guides[0].steps[0].p: not UTF-8 text: \"bad \\xFF\"");
}

}  // namespace
