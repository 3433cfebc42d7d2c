// The input step: which inputs a frame gets, and what each does, on sides with the standard rules.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;

constexpr int32_t kHeroSkill = 900;

class Unlocking final : public IHeroFeature {
public:
    void Init() override {}
    const std::vector<int32_t>& UnlockedSkilled() const override { return unlocked; }
    std::vector<int32_t> unlocked{kHeroSkill};
};

TEST(Inputs, ALiveMatchStallsOnAKeyFrameUntilItsInputsArrive) {
    FlowWorld w;
    w.info->BattleType = table::BattleType::Pvp;
    w.Make();
    w.Steps(5);
    // Frames 1 and 2 run without reading the log; frame 3 waits for the server.
    EXPECT_EQ(w.run->Frame(), 2);
    BattleRecord& log = *w.info->BattleRecord;
    log.Inputs[3];  // relayed, empty
    w.Steps(1);
    EXPECT_EQ(w.run->Frame(), 3);
    log.Inputs[6] = {{InputType::BuildingTower, {flowtest::kTower, 3, 3}}};
    w.battle().Gold(Fix64(500));
    w.Steps(8);
    EXPECT_EQ(w.run->Frame(), 8);  // frame 6 applied its input; frame 9 waits
    EXPECT_EQ(w.battle().Towers.size(), 1u);
    // A recorded input is sent, not filed: it comes back in the server's push.
    std::vector<InputType> sent;
    log.Send.PvpBattleUpdate = [&](const BattleRecord::PvpInput& input) { sent.push_back(input.input.type); };
    w.Record(InputType::SpawnWave, {});
    EXPECT_EQ(sent, std::vector<InputType>{InputType::SpawnWave});
    EXPECT_FALSE(log.Inputs.contains(9));
}

TEST(Inputs, AReplayedMatchRunsOnOverAMissingFrame) {
    FlowWorld w;
    w.info->BattleType = table::BattleType::Pvp;
    w.info->IsReplay = true;
    w.Make();
    w.Steps(7);
    EXPECT_EQ(w.run->Frame(), 7);
}

TEST(Inputs, InputsRecordedBetweenTwoFramesAreFiledUnderTheNextInOrderAndSent) {
    FlowWorld w;
    w.info->IsTest = false;
    w.info->godTowers.push_back(BattleInfo::Hero(flowtest::kGodTower, 1, 0, 0, false));
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    w.Make();
    std::vector<std::pair<std::vector<int32_t>, int32_t>> sends;
    w.info->BattleRecord->Send.BattleUpdate = [&](const BattleRecord::InputLog& frames, int32_t frame) {
        std::vector<int32_t> keys;
        for (const auto& [f, inputs] : frames) keys.push_back(f);
        sends.emplace_back(keys, frame);
    };
    w.Steps(4);
    EXPECT_TRUE(sends.empty());  // frames without inputs send nothing
    w.Record(InputType::SpawnWave, {});
    w.Record(InputType::DoEvent, {});
    w.Steps(3);
    const BattleRecord& log = *w.info->BattleRecord;
    ASSERT_TRUE(log.GetInput(5));
    EXPECT_EQ(*log.GetInput(5),
              (std::vector<BattleRecord::Input>{{InputType::SpawnWave, {}}, {InputType::DoEvent, {}}}));
    EXPECT_EQ(sends, (std::vector<std::pair<std::vector<int32_t>, int32_t>>{{{5}, 5}}));
    EXPECT_EQ(w.info->LastFrameID(), 5);
    EXPECT_FALSE(log.CurInput);
}

TEST(Inputs, AResumedBattleReplaysItsLogThenTakesWhatThePlayerRecords) {
    FlowWorld w;
    w.info->IsTest = false;
    w.info->lastFrameID = 6;
    w.map.Waves.push_back(FlowWorld::Wave({flowtest::kWalker}, {0}, {1}, {0}));
    BattleRecord::InputLog stored;
    stored[4] = {{InputType::SpawnWave, {}}};
    w.Make({}, stored);
    std::vector<int32_t> sentFrames;
    w.info->BattleRecord->Send.BattleUpdate = [&](const BattleRecord::InputLog& frames, int32_t) {
        for (const auto& [f, inputs] : frames) sentFrames.push_back(f);
    };
    w.Record(InputType::Quit, {});  // waits through the run-through
    w.Steps(6);
    EXPECT_EQ(w.battle().SpawnManager->CurWave(), 0);
    EXPECT_FALSE(w.battle().IsOver);
    w.Steps(1);
    EXPECT_TRUE(w.battle().IsOver);
    EXPECT_EQ(sentFrames, std::vector<int32_t>{7});
}

