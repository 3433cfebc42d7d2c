// The step interpreter: when a guide counts as executed, a skipped guide, pauses in scaled time,
// the button branches pressed through the UI ray cast, and the loop block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "tests/tutorial/GuideFixture.h"

namespace {

using namespace guidetest;

// Checks how the guide manager walks through a guide's steps: when it records the guide as
// executed, and how it skips, pauses, branches and loops. A test fills a GuideConfig, hands it to
// the manager, fires the guide's trigger and reads the outcome from the event points, the progress
// sent, the executed list and the waiting flag. The steps are added before the config is handed
// over, since the manager takes it. An excute_id of 0 means no guide is running.
class GuideInterpreter : public GuideFixture {
protected:
    void Load(GuideConfig config) { guide->LoadGuideConfig(std::move(config)); }
    // Fills a guide with event points "s<number>" up to step `last` (the next step's number).
    static void PointsUpTo(GuideModel* g, int32_t last) {
        while (g->step_id < last) Point(g, "s" + std::to_string(g->step_id));
    }
};

TEST_F(GuideInterpreter, AGuideIsExecutedFromItsStartOrFromItsSavePoint) {
    GuideConfig config;
    GuideModel* plain = Guide(config, 10, {{GuideTrigger::ClickTower, 0}});
    plain->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    plain->AddEvent(GuideEventType::EndWhile);
    GuideModel* saved = Guide(config, 11, {{GuideTrigger::ClickPvp, 0}});
    saved->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    saved->AddEvent(GuideEventType::EndWhile);
    saved->AddEvent(GuideEventType::SavePoint);
    saved->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    saved->AddEvent(GuideEventType::EndWhile);
    Load(std::move(config));

    guide->OnClickTower();
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{10}) << "executed while its first wait holds";
    EXPECT_EQ(ProgressSent().back().current_id(), 10);
    guide->OnEndWhileInvoke();
    kit.Step(3);
    EXPECT_EQ(guide->excute_id, 0);
    EXPECT_EQ(ProgressSent().back().current_id(), 0);

    guide->OnClickPvp();
    // Guide 11 is held at its first loop, before its SavePoint, so it is not listed yet, while
    // guide 10, which has no save point, was listed at its start. Ending the first loop takes
    // guide 11 past the save point to its second loop, where it is listed while still running.
    EXPECT_EQ(guide->excuted, std::vector<int64_t>{10});
    guide->OnEndWhileInvoke();
    kit.Step(3);
    EXPECT_EQ(guide->excuted, (std::vector<int64_t>{10, 11})) << "from its save point on";
    EXPECT_EQ(AnalyticsCount("GuidePass:11"), 1u);
    EXPECT_EQ(ProgressSent().back().current_id(), 11);
    EXPECT_EQ(ProgressSent().back().excuted_ids(), (std::vector<int64_t>{10, 11}));
}

TEST_F(GuideInterpreter, ASkippedGuideReportsEveryStepRunsNoneAndStartsItsFollowers) {
    PassLevel(101);
    GuideConfig config;
    GuideModel* skipped = Guide(config, 3, {{GuideTrigger::ClickTower, 0}});
    // PassLevel(101) meets this condition, so guide 3 is skipped. That still counts as finishing
    // it: guide 4 starts through FinishGuide, then 5 and 6, all within the one trigger call.
    skipped->SetSkip(GuideSkip::PassPve, {101, 1});
    Point(skipped, "never");
    skipped->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    skipped->AddEvent(GuideEventType::EndWhile);
    // Not skipped: the level's other difficulty has no row.
    GuideModel* kept = Guide(config, 4, {{GuideTrigger::FinishGuide, 3}});
    kept->SetSkip(GuideSkip::PassPve, {101, 2});
    Point(kept, "g4");
    // No steps: ends at once, with its own follower.
    Guide(config, 5, {{GuideTrigger::FinishGuide, 4}});
    Point(Guide(config, 6, {{GuideTrigger::FinishGuide, 5}}), "g6");
    Load(std::move(config));
    guide->OnClickTower();
    EXPECT_TRUE(LogHas("引导3检测被跳过"));
    // Steps are numbered from 1, so the point, StartWhile and EndWhile are 001 to 003. They are
    // reported although none of them ran.
    for (const char* step : {"GuideStep:03_001", "GuideStep:03_002", "GuideStep:03_003"})
        EXPECT_EQ(AnalyticsCount(step), 1u) << step;
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"g4", "g6"}));
    EXPECT_EQ(guide->excute_id, 0);
    EXPECT_EQ(guide->excuted, (std::vector<int64_t>{3, 3, 4, 5, 6}))
        << "a skipped guide without save point is added twice";
}

