// The building calls of the guide content and the parameter texts of the step kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "core/ui/UIPanel.h"
#include "tutorial/model/GuideConfig.h"

namespace {

using E = GuideEventType;
using V2 = GuideVector2;
using V3 = GuideVector3;

// Turns the log echo off for as long as it lives, while capture still collects the lines, so a
// test can provoke errors and then read them. The destructor turns the echo on without looking at
// its earlier state.
struct QuietLog {
    QuietLog() { base::SetLogEcho(false); }
    ~QuietLog() { base::SetLogEcho(true); }
    base::LogCapture capture;
    // The error lines written so far, one per line.
    std::string Errors() const {
        // Lines of other levels are left out, so an empty result says that no error was logged,
        // not that nothing was.
        std::string out;
        for (const auto& line : capture.Lines())
            if (line.level == base::LogLevel::Error) out += line.text + "\n";
        return out;
    }
};

// Follows one guide from creation to its stored form: each call appends to the guide, and the
// config behind it collects the names and the guide id.
TEST(GuideBuilding, FirstGuideOfAFreshConfig) {
    GuideConfig c;
    GuideModel* g = c.NewGuide(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(c.g, g);
    g->SetTrigger(GuideTrigger::FirstGame);
    g->SetSkip(GuideSkip::PassPve, {101, 1});
    g->AddEvent(E::Start, {GuideStartType::GuideMuseum});
    g->AddEvent(E::Hidden, {"UIRoot/A", "UIRoot/B"});

    // A trigger without values still adds an empty text, so triggers and triggers_p keep the same
    // length and one index serves both.
    EXPECT_EQ(g->triggers, std::vector<int32_t>{0});
    EXPECT_EQ(g->triggers_p, std::vector<std::string>{""});
    EXPECT_EQ(g->skip, 1);
    EXPECT_EQ(g->skip_p, "101,1");
    // A step is its number, its kind and its parameter text. Start (23) writes the sub-kind 29
    // with no comma after it as no values follow; Hidden (1) writes the keys 0 and 1 of its two
    // paths, not the paths.
    EXPECT_EQ(g->steps, (std::vector<GuideEvent>{{1, 23, "29"}, {2, 1, "0,1"}}));
    // step_id is the number the next step will get, so it stands at 3 after two steps.
    EXPECT_EQ(g->step_id, 3);
    EXPECT_EQ(*c.names, (std::vector<std::string>{"UIRoot/A", "UIRoot/B"}));
    EXPECT_EQ(c.guide_ids, std::vector<int32_t>{1});
}

// A path's key is its index in the names list. A path seen before gives its old index back, and a
// new one is appended, which is why the list must be shared and must not be reordered once steps
// refer to it.
TEST(GuideBuilding, KeysAreSharedByEveryGuideAndStepsCountPerGuide) {
    GuideConfig c;
    GuideModel* first = c.NewGuide(1);
    first->AddEvent(E::Click, {"a"});
    first->AddEvent(E::Click, {"b"});
    first->AddEvent(E::Click, {"c"});
    first->AddEvent(E::Click, {"a"});
    first->AddEvent(E::Hidden, {"a", "b", "c"});
    first->AddEvent(E::Hidden, {"b"});
    GuideModel* second = c.NewGuide(2);
    second->AddEvent(E::Show, {"c", "d"});

    std::vector<std::string> p;
    for (const GuideEvent& s : first->steps) p.push_back(s.p);
    // The fourth step names "a" again and gets 0, not 3; Hidden joins the keys in the order its
    // paths were given.
    EXPECT_EQ(p, (std::vector<std::string>{"0", "1", "2", "0", "0,1,2", "1"}));
    // The second guide counts its steps from 1 again, yet "c" keeps key 2 from the first guide and
    // "d" takes the next free one, 3.
    EXPECT_EQ(second->steps, (std::vector<GuideEvent>{{1, 2, "2,3"}}));
    EXPECT_EQ(*c.names, (std::vector<std::string>{"a", "b", "c", "d"}));
    // One list, not copies.
    EXPECT_EQ(first->names.get(), c.names.get());
    EXPECT_EQ(second->names.get(), c.names.get());
    EXPECT_EQ(c.guides.size(), 2u);
    EXPECT_EQ(&c.guides.front(), first);  // the first guide did not move when the second came
}

// One step on a fresh guide of a fresh config: its parameter, the names list afterwards, and a
// piece of the error line it logs ("" for none).
struct StepCase {
    // Shown by SCOPED_TRACE when a row fails; it takes no part in the check.
    const char* what;
    // A plain number instead of the enum, so that the table can also hold a kind past the last
    // one, such as 51.
    int32_t kind;
    std::vector<GuideValue> values;
    std::string p;
    std::vector<std::string> names;
    std::string error;
};

// Each row pins the exact text one kind stores, because kinds differ in separator: "0,1" for
// Hidden, "0|1|..." for a follow. Vectors are written with one decimal per coordinate, booleans as
// True or False, and a whole float such as 3.0f as "3".
TEST(GuideBuilding, StepParameters) {
    const V3 zero{};
    const std::vector<StepCase> cases = {
        {"no values", 0, {}, "", {}, ""},
        {"follow without offset", 9, {"k", "k"}, "0|0|(0.0, 0.0, 0.0)", {"k"}, ""},
        {"follow with offset", 10, {"f", "t", V3{1, -2, 0.5f}}, "0|1|(1.0, -2.0, 0.5)", {"f", "t"}, ""},
        {"say rounds as the runtime",
         18,
         {"npc", "talk", "title", "content", V3{-0.2f, -0.2f, -0.15f}, V3{13.75f, 1.8f, 13.2f}, V3{1, 150, 0}},
         "npc|talk|title|content|(-0.2, -0.2, -0.2)|(13.8, 1.8, 13.2)|(1.0, 150.0, 0.0)",
         {},
         ""},
        {"move tween", 12, {"o", V3{1, 2, 3}, 0.25}, "0|(1.0, 2.0, 3.0)|0.25", {"o"}, ""},
        {"play anim", 13, {"box", "In", ""}, "0,In,", {"box"}, ""},
        {"play music", 14, {"name", true}, "name,True", {}, ""},
        {"free whole", 16, {3.0f}, "3", {}, ""},
        {"free from an integer", 16, {3}, "3", {}, ""},
        {"free half", 16, {0.5}, "0.5", {}, ""},
        {"switch scene", 17, {false}, "False", {}, ""},
        {"camera", 26, {V3{7, 4.25f, 12}}, "(7.0, 4.3, 12.0)", {}, ""},
        // Each float lies just below its half (0.449999988...): 7 digits first, then one decimal.
        {"coordinates to 7 digits first", 43, {V3{0.45f, -0.35f, 1.05f}}, "(0.5, -0.4, 1.1)", {}, ""},
        {"open panel", 27, {UIPanel::Tech}, "33", {}, ""},
        {"create obj enters all four", 29, {"tpl", "ref", "1", "2"}, "0,1,2,3", {"tpl", "ref", "1", "2"}, ""},
        {"spawn boss", 31, {104, 3}, "104|3", {}, ""},
        {"assist move", 36, {2, 7, 4}, "2|7|4", {}, ""},
        {"lock pve", 38, {2}, "2", {}, ""},
        {"text", 42, {"label", "UI_Key"}, "0,UI_Key", {"label"}, ""},
        {"spawn helper", 44, {2, 7}, "2|7", {}, ""},
        {"empty parent gets a key", 45, {"Effect", "", zero}, "Effect|0|(0.0, 0.0, 0.0)", {""}, ""},
        {"ui to world", 49, {"ui", "world", V3{0, 1, 0}, "cam"}, "0|1|(0.0, 1.0, 0.0)|2", {"ui", "world", "cam"}, ""},
        {"event point", 50, {"g1001"}, "g1001", {}, ""},
        {"past the last kind", 51, {"x"}, "", {}, ""},
        {"wait battle end", 22, {GuideWaitType::BattleEnd}, "0", {}, ""},
        {"wait pass pve", 22, {GuideWaitType::PassPve, 101, 1}, "11,101,1", {}, ""},
        {"wait tourist", 22, {GuideWaitType::CreateTourist, 1, 13, 10}, "18,1,13,10", {}, ""},
        {"wait panel", 22, {GuideWaitType::CloseUI, UIPanel::Tech}, "2,33", {}, ""},
        {"wait past the last", 22, {19, 5}, "", {}, ""},
        {"start flag", 23, {GuideStartType::EnableBackKey, false}, "25,False", {}, ""},
        {"start cells", 23, {GuideStartType::ForbidBuildStart, V2{6, 8}, V2{6, 9}}, "14,(6.0, 8.0)|(6.0, 9.0)", {}, ""},
        {"start no cells", 23, {GuideStartType::ForbidBuildStart}, "14,", {}, ""},
        {"start pointer",
         23,
         {GuideStartType::ForceSelectTower, "UIRoot/Guide/Tip", 0, 0, 25, -180},
         "26,0,0,0,25,-180",
         {"UIRoot/Guide/Tip"},
         ""},
        {"start two", 23, {GuideStartType::GuideBattlePve, 1, 1}, "0,1,1", {}, ""},
        {"start past the last", 23, {35}, "", {}, "type35  35"},
        {"loop hero skill", 24, {GuideWhileStarType::HeroSkill, 5}, "0|", {}, ""},
        {"loop cells", 24, {GuideWhileStarType::ForbidBuild, V2{1, 1}}, "1|(1.0, 1.0)", {}, ""},
        {"loop stars", 24, {GuideWhileStarType::PassPveByStar, 105, 3}, "2|105|3", {}, ""},
        {"loop past the last", 24, {3, 1}, "", {}, ""},
        // Values that do not fit: logged, the step is kept with nothing, and no path is entered.
        {"too few", 18, {"npc", "talk", "title", "content", zero, zero}, "", {}, "guide 1 step 1 (Say): 7 values"},
        {"no offset and no target", 9, {"k"}, "", {}, "(FollowTarget): 2 values are read, 1 given"},
        {"wrong type", 11, {"o", V2{1, 2}}, "", {}, "(Move): value 1 is a 2-vector, a 3-vector is read"},
        {"wrong sub-kind values", 22, {GuideWaitType::PassPve, 101}, "", {}, "(Wait): 3 values are read, 2 given"},
        {"path not a text", 1, {"a", 4}, "", {}, "(Hidden): value 1 is an integer"},
        {"no sub-kind", 23, {}, "", {}, "(Start): 1 value is read, 0 given"},
        {"sub-kind not a number", 22, {"0"}, "", {}, "(Wait): value 0 is a text"},
        {"flag not a boolean", 23, {GuideStartType::BattlePause, 1}, "", {}, "value 1 is an integer, a boolean"},
    };
    // Config and guide are new in each pass, so keys start from 0 and the step number is 1
    // whatever the rows before did.
    for (const StepCase& k : cases) {
        SCOPED_TRACE(k.what);
        // Made inside the loop so that one row's errors cannot satisfy or spoil the check of the
        // next.
        QuietLog log;
        GuideConfig c;
        GuideModel* g = c.NewGuide(1);
        g->AddEvent(static_cast<GuideEventType>(k.kind), k.values);
        // Refused values still leave one step behind. The check is an ASSERT because steps[0] is
        // read next.
        ASSERT_EQ(g->steps.size(), 1u);
        EXPECT_EQ(g->steps[0], (GuideEvent{1, k.kind, k.p}));
        // For a refused row this shows that the values are checked before a path is entered:
        // Hidden with "a" and 4 leaves the list empty although "a" alone would fit.
        EXPECT_EQ(*c.names, k.names);
        // The empty case needs its own branch: searching for "" succeeds in any text, so an
        // unexpected error would go unnoticed.
        if (k.error.empty()) {
            EXPECT_EQ(log.Errors(), "");
        } else {
            EXPECT_NE(log.Errors().find(k.error), std::string::npos) << log.Errors();
        }
    }
}

// Triggers pile up on one guide in the order of the calls, each with its parameter text at the
// same index.
TEST(GuideBuilding, TriggerParameters) {
    QuietLog log;
    GuideConfig c;
    GuideModel* g = c.NewGuide(5);
    g->SetTrigger(GuideTrigger::ButtonClick, {"UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"});
    g->SetTrigger(GuideTrigger::OpenedUI, {UIPanel::Tech});
    g->SetTrigger(GuideTrigger::FinishGuide, {9});
    // This kind reads no values, so the two given are dropped and its text stays empty.
    g->SetTrigger(GuideTrigger::ClickPvp, {1, "ignored"});
    g->SetTrigger(GuideTrigger::PveBatleEnd, {"31"});  // refused: logged, kept with nothing
    // The refused trigger keeps its place and its kind, 6, with an empty text; leaving it out
    // would shift the two lists against each other.
    EXPECT_EQ(g->triggers, (std::vector<int32_t>{2, 13, 1, 9, 6}));
    EXPECT_EQ(g->triggers_p,
              (std::vector<std::string>{"UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum", "33", "9", "", ""}));
    EXPECT_TRUE(c.names->empty());  // a trigger's path is no key
    EXPECT_NE(log.Errors().find("guide 5 trigger PveBatleEnd: value 0 is a text"), std::string::npos) << log.Errors();
}

// A guide holds one skip condition, and a second is refused once the stored kind is something
// other than 0.
TEST(GuideBuilding, SkipIsSetOnce) {
    QuietLog log;
    GuideConfig c;
    GuideModel* g = c.NewGuide(3);
    g->SetSkip(GuideSkip::PlayerLevel, {20});
    // PlayerLevel is kind 0, the same value a guide without a condition has, so the kind alone
    // cannot tell the two apart.
    EXPECT_EQ(g->skip, 0);
    EXPECT_EQ(g->skip_p, "20");
    g->SetSkip(GuideSkip::PassPve, {102, 1});  // a level skip counts as none: replaced
    EXPECT_EQ(g->skip, 1);
    EXPECT_EQ(g->skip_p, "102,1");
    EXPECT_EQ(log.Errors(), "");
    // The stored kind is now 1, so this call changes neither field and logs an error.
    g->SetSkip(GuideSkip::EditTeam, {201});
    EXPECT_EQ(g->skip, 1);
    EXPECT_EQ(g->skip_p, "102,1");
    // Compared as a whole: one line, closed by the newline that Errors() adds, so the two accepted
    // calls before logged nothing.
    EXPECT_EQ(log.Errors(), "失败:引导号3已经设置<跳过条件>\n");

    GuideModel* other = c.NewGuide(4);
    other->SetSkip(GuideSkip::HeroLevel, {99});  // too few: no condition at all
    EXPECT_EQ(other->skip, 0);
    EXPECT_EQ(other->skip_p, "");
    // Searched for instead of compared, since the log still holds the line about guide 3.
    EXPECT_NE(log.Errors().find("guide 4 skip HeroLevel: 2 values are read, 1 given"), std::string::npos);
}

TEST(GuideBuilding, DuplicateIdLandsInThePreviousGuide) {
    QuietLog log;
    GuideConfig c;
    c.NewGuide(1);
    c.g->AddEvent(E::SavePoint);
    GuideModel* two = c.NewGuide(2);
    c.g->AddEvent(E::SavePoint);
    EXPECT_EQ(c.NewGuide(1), nullptr);
    EXPECT_EQ(log.Errors(), "已经存在的引导id:1\n");
    EXPECT_EQ(c.g, two);
    // Lands in guide 2 as its second step, after the SavePoint.
    c.g->AddEvent(E::Free, {1});
    EXPECT_EQ(c.guides.size(), 2u);
    EXPECT_EQ(c.guide_ids, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(two->steps.back(), (GuideEvent{2, 16, "1"}));
}

// The text is the step number in brackets, the kind's name and the parameter after " ? ", which
// stays even when the parameter is empty.
TEST(GuideBuilding, StepText) {
    EXPECT_EQ((GuideEvent{3, 3, "12"}).ToString(), "(3):Click ? 12");
    EXPECT_EQ((GuideEvent{1, 45, "a|0|(0.0, 0.0, 0.0)"}).ToString(), "(1):CreateGameObject ? a|0|(0.0, 0.0, 0.0)");
    EXPECT_EQ((GuideEvent{2, 46, "4"}).ToString(), "(2):RemoveGameObject ? 4");
    EXPECT_EQ((GuideEvent{7, 99, ""}).ToString(), "(7):99 ? ");  // a kind from a file may be any number
}

// A hint joins its values with commas into one text and leaves the path as it is, without a key.
TEST(GuideBuilding, HintObjects) {
    QuietLog log;
    const GuideTiping tip(GuideTipsType::FinishGuide, {6, 11, "UIRoot/UIpanel/Main/BottomRight/ButtonTech/TipsGuide"});
    EXPECT_EQ(tip.tips_t, 0);
    EXPECT_EQ(tip.tips_p, "6,11,UIRoot/UIpanel/Main/BottomRight/ButtonTech/TipsGuide");
    // Values for another kind give an empty text and no error, unlike the wrong type further down.
    const GuideTiping other(static_cast<GuideTipsType>(1), {6, 11, "x"});
    EXPECT_EQ(other.tips_t, 0);  // the kind is never stored
    EXPECT_EQ(other.tips_p, "");
    EXPECT_EQ(log.Errors(), "");
    // The kind fits but "11" is a text where an integer is read, so the whole parameter is
    // dropped, not just that value.
    const GuideTiping bad(GuideTipsType::FinishGuide, {6, "11", "x"});
    EXPECT_EQ(bad.tips_p, "");
    EXPECT_NE(log.Errors().find("hint FinishGuide: value 1 is a text"), std::string::npos);
}

// ToNameKey makes the list when the guide has none, so a guide without a config can still hand out
// keys. The second "a" finds index 0 again.
TEST(GuideBuilding, ReaderGuideGetsAListOfItsOwnForKeys) {
    GuideModel g;  // as the file's reader makes it: no list yet
    EXPECT_EQ(g.ToNameKey("a"), "0");
    EXPECT_EQ(g.ToNameKey("b"), "1");
    EXPECT_EQ(g.ToNameKey("a"), "0");
    // Stops here on null, as the next line dereferences the list.
    ASSERT_NE(g.names, nullptr);
    EXPECT_EQ(*g.names, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
