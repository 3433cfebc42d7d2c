// The built-in content that GuideConfig::Load builds from the guide files: the guides with their
// triggers, skips and save points, the names list key by key, the steps by kind, the event
// points, some parameters in full, the unlockings and hint objects, and the content file's round
// trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/IntParse.h"
#include "base/Log.h"
#include "base/TextSplit.h"
#include "tests/tutorial/content/ExpectedGuideContent.h"
#include "tutorial/model/GuideConfig.h"
#include "tutorial/model/GuideFile.h"
#include "tutorial/model/GuideKinds.h"

namespace {

namespace expected = guide_content_expected;
using E = GuideEventType;

// Built once; what the building calls logged while building it (a value that does not fit its
// kind is logged and its step left with an empty parameter).
std::vector<base::LogCapture::Line> g_buildLog;

// The config is a function-local static, so the first call from whichever test runs first does the
// building and later calls return the same object. g_buildLog is filled as part of that call, so a
// test that reads the log has to call Content() first.
const GuideConfig& Content() {
    static const GuideConfig content = [] {
        base::LogCapture capture;
        GuideConfig c;
        c.Load();
        // The lines are copied out here because the capture ends with this lambda, while the
        // config and the log are read by the tests afterwards.
        g_buildLog = capture.Lines();
        return c;
    }();
    return content;
}

// Looks a guide up by its id and not by its index: the ids have gaps, with 68 guides running up to
// id 76, so position and id drift apart.
const GuideModel& GuideById(int32_t id) {
    const auto& guides = Content().guides;
    auto it = std::find_if(guides.begin(), guides.end(), [&](const GuideModel& g) { return g.id == id; });
    EXPECT_NE(it, guides.end()) << "guide " << id;
    return *it;
}

// Steps are numbered from 1 and the vector from 0, so step 186 is element 185. at() throws for a
// step the guide does not have, which ends the test with an error in place of reading past the
// vector.
const GuideEvent& StepOf(int32_t guide, int32_t step) { return GuideById(guide).steps.at(step - 1); }

// The keys a stored step parameter holds, by its kind's key positions.
std::vector<int32_t> KeysOf(const GuideEvent& step) {
    // A step number with no kind specification gives a null pointer and counts as holding no keys.
    const tutorial::GuideKindSpec* kind = tutorial::GuideEventKind(step.t);
    std::vector<int32_t> keys;
    if (!kind) return keys;
    // A part that should be a key but does not read as a number fails the running test with the
    // step's details, and is then left out, so callers only see keys that were really read.
    auto key = [&](std::string_view part) {
        int32_t n = 0;
        const bool read = base::ParseInt32(part, n) == base::IntParse::Ok;
        EXPECT_TRUE(read) << "step " << step.s << " kind " << step.t << ": \"" << step.p << "\"";
        if (read) keys.push_back(n);
    };
    // Start parameters open with a sub-kind number, and what follows depends on it. Only
    // ForceSelectTower yields a key here, its second field; the other Start steps return an empty
    // list.
    if (kind->sub == tutorial::GuideSubKinds::Start) {
        const auto parts = base::Split(step.p, ',');
        if (parts.front() == std::to_string(static_cast<int32_t>(GuideStartType::ForceSelectTower))) key(parts.at(1));
        return keys;
    }
    // Kinds with any other sub-kind table yield no keys, and neither do kinds without arguments.
    // The zero check also protects the loop below, where count - 1 would wrap around on an
    // unsigned count of 0.
    if (kind->sub != tutorial::GuideSubKinds::None || kind->args.count == 0) return keys;
    const auto parts = base::Split(step.p, kind->args.separator);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Parts past the last described position reuse that position when the kind repeats it.
        // With a count of 3 and five parts, parts 3 and 4 are both read as position 2; if the kind
        // does not repeat, the loop stops at part 3.
        const size_t position = std::min<size_t>(i, kind->args.count - 1);
        if (i >= kind->args.count && !kind->args.repeated) break;
        if (kind->args.at[position].key) key(parts[i]);
    }
    return keys;
}

