// The wave spawner on a side with the standard rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Format.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/units/SpawnManager.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;

// Turns the battle's events into text lines headed by the frame number, so a test can compare both
// order and timing in a single list. The handlers hold this object and the battle by reference, so
// both must stay in place while the battle raises events.
struct Events {
    std::vector<std::string> lines;
    // Call it before the first step, because events raised earlier are not collected.
    void Watch(Battle& b) {
        BattleEvent& e = *b.BattleEvent;
        e.GameStart.Add([this, &b] { Add(b, "start"); });
        e.GameResult.Add([this, &b](int32_t r) { Add(b, base::Format("result {0}", r)); });
        e.WaveStart.Add([this, &b](int32_t w) { Add(b, base::Format("wave {0}", w)); });
        e.WaveEnd.Add([this, &b](int32_t w) { Add(b, base::Format("end {0}", w)); });
        e.WavePreStart.Add([this, &b](int32_t w) { Add(b, base::Format("pre {0}", w)); });
        e.GroupSpawn.Add([this, &b](int32_t w, int32_t id) { Add(b, base::Format("group {0} {1}", w, id)); });
        e.WaveSpawnMonster.Add(
            [this, &b](int32_t w, int32_t g, int32_t id) { Add(b, base::Format("spawn {0} {1} {2}", w, g, id)); });
    }
    // The frame is read while the event is being raised, so the number is the frame it belongs to,
    // not the frame the test looks at it.
    void Add(Battle& b, const std::string& line) { lines.push_back(base::Format("{0} ", b.Frame()) + line); }
};

SpawnManager& Spawner(Battle& b) { return static_cast<SpawnManager&>(*b.SpawnManager); }

// Times in the wave are hundredths of a second and 15 frames make a second. The interval of 200 is
// therefore 30 frames, which puts the three spawns on frames 1, 31 and 61. The empty group is
// still announced, on frame 15 for its delay of 100, and spawns nothing.
TEST(Spawner, AGroupSpawnsAtOnceThenEveryIntervalAndTheWaveEndsWithItsLastSpawn) {
    FlowWorld w;
    // Wave 0: a group of 3 at 0 s, 2 s apart; an empty group; a group of a row that does not exist.
    w.map.Waves.push_back(
        FlowWorld::Wave({flowtest::kWalker, flowtest::kWalker, 77}, {0, 100, 0}, {3, 0, 2}, {200, 0, 0}));
    w.Make();
    Events e;
    e.Watch(w.battle());
    // The wave is asked for as a recorded input, which the next step takes. That is why the wave
    // line carries frame 1.
    w.Record(InputType::SpawnWave, {});
    // 70 frames go past the last spawn on frame 61, so the list also shows that the end comes
    // once, in the frame of that spawn.
    w.Steps(70);
    EXPECT_EQ(e.lines,
              (std::vector<std::string>{"1 start", "1 wave 0", "1 spawn 0 0 10", "1 group 0 10", "1 group 0 77",
                                        "15 group 0 10", "31 spawn 0 0 10", "61 spawn 0 0 10", "61 end 0"}));
    // Group 77 asks for 2 monsters but has no row, so the count stays at 3 + 0 rather than 5.
    EXPECT_EQ(Spawner(w.battle()).GetMonsterCount(0), 3);
}

TEST(Spawner, AWaveOfOnlyAMissingMonsterRowCountsNothingAndSpawnsNothing) {
    FlowWorld w;
    w.map.Waves.push_back(FlowWorld::Wave({77}, {0}, {3}, {100}));
    w.Make();
    Events e;
    e.Watch(w.battle());
    w.Record(InputType::SpawnWave, {});
    w.Steps(60);
    EXPECT_EQ(Spawner(w.battle()).GetMonsterCount(0), 0);
    EXPECT_EQ(Spawner(w.battle()).LeftMonsterCount(0), 0);
    EXPECT_TRUE(w.battle().Monsters.empty());
    // A group line for row 77 would be no failure, as a missing row's group is still announced.
    // Spawn lines are what must be absent.
    for (const auto& l : e.lines) EXPECT_EQ(l.find("spawn"), std::string::npos) << l;
    EXPECT_EQ(w.battle().FrameErrors(), 0);
}

// The row's Count multiplies the group's count: 2 spawns of 3 monsters make 6. The left count
// falls with the monsters made, from 3 after the first spawn to 0 after the second.
TEST(Spawner, ARowWithCount3MakesThreeMonstersPerSpawn) {
    FlowWorld w;
    w.config->Monster[0].Count = 3;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {2}, {100}));
    w.Make();
    w.Record(InputType::SpawnWave, {});
    w.Steps(1);
    EXPECT_EQ(w.battle().Monsters.size(), 3u);
    EXPECT_EQ(Spawner(w.battle()).LeftMonsterCount(0), 3);
    // The second spawn is due 1 s (15 frames) after the first on frame 1, so 20 more frames take
    // it in.
    w.Steps(20);
    EXPECT_EQ(w.battle().Monsters.size(), 6u);
    EXPECT_EQ(Spawner(w.battle()).LeftMonsterCount(0), 0);
}

TEST(Spawner, AMapWithoutWavesStartsAndRaisesItsResult) {
    FlowWorld w;
    w.Make();
    Events e;
    e.Watch(w.battle());
    // The spawner is called directly and no step is run, so both lines carry frame 0. With no wave
    // to start, the result follows the start at once.
    Spawner(w.battle()).SpawnWave(0);
    EXPECT_EQ(e.lines, (std::vector<std::string>{"0 start", "0 result 1"}));
}