TEST_F(GuideInterpreter, FreePausesInScaledTime) {
    GuideConfig config;
    GuideModel* g = Guide(config, 12, {{GuideTrigger::ClickTower, 0}});
    g->AddEvent(GuideEventType::Free, {0.5});
    Point(g, "after");
    Load(std::move(config));
    guide->OnClickTower();
    // The pause counts scaled time: 2 s at scale 0 use up none of its 0.5 s. Back at scale 1, 9
    // steps make 0.45 s and 2 more make 0.55 s, so it ends between the two checks.
    engine::Time::SetTimeScale(0);
    kit.StepSeconds(2);
    EXPECT_TRUE(EventPoints().empty()) << "no scaled time passes";
    engine::Time::SetTimeScale(1);
    kit.Step(9);  // 0.45 s
    EXPECT_TRUE(EventPoints().empty());
    EXPECT_FALSE(guide->waiting);
    kit.Step(2);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
}

TEST_F(GuideInterpreter, AButtonBranchRunsItsOwnStepsAndGoesOnAfterTheBlock) {
    struct Case {
        const char* button;
        std::vector<std::string> points;
    } cases[] = {
        {"Main/ButtonC", {"s15", "s16", "s17", "s19"}},
        {"Main/ButtonA", {"s11", "s12", "s13", "s19"}},
        {"Main/ButtonB", {"s11", "s12", "s13", "s19"}},
    };
    kit.Open(UIPanel::Main);
    kit.Step();
    for (const Case& c : cases) {
        GuideManager* fresh = FreshGuide();
        GuideConfig config;
        GuideModel* g = Guide(config, 13, {{GuideTrigger::ClickTower, 0}});
        // Step numbers start at 1, so this adds s1 to s9 and the If becomes step 10. Its branch is
        // s11 to s13, the ElseIf is step 14 with s15 to s17, and EndButtonIf is step 18. A click
        // on ButtonC thus gives s15, s16, s17 and then s19.
        PointsUpTo(g, 10);
        g->AddEvent(GuideEventType::StartButtonIf, {"UIRoot/UIpanel/Main/ButtonA", "UIRoot/UIpanel/Main/ButtonB"});
        PointsUpTo(g, 14);
        // A path without a button is left out of its branch.
        g->AddEvent(GuideEventType::StartButtonElseIf, {"UIRoot/UIpanel/Main/ButtonC", "UIRoot/UIpanel/Main/Hint"});
        PointsUpTo(g, 18);
        g->AddEvent(GuideEventType::EndButtonIf);
        Point(g, "s19");
        fresh->LoadGuideConfig(std::move(config));
        kit.sink().sent.clear();
        fresh->OnClickTower();
        EXPECT_TRUE(fresh->waiting) << c.button;
        EXPECT_EQ(EventPoints().size(), 9u) << "the block's steps are passed over until a choice";
        kit.sink().sent.clear();
        ASSERT_TRUE(kit.Click(c.button)) << c.button;
        kit.Step(3);
        std::vector<std::string> points = EventPoints();
        EXPECT_EQ(points, c.points) << c.button;
        EXPECT_EQ(fresh->excute_id, 0) << c.button;
        // The choice removed the block's listeners: a second click changes nothing.
        ASSERT_TRUE(kit.Click("Main/ButtonA"));
        EXPECT_EQ(fresh->button_if_status, LogicStatus::Break);
    }
}