TEST(GuideContent, GuidesInBuildingOrderWithTheirTriggersSkipsAndSavePoints) {
    const GuideConfig& c = Content();
    // Anything logged during the build is a failure in itself, since a value that did not fit
    // leaves a step that exists but has lost its parameter.
    for (const auto& line : g_buildLog) ADD_FAILURE() << "logged while building: " << line.text;
    const auto& want = expected::Guides();
    // Both sizes are asserted, not just expected, because the loop below indexes the two lists
    // side by side.
    ASSERT_EQ(c.guides.size(), 68u);
    ASSERT_EQ(want.size(), 68u);
    std::vector<int32_t> ids;
    for (const auto& w : want) ids.push_back(w.id);
    EXPECT_EQ(c.guide_ids, ids);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    ASSERT_NE(c.g, nullptr);
    // The address is compared as well as the id: g has to point at the last element of this
    // config's own vector, not at an equal guide held elsewhere.
    EXPECT_EQ(c.g, &c.guides.back());
    EXPECT_EQ(c.g->id, 76);

    std::map<int32_t, int32_t> triggersByKind;
    int32_t twoTriggers = 0, skips = 0, savePoints = 0, steps = 0;
    for (size_t i = 0; i < want.size(); ++i) {
        const GuideModel& g = c.guides[i];
        const expected::Guide& w = want[i];
        SCOPED_TRACE("guide " + std::to_string(w.id));
        EXPECT_EQ(g.id, w.id);
        // triggers and triggers_p run in parallel, entry t of one belonging to entry t of the
        // other. The size is asserted before either is indexed.
        ASSERT_EQ(g.triggers.size(), w.triggers.size());
        for (size_t t = 0; t < w.triggers.size(); ++t) {
            EXPECT_EQ(g.triggers[t], static_cast<int32_t>(w.triggers[t].kind));
            // A trigger that names a panel stores the panel's enum number as text; the others
            // store their expected text unchanged.
            const std::string parameter = w.triggers[t].panel
                                              ? std::to_string(static_cast<int32_t>(*w.triggers[t].panel))
                                              : std::string(w.triggers[t].parameter);
            EXPECT_EQ(g.triggers_p[t], parameter);
            ++triggersByKind[g.triggers[t]];
        }
        // The comparison adds 1 or 0, so this counts the guides with exactly two triggers.
        twoTriggers += g.triggers.size() == 2;
        // A skipLevel of 0 stands for a guide without a skip, whose kind must be 0 and whose
        // parameter must be empty. A level of 306 would be expected as "306,1".
        if (w.skipLevel) {
            EXPECT_EQ(g.skip, static_cast<int32_t>(GuideSkip::PassPve));
            EXPECT_EQ(g.skip_p, std::to_string(w.skipLevel) + ",1");
            ++skips;
        } else {
            EXPECT_EQ(g.skip, 0);
            EXPECT_EQ(g.skip_p, "");
        }
        ASSERT_EQ(static_cast<int32_t>(g.steps.size()), w.steps);
        // step_id ends one past the last step: guide 15 has 186 steps and a step_id of 187, guide
        // 25 has one step and a step_id of 2.
        EXPECT_EQ(g.step_id, w.steps + 1);
        std::vector<int32_t> saves;
        for (size_t s = 0; s < g.steps.size(); ++s) {
            // Step numbers must run from 1 without gaps, which is what lets StepOf turn a number
            // into an index.
            EXPECT_EQ(g.steps[s].s, static_cast<int32_t>(s + 1));
            if (g.steps[s].t == static_cast<int32_t>(E::SavePoint)) saves.push_back(g.steps[s].s);
        }
        EXPECT_EQ(saves, w.savePoints);
        savePoints += static_cast<int32_t>(saves.size());
        steps += static_cast<int32_t>(g.steps.size());
    }
    EXPECT_EQ(steps, 2901);
    EXPECT_EQ(savePoints, 69);
    EXPECT_EQ(skips, 39);
    EXPECT_EQ(twoTriggers, 11);
    using T = GuideTrigger;
    // These counts add up to 79, which agrees with the other totals: 57 guides with one trigger
    // and 11 with two make 57 + 22.
    const std::map<int32_t, int32_t> wantTriggers = {
        {static_cast<int32_t>(T::ClickPveBattle), 36}, {static_cast<int32_t>(T::FinishGuide), 18},
        {static_cast<int32_t>(T::ButtonClick), 8},     {static_cast<int32_t>(T::OpenedUI), 7},
        {static_cast<int32_t>(T::PveBatleEnd), 7},     {static_cast<int32_t>(T::ClickPve), 2},
        {static_cast<int32_t>(T::FirstGame), 1}};
    EXPECT_EQ(triggersByKind, wantTriggers);
    EXPECT_EQ(GuideById(25).step_id, 2);
    EXPECT_EQ(GuideById(15).step_id, 187);
}

