/*
 * Tests how a god tower draws its numbers from a config row, the battle record and a wake row, and
 * how it goes from construction through Init and StartWork to LevelUp. The fixture fills one
 * battle with rows, skills and unlocks, and a test changes that data before the step that reads
 * it. Construction sets the property numbers, Init builds skills and tags, and StartWork puts the
 * unit into the battle's list. The trace, effect lines and events kept by the battle show what a
 * step did.
 */
#include "battle/sim/units/GodTower.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/units/Tower.h"
#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using unittest::Only;
using unittest::TestBattle;

constexpr int32_t kGod = 2001;

class GodTowerTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Skill(910, 0, {2, 6});
        battle.Skill(911);
        battle.Skill(912);
        battle.Passive(960);
        table::GodTowerDefine row;
        row.id = kGod;
        row.NormalAttack = 910;
        row.ActiveSkill = {911, 912};
        row.PassiveSkill = {960};
        row.AttackMin = {7, 9};
        row.AttackMax = {8, 11};
        row.Tag = {4};
        battle.config.GodTower.push_back(row);
        table::HeroWakeDefine wake;
        wake.id = 1;
        wake.HeroId = kGod;
        wake.Star = 2;
        wake.God = false;
        wake.AttackAddition = Fix64(1);  // doubles
        battle.config.HeroWake.push_back(wake);
        // The god tower stands for a hero of level 2, star 2, skin 3 in the record.
        BattleInfo::Hero entry;
        entry.ID = kGod;
        entry.Level = 2;
        entry.Star = 2;
        entry.Skin = 3;
        battle.info.godTowers.push_back(entry);
        // Skill 911 is levelled by a tech at level 4; 912 by a tech the record lacks (locked: 0).
        battle.SkillTech(1, 500, {911}, 4);
        battle.SkillTech(2, 501, {912}, 0);
        battle.unlocked = {911, 912};
        battle.Finish();
    }
    const table::GodTowerDefine& Row() { return *battle.config.GetGodTowerByid(kGod); }
    TestBattle battle;
};

TEST_F(GodTowerTest, NumbersFromTheRowTheRecordAndTheWake) {
    GodTower god(battle, Row(), false);
    const GodTowerProperty& p = *god.Prop;
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(p.star, 2);
    EXPECT_EQ(p.skin, 3);
    // Level 2 picks 9 and 11 from the row's attack lists; the star 2 wake row adds the base once
    // more, so 9 * (1 + 1) = 18 and 11 * (1 + 1) = 22.
    EXPECT_EQ(p.panelMinAttack, Fix64(18));
    EXPECT_EQ(p.panelMaxAttack, Fix64(22));
    EXPECT_EQ(p.TotalTriggerProb, Fix64::One);
    EXPECT_EQ(p.CritDamageRate, Fix64(100));
    EXPECT_EQ(p.CritRate, Fix64::Zero);
    // The range is R1 of normal attack 910 at level 2, the second entry of {2, 6}.
    EXPECT_EQ(p.Range, Fix64(6));
    EXPECT_FALSE(p.IsSampleGodTower);
    EXPECT_TRUE(GodTower(battle, Row(), true).Prop->IsSampleGodTower);
}

TEST_F(GodTowerTest, NoSetUpEntryGivesStarAndSkinZero) {
    // The entry has to go before the god tower is built, because level, star and skin are read in
    // construction. With star 0 the wake row does not match, so the attack stays at the level 1
    // base of 7 instead of 14.
    battle.info.godTowers.clear();
    GodTower god(battle, Row(), false);
    EXPECT_EQ(god.Prop->star, 0);
    EXPECT_EQ(god.Prop->Level, 1);
    EXPECT_EQ(god.Prop->panelMinAttack, Fix64(7));
}

