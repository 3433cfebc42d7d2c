// The replay loading as the battle screen opens it: a side made through the facade, stepped here
// one logic frame at a time between the panel's updates, so that the frame of each change of speed
// and the close are exact.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Log.h"
#include "battle/run/BattleRun.h"
#include "battle/run/FixtureSide.h"
#include "battle/session/panels/BattleReplayLoadController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "core/ui/UIManager.h"
#include "engine/Time.h"
#include "engine/ui/UIBuilder.h"
#include "support/ui/PanelKit.h"

namespace {

using Panel = BattleReplayLoadController;

// Holds the panel kit and one fixture battle. kit.Step updates the panel and run->Step moves the
// battle, so a test decides which frame each update of the panel sees.
class ReplayLoad : public ::testing::Test {
protected:
    ReplayLoad() {
        base::SetLogEcho(false);
        // The panel has to be registered before LoadPanels.
        kit.Register(UIPanel::BattleReplayLoad, PanelRootKind::Sorted, [](engine::UINode& root) {
            root.Add<Panel>();
            Panel::Build(root);
        });
        kit.LoadPanels();
        auto made = FixtureSide::Make(FixtureOptions{});
        EXPECT_TRUE(made.Ok()) << made.Error();
        run = std::move(*made);
    }
    // The time scale and the log echo are global. A test that stops at a failed ASSERT may leave
    // the panel's 32 behind, which would speed up the next test.
    ~ReplayLoad() override {
        engine::Time::SetTimeScale(1);
        base::SetLogEcho(true);
    }
    // Looked up through run at each call, so it follows when a test replaces run by a new battle.
    Battle& side() { return run->Side(0); }
    BattleInfo& info() { return *side().BattleInfo; }
    // The panel is handed pointers into run, so run may be replaced only once the panel has
    // closed. The result is null if no such panel opened.
    Panel* Open() { return dynamic_cast<Panel*>(kit.Open(UIPanel::BattleReplayLoad, {&side(), &run->Stepper()})); }
    bool IsOpen() const { return UIManager::IsOpened(UIPanel::BattleReplayLoad); }

