// The guide progress record at the entry into the game, the device's progress text, and the
// matching of a guide's triggers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tutorial/GuideRules.h"
#include "tutorial/model/GuideConfig.h"

namespace {

using tutorial::GuideProgressState;

// Checks the guide rules as plain functions, with no manager, frames or server. A progress record
// or text goes in and its reading comes out, and a guide's triggers are matched against the
// executed ids and a predicate that says what has just happened. A missing progress record counts
// as the first guide finished, while a record without a list does not.
TEST(GuideRules, FirstGuideFinished) {
    using tutorial::FirstGuideFinished;
    EXPECT_TRUE(FirstGuideFinished(nullptr));
    auto progress = std::make_shared<SprotoType::player::GuideProgress>();
    EXPECT_FALSE(FirstGuideFinished(progress));  // no list
    progress->excuted_ids({1});
    EXPECT_FALSE(FirstGuideFinished(progress));
    progress->excuted_ids({1, 2});
    EXPECT_TRUE(FirstGuideFinished(progress));
}

TEST(GuideRules, TheDevicesProgressTextReadsAndWritesTheRunningGuideThenTheExecutedOnes) {
    struct Read {
        const char* text;
        GuideProgressState progress;
        std::vector<std::string> refused;
    } reads[] = {
        {"", {0, {}}, {}},
        {"0,1,2", {0, {1, 2}}, {}},
        {"5", {5, {}}, {}},
        {"4,1,2,3", {4, {1, 2, 3}}, {}},
        // A damaged save loses the pieces that are no id, nothing else.
        {"0,1,x,3,", {0, {1, 3}}, {"x", ""}},
    };
    // In the damaged text, the comma at the end leaves an empty last piece, which is refused like
    // "x". A wholly empty text refuses nothing.
    for (const Read& r : reads) {
        std::vector<std::string> refused;
        EXPECT_EQ(tutorial::ReadLocalProgress(r.text, &refused), r.progress) << r.text;
        EXPECT_EQ(refused, r.refused) << r.text;
    }
    EXPECT_EQ(tutorial::WriteLocalProgress({0, {1, 2, 2}}), "0,1,2,2");
    // An empty list still writes the running id, so the text is "0" and not empty.
    EXPECT_EQ(tutorial::WriteLocalProgress({0, {}}), "0");
    EXPECT_EQ(tutorial::WriteLocalProgress({4, {1}}), "4,1");
}

TEST(GuideRules, OneTriggerIsTheHappeningTwoNeedTheOtherToBeAnExecutedGuidesEnd) {
    GuideConfig config;
    auto guide = [&](int32_t id, std::vector<std::pair<GuideTrigger, int32_t>> triggers) {
        // The guides are used after later NewGuide calls, so the config must keep its models in
        // place as it grows.
        GuideModel* g = config.NewGuide(id);
        for (auto [kind, value] : triggers) g->SetTrigger(kind, {value});
        return g;
    };
    const GuideModel* one = guide(1, {{GuideTrigger::ClickPve, 105}});
    const GuideModel* finishFirst = guide(2, {{GuideTrigger::FinishGuide, 9}, {GuideTrigger::ClickPve, 105}});
    const GuideModel* finishSecond = guide(3, {{GuideTrigger::OpenedUI, 6}, {GuideTrigger::FinishGuide, 71}});
    // Guide 9 executed and a tap on 105 would satisfy each of these triggers, yet three triggers
    // never match. Neither does a guide with none.
    const GuideModel* three =
        guide(4, {{GuideTrigger::FinishGuide, 9}, {GuideTrigger::ClickPve, 105}, {GuideTrigger::ClickPve, 105}});
    const GuideModel* none = config.NewGuide(5);
    // The predicate gets a trigger's kind and its parameter as text, and both must agree: the
    // number 105 under another kind is not this tap.
    auto clickPve = [](int32_t level) {
        return [level](int32_t kind, std::string_view p) {
            return kind == static_cast<int32_t>(GuideTrigger::ClickPve) && tutorial::TriggerNumber(p) == level;
        };
    };
    auto opened = [](int32_t panel) {
        return [panel](int32_t kind, std::string_view p) {
            return kind == static_cast<int32_t>(GuideTrigger::OpenedUI) && tutorial::TriggerNumber(p) == panel;
        };
    };
    // FinishGuide may stand first or second. For guide 3, opening panel 6 matches only once 71 is
    // executed, and with 71 executed panel 7 still does not match.
    struct Case {
        const GuideModel* guide;
        std::vector<int64_t> excuted;
        std::function<bool(int32_t, std::string_view)> happened;
        bool match;
    } cases[] = {
        {one, {}, clickPve(105), true},          {one, {}, clickPve(104), false},
        {finishFirst, {}, clickPve(105), false}, {finishFirst, {9}, clickPve(105), true},
        {finishFirst, {9}, clickPve(12), false}, {finishSecond, {}, opened(6), false},
        {finishSecond, {71}, opened(6), true},   {finishSecond, {71}, opened(7), false},
        {three, {9}, clickPve(105), false},      {none, {}, clickPve(105), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tutorial::TriggersMatch(*c.guide, c.excuted, c.happened), c.match)
            << "guide " << c.guide->id << " after " << c.excuted.size() << " executed";
}

}  // namespace