TEST_F(GodTowerTest, SkillsTakeTheSideLevelOfEachSkillAndTheNormalAttackItsOwn) {
    GodTower god(battle, Row(), false);
    god.Init();
    std::vector<int32_t> levels;
    // Packs row and level into one number: 9102 is skill 910 at the god tower's own level 2, 9114
    // is 911 at its tech's level 4, and 9120 is 912 at level 0, which is still in the list.
    // Sorting keeps the check free of list order.
    for (const ActiveSkillBase* s : god.ActiveSkills) levels.push_back(unittest::RowOf(s) * 10 + s->Level);
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, std::vector<int32_t>({9102, 9114, 9120}));
    ASSERT_EQ(god.PassiveSkills.size(), 1u);
    EXPECT_EQ(god.PassiveSkills[0]->Level, 1);
    EXPECT_TRUE(god.Tags.HasTags({4, static_cast<int32_t>(table::Tag::OtherHeros)}));
    // Init leaves the state machine without a state; Stand is entered by StartWork.
    EXPECT_EQ(god.Fsm->CurrentState(), StateMachine::NoState);
    EXPECT_EQ(god.Prop->GetNormalDamageType(), Row().DamageType);
}

TEST_F(GodTowerTest, SkillsTheFeaturesDidNotUnlockAreMadeButNotUsed) {
    // Normal attack 910 is not in this set either, yet it stays: the unlocks filter the row's
    // active skills, here 911.
    battle.unlocked = {912};
    GodTower god(battle, Row(), false);
    god.Init();
    std::vector<int32_t> ids;
    for (const ActiveSkillBase* s : god.ActiveSkills) ids.push_back(unittest::RowOf(s));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, std::vector<int32_t>({910, 912}));
}

TEST_F(GodTowerTest, StartWorkJoinsTheGodTowerListButNotTheTowerIndex) {
    std::vector<GodTower*> spawned;
    battle.event.GodTowerSpawn.Add([&](GodTower* g) { spawned.push_back(g); });
    UnitViewRecorder view(battle.trace, "");
    GodTower god(battle, Row(), false);
    god.View = &view;
    god.Init();
    // Drops what Init wrote, so that the lines compared below come from StartWork alone.
    battle.trace.clear();
    god.StartWork();
    EXPECT_TRUE(god.IsStartWork());
    EXPECT_EQ(battle.godTowers, std::vector<Unit*>({&god}));
    EXPECT_TRUE(battle.towers.empty());
    EXPECT_EQ(battle.quadTreeUpdates, 0);
    EXPECT_EQ(spawned, std::vector<GodTower*>({&god}));
    EXPECT_EQ(battle.trace, std::vector<std::string>({"Stand enter skills=3 passives=1 tags=2", "normal mat"}));
    EXPECT_TRUE(battle.fx.Lines.empty());  // no build sound
    EXPECT_TRUE(battle.stats.empty());

    // A dead god tower does not start: the list keeps its one earlier entry.
    GodTower dead(battle, Row(), false);
    dead.Init();
    dead.IsDead = true;
    dead.StartWork();
    EXPECT_FALSE(dead.IsStartWork());
    EXPECT_EQ(battle.godTowers.size(), 1u);
}

TEST_F(GodTowerTest, LevelUpFollowsTheSideLevelOfTheRow) {
    GodTower god(battle, Row(), false);
    god.Init();
    // The record still says level 2, so this call changes nothing and plays no effect.
    god.LevelUp();
    EXPECT_TRUE(battle.fx.Lines.empty());
    battle.info.godTowers[0].Level = 3;
    god.LevelUp();
    EXPECT_EQ(god.Prop->Level, 3);
    EXPECT_EQ(god.Prop->Range, Fix64(2));  // past the end of R1: the first value
    // Level 3 is past the end of the attack list too, so the first value 7 is used, doubled by the
    // wake row.
    EXPECT_EQ(god.Prop->panelMinAttack, Fix64(14));
    EXPECT_EQ(battle.fx.Lines.size(), 1u);
}

TEST_F(GodTowerTest, SyncStateWritesTheGodTowerFields) {
    GodTower god(battle, Row(), false);
    god.Prop->GodTowerID = 6;
    unittest::FieldList f;
    god.WriteSyncState(f);
    EXPECT_EQ(std::string(god.KindName()), "GodTower");
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "GodTowerID=6"), f.lines.end());
}

}  // namespace
