// The fixed-step stepper: whole logic frames from engine time, the interpolation factor, pauses,
// the uid order of a match and the live PvP catch-up speed.
#include <gtest/gtest.h>

#include "battle/sim/battle/BattleUpdate.h"
#include "tests/battle/sim/battle/BattleFixture.h"

using battletest::EmptyConfig;
using battletest::Side;
using Lines = std::vector<std::string>;

TEST(Stepper, FirstEngineFrameOfAFifthOfASecondRunsFourFrames) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    BattleUpdate stepper;
    stepper.Init(side.battle.get());
    EXPECT_EQ(stepper.frameLen, 0.066650390625f);
    side.trace.lines.clear();
    stepper.Update(0.2f, 0.2f);
    EXPECT_EQ(side->Frame(), 4);
    EXPECT_EQ(stepper.nextGameTime, 0.2666015625f);
    const float expected = (0.2f + 0.066650390625f - 0.2666015625f) / 0.066650390625f;
    const auto views = side.trace.Only("BulletManager.UpdateView");
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0], base::Format("BulletManager.UpdateView {0}", expected));
    EXPECT_GT(expected, 0.0f);
    EXPECT_LT(expected, 0.001f);
}

TEST(Stepper, FramesFollowTheEngineClockWithoutACap) {
    struct Case {
        std::vector<float> deltas;
        int32_t frames;
    };
    const Case cases[] = {
        {{0.001f}, 1},          // the first frame is due at time 0
        {{0.001f, 0.001f}, 1},  // nothing new is due yet
        {{0.0f}, 0},            // not strictly past the due time
        {{0.066f, 0.001f}, 2},  // 0.067 > one frame length
        {{1.0f}, 16},           // 15.0037 frame lengths: frames due at 0 .. 15
        {{10.0f}, 151},         // a long fast-forward burst runs every due frame
    };
    for (const Case& c : cases) {
        Side side(EmptyConfig());
        side.Build();
        side->Init();
        BattleUpdate stepper;
        stepper.Init(side.battle.get());
        for (float d : c.deltas) stepper.Update(d, d);
        EXPECT_EQ(side->Frame(), c.frames) << c.deltas.size() << " " << c.deltas[0];
        // After stepping the factor lies in (0, 1].
        const float f = (stepper.accumilatedTime + stepper.frameLen - stepper.nextGameTime) / stepper.frameLen;
        if (c.frames > 0) {
            EXPECT_GT(f, 0.0f);
            EXPECT_LE(f, 1.0f);
        }
    }
}

TEST(Stepper, PausedFirstBattleStopsTheClocks) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    BattleUpdate stepper;
    stepper.Init(side.battle.get());
    stepper.Update(0.1f, 0.1f);
    const int32_t frame = side->Frame();
    side->Pause(true);
    side.trace.lines.clear();
    stepper.Update(5.0f, 5.0f);
    EXPECT_EQ(stepper.accumilatedTime, 0.1f);
    EXPECT_TRUE(side.trace.lines.empty());  // not even the views move
    side->Pause(false);
    stepper.Update(0.01f, 0.01f);
    EXPECT_LE(side->Frame(), frame + 1);  // no burst after the pause
}

namespace {

// Two sides built and initialised, stepped by one stepper (the lower uid first).
struct TwoSides {
    Side own;
    Side other;
    BattleUpdate stepper;
    TwoSides(table::BattleType type, int64_t ownUid, int64_t otherUid)
        : own(EmptyConfig(), type, ownUid), other(EmptyConfig(), type, otherUid) {
        own.Build();
        other.Build();
        own->Init();
        other->Init();
        stepper.Init(own.battle.get(), other.battle.get());
    }
};

}  // namespace

TEST(Stepper, FastForwardStepsPausedBattles) {
    TwoSides sides(table::BattleType::Pve, 1, 2);
    Side& own = sides.own;
    Side& other = sides.other;
    BattleUpdate& stepper = sides.stepper;
    other->Pause(true);
    stepper.UpdateBattle();
    EXPECT_EQ(other->Frame(), 0);
    stepper.InnerUpdate = true;
    stepper.UpdateBattle();
    EXPECT_EQ(other->Frame(), 1);
    EXPECT_EQ(own->Frame(), 2);
}

TEST(Stepper, AResultInsideABurstEndsItForBothSides) {
    // The higher uid steps second and ends in its third frame; a second of engine time is due.
    TwoSides sides(table::BattleType::Pvp, 4, 9);
    Side& own = sides.own;
    Side& other = sides.other;
    BattleUpdate& stepper = sides.stepper;
    other->BattleTimer->AddTimer(3, [&] { other->GameResult(-1); });
    stepper.Update(1.0f, 1.0f);
    EXPECT_TRUE(other->IsOver);
    EXPECT_EQ(other->Frame(), 3);
    EXPECT_EQ(own->Frame(), 3) << "the side still running stops with the burst";
    stepper.Update(1.0f, 1.0f);
    EXPECT_EQ(own->Frame(), 3);
}