TEST(GuideContent, NamesListKeyByKeyAndTheGuideThatFirstUsesEachRange) {
    const std::vector<std::string>& names = *Content().names;
    ASSERT_EQ(names.size(), expected::kNames.size());
    for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], expected::kNames[k]) << "key " << k;
    // The pointers are compared, not the contents: the guides must share the config's single list,
    // so that a key means the same path in each of them.
    for (const GuideModel& g : Content().guides) EXPECT_EQ(g.names.get(), Content().names.get()) << g.id;

    // Keys enter the list in order of first use, so each guide's new keys are one range.
    const std::map<int32_t, std::pair<int32_t, int32_t>> firstUse = {
        {1, {0, 39}},     {2, {40, 63}},    {3, {64, 78}},    {4, {79, 80}},    {5, {81, 106}},   {7, {107, 112}},
        {8, {113, 118}},  {9, {119, 122}},  {10, {123, 124}}, {11, {125, 127}}, {13, {128, 130}}, {14, {131, 136}},
        {15, {137, 149}}, {19, {150, 158}}, {20, {159, 159}}, {21, {160, 160}}, {24, {161, 161}}, {29, {162, 163}},
        {30, {164, 166}}, {35, {167, 167}}, {54, {168, 171}}, {55, {172, 173}}, {56, {174, 174}}, {57, {175, 176}},
        {59, {177, 178}}, {60, {179, 181}}, {61, {182, 184}}, {62, {185, 187}}, {66, {188, 190}}, {67, {191, 193}},
        {70, {194, 195}}};
    std::map<int32_t, std::pair<int32_t, int32_t>> seen;
    int32_t next = 0;
    for (const GuideModel& g : Content().guides) {
        // next is the lowest key not met so far. Starting high one below low marks an empty range,
        // so a guide that only reuses earlier keys gets no entry in seen.
        int32_t low = next, high = next - 1;
        for (const GuideEvent& step : g.steps)
            for (int32_t key : KeysOf(step)) {
                ASSERT_LT(key, static_cast<int32_t>(names.size()));
                // A key below next is a reuse, a key equal to next is new, and a higher one means
                // that a key was passed over. Guide 2 starts with next at 40 and leaves it at 64,
                // giving the range 40 to 63.
                ASSERT_LE(key, next) << "guide " << g.id << " step " << step.s << " skips a key";
                if (key == next) high = next++;
            }
        if (high >= low) seen[g.id] = {low, high};
    }
    EXPECT_EQ(seen, firstUse);
    // The last range ends at key 195, so next stops at 196.
    EXPECT_EQ(next, 196);
}

