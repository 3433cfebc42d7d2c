/*
 * Checks a monster's numbers, movement and state changes in a small battle built afresh for each
 * test. The fixture fills the config table, Make builds a monster from one row, and tests write
 * modifiers through Prop or act on the monster, then read totals, events or the text lines that
 * recorders append to battle.trace. Expected values are exact fixed-point results with 4096 raw
 * units to one, so the truncation of each product matters as much as the formula. The trace is
 * shared by a battle's recorders, so several tests clear it or filter it with Only before
 * comparing.
 */
#include "battle/sim/units/Monster.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/core/BattleDefine.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/base/Fix64Raw.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using fixtest::Raw;
using unittest::Only;
using unittest::TestBattle;

Fix64 Hundredths(int32_t v) { return BattleFunc::FromConfig(v); }

class MonsterTest : public ::testing::Test {
protected:
    // One row variable is pushed three times and each push copies it, so a field set here reaches
    // only the rows pushed after it. The sand bug row therefore repeats row 10 except for its id,
    // and Rotate, cleared after the second push, is off only in row 11.
    void SetUp() override {
        battle.Skill(700);
        battle.Skill(701);
        battle.Passive(800);
        table::MonsterDefine row;
        row.id = 10;
        row.HP = 200;
        row.PDEF = 30;
        row.MDEF = 20;
        row.MoveSpeed = Fix64(2);
        row.Scale = Fix64::One;
        row.ActiveSkill = {700, 701};
        row.PassiveSkill = {800};
        row.Tag = {3, 4};
        battle.config.Monster.push_back(row);
        row.id = Monster::SandBugID;
        battle.config.Monster.push_back(row);
        row.id = 11;
        row.Rotate = false;
        battle.config.Monster.push_back(row);
        battle.Finish();
    }
    // The lookup result is dereferenced, so id must be one of the rows from SetUp: 10, 11 or
    // Monster::SandBugID. Difficulty is not an argument; a test that varies it sets
    // battle.difficult before calling.
    std::unique_ptr<Monster> Make(int32_t id = 10, Fix64 hpGrowUp = Fix64::One, Fix64 goldGrowUp = Fix64::One) {
        return std::make_unique<Monster>(battle, *battle.config.GetMonsterByid(id), "orc", hpGrowUp, goldGrowUp);
    }
    TestBattle battle;
};

// The HP rate is growth times difficulty over 100, where a difficulty of 10000 counts as 100
// percent. In the last row the two cancel out: 2 x 50.0 / 100 is 1. The middle row ends at about
// 359.96 hit points and not 360, because the rate is truncated before it multiplies the row's 200.
TEST_F(MonsterTest, HitPointsGrowWithTheWaveAndTheDifficulty) {
    struct Case {
        int32_t difficulty;
        Fix64 growth;
        Fix64 rate;
    } cases[] = {{10000, Fix64::One, Fix64::One},
                 // 1.5 x 120.0 is 180.0 exactly; 180.0 / 100 truncates to raw 7372.
                 {12000, Raw(6144), Raw(7372)},
                 {5000, Fix64(2), Fix64::One}};
    for (const Case& c : cases) {
        battle.difficult = c.difficulty;
        auto m = Make(10, c.growth);
        EXPECT_EQ(m->Prop->panelHPRate, c.rate) << c.difficulty;
        EXPECT_EQ(m->Prop->PanelHp, Fix64(200) * c.rate);
        EXPECT_EQ(m->Prop->MaxHP, m->Prop->PanelHp);
        EXPECT_EQ(m->Prop->HP, m->Prop->MaxHP);
        EXPECT_EQ(m->Prop->HpGrowUp, c.growth);
    }
    // A gold growth of 1.2 (stored as 120 hundredths, a hair under) adds about 20 percent.
    auto rich = Make(10, Fix64::One, Hundredths(120));
    EXPECT_EQ(rich->Prop->GoldRateBuff, (Hundredths(120) - Fix64(1)) * Fix64(100));
    EXPECT_EQ(rich->Prop->Level, 1);
    EXPECT_EQ(rich->Prop->Model, "orc");
    // No trigger input has been written for a monster, so the total keeps its initial zero; a
    // tower starts at one instead.
    EXPECT_EQ(rich->Prop->TotalTriggerProb, Fix64::Zero);
}

