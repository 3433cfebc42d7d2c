// The automatic player's planning tick, roads and walking, and the next-wave analysis.
#include <gtest/gtest.h>

#include "tests/battle/ai/AIFixture.h"

using aitest::AIWorld;
using flowtest::kHero;
using flowtest::kHeroX;
using flowtest::kRoadY;
using flowtest::kWalker;

namespace {

// A side with one wave of walkers; the hero has no move points, so it never walks and the tick
// reaches the wave calls.
struct TickWorld : AIWorld {
    explicit TickWorld(bool pvp = false) {
        map.Waves.push_back(Wave({kWalker}, {0}, {1}, {100}));
        if (pvp) info->BattleType = table::BattleType::Pvp;
        Make();
        hero().Prop->movePoint = 0;
        ai().StartAI = true;
    }
};

}  // namespace

TEST(DefenseAITicks, TheFirstWorkingTickRestartsAndTheFirstWaveCallComesInTickEleven) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    ai.Update();
    EXPECT_EQ(ai.FrameDelay, 0);
    // The restart generated a road from the hero's cell.
    ASSERT_FALSE(ai.WalkPath.empty());
    const std::vector<BattleGrid> planned = ai.WalkPath;
    ai.Update();
    EXPECT_EQ(ai.WalkPath, planned);  // a second tick does not restart
    EXPECT_EQ(ai.FrameDelay, -1);
    int32_t firstWaveTick = 0;
    for (int32_t tick = 3; tick <= 14 && firstWaveTick == 0; ++tick) {
        ai.Update();
        if (AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave) > 0) firstWaveTick = tick;
    }
    EXPECT_EQ(firstWaveTick, 11);
    EXPECT_EQ(ai.FirstClickStartDelay, 39);
    EXPECT_TRUE(ai.isFirstClickStart);
    // A handler asking for a restart makes the next tick restart.
    ai.FrameDelay = 1;
    ai.Update();
    EXPECT_EQ(ai.FrameDelay, 0);
}

TEST(DefenseAITicks, TheNextWaveCallNeedsAnEmptyFieldTheCounterAndAnAnnouncement) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    for (int32_t tick = 1; tick <= 11; ++tick) ai.Update();
    w.TakeRecorded();
    ai.isRingAppear = true;
    ai.Update();  // counter 38: too early
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave), 0);
    while (ai.FirstClickStartDelay > 30) ai.Update();
    w.TakeRecorded();
    ai.Update();  // counter 29, field empty, announced
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave), 1);
    EXPECT_FALSE(ai.isRingAppear);
    ai.Update();
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave), 0);
}

TEST(DefenseAITicks, PvpNeverCallsWavesAndChecksItemsInTicksFifteenThirtyFortyFive) {
    TickWorld w(true);
    DefenseAI& ai = w.ai();
    std::vector<int32_t> itemTicks;
    for (int32_t tick = 1; tick <= 45; ++tick) {
        ai.Update();
        if (ai.FrameCountdown % 15 == 0) itemTicks.push_back(tick);
    }
    EXPECT_EQ(itemTicks, (std::vector<int32_t>{15, 30, 45}));
    EXPECT_FALSE(ai.isFirstClickStart);
    EXPECT_TRUE(w.info->BattleRecord->Inputs.empty());
}

TEST(DefenseAITicks, OffOrAutoPlayingNothingMovesAndHandlersStillKeepTheWaves) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    ai.StartAI = false;
    ai.Update();
    EXPECT_EQ(ai.FrameDelay, 1);
    EXPECT_EQ(ai.FrameCountdown, 150);
    ai.StartAI = true;
    w.info->IsReplay = true;
    const uint64_t seed = ai.random.randSeed;
    ai.Update();
    EXPECT_EQ(ai.FrameDelay, 1);
    EXPECT_EQ(ai.random.randSeed, seed);
    w.info->IsReplay = false;
    // The wave handlers run whatever the switch says.
    ai.StartAI = false;
    w.battle().BattleEvent->DispatchWavePreStart(1);
    EXPECT_TRUE(ai.isRingAppear);
    w.battle().BattleEvent->DispatchWaveStart(1);
    EXPECT_FALSE(ai.isRingAppear);
    EXPECT_TRUE(ai.isFirstClickStart);
    EXPECT_EQ(ai.CurrentWaveNumber, 1);
}