TEST(GuideContent, StepsByKindAndSubKind) {
    std::map<int32_t, int32_t> byKind;
    std::map<std::string, int32_t> bySub;
    for (const GuideModel& g : Content().guides)
        for (const GuideEvent& step : g.steps) {
            ++byKind[step.t];
            // Start and Wait steps are also counted by the number that opens their parameter. A
            // Wait step holding "18,1,13,10" goes under the Wait number, a colon and 18.
            if (step.t == static_cast<int32_t>(E::Start) || step.t == static_cast<int32_t>(E::Wait)) {
                const std::string sub(base::Split(step.p, ',').front());
                ++bySub[std::to_string(step.t) + ":" + sub];
            }
        }
    // The counts add up to 2901, the step total checked in the first test, so adding or removing a
    // step means changing both places.
    const std::map<E, int32_t> want = {{E::PlayAnim, 1002},
                                       {E::Free, 411},
                                       {E::Start, 306},
                                       {E::Say, 259},
                                       {E::Hidden, 189},
                                       {E::Say2, 144},
                                       {E::Show, 117},
                                       {E::Wait, 99},
                                       {E::SavePoint, 69},
                                       {E::FollowTarget, 42},
                                       {E::AddGuideEventPoint, 41},
                                       {E::ClickOnly, 37},
                                       {E::Text, 31},
                                       {E::Click, 25},
                                       {E::MoveBattleCamera, 22},
                                       {E::MoveTarget, 21},
                                       {E::CanClick, 21},
                                       {E::CanotClick, 19},
                                       {E::StartButtonElseIf, 8},
                                       {E::StartButtonIf, 7},
                                       {E::EndButtonIf, 7},
                                       {E::Move, 5},
                                       {E::ClickInvoke, 4},
                                       {E::MoveMuseumCamera, 3},
                                       {E::StartWhile, 2},
                                       {E::EndWhile, 2},
                                       {E::MoveTargetUIToWorld, 2},
                                       {E::Press, 1},
                                       {E::PlaySound, 1},
                                       {E::PlayStartMovie, 1},
                                       {E::SpawnHelper, 1},
                                       {E::CreateGameObject, 1},
                                       {E::MovePveCamera, 1}};
    // Steps store their kind as a plain number, so the table is rekeyed before comparing.
    // Comparing whole maps also catches a kind that occurs in the guides but is not listed above.
    std::map<int32_t, int32_t> wantByNumber;
    for (const auto& [kind, count] : want) wantByNumber[static_cast<int32_t>(kind)] = count;
    EXPECT_EQ(byKind, wantByNumber);
    EXPECT_EQ(want.size(), 33u);
    auto sub = [&](E kind, auto value) {
        // Indexing the map gives 0 for a sub-kind that never occurs, so a missing one shows up as
        // a wrong count.
        return bySub[std::to_string(static_cast<int32_t>(kind)) + ":" + std::to_string(static_cast<int32_t>(value))];
    };
    EXPECT_EQ(sub(E::Start, GuideStartType::EnableBackKey), 124);
    EXPECT_EQ(sub(E::Start, GuideStartType::PveCameraVictorMove), 59);
    EXPECT_EQ(sub(E::Wait, GuideWaitType::CloseUI), 51);
    EXPECT_EQ(sub(E::Wait, GuideWaitType::OpenUI), 20);
}