TEST(Stepper, MatchStepsInUidOrder) {
    for (auto [ownUid, oppUid] : {std::pair<int64_t, int64_t>{9, 4}, {4, 9}, {5, 5}}) {
        battletest::Trace order;
        Side own(EmptyConfig(), table::BattleType::Pvp, ownUid);
        Side opp(EmptyConfig(), table::BattleType::Pvp, oppUid);
        own.Build();
        opp.Build();
        BattleUpdate stepper;
        stepper.Init(own.battle.get(), opp.battle.get());
        const Battle* first = ownUid <= oppUid ? own.battle.get() : opp.battle.get();
        EXPECT_EQ(stepper.battleList[0], first) << ownUid << " " << oppUid;
        EXPECT_EQ(own->Stepper, &stepper);
        EXPECT_EQ(opp->Stepper, &stepper);
    }
}

TEST(Stepper, CatchUpTimeScaleOfLivePvp) {
    struct Case {
        int32_t received;
        int32_t frame;
        float scale;
    };
    const Case cases[] = {
        {25, 60, 2.0f},   {22, 60, 2.0f}, {49, 60, 2.0f}, {50, 60, 3.0f}, {140, 60, 10.0f},
        {500, 60, 10.0f}, {20, 60, 0.5f}, {20, 62, 0.5f}, {21, 60, 1.0f}, {10, 60, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BattleUpdate::CatchUpTimeScale(c.received, c.frame), c.scale) << c.received << " " << c.frame;
}

TEST(Stepper, OnlyLivePvpTouchesTheTimeScale) {
    struct Case {
        table::BattleType type;
        bool replay;
        bool robot;
        bool touched;
    };
    const Case cases[] = {
        {table::BattleType::Pvp, false, false, true},
        {table::BattleType::Pvp, true, false, false},
        {table::BattleType::Pvp, false, true, false},  // one robot side: a robot match
        {table::BattleType::Pve, false, false, false},
    };
    for (const Case& c : cases) {
        Side own(EmptyConfig(), c.type, 1);
        Side opp(EmptyConfig(), c.type, 2);
        own.info.IsReplay = c.replay;
        opp.info.IsRobot = c.robot;
        // 25 network frames' inputs have arrived (an empty entry counts).
        for (int32_t f = 1; f <= 25; ++f) own.info.BattleRecord->Inputs[f * 3];
        own.Build();
        opp.Build();
        own.info.OpponentBattle = opp.battle.get();
        opp.info.OpponentBattle = own.battle.get();
        own->Init();
        opp->Init();
        BattleUpdate stepper;
        stepper.Init(own.battle.get(), opp.battle.get());
        own.trace.lines.clear();
        stepper.Update(0.2f, 0.2f);
        // 4 frames reached (one network frame), 25 received: 24 ahead.
        EXPECT_EQ(own.trace.Only("TimeScale"), c.touched ? Lines{"TimeScale 2"} : Lines{}) << static_cast<int>(c.type);
    }
}

TEST(Stepper, EndedBattleRunsNoFurtherFrames) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    BattleUpdate stepper;
    stepper.Init(side.battle.get());
    stepper.Update(0.1f, 0.1f);
    side->GameResult(1);
    const int32_t frame = side->Frame();
    side->Pause(false);
    stepper.Update(1.0f, 1.0f);
    EXPECT_EQ(side->Frame(), frame);
}

TEST(Stepper, DebugTimingSamplesOncePerSecond) {
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    double now = 0.0;
    BattleUpdate stepper;
    stepper.Init(side.battle.get(), nullptr, [&now] {
        now += 0.004;  // each reading advances the fake clock by 4 ms
        return now;
    });
    for (int i = 0; i < 5; ++i) stepper.Update(0.3f, 0.3f);
    EXPECT_EQ(stepper.BattleDeltaTime, 4);
    EXPECT_FLOAT_EQ(stepper.time, 0.3f);
}

TEST(Stepper, LongPauseIsLimitedBeforeTheTimeScale) {
    EXPECT_EQ(BattleUpdate::EngineFrameTime(30.0f, 0.3333333f, 10.0f), 0.3333333f * 10.0f);
    EXPECT_EQ(BattleUpdate::EngineFrameTime(0.02f, 0.3333333f, 2.0f), 0.04f);
    Side side(EmptyConfig());
    side.Build();
    side->Init();
    BattleUpdate stepper;
    stepper.Init(side.battle.get());
    // A 30 s stall at time scale 2 with a 1/3 s maximum delta: 2/3 s of battle time, 11 frames.
    stepper.Update(BattleUpdate::EngineFrameTime(30.0f, 1.0f / 3.0f, 2.0f), 30.0f);
    EXPECT_EQ(side->Frame(), 11);
}