TEST(DefenseAITicks, TheRobotSwitchOperations) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    ai.PauseAI();  // not a hero-replacing map: off
    EXPECT_FALSE(ai.StartAI);
    ai.RestartAI();  // nothing while off
    EXPECT_TRUE(ai.WalkPath.empty());
    ai.StartAI = true;
    ai.ReadyToBuildTowerID = 7;
    ai.AiStartToSaveMP = true;
    ai.RestartAI();
    EXPECT_EQ(ai.ReadyToBuildTowerID, 0);
    EXPECT_TRUE(ai.AiStartToSaveMP);  // not touched by a restart
    EXPECT_FALSE(ai.WalkPath.empty());
    ai.OnlyWalk = true;
    ai.AlisSpecial();  // only hero-replacing maps leave walk-only mode
    EXPECT_TRUE(ai.OnlyWalk);
    ai.UsedAI = true;
    EXPECT_TRUE(ai.UsedAI);
}

namespace {

// A side whose map names a limit row of the given kind (the map's limit list carries row ids in
// hundredths), with one wave of walkers and a hero that never walks.
constexpr int32_t kLimitRow = 31;

struct LimitWorld : AIWorld {
    explicit LimitWorld(table::MapLimitType type) {
        table::MapLimitDefine row;
        row.ID = kLimitRow;
        row.MapLimitType = type;
        config->MapLimit.push_back(row);
        map.Limits.push_back({15, {kLimitRow * 100}});
        map.Waves.push_back(Wave({kWalker}, {0}, {1}, {100}));
    }
    std::vector<BattleRecord::Input> Of(InputType type) {
        std::vector<BattleRecord::Input> out;
        for (auto& i : TakeRecorded())
            if (i.type == type) out.push_back(i);
        return out;
    }
};

}  // namespace

TEST(DefenseAITicks, TheRobotSwitchOnAHeroReplacingMap) {
    LimitWorld w(table::MapLimitType::ReplaceHero);
    w.Make();
    w.hero().Prop->movePoint = 0;
    DefenseAI& ai = w.ai();
    // Init leaves the map in walk-only mode: on, but walking only.
    EXPECT_TRUE(ai.StartAI);
    EXPECT_TRUE(ai.OnlyWalk);
    // Switching off keeps the hero walking.
    ai.PauseAI();
    EXPECT_TRUE(ai.StartAI);
    EXPECT_TRUE(ai.OnlyWalk);
    for (int32_t tick = 1; tick <= 12; ++tick) ai.Update();
    EXPECT_EQ(ai.FrameDelay, -11);  // the ticks ran (the first restarted)...
    EXPECT_EQ(ai.FirstClickStartDelay, 38);
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave), 0);  // ...walking only: no wave call
    EXPECT_FALSE(ai.isFirstClickStart);
    // Switching on as the battle screen does: restart, then leave walk-only mode; the next ticks
    // play fully and call the first wave.
    ai.StartAI = true;
    ai.UsedAI = true;
    ai.ReadyToBuildTowerID = 7;
    ai.RestartAI();
    EXPECT_EQ(ai.ReadyToBuildTowerID, 0);
    EXPECT_TRUE(ai.OnlyWalk);  // a restart alone keeps the mode
    ai.AlisSpecial();
    EXPECT_FALSE(ai.OnlyWalk);
    ai.Update();
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave), 1);
    EXPECT_TRUE(ai.isFirstClickStart);
    // Switching off again returns to walk-only mode.
    ai.PauseAI();
    EXPECT_TRUE(ai.StartAI);
    EXPECT_TRUE(ai.OnlyWalk);
}