// These setters replace their modifier instead of adding to it, and the maximum is (configHP x
// panel rate + flat value) x (1 + rate / 100). A flat 200 on a base of 200 makes the maximum 400,
// so 100 hit points become 200 and stay at half.
TEST_F(MonsterTest, HitPointModifiersKeepTheShare) {
    auto m = Make();
    MonsterProperty& p = *m->Prop;
    m->ChangeHP(Fix64(-100));
    EXPECT_EQ(p.HPPercent(), Fix64(50));
    p.HPRateBuff(Fix64(100));
    EXPECT_EQ(p.MaxHP, Fix64(400));
    EXPECT_EQ(p.HP, Fix64(200));
    p.HPRateBuff(Fix64::Zero);
    EXPECT_EQ(p.MaxHP, Fix64(200));
    EXPECT_EQ(p.HP, Fix64(100));
    p.HPValueBuff(Fix64(200));
    EXPECT_EQ(p.MaxHP, Fix64(400));
    EXPECT_EQ(p.HP, Fix64(200));
    // ConfigHP and PanelHPRate change the maximum only.
    p.ConfigHP(Fix64(100));
    EXPECT_EQ(p.MaxHP, Fix64(300));
    EXPECT_EQ(p.HP, Fix64(200));
    p.PanelHPRate(Fix64(2));
    EXPECT_EQ(p.MaxHP, Fix64(400));
    // A maximum of zero: no share to keep, defined as zero, and nothing divides by zero.
    p.HPRateBuff(Fix64(-100));
    EXPECT_EQ(p.MaxHP, Fix64::Zero);
    EXPECT_EQ(p.HPPercent(), Fix64::Zero);
    // The share was lost when the maximum reached zero, so restoring the maximum to 400 brings
    // back no hit points.
    p.HPRateBuff(Fix64::Zero);
    EXPECT_EQ(p.HP, Fix64::Zero);
    EXPECT_EQ(p.MaxHP, Fix64(400));
}

// ChangeHP answers whether the change took the monster to zero. Healing stops at the maximum, so
// +500 on 150 gives 200. The Invincible tag is looked up at the time of the hit, so removing it
// makes the monster mortal again.
TEST_F(MonsterTest, DamageToZeroKillsAndInvincibleMonstersIgnoreDamage) {
    auto m = Make();
    BloodBarRecorder bar(battle.trace, "");
    m->BloodBar = &bar;
    EXPECT_FALSE(m->ChangeHP(Fix64(-50)));
    EXPECT_EQ(Only(battle.trace, "bar"), std::vector<std::string>({"bar 150/200"}));
    EXPECT_FALSE(m->ChangeHP(Fix64(500)));
    EXPECT_EQ(m->Prop->HP, Fix64(200));
    m->Tags.AddTags({static_cast<int32_t>(table::Tag::Invincible)});
    EXPECT_FALSE(m->ChangeHP(Fix64(-1000)));
    EXPECT_FALSE(m->IsDead);
    m->Tags.RemoveTags({static_cast<int32_t>(table::Tag::Invincible)});
    // Drops the earlier bar lines, so the empty result below shows that the killing hit itself
    // sends no bar update.
    battle.trace.clear();
    EXPECT_TRUE(m->ChangeHP(Fix64(-200)));
    EXPECT_TRUE(m->IsDead);
    EXPECT_TRUE(Only(battle.trace, "bar").empty());
}