TEST(GuideContent, EventPointsAndParametersInFull) {
    std::vector<std::string> points;
    for (const GuideModel& g : Content().guides)
        for (const GuideEvent& step : g.steps)
            if (step.t == static_cast<int32_t>(E::AddGuideEventPoint)) points.push_back(step.p);
    std::sort(points.begin(), points.end());
    std::vector<std::string> want;
    // Each pair is a series and its last number: series 2 gives g2001 to g2009. The series hold 42
    // numbers together, and leaving out g7006 makes the 41 expected points.
    for (auto [series, last] :
         std::vector<std::pair<int, int>>{{1, 6}, {2, 9}, {3, 4}, {4, 3}, {5, 5}, {6, 3}, {7, 12}})
        for (int n = 1; n <= last; ++n)
            if (!(series == 7 && n == 6)) want.push_back("g" + std::to_string(series * 1000 + n));
    // Both lists are sorted as text, so the test checks which points exist and how often, not the
    // guide that holds them.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(points, want);
    EXPECT_EQ(points.size(), 41u);

    struct Case {
        int32_t guide, step;
        E kind;
        const char* parameter;
    };
    // The parameters are compared character by character, so the trailing commas and the empty
    // leading fields between the bars are part of what is checked.
    const Case cases[] = {
        {1, 12, E::PlayAnim, "13,In,"},
        {1, 13, E::Say, "||Story_Tegami|Blank_2|(-0.2, -0.2, -0.2)|(0.0, -10.0, 5.0)|(1.7, 1.7, 1.7)"},
        {1, 14, E::PlayAnim, "13,Out,"},
        {1, 3, E::Start, "34,True"},
        {1, 57, E::Wait, "18,1,13,10"},
        {1, 123, E::CreateGameObject, "engulf|35|(13.7, 1.8, 13.2)"},
        {2, 94, E::Start, "26,25,0,0,25,-180"},
        {1, 25, E::Say2, "||Story_Player|Blank_5|(0.0, 0.0, 0.0)|(0.0, 0.0, 0.0)|(1.0, 1.0, 1.0)"},
        {1, 24, E::PlayAnim, "15,In,"},
    };
    for (const Case& c : cases) {
        const GuideEvent& step = StepOf(c.guide, c.step);
        EXPECT_EQ(step.t, static_cast<int32_t>(c.kind)) << c.guide << "/" << c.step;
        EXPECT_EQ(step.p, c.parameter) << c.guide << "/" << c.step;
    }
}

// The screens keep their controls from one opening to the next (the battle screen from battle to
// battle), so a control a guide makes unclickable stays so after it unless the guide itself makes
// it clickable again: every guide does before its last step. Guide 55's two package pictures are
// pictures, no buttons, and take no clicks either way.
TEST(GuideContent, EveryControlAGuideMakesUnclickableTakesClicksAgainBeforeItsEnd) {
    const std::vector<std::string>& names = *Content().names;
    std::set<std::pair<int32_t, std::string>> leftOff;
    for (const GuideModel& g : Content().guides) {
        std::map<int32_t, int32_t> off;  // key -> the step that made it unclickable
        // Steps are taken in stored order, without following the if and while kinds: a CanClick
        // step inside a branch clears its keys like any other.
        for (const GuideEvent& step : g.steps) {
            if (step.t != static_cast<int32_t>(E::CanotClick) && step.t != static_cast<int32_t>(E::CanClick)) continue;
            for (int32_t key : KeysOf(step)) {
                // Making a control unclickable twice keeps the later step, and a single CanClick
                // step clears it. Erasing a key that was never switched off does nothing.
                if (step.t == static_cast<int32_t>(E::CanotClick))
                    off[key] = step.s;
                else
                    off.erase(key);
            }
        }
        // The path is stored in place of the key, so the expected set below does not depend on how
        // the names list is numbered.
        for (const auto& [key, step] : off) leftOff.emplace(g.id, names.at(static_cast<size_t>(key)));
    }
    const std::set<std::pair<int32_t, std::string>> pictures = {
        {55, "UIRoot/UIpanel/Main/TopRight/Package/Image/ImagePackage"},
        {55, "UIRoot/UIpanel/Main/TopRight/Package/Image/ImagePackage2"}};
    // The sets must match exactly, so the test also fails if the two pictures are no longer left
    // unclickable.
    EXPECT_EQ(leftOff, pictures);
    // The campaign hero button, which guide 15 makes unclickable in its PvP battle, takes clicks
    // again at the guide's last step.
    const GuideEvent& last = StepOf(15, 186);
    EXPECT_EQ(last.t, static_cast<int32_t>(E::CanClick));
    // Asserted because the next line takes the first key.
    ASSERT_EQ(KeysOf(last).size(), 1u);
    EXPECT_EQ(names.at(static_cast<size_t>(KeysOf(last)[0])), "UIRoot/UIpanel/Battle/PvE/BottomRight/ButtonHero");
}