// Draw counts are pinned because both the battle's later random numbers and its hash depend on
// them. Way kind 3 adds up to 2 + 1 + 6 = 9 draws, and kind 4 to 2 + 1 = 3.
TEST(Spawner, WaveSpawnDrawsByWayKind) {
    // Each spawn: the position (way kinds 3 and 4, two draws), the model (one), then the first
    // state (way kind 3: three in OnInit, three in OnEnter).
    struct Case {
        int32_t way;
        int32_t draws;
    } cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 9}, {4, 3}};
    for (const Case& c : cases) {
        FlowWorld w;
        w.config->Monster[0].Way = c.way;
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        w.Make();
        w.Record(InputType::SpawnWave, {});
        // Each reading covers the draws since the one before, so this one discards those made
        // during set-up and leaves the next with a single frame.
        w.Draws();
        w.Steps(1);
        EXPECT_EQ(w.Draws(), c.draws) << "way " << c.way;
        // Both spawn events: the hub's and the spawner's own second one (deliberate).
    }
}

TEST(Spawner, MonsterSpawnIsRaisedTwicePerWaveMonster) {
    FlowWorld w;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.Make();
    int32_t raised = 0;
    w.battle().BattleEvent->MonsterSpawn.Add([&](Monster*) { ++raised; });
    w.Record(InputType::SpawnWave, {});
    w.Steps(1);
    // One monster raises the event two times, so a handler that counts monsters by it would get
    // double the number.
    EXPECT_EQ(raised, 2);
}

TEST(Spawner, CallingTheNextWaveEarlyPaysForTheSavedTime) {
    FlowWorld w;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.map.Waves[1].WaveId = 2;
    w.map.Waves[1].RewardPerSecond = 5;
    auto fx = std::make_shared<BattleFxRecorder>();
    BattleSystems systems;
    systems.Views.Fx = fx;
    w.Make(systems);
    w.Record(InputType::SpawnWave, {});
    w.Steps(1);
    // PassWaveBasicTime 20 with PassWaveTimeCA 0: the next wave waits 20 s, 300 frames.
    EXPECT_EQ(Spawner(w.battle()).SpawnWaveExprieTick(), 300);
    // Stops on frame 149, so that the input recorded below is taken on frame 150, halfway through
    // the 300 frame wait.
    w.Steps(148);
    const Fix64 gold = w.battle().Gold();
    // Drops what the first wave recorded, so the list compared below holds the early call's
    // effects alone.
    fx->Lines.clear();
    w.Record(InputType::SpawnWave, {});
    w.Steps(1);  // frame 150: 150 frames before its timer
    auto* result = dynamic_cast<::BattleResult*>(w.battle().BattleResult.get());
    ASSERT_NE(result, nullptr);
    // 150 saved frames at 273 raw units each give 40950. The gold is a quarter of that, 10237.5,
    // cut to 10237.
    EXPECT_EQ(result->KillTime.RawValue(), 40950);
    EXPECT_EQ((w.battle().Gold() - gold).RawValue(), 10237);
    EXPECT_EQ(Spawner(w.battle()).CurWave(), 1);
    // The tip shows the whole gold (2); the icons fly for the count 10 below 10 gold (one icon),
    // to the right.
    EXPECT_EQ(fx->Lines, (std::vector<std::string>{"tip TipsAddItem 200002 2 0 0 0", "effect MinorEffect sellfx 0 0 0",
                                                   "fly 200002 1 0 0 0 1"}));
    // The last wave cannot be called early.
    w.Record(InputType::SpawnWave, {});
    w.Steps(1);
    EXPECT_EQ(Spawner(w.battle()).CurWave(), 1);
}

// The two intervals sit on either side of the limit: 200 is exactly 2 s and gives no warning, 201
// is the first value that does.
TEST(Spawner, TheWarningComesOnlyForIntervalsAboveTwoSeconds) {
    for (int32_t interval : {200, 201}) {
        FlowWorld w;
        // The guide map uses the waves' own intervals.
        w.map.FileName = w.info->MapID = "map1000.Text";
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
        w.map.Waves[0].IntervalWave = interval;
        w.map.Waves[1].WaveId = 2;
        w.Make();
        Events e;
        e.Watch(w.battle());
        w.Record(InputType::SpawnWave, {});
        // 40 frames are longer than both intervals (2 s is 30 frames), so the second wave has
        // begun in either case.
        w.Steps(40);
        bool warned = false;
        for (const auto& l : e.lines) warned = warned || l.find("pre 1") != std::string::npos;
        EXPECT_EQ(warned, interval > 200) << interval;
        // Without an early call the next wave starts pre + interval after (pre = 0 here).
        EXPECT_EQ(Spawner(w.battle()).CurWave(), 1) << interval;
    }
}

TEST(Spawner, WhileSpawningIsPausedNoTimerOfTheSpawnerRuns) {
    FlowWorld w;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {100}, {2}, {100}));
    w.Make();
    w.battle().SpawnManager->PauseSpawn = true;
    w.Record(InputType::SpawnWave, {});
    // The group's delay of 100 is 15 frames, so 60 frames would bring out both of its monsters if
    // the timers ran.
    w.Steps(60);
    EXPECT_TRUE(w.battle().Monsters.empty());
    w.battle().SpawnManager->PauseSpawn = false;
    // The delay still has to be waited out in full after the pause. 16 frames are enough for the
    // first monster but not for the second, due 1 s later.
    w.Steps(16);
    EXPECT_EQ(w.battle().Monsters.size(), 1u);
}

}  // namespace