TEST(Inputs, WhatTheHeroInputsDo) {
    FlowWorld w;
    table::ActiveSkillDefine skill;
    skill.id = kHeroSkill;
    skill.cd = Fix64(5);
    skill.SkillTime = Fix64(1);
    skill.NeedTarget = false;
    w.config->ActiveSkill.push_back(skill);
    w.config->Hero[0].ActiveSkill = {kHeroSkill};
    BattleSystems systems;
    systems.Rules.HeroFeature = [](Battle&) { return std::make_unique<Unlocking>(); };
    w.Make(systems);
    Hero& hero = w.hero();
    // A route that touches the road changes nothing, move points included.
    w.Record(InputType::MoveHero, {10, 5, 9, 5});
    w.Steps(1);
    EXPECT_EQ(hero.Prop->MovePoint(), 10);
    EXPECT_EQ(w.battle().Map->Path().size(), 10u);
    // Charged cell by cell through the setter, which stops at 0 (no affordability check).
    hero.Prop->MovePoint(2);
    w.Record(InputType::MoveHero, {10, 5, 11, 5, 12, 5});
    w.Steps(1);
    EXPECT_EQ(hero.Prop->MovePoint(), 0);
    EXPECT_EQ(w.battle().Map->Path().size(), 13u);
    EXPECT_EQ(static_cast<::BattleResult&>(*w.battle().BattleResult).Stat.HeroMoveCount, 3);
    for (int i = 0; i < 40; ++i) w.Steps(1);
    ASSERT_EQ(hero.Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));

    // UseSkill: a cancelling listener leaves the state and the wait; its lines are written.
    bool cancel = true;
    w.battle().BattleEvent->HeroUseSkillEvent.Add([&](ActiveSkillBase*, bool& c) { c = cancel; });
    w.Record(InputType::UseSkill, {kHeroSkill, 4096 * 3, 4096 * 4});
    w.Steps(1);
    EXPECT_EQ(hero.Fsm->CurrentState(), static_cast<int32_t>(HeroState::Stand));
    EXPECT_EQ(hero.Prop->SkillCD, Fix64::Zero);
    EXPECT_EQ(w.Logged("useSkill12288  16384").size(), 1u);
    cancel = false;
    w.Record(InputType::UseSkill, {kHeroSkill});
    w.Steps(1);
    EXPECT_EQ(hero.Fsm->CurrentState(), static_cast<int32_t>(HeroState::Skill));
    EXPECT_EQ(hero.Prop->SkillCD, BattleDefine::SkillCD - BattleDefine::FrameLen);  // 2 s, then one frame
    EXPECT_EQ(w.Logged("useSkill").size(), 3u);

    // Quit: the statistics' end, the hero's life, a lost battle.
    w.Record(InputType::Quit, {});
    w.Steps(1);
    EXPECT_EQ(w.battle().StatBattleEnd->end_type, 3);
    EXPECT_EQ(hero.Prop->Life, 0);
    EXPECT_EQ(w.run->GameState(), GameState::Lose);
}

TEST(Inputs, PlacingTheDoorOnATornadoMarksTheMapUnitsOfItsMainCell) {
    FlowWorld w;
    // A 2 x 2 tornado at (12..13, 8..9): its main brush on the lowest cell; a poison cell.
    w.Cell(12, 8, {{0, 0, 1}, {1, 34, 1}});
    w.Cell(13, 8, {{0, 0, 1}, {1, 34, 0}});
    w.Cell(12, 9, {{0, 0, 1}, {1, 34, 0}});
    w.Cell(13, 9, {{0, 0, 1}, {1, 34, 0}});
    w.Make();
    w.Steps(200);  // the tornado unit comes 1 to 11 s after set-up
    Unit* tornado = nullptr;
    for (Unit* d : w.battle().Dummys)
        if (d->Prop->GridPos == BattleGrid(12, 8)) tornado = d;
    ASSERT_NE(tornado, nullptr);
    w.Record(InputType::PlaceDoor, {13, 9});
    w.Steps(1);
    EXPECT_TRUE(tornado->IsDead);
    EXPECT_EQ(w.battle().Map->Path(), std::vector<BattleGrid>{BattleGrid(13, 9)});
    EXPECT_EQ(w.hero().Prop->Pos().x, Fix64(13));
}

TEST(Inputs, InputsThatWouldCrashAreSkippedWithAnErrorLine) {
    base::LogCapture log;
    FlowWorld w;
    w.Make();
    const uint64_t before = w.run->StateHash();
    const std::vector<BattleRecord::Input> broken = {
        {InputType::BuildingTower, {555, 3, 3}},                     // no such row
        {InputType::BuildingTower, {flowtest::kTower, 3}},           // too few arguments
        {InputType::BuildingGodTower, {flowtest::kGodTower, 5, 8}},  // not in the set-up
        {InputType::BuildingGodTower, {777, 5, 8}},                  // no such row
        {InputType::UseSkill, {kHeroSkill}},                         // the hero has no such skill
        {InputType::UseSkill, {kHeroSkill, 4096}},                   // a position without its y
        {InputType::UseSkill, {}},
        {InputType::MoveHero, {}},
        {InputType::MoveHero, {10, 5, 11}},
        {InputType::MoveHero, {10, 5, 11, 5, 10, 5}},  // a cell twice
        {InputType::PlaceDoor, {40, 40}},              // no such cell
        // Cells outside the 20 x 12 map: at the 32-bit ends their spread overflowed the road's index.
        {InputType::MoveHero, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
        {InputType::MoveHero, {11, 5, 20, 5}},
        {InputType::BuildingTower, {flowtest::kTower, INT32_MAX, INT32_MIN}},
        {InputType::BuildingTower, {flowtest::kBigTower, 19, 3}},  // its 2 x 2 footprint leaves the map
        {InputType::PlaceDoor, {INT32_MIN, INT32_MAX}},
        {InputType::SellTower, {}},
        {static_cast<InputType>(18), {}},
    };
    for (const auto& input : broken) w.Record(input.type, input.args);
    w.Steps(1);
    int32_t skipped = 0;
    for (const auto& line : log.Lines()) skipped += line.text.find("skipped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(skipped, 17);
    // Nothing changed but the frame.
    FlowWorld clean;
    clean.Make();
    clean.Steps(1);
    EXPECT_EQ(w.run->StateHash(), clean.run->StateHash());
    EXPECT_NE(w.run->StateHash(), before);
}

}  // namespace