// Each row: the modifiers added (and removed), then the speed as a product of the base speed 2.
TEST_F(MonsterTest, SpeedCountsOnlyTheStrongestBoostAndSlow) {
    const Fix64 base = Fix64(2);
    // Expected speeds keep the grouping (base x boost) x slow, since each product truncates and
    // another grouping could differ in the last raw unit. A boost of 0.5 with a slow of about 0.3
    // gives raw 8604, or about 2.1.
    auto f = [](Fix64 e) { return Fix64::One + e; };
    // As fractions these are 0.5 and roughly -0.3, -0.1 and -0.9; positive values count as boosts,
    // negative ones as slows.
    const Fix64 p5 = Raw(2048), m3 = Raw(-1228), m1 = Raw(-409), m9 = Raw(-3686);
    struct Case {
        std::string name;
        std::vector<Fix64> add;
        std::vector<Fix64> remove;
        Fix64 limit;
        Fix64 speed;
    } cases[] = {
        {"none", {}, {}, Fix64::Zero, base},
        {"one boost", {p5}, {}, Fix64::Zero, base * f(p5)},
        {"boost and slow", {p5, m3}, {}, Fix64::Zero, (base * f(p5)) * f(m3)},
        {"a weaker slow changes nothing", {p5, m3, m1}, {}, Fix64::Zero, (base * f(p5)) * f(m3)},
        {"removing the strong slow", {p5, m3, m1}, {m3}, Fix64::Zero, (base * f(p5)) * f(m1)},
        {"two slows without boost", {m1, m3}, {}, Fix64::Zero, (base * f(Fix64::Zero)) * f(m3)},
        {"removing a value not there", {m1}, {m3}, Fix64::Zero, base * f(m1)},
        // -0.9 would leave 10 %; the common row's -80 keeps 20 %.
        {"floor of the common row", {m9}, {}, Fix64::Zero, base * (Fix64::One + Fix64(-80) / Fix64(100))},
        {"speed limit of 50 keeps half", {m3, Raw(-2800)}, {}, Fix64(50), (base * Fix64(50)) / Fix64(100)},
        {"speed limit above the speed", {p5}, {}, Fix64(50), base * f(p5)},
    };
    for (const Case& c : cases) {
        auto m = Make();
        int32_t raised = 0;
        // The event fires for each add and each remove, even when the speed stays the same, as
        // with a weaker slow or the removal of a value that was not there.
        m->OnSpeedChanged.Add([&] { ++raised; });
        // The limit is the percentage of the base speed that slows cannot go below: 50 on a base
        // of 2 keeps at least 1, while a boosted 3 passes untouched. It is a plain field, so it is
        // set before the writes that recompute the speed.
        m->Prop->SpeedLimitRate = c.limit;
        for (Fix64 v : c.add) m->Prop->AddSpdBuff(v);
        for (Fix64 v : c.remove) m->Prop->RemoveSpdBuff(v);
        EXPECT_EQ(m->Prop->MoveSpd, c.speed) << c.name;
        EXPECT_EQ(m->MoveSpeed(), c.speed) << c.name;
        EXPECT_EQ(raised, static_cast<int32_t>(c.add.size() + c.remove.size())) << c.name;
        EXPECT_EQ(m->Prop->PanelMoveSpd, base);
    }
}

// A defence is (panel + buff) x (1 + ratio), with the ratio as a fraction and not a percentage.
// Miss chance is a plain sum of its three inputs, here 10 + 5 - 3.
TEST_F(MonsterTest, DefencesAndMissChance) {
    auto m = Make();
    MonsterProperty& p = *m->Prop;
    EXPECT_EQ(p.PDEFRate, Fix64(30));
    EXPECT_EQ(p.MDEFRate, Fix64(20));
    p.PDEFRateBuff(Fix64(10));
    p.PDEFRatio(Raw(-2048));
    EXPECT_EQ(p.PDEFRate, Fix64(20));  // (30 + 10) x (1 - 0.5)
    p.MDEFRatio(Raw(2048));
    p.PanelMDEFRate(Fix64(40));
    EXPECT_EQ(p.MDEFRate, Fix64(60));
    p.MDEFRateBuff(Fix64(-40));
    EXPECT_EQ(p.MDEFRate, Fix64::Zero);
    EXPECT_EQ(p.MissRate, Fix64::Zero);
    p.PanelMissRate(Fix64(10));
    p.PanelMissRateBuff(Fix64(5));
    p.MissRateBuff(Fix64(-3));
    EXPECT_EQ(p.MissRate, Fix64(12));
    EXPECT_FALSE(p.IsGoingBack());
    p.goingBack = 1;
    EXPECT_TRUE(p.IsGoingBack());
}

// The state recorder notes how many skills, passives and tags exist at the moment of entry, which
// exposes the order: both active skills are there, while the passive and tags 3 and 4 arrive
// later. Entry code of a first state can therefore not count on passives or tags.
TEST_F(MonsterTest, InitEntersTheRunStateAfterActiveSkillsAndBeforePassivesAndTags) {
    auto m = Make();
    m->Init();
    EXPECT_EQ(battle.trace, std::vector<std::string>({"MonsterRun enter skills=2 passives=0 tags=0"}));
    EXPECT_EQ(m->PassiveSkills.size(), 1u);
    EXPECT_TRUE(m->Tags.HasTags({3, 4}));
    for (const ActiveSkillBase* s : m->ActiveSkills) EXPECT_EQ(s->Level, 1);
    // ForceChangeState puts the machine in a state directly, so that Fire can then exercise the
    // transition out of it.
    m->Fsm->ForceChangeState(MonsterState::Skill);
    m->Fsm->Fire(SkillCompleteTrigger);
    EXPECT_EQ(m->Fsm->CurrentState(), static_cast<int32_t>(MonsterState::MonsterRun));

    // This row has the same contents as row 10, so the different states come from the id alone.
    // After a skill or a stun a sand bug goes to its standing state, not back to the run state it
    // started in.
    auto bug = Make(Monster::SandBugID);
    battle.trace.clear();
    bug->Init();
    EXPECT_EQ(battle.trace.front(), "SandBugRun enter skills=2 passives=0 tags=0");
    for (MonsterState from : {MonsterState::Skill, MonsterState::Stun}) {
        bug->Fsm->ForceChangeState(from);
        bug->Fsm->Fire(from == MonsterState::Skill ? SkillCompleteTrigger : StunCompleteTrigger);
        EXPECT_EQ(bug->Fsm->CurrentState(), static_cast<int32_t>(SandBugState::SandBugStand));
    }
}