TEST_F(GuideInterpreter, TheLoopBodyRunsAgainAtEachInvokeUntilItsEnd) {
    GuideConfig config;
    GuideModel* g = Guide(config, 14, {{GuideTrigger::ClickTower, 0}});
    g->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::HeroSkill});
    Point(g, "body");
    g->AddEvent(GuideEventType::Free, {1.0});
    g->AddEvent(GuideEventType::EndWhile);
    Point(g, "after");
    Load(std::move(config));
    guide->OnClickTower();
    EXPECT_TRUE(EventPoints().empty()) << "the body is passed over the first time";
    EXPECT_TRUE(guide->waiting);
    guide->OnWhileInvoke();
    kit.Step(3);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"body"});
    // Invoked again while the body runs: it starts over from the step after StartWhile.
    guide->OnWhileInvoke();
    // The second invoke came 0.15 s into the body's 1 s pause and dropped the rest of it. These
    // 1.2 s finish the second pass; the next 1.2 s add no point, so the body does not repeat by
    // itself.
    kit.StepSeconds(1.2);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"body", "body"}));
    kit.StepSeconds(1.2);
    EXPECT_TRUE(guide->waiting);
    guide->OnEndWhileInvoke();
    kit.Step(3);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"body", "body", "after"}));
    EXPECT_EQ(guide->excute_id, 0);
}

TEST_F(GuideInterpreter, APassPveByStarLoopEndsOnTheChangeThatBringsItsStarsOrAtOnceWhenThere) {
    // Makes a new config at each call, because loading takes the config over and the test loads
    // this guide twice.
    auto content = [] {
        GuideConfig config;
        GuideModel* g = Guide(config, 15, {{GuideTrigger::ClickTower, 0}});
        g->AddEvent(GuideEventType::StartWhile, {GuideWhileStarType::PassPveByStar, 102, 3});
        Point(g, "body");
        g->AddEvent(GuideEventType::EndWhile);
        Point(g, "after");
        return config;
    };
    // The campaign panel is not open: the body runs at its next opening.
    Load(content());
    guide->OnClickTower();
    EXPECT_TRUE(EventPoints().empty());
    kit.Open(UIPanel::Pve);
    kit.Step(3);
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"body"});
    // The record is changed before the event is raised, as the event carries just the level's
    // number. 2 stars on 102 are fewer than the 3 asked for, and the 3 stars on 101 belong to
    // another level, so neither ends the loop.
    players->m_player->m_check_points[102] = CheckPointModel(102, 2, 0);
    pve->on_pve_changed.Raise(102);
    players->m_player->m_check_points[101] = CheckPointModel(101, 3, 0);
    pve->on_pve_changed.Raise(101);
    kit.Step(3);
    EXPECT_TRUE(guide->waiting) << "not enough stars, or another level";
    players->m_player->m_check_points[102] = CheckPointModel(102, 3, 0);
    pve->on_pve_changed.Raise(102);
    kit.Step(3);
    EXPECT_EQ(EventPoints(), (std::vector<std::string>{"body", "after"}));
    EXPECT_EQ(guide->excute_id, 0);

    // The stars are there already: the loop goes on at once, its body passed over.
    kit.sink().sent.clear();
    // The stars are kept with the player, so a new guide manager finds the 3 on level 102 as soon
    // as it reaches the loop.
    GuideManager* fresh = FreshGuide();
    fresh->LoadGuideConfig(content());
    fresh->OnClickTower();
    EXPECT_EQ(EventPoints(), std::vector<std::string>{"after"});
    EXPECT_EQ(fresh->excute_id, 0);
}

}  // namespace