TEST(DefenseAIInit, ADungeonSideIsPlayedOnlyWhenItsSetUpAsksForTheAutomaticPlayer) {
    for (bool asked : {false, true}) {
        AIWorld w;
        w.map.Waves.push_back(AIWorld::Wave({kWalker}, {0}, {1}, {100}));
        w.info->BattleType = table::BattleType::Dungen;
        w.info->UseDefenseAI = asked;
        w.Make();
        ASSERT_EQ(w.battle().DefenseAI != nullptr, asked);
        if (!asked) continue;
        // Played through the facade: the robot switch on, the hero without move points.
        w.hero().Prop->movePoint = 0;
        w.ai().SetStartAI(true);
        int32_t waveCalls = 0;
        for (int32_t i = 0; i < 300 && waveCalls == 0; ++i) {
            w.Steps(1);
            waveCalls += AIWorld::CountOf(w.TakeRecorded(), InputType::SpawnWave);
        }
        EXPECT_EQ(waveCalls, 1);
    }
}

TEST(DefenseAIInit, ATestBattleOnADoorMapPlacesTheDoorAtADrawnCell) {
    struct Case {
        const char* name;
        bool test;       // a test battle
        bool doorCells;  // the map has cells a door can stand on (walkable ones)
        bool placed;
    };
    for (const Case& c : {Case{"test battle", true, true, true}, Case{"not a test battle", false, true, false},
                          Case{"no door cells", true, false, false}}) {
        LimitWorld w(table::MapLimitType::HeroBorn);
        w.info->IsTest = c.test;
        if (!c.doorCells) {
            w.Brush(50, false, true, 1, 1);
            for (auto& cell : w.map.Self) cell.Brushes = {{0, 50, 1}};
        }
        w.Make();
        DefenseAI& ai = w.ai();
        const std::vector<BattleGrid> doors = w.battle().Map->Logical()->GetAllPlaceDoorPos();
        EXPECT_EQ(doors.empty(), !c.doorCells) << c.name;
        // Init again from the battle's seed: one draw over the door cells in a test battle (a
        // draw of Next(0) when there are none), none otherwise.
        w.TakeRecorded();
        ai.Init();
        SRandom expect(static_cast<uint32_t>(w.info->RandomSeed));
        const int32_t i = c.test ? expect.Next(static_cast<int32_t>(doors.size())) : 0;
        EXPECT_EQ(ai.random.randSeed, expect.randSeed) << c.name;
        EXPECT_EQ(ai.random.randSeed == SRandom(static_cast<uint32_t>(w.info->RandomSeed)).randSeed, !c.test) << c.name;
        const auto placed = w.Of(InputType::PlaceDoor);
        ASSERT_EQ(placed.size(), c.placed ? 1u : 0u) << c.name;
        if (c.placed) {
            const BattleGrid door = doors[static_cast<size_t>(i)];
            EXPECT_EQ(placed[0].args, (std::vector<int32_t>{door.x, door.y})) << c.name;
        }
    }
}

TEST(DefenseAITicks, ASummonedTowerVanishingDoesNotRestartAnyOtherDoes) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    Tower* tower = w.run->PlaceTower(flowtest::kTower, BattleGrid(3, 3));
    ASSERT_NE(tower, nullptr);
    ai.FrameDelay = -5;
    tower->Tags.AddTags({13});
    w.battle().BattleEvent->DispatchTowerDespawn(tower);
    EXPECT_EQ(ai.FrameDelay, -5);
    tower->Tags.CleanTags({13});
    w.battle().BattleEvent->DispatchTowerDespawn(tower);
    EXPECT_EQ(ai.FrameDelay, 1);
}

TEST(DefenseAIMends, ACopyWaveCountOfZeroCountsAsOne) {
    AIWorld w;
    w.map.Waves.push_back(AIWorld::Wave({kWalker}, {0}, {1}, {100}));
    w.info->copyWaveCount = 0;
    w.Make();
    // (10 + 0 * (1 / 1)) / 10: the hero row has no recovery.
    EXPECT_EQ(w.ai().Step, 1);
    w.ai().StartAI = true;
    w.ai().RestartAI();  // the road's length divides by it as well
    SUCCEED();
}

// ---- roads ------------------------------------------------------------------------------------------