    testsupport::PanelKit kit;
    std::unique_ptr<BattleRun> run;
};

TEST_F(ReplayLoad, RunsAheadAt32ThenSlowsUnderFiveSecondsAndClosesAtTheTarget) {
    struct Case {
        const char* what;
        bool replay;
        int32_t lastFrame;
        int32_t firstInput;  // -1: none recorded
        // The earliest recorded input of a replay, otherwise the last frame.
        int32_t target;
        // The target less 75 frames, but at least 0: 450 gives 375, 120 gives 45 and 30 gives 0.
        int32_t slowFrom;  // the first frame whose update slows down
        float slowScale;
    };
    const Case cases[] = {
        // 75 frames are 4.9988 s, 76 are 5.0654 s.
        {"a resumed battle", false, 450, -1, 450, 375, 0.5f},
        // 30 frames are 2 s: the slow-down begins at once.
        {"a replay whose first input is at frame 30", true, 450, 30, 30, 0, 4.0f},
        {"a replay without inputs", true, 120, -1, 120, 45, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto made = FixtureSide::Make(FixtureOptions{});
        ASSERT_TRUE(made.Ok()) << made.Error();
        run = std::move(*made);
        info().IsReplay = c.replay;
        info().LastFrameID(c.lastFrame);
        info().BattleRecord->Inputs.clear();
        if (c.firstInput >= 0) {
            // Indexing alone creates the entry. Frame 70 is entered before frame 30, so a target
            // of 30 shows that the earliest input counts, not the first one entered.
            info().BattleRecord->Inputs[c.firstInput + 40];
            info().BattleRecord->Inputs[c.firstInput];
        }
        Panel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->lastFrame, c.target);
        EXPECT_EQ(engine::Time::timeScale(), 32.0f);
        EXPECT_TRUE(run->Stepper().InnerUpdate);
        // Each turn notes the frame, updates the panel once and then moves the battle by one
        // frame, so no frame goes unseen and the speed changes can be tied to exact frames.
        while (IsOpen()) {
            ASSERT_FALSE(side().IsOver) << "the fixture battle ended before its target";
            const int32_t frame = side().Frame();
            kit.Step();
            if (frame < c.slowFrom) {
                ASSERT_EQ(engine::Time::timeScale(), 32.0f) << frame;
                ASSERT_EQ(panel->step, 0) << frame;
            } else if (frame == c.slowFrom) {
                ASSERT_EQ(engine::Time::timeScale(), c.slowScale) << frame;
                ASSERT_EQ(panel->step, 1);
            }
            // Half way the progress is exactly 0.5, which is tip 3: frame 225 of 450, 15 of 30 or
            // 60 of 120.
            if (frame == c.target / 2 && c.target % 2 == 0) {
                EXPECT_EQ(panel->tipKey, "Battle_reload_Tips3");
            }
            // Looked at before the battle moves on, because the panel closes within the update
            // that sees the target frame.
            if (!IsOpen()) {
                EXPECT_EQ(frame, c.target);
                break;
            }
            ASSERT_LT(frame, c.target) << "still open at its target";
            run->Step();
        }
        EXPECT_EQ(panel->tipKey, "Battle_reload_Tips6");
        EXPECT_FALSE(run->Stepper().InnerUpdate) << "the stepper skips paused sides again";
    }
}

TEST_F(ReplayLoad, APvpReplaySlowsToFourAndATargetOfZeroClosesInItsFirstUpdate) {
    info().BattleType = table::BattleType::Pvp;
    info().IsReplay = true;
    info().LastFrameID(60);
    info().BattleRecord->Inputs.clear();
    // The target is 60, less than 75 frames away, so the first update already slows down. Closing
    // the panel early must still bring the scale back to 1.
    Open();
    kit.Step();
    EXPECT_EQ(engine::Time::timeScale(), 4.0f);
    kit.Close(UIPanel::BattleReplayLoad);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    info().BattleType = table::BattleType::Pve;
    info().IsReplay = false;
    info().LastFrameID(0);
    // Started before Open, since the first message is expected from the opening itself.
    base::LogCapture capture;
    Panel* panel = Open();
    EXPECT_TRUE(capture.Contains("continue frameID == 0"));
    EXPECT_EQ(panel->lastFrame, 0);
    kit.Step();
    // The slow-down (and its fades) still begins, and the panel closes in the same update.
    EXPECT_EQ(panel->step, 1);
    EXPECT_FALSE(IsOpen());
    EXPECT_TRUE(capture.Contains("replayloaad over"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The progress of a target of 0 is whole, not a division by zero.
    EXPECT_EQ(Panel::Progress(0, 0), 1.0f);
    EXPECT_EQ(panel->tipKey, "Battle_reload_Tips6");
}

TEST_F(ReplayLoad, TheTipFollowsTheProgressInSevenSteps) {
    struct Case {
        float progress;
        int32_t tip;
    };
    // The tips fit the progress times 6, rounded up: 0.1 gives 0.6 and so 1, 0.8 gives 4.8 and so
    // 5. Past the whole there is no tip, hence -1 for 1.5.
    const Case cases[] = {{0.0f, 0}, {0.1f, 1}, {1.0f / 6, 1}, {0.5f, 3}, {0.8f, 5}, {0.9f, 6}, {1.0f, 6}, {1.5f, -1}};
    for (const Case& c : cases) EXPECT_EQ(Panel::TipIndex(c.progress), c.tip) << c.progress;
    EXPECT_EQ(Panel::Progress(225, 450), 0.5f);
    // Progress stays between 0 and 1 even for a frame past the target or below 0.
    EXPECT_EQ(Panel::Progress(500, 450), 1.0f);
    EXPECT_EQ(Panel::Progress(-3, 450), 0.0f);
}

TEST_F(ReplayLoad, WhileOpenThePausedSideIsSteppedToo) {
    // Far enough ahead that the two steps below do not come near the target.
    info().LastFrameID(300);
    side().Pause(true);
    BattleUpdate& stepper = run->Stepper();
    stepper.UpdateBattle();
    EXPECT_EQ(side().Frame(), 0) << "a paused side stands still";
    Open();
    stepper.UpdateBattle();
    stepper.UpdateBattle();
    EXPECT_EQ(side().Frame(), 2) << "the run ahead steps it";
    kit.Close(UIPanel::BattleReplayLoad);
    // The side is still paused, so once the panel has closed the stepper leaves it at frame 2
    // again.
    stepper.UpdateBattle();
    EXPECT_EQ(side().Frame(), 2);
}

}  // namespace
