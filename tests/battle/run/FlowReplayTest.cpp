// A whole side played from its set-up and its input log: waves, towers that fight, builds, an
// upgrade, a sale, the hero's walk and a god tower. The same log gives the same state at every
// frame, and so does the log with every input that would crash the battle added to it.
#include <gtest/gtest.h>

#include <vector>

#include "battle/sim/units/SpawnManager.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;

// Maps a frame number to that frame's inputs in the order they run. Arguments are positional: a
// table row and a cell to build, x and y pairs to walk, a tower's number to upgrade or sell.
BattleRecord::InputLog Log() {
    using T = InputType;
    BattleRecord::InputLog log;
    log[1] = {{T::SpawnWave, {}}, {T::BuildingTower, {flowtest::kTower, 3, 4}}};
    // The order here fixes the numbers used later: the tower at (6, 6) becomes 2 and the god tower
    // 3, which are the two sold at frame 200.
    log[20] = {{T::BuildingTower, {flowtest::kTower, 6, 6}}, {T::BuildingGodTower, {flowtest::kGodTower, 8, 7}}};
    // Two cells, (10, 5) and (11, 5), so the walk costs 2 move points.
    log[40] = {{T::MoveHero, {10, 5, 11, 5}}};
    log[90] = {{T::UpgradeTower, {1}}};
    log[150] = {{T::SpawnWave, {}}};
    log[200] = {{T::SellTower, {2}}, {T::SellGodTower, {3}}};
    log[260] = {{T::BuildingTower, {flowtest::kRoadTower, 4, 5}}};
    return log;
}

// Works on its own copy, so the caller's log stays as it was.
BattleRecord::InputLog WithCrashingInputs(BattleRecord::InputLog log) {
    using T = InputType;
    const std::vector<BattleRecord::Input> broken = {{T::BuildingTower, {555, 3, 3}},
                                                     {T::BuildingTower, {flowtest::kTower}},
                                                     {T::BuildingGodTower, {777, 1, 1}},
                                                     {T::UseSkill, {123}},
                                                     {T::UseSkill, {123, 5}},
                                                     {T::UpgradeTower, {}},
                                                     {T::MoveHero, {12, 5, 13}},
                                                     {T::MoveHero, {12, 5, 12, 5}},
                                                     {T::PlaceDoor, {-3, 99}},
                                                     {T::PlaceDoor, {1}},
                                                     {T::SellGodTower, {}},
                                                     {static_cast<T>(40), {1, 2, 3}}};
    // The bad inputs go behind the good ones where a frame has some; 91 and 333 have no entry yet,
    // so indexing creates one holding bad inputs only.
    for (int32_t frame : {1, 20, 90, 91, 200, 333})
        for (const auto& input : broken) log[frame].push_back(input);
    return log;
}

// Builds a fresh world on each call and returns frames + 1 hashes, so that index f is the state
// after frame f and index 0 is the set-up.
std::vector<uint64_t> Play(const BattleRecord::InputLog& log, int32_t frames) {
    FlowWorld w;
    table::ActiveSkillDefine attack;
    attack.id = 950;
    attack.ActionList = {951};
    attack.AnimAttackTime = Fix64::FromRaw(2048);
    attack.SkillTime = Fix64(1);
    attack.cd = Fix64(1);
    attack.TargetArgs.Center = table::TargetType::Caster;
    attack.TargetArgs.RangeType = table::TargetRangeType::Circle;
    attack.TargetArgs.Rule = table::TargetRule::Nearest;
    attack.TargetArgs.R1 = "600";
    attack.TargetArgs.Team = "12";
    attack.TargetArgs.Count = 1;
    w.config->ActiveSkill.push_back(attack);
    table::ActiveSkillActionDefine hit;
    hit.id = 951;
    hit.TriggerTime = table::TriggerTime::OnActionStart;
    hit.SkillAction = table::SkillAction::NormalAttack;
    hit.TargetArgs.Target = table::TargetType::Target;
    hit.TargetArgs.Team = "12";
    hit.TargetArgs.Count = 1000;
    w.config->ActiveSkillAction.push_back(hit);
    // Every tower row gets the attack: the tower names skill 950, whose action list names 951, the
    // action that does the hit.
    for (table::TowerDefine& t : w.config->Tower) {
        t.NormalAttack = 950;
        t.AttackMin = {30};
        t.AttackMax = {40};
    }
    w.config->Monster[2].Way = 3;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker, flowtest::kRandomWalker}, {0, 100}, {4, 3}, {150, 200}));
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kFlyer, flowtest::kWalker}, {0, 50}, {3, 5}, {100, 100}));
    w.map.Waves[0].InitResourceNum = 400;
    w.map.Waves[1].WaveId = 2;
    w.info->IsReplay = true;
    // A god tower can be built only if the set-up lists it; otherwise its input is skipped.
    w.info->godTowers.push_back(BattleInfo::Hero(flowtest::kGodTower, 1, 0, 0, false));
    // Enough for the god tower's 30, with a remainder that never reaches the setter's stop at 0,
    // so each charge shows in the final sum.
    w.config->Hero[0].MovePoint = 40;
    w.config->Hero[0].Life = {200};
    // The table, map and set-up changes come before this call, which builds the run from them.
    w.Make({}, log);
    int32_t kills = 0;
    w.battle().BattleEvent->MonsterDead.Add([&](Monster*) { ++kills; });
    std::vector<uint64_t> hashes{w.run->StateHash()};
    for (int32_t i = 0; i < frames; ++i) {
        w.run->Step();
        hashes.push_back(w.run->StateHash());
    }
    // A bad input must be skipped by the input step, not end its frame by an error.
    EXPECT_EQ(w.battle().FrameErrors(), 0);
    // Every input acted: 40 move points, -30 for the god tower, -2 for the walk, +15 for its sale;
    // the upgraded first tower and the road tower stand; the towers killed monsters too.
    EXPECT_EQ(w.hero().Prop->MovePoint(), 23);
    EXPECT_EQ(w.battle().Towers.size(), 2u);
    // Deaths must exceed half the life the hero lost, starting from the 200 set above: with 190
    // left the bound is 100 - 95 = 5, so six are needed.
    EXPECT_GT(kills, 200 / 2 - w.hero().Prop->Life / 2);
    // Waves count from 0, so two spawns give 1.
    EXPECT_EQ(static_cast<SpawnManager&>(*w.battle().SpawnManager).CurWave(), 1);
    return hashes;
}

TEST(FlowReplay, TheSameLogGivesTheSameStateAtEveryFrameAndCrashingInputsChangeNothing) {
    const std::vector<uint64_t> a = Play(Log(), 400);
    const std::vector<uint64_t> b = Play(Log(), 400);
    EXPECT_EQ(a, b);
    const std::vector<uint64_t> c = Play(WithCrashingInputs(Log()), 400);
    // Equal sizes keep the index below in range for both.
    ASSERT_EQ(a.size(), c.size());
    for (size_t f = 0; f < a.size(); ++f) ASSERT_EQ(a[f], c[f]) << "frame " << f;
    // The battle moved: every input frame changed the state.
    for (int32_t frame : {1, 20, 40, 90, 150, 200, 260})
        EXPECT_NE(a[static_cast<size_t>(frame)], a[static_cast<size_t>(frame) - 1]);
}

}  // namespace