namespace {

struct RoadWorld : AIWorld {
    RoadWorld() {
        map.Waves.push_back(Wave({kWalker}, {0}, {1}, {100}));
        Make();
        ai().StartAI = true;
    }
    // Only the listed cells are free for the generator.
    void OnlyFree(const std::vector<BattleGrid>& cells) {
        DefenseAI& a = ai();
        a.ArrayMap.clear();
        for (int32_t x = 0; x < 20; ++x)
            for (int32_t y = 0; y < 12; ++y) a.ArrayMap[BattleGrid(x, y)] = 1;
        for (BattleGrid c : cells) a.ArrayMap[c] = 0;
    }
};

bool Neighbours(BattleGrid a, BattleGrid b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

}  // namespace

TEST(DefenseAIRoads, ATwoCellFirstStepFinishesAStepThreeRoadAndAStepFourRoadTakesASecond) {
    for (auto [step, cells] : std::vector<std::pair<int32_t, size_t>>{{3, 2}, {2, 2}, {4, 4}}) {
        RoadWorld w;
        DefenseAI& ai = w.ai();
        ai.AlreadyWalkedPath.clear();
        for (int32_t x = 0; x <= kHeroX; ++x) ai.AlreadyWalkedPath.emplace_back(x, kRoadY);
        ai.StartGrid = BattleGrid(kHeroX, kRoadY);
        ai.Step = step;
        ai.OneStep = false;
        ai.CreatRandomRoad();
        ASSERT_EQ(ai.WalkPath.size(), cells) << "Step " << step;
        BattleGrid prev = ai.StartGrid;
        for (BattleGrid c : ai.WalkPath) {
            EXPECT_TRUE(Neighbours(prev, c)) << "Step " << step;
            prev = c;
        }
    }
}

TEST(DefenseAIRoads, TheBorderRulesOfTwoCellAndOneCellSteps) {
    struct Case {
        BattleGrid from;
        std::vector<BattleGrid> free;
        BattleGrid to;
        bool oneStep;
    };
    const std::vector<Case> cases = {
        {{2, 5}, {{0, 5}, {1, 5}}, {1, 5}, true},      // W two-cell needs x-2 >= 1
        {{3, 5}, {{1, 5}, {2, 5}}, {1, 5}, false},     // x-2 = 1 passes
        {{1, 5}, {{0, 5}}, {0, 5}, true},              // one-cell W to x = 0
        {{17, 5}, {{18, 5}, {19, 5}}, {18, 5}, true},  // E two-cell needs x+2 < MapX-1
        {{16, 5}, {{17, 5}, {18, 5}}, {18, 5}, false},
        {{18, 5}, {{19, 5}}, {19, 5}, true},          // one-cell E needs x+1 < MapX
        {{5, 2}, {{5, 0}, {5, 1}}, {5, 1}, true},     // S likewise with y
        {{5, 9}, {{5, 10}, {5, 11}}, {5, 10}, true},  // N two-cell needs y+2 < MapY-1
        {{5, 8}, {{5, 9}, {5, 10}}, {5, 10}, false},
    };
    for (const Case& c : cases) {
        RoadWorld w;
        DefenseAI& ai = w.ai();
        w.OnlyFree(c.free);
        ai.WalkPath = {c.from};
        ai.AlreadyWalkedPath = {c.from};
        ai.OneStep = false;
        ai.Step = 99;
        EXPECT_EQ(ai.CreatNextRoadPoint(c.from.x, c.from.y), 3) << c.from.ToString();
        EXPECT_EQ(ai.battleGrid, c.to) << c.from.ToString();
        EXPECT_EQ(ai.OneStep, c.oneStep) << c.from.ToString();
        EXPECT_EQ(ai.WalkPath.back(), c.to);
    }
}

TEST(DefenseAIRoads, EveryStepDrawsTheIdleRangeFirstAndADeadEndRetreats) {
    RoadWorld w;
    DefenseAI& ai = w.ai();
    w.OnlyFree({});
    ai.WalkPath = {BattleGrid(3, 3), BattleGrid(4, 3), BattleGrid(5, 3)};
    SRandom expect = ai.random;
    expect.Range(0, 100);
    EXPECT_EQ(ai.CreatNextRoadPoint(5, 3), 1);  // (5,3) and the cell between go; one cell is left
    EXPECT_EQ(ai.WalkPath, (std::vector<BattleGrid>{BattleGrid(3, 3)}));
    EXPECT_EQ(ai.random.randSeed, expect.randSeed);
}

TEST(DefenseAIRoads, SevenPointsAtCostThreeWalkTwoCells) {
    AIWorld w;
    w.map.Waves.push_back(AIWorld::Wave({kWalker}, {0}, {1}, {100}));
    for (int32_t x = 10; x <= 13; ++x) w.Cell(x, kRoadY, {{0, 9, 1}});  // brush 9: cost 3
    w.Make();
    DefenseAI& ai = w.ai();
    ai.WalkPath = {BattleGrid(10, 5), BattleGrid(11, 5), BattleGrid(12, 5), BattleGrid(13, 5)};
    w.hero().Prop->movePoint = 7;
    EXPECT_EQ(ai.GetCanWalkStep(), 2);
    ASSERT_TRUE(ai.HeroWalkAIUpdate());
    const auto recorded = w.TakeRecorded();
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(recorded[0].type, InputType::MoveHero);
    EXPECT_EQ(recorded[0].args, (std::vector<int32_t>{10, 5, 11, 5}));
    w.hero().Prop->movePoint = 2;  // below the first cell's cost
    EXPECT_EQ(ai.GetCanWalkStep(), 0);
}

TEST(DefenseAIRoads, ADiagonalPairStopsTheWalkUnlessItIsTheLastPair) {
    AIWorld w;
    w.map.Waves.push_back(AIWorld::Wave({kWalker}, {0}, {1}, {100}));
    w.Make();
    DefenseAI& ai = w.ai();
    ai.WalkPath = {BattleGrid(10, 5), BattleGrid(11, 6), BattleGrid(12, 6)};
    EXPECT_FALSE(ai.HeroWalk(3));
    EXPECT_EQ(ai.WalkPath.size(), 3u);  // the road stays planned
    EXPECT_TRUE(w.TakeRecorded().empty());
    ai.WalkPath = {BattleGrid(10, 5), BattleGrid(11, 5), BattleGrid(12, 6)};
    EXPECT_TRUE(ai.HeroWalk(3));
    EXPECT_EQ(AIWorld::CountOf(w.TakeRecorded(), InputType::MoveHero), 1);
    // A cell off the map has no grid record: not walkable, the plan is dropped.
    ai.WalkPath = {BattleGrid(40, 40)};
    EXPECT_FALSE(ai.HeroWalk(1));
    EXPECT_TRUE(ai.WalkPath.empty());
}

TEST(DefenseAIRoads, APlayersMoveHeroUpdatesThePlan) {
    AIWorld w;
    w.map.Waves.push_back(AIWorld::Wave({kWalker}, {0}, {1}, {100}));
    w.Make();
    DefenseAI& ai = w.ai();
    ai.WalkPath = {BattleGrid(10, 5), BattleGrid(11, 5), BattleGrid(12, 5)};
    const size_t walked = ai.AlreadyWalkedPath.size();
    w.Record(InputType::MoveHero, {10, 5, 11, 5});
    w.Steps(3);
    EXPECT_EQ(ai.AlreadyWalkedPath.size(), walked + 2);
    EXPECT_EQ(ai.AlreadyWalkedPath.back(), BattleGrid(11, 5));
    EXPECT_EQ(ai.WalkPath, (std::vector<BattleGrid>{BattleGrid(12, 5)}));
}

// ---- next-wave analysis ----------------------------------------------------------------------------

namespace {

struct AnalysisWorld : AIWorld {
    AnalysisWorld() {
        // Type 1: rows 20 (power 10, Count 3); type 2: row 21 (power 20); type 3: row 22 (power 20);
        // type 4: row 23 (power 50).
        Typed(20, 1, 10, 3);
        Typed(21, 2, 20, 1);
        Typed(22, 3, 20, 1);
        Typed(23, 4, 50, 1);
    }
    void Typed(int32_t id, int32_t type, int32_t power, int32_t count) {
        table::MonsterDefine& m = Monster(id, 0);
        m.TypeID = type;
        m.CombatPower = power;
        m.Count = count;
    }
    void AddWave(int32_t waveId, std::vector<int32_t> ids) {
        std::vector<int32_t> zeros(ids.size(), 0), ones(ids.size(), 1), gaps(ids.size(), 100);
        MapTextWriter::Wave wave = Wave(std::move(ids), zeros, ones, gaps);
        wave.WaveId = waveId;
        map.Waves.push_back(wave);
    }
};

}  // namespace

TEST(DefenseAIAnalysis, SharesCountsPowersAndTheLargerShareOverTwoWaves) {
    AnalysisWorld w;
    w.AddWave(1, {20, 20, 21, 22});  // type 1: 2 ids of 4, power 60 of 100
    w.AddWave(2, {21, 23});          // type 2: 1 of 2 (0.5 > 0.25), power 20 of 70; type 4 only here
    w.Make();
    const DefenseAI::EnemyPercentInfo& e = w.ai().UpdateNextWaveEnemyPercent(0);
    EXPECT_EQ(e.MonsterIdList, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(e.EnemyNumberDic.at(1), 2);
    EXPECT_EQ(e.EnemyPowerDic.at(1), 60);
    EXPECT_FLOAT_EQ(e.EnemyNumberPercentDic.at(1), 0.5f);
    EXPECT_FLOAT_EQ(e.EnemyPowerPercentDic.at(1), 0.6f);
    EXPECT_FLOAT_EQ(e.EnemyNumberPercentDic.at(2), 0.5f);          // the wave after's larger share
    EXPECT_FLOAT_EQ(e.EnemyPowerPercentDic.at(2), 20.0f / 70.0f);  // 0.2857 > 0.2
    EXPECT_FLOAT_EQ(e.EnemyPowerPercentDic.at(3), 0.2f);
    // A type only in the wave after: shares, but no count, power or list entry.
    EXPECT_FLOAT_EQ(e.EnemyPowerPercentDic.at(4), 50.0f / 70.0f);
    EXPECT_EQ(e.EnemyNumberDic.count(4), 0u);
    EXPECT_EQ(e.EnemyPowerDic.count(4), 0u);
    // Insertion order of the share maps: the next wave's types, then the wave after's new ones.
    std::vector<int32_t> order;
    for (const auto& [t, v] : e.EnemyPowerPercentDic) order.push_back(t);
    EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(e.NearEnemyPercent, 0.0f);
}

TEST(DefenseAIMends, AWaveSheetMonsterWithoutARowIsLeftOutOfTheAnalysis) {
    AnalysisWorld w;
    w.AddWave(1, {20, 999, 21});
    w.Make();
    const DefenseAI::EnemyPercentInfo& e = w.ai().UpdateNextWaveEnemyPercent(0);
    EXPECT_EQ(e.MonsterIdList, (std::vector<int32_t>{1, 2}));
    // The entry's ids still count in N: 1 of 3.
    EXPECT_FLOAT_EQ(e.EnemyNumberPercentDic.at(2), 1.0f / 3.0f);
}

TEST(DefenseAITicks, ATickThatSendsTheHeroWalkingSkipsPlanningSkillsAndWaveCalls) {
    TickWorld w;
    DefenseAI& ai = w.ai();
    for (int32_t tick = 1; tick <= 10; ++tick) ai.Update();
    w.TakeRecorded();
    w.hero().Prop->movePoint = 10;  // now the planned road can be walked
    ASSERT_FALSE(ai.WalkPath.empty());
    ai.Update();  // tick 11 would call the first wave
    const auto recorded = w.TakeRecorded();
    EXPECT_EQ(AIWorld::CountOf(recorded, InputType::MoveHero), 1);
    EXPECT_EQ(AIWorld::CountOf(recorded, InputType::SpawnWave), 0);
    EXPECT_FALSE(ai.isFirstClickStart);
    EXPECT_EQ(ai.FirstClickStartDelay, 39);  // the counters still moved
}