TEST_F(MonsterTest, WalkingAndTurning) {
    UnitViewRecorder view(battle.trace, "");
    auto m = Make();
    m->View = &view;
    m->Prop->Height = Fix64(1);
    battle.gridHeight = Fix64(2);
    // 2 units per second along the normalised direction, one frame; the new cell's ground height
    // plus the unit's own height.
    m->Prop->Pos(FixVector3(Fix64::Zero, Fix64(5), Fix64::Zero));
    EXPECT_FALSE(m->MoveToTarget(FixVector2(Fix64(3), Fix64::Zero)));
    const Fix64 dirX = FixVector2(Fix64(3), Fix64::Zero).GetNormalized().x;  // raw 4095: the root rounds down
    const Fix64 step = (dirX * Fix64(2)) * BattleDefine::FrameLen;
    // Pins the raw step, about 0.133 units. The direction is truncated first and then each
    // product, in the order written above.
    EXPECT_EQ(step, Raw(545));
    // The height is 2 of ground plus 1 of the unit's own, replacing the 5 it started with.
    EXPECT_EQ(m->Prop->Pos(), FixVector3(step, Fix64(3), Fix64::Zero));
    EXPECT_EQ(Only(battle.trace, "face").size(), 1u);
    // A step that reaches the target exactly arrives and keeps the height.
    m->Prop->Pos(FixVector3(Fix64(3) - step, Fix64(9), Fix64::Zero));
    EXPECT_TRUE(m->MoveToTarget(FixVector2(Fix64(3), Fix64::Zero)));
    EXPECT_EQ(m->Prop->Pos(), FixVector3(Fix64(3), Fix64(9), Fix64::Zero));
    EXPECT_EQ(Only(battle.trace, "face").size(), 1u);  // no turn on the arriving frame

    auto still = Make(11);  // row with Rotate off
    still->View = &view;
    battle.trace.clear();
    still->MoveToTarget(FixVector2(Fix64(3), Fix64(3)));
    EXPECT_TRUE(Only(battle.trace, "face").empty());
}

TEST_F(MonsterTest, SyncStateWritesTheMonsterFields) {
    auto m = Make();
    unittest::FieldList a;
    m->WriteSyncState(a);
    // A tiny slow is enough to make the two snapshots differ, so a speed modifier does reach the
    // synced state.
    m->Prop->AddSpdBuff(Raw(-100));
    unittest::FieldList b;
    m->WriteSyncState(b);
    EXPECT_EQ(std::string(m->KindName()), "Monster");
    EXPECT_NE(a.lines, b.lines);
    // Every synced field of the monster's numbers is written.
    for (const char* field : {"row",           "HP",
                              "configHP",      "panelHPRate",
                              "hpValueBuff",   "hpRateBuff",
                              "MaxHP",         "PanelHp",
                              "goingBack",     "SpeedLimitRate",
                              "PanelMoveSpd",  "pdefRateBuff",
                              "pdefRatio",     "panelPDEFRate",
                              "PDEFRate",      "mdefRateBuff",
                              "mdefRatio",     "panelMDEFRate",
                              "MDEFRate",      "ExtraDamageRate",
                              "HealRateBuff",  "GoldRateBuff",
                              "HpGrowUp",      "GoldGrowUp",
                              "panelMissRate", "panelMissRateBuff",
                              "missRateBuff",  "MissRate",
                              "Way",           "Model",
                              "Knockback"}) {
        // The equals sign and the match at position 0 keep similar names apart: HP is not
        // satisfied by configHP, nor panelMissRate by panelMissRateBuff.
        const std::string prefix = std::string(field) + "=";
        const bool found =
            std::any_of(b.lines.begin(), b.lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        EXPECT_TRUE(found) << field;
    }
    EXPECT_NE(std::find(b.lines.begin(), b.lines.end(), "{spdBuffs"), b.lines.end());
    EXPECT_NE(std::find(b.lines.begin(), b.lines.end(), "Model=\"orc\""), b.lines.end());
}

}  // namespace