TEST(GuideContent, UnlockingsAndHintsHoldTheirPathsAsText) {
    const GuideConfig& c = Content();
    const std::vector<GuideUnlocking> unlockings = {
        {GuideUnlockingType::PassPve, 306, "UIRoot/UIpanel/Main/BottomRight/ButtonArtifact",
         "UIRoot/UIpanel/Main/BottomRight/ButtonArtifactGuide", "UI_Title3_lock"},
        {GuideUnlockingType::PassPve, 202, "UIRoot/UIpanel/InfoTower/Window/Info/ButtonUpgrade",
         "UIRoot/UIpanel/InfoTower/Window/Info/upgradeGuide/ButtonUpgradeGuide", "UI_Title1_lock"}};
    EXPECT_EQ(c.unlockings, unlockings);
    // Asserted because the three hints are indexed one by one below.
    ASSERT_EQ(c.tipings.size(), 3u);
    EXPECT_EQ(c.tipings[0].tips_p, "6,11,UIRoot/UIpanel/Main/BottomRight/ButtonTech/TipsGuide");
    EXPECT_EQ(c.tipings[1].tips_p, "3,5,UIRoot/UIpanel/Museum/BottomLeft/ButtonBack/TipsGuide");
    EXPECT_EQ(c.tipings[2].tips_p, "71,54,UIRoot/UIpanel/Main/BottomRight/ButtonHeroList/TipsGuide");
    for (const GuideTiping& t : c.tipings) EXPECT_EQ(t.tips_t, static_cast<int32_t>(GuideTipsType::FinishGuide));

    const auto& names = *c.names;
    // Gives the first key whose name equals the path, or -1 when the list does not hold it.
    auto keyOf = [&](const std::string& path) {
        auto it = std::find(names.begin(), names.end(), path);
        return it == names.end() ? -1 : static_cast<int32_t>(it - names.begin());
    };
    // These keys fit the first-use ranges checked earlier: 131 lies in guide 14's range and 65 in
    // guide 3's. The objects still hold the path as text even though a key exists.
    EXPECT_EQ(keyOf(unlockings[0].b_unlock), 131);
    EXPECT_EQ(keyOf(unlockings[0].b_lock), 65);
    EXPECT_EQ(keyOf(unlockings[1].b_unlock), 150);
    EXPECT_EQ(keyOf(unlockings[1].b_lock), -1);
    // The last field of each hint is its path, and none of these paths is in the names list, so
    // there is no key that could stand for them.
    for (const GuideTiping& t : c.tipings) EXPECT_EQ(keyOf(std::string(base::Split(t.tips_p, ',').back())), -1);
    EXPECT_EQ(keyOf("UIRoot/UIpanel/Main/BottomLeft/ButtonMuseum"), 73);
    EXPECT_EQ(keyOf("UIRoot/Guide/TipsEffect/FollowTips"), 25);
    EXPECT_EQ(keyOf(""), 35);
}

TEST(GuideContent, ContentFileHoldsTheSameContent) {
    auto text = tutorial::WriteGuideFile(Content());
    // Each result is asserted before it is dereferenced, and a failed write or read prints its own
    // error.
    ASSERT_TRUE(text) << text.Error();
    auto read = tutorial::ReadGuideFile(*text);
    ASSERT_TRUE(read) << read.Error();
    // The text goes through the writer and the reader, so a field that either of them drops or
    // changes shows up here if SameFileContent compares it.
    EXPECT_TRUE(tutorial::SameFileContent(Content(), *read));
}

}  // namespace
