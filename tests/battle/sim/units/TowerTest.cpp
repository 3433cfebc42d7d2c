/*
 * Checks how a tower takes its numbers and skills from a config row and its side's techs, and how
 * it enters the battle. BuildSide fills a battle with rows and techs and has to run before a tower
 * is built. Construction settles level, attack, range and skills but enters no state; StartWork
 * then puts the tower in the battle's list and index, fires the spawn event and makes it stand.
 * Results are read from Prop or from what the test battle records in trace, fx.Lines and stats.
 */
#include "battle/sim/units/Tower.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/sim/units/UnitStateTypes.h"
#include "tests/battle/sim/UnitFixture.h"

namespace {

using unittest::Only;
using unittest::TestBattle;

// Doubles as a tag: after Init a tower carries its type number among its tags.
constexpr int32_t kType = 101;

// Row 1: normal attack 500 (R1 3, 4, 5 by level), active 501 (tech-locked) and 502, passive 601
// (tech-locked) and 602. The side knows level 2 of the type and level 3 of skill 502's tech.
void BuildSide(TestBattle& battle, table::BattleType type, bool unlockTech) {
    battle.info.BattleType = type;
    battle.Skill(500, 0, {3, 4, 5});
    battle.Skill(501);
    battle.Skill(502);
    battle.Passive(601);
    battle.Passive(602);
    table::TowerDefine row;
    row.id = 1;
    row.TowerType = kType;
    row.Level = 1;
    row.HP = 50;
    row.CritRate = 5;
    row.CritDamage = 150;
    row.Cost = 80;
    row.NormalAttack = 500;
    row.ActiveSkill = {501, 502};
    row.PassiveSkill = {601, 602};
    // One entry per level, counted from 1: level 2 reads 20 and 25, level 3 reads 30 and 35.
    row.AttackMin = {10, 20, 30};
    row.AttackMax = {15, 25, 35};
    row.WeaponFocus = 3;
    row.Tag = {7};
    battle.config.Tower.push_back(row);
    // Copied once row 1 is complete, so it shares that row's type, level and tags and differs only
    // in having no attack or skills.
    table::TowerDefine bare = row;
    bare.id = 2;
    bare.NormalAttack = 0;
    bare.ActiveSkill.clear();
    bare.PassiveSkill.clear();
    battle.config.Tower.push_back(bare);
    battle.LevelTech(1, kType, 2, {1, 2, 3});
    battle.SkillTech(2, kType, {501, 601}, unlockTech ? 4 : 0);
    battle.SkillTech(3, 999, {502}, 3, 50);
    battle.Finish();
}

// Packs row id and level into one number, so skill 502 at level 3 becomes 5023; this needs levels
// below 10. Sorting makes the result independent of the order in which skills were added.
std::vector<int32_t> SkillLevelsOf(const Unit& u) {
    std::vector<int32_t> out;
    for (const ActiveSkillBase* s : u.ActiveSkills) out.push_back(unittest::RowOf(s) * 10 + s->Level);
    for (const PassiveSkillBase* s : u.PassiveSkills) out.push_back(s->passiveSkillDefine->id * 10 + s->Level);
    std::sort(out.begin(), out.end());
    return out;
}

class TowerTest : public ::testing::Test {
protected:
    // Tests call this first, since Row dereferences its lookup and the battle has no tower rows
    // until then.
    void Build(table::BattleType type = table::BattleType::Pve, bool unlockTech = false) {
        BuildSide(battle, type, unlockTech);
    }
    const table::TowerDefine& Row(int32_t id) { return *battle.config.GetTowerByid(id); }
    TestBattle battle;
};

// A level of -1 asks for the side's level, here 2 although the row says 1; the explicit 3 of the
// second tower is taken as given.
TEST_F(TowerTest, NumbersComeFromTheRowAtTheSideLevel) {
    Build();
    Tower tower(battle, Row(1), false, false, -1);
    const TowerProperty& p = *tower.Prop;
    // Tower has a Prop of its own type that hides the one in Unit. Both must point at the same
    // object, or code working through Unit would see other numbers.
    EXPECT_EQ(static_cast<Unit&>(tower).Prop, tower.Prop);
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(p.Hp, Fix64(50));
    EXPECT_EQ(p.MaxHP, Fix64(50));
    EXPECT_EQ(p.CostGold, Fix64(80));
    EXPECT_EQ(p.panelMinAttack, Fix64(20));  // no weapon value for this type: no bonus
    EXPECT_EQ(p.panelMaxAttack, Fix64(25));
    EXPECT_EQ(p.TotalTriggerProb, Fix64::One);
    EXPECT_EQ(p.CritRate, Fix64(5));
    EXPECT_EQ(p.CritDamageRate, Fix64(150));
    EXPECT_EQ(p.Range, Fix64(4));  // R1 of the normal attack at level 2
    EXPECT_TRUE(p.CanUpgrade);     // row level 1 below the side's cap 2
    EXPECT_EQ(tower.Fsm->CurrentState(), StateMachine::NoState);
    EXPECT_EQ(p.GetNormalDamageType(), Row(1).DamageType);
    Tower bare(battle, Row(2), true, false, 3);
    // Without a normal attack there is no R1 to take a range from.
    EXPECT_EQ(bare.Prop->Range, Fix64::Zero);
    EXPECT_TRUE(bare.Prop->IsSampleTower);
    EXPECT_EQ(bare.Prop->Level, 3);
}

TEST_F(TowerTest, WeaponBonusAddsToBothAttackBounds) {
    Build();
    battle.tech->weaponValuesDict[kType] = {50};
    Tower tower(battle, Row(1), false, false, 1);
    // 3 x (50 / 100) = 1.5
    EXPECT_EQ(tower.Prop->panelMinAttack, Fix64(10) + Fix64::FromRaw(6144));
    EXPECT_EQ(tower.Prop->panelMaxAttack, Fix64(15) + Fix64::FromRaw(6144));
    // The weapon value is read again on level-up: 100 now gives a bonus of 3 on top of level 3's
    // 30 and 35, replacing the earlier 1.5 rather than adding to it.
    battle.tech->weaponValuesDict[kType] = {100};
    tower.Prop->LevelUp(3);
    EXPECT_EQ(tower.Prop->panelMinAttack, Fix64(33));
    EXPECT_EQ(tower.Prop->panelMaxAttack, Fix64(38));
}

// Which skills a tower gets, and at which level: by the level rule and the lock rule.
TEST(TowerSkillsTest, SkillLevelsAndLocks) {
    struct Case {
        std::string name;
        table::BattleType type;
        bool neutral;
        int32_t lv;
        bool unlockTech;
        std::vector<int32_t> expected;  // row id x 10 + level, actives then passives
    } cases[] = {
        {"side levels per skill", table::BattleType::Pve, false, -1, false, {5002, 5023, 6021}},
        {"card dungeon: all at the unit level", table::BattleType::Dungen, false, -1, false, {5001, 5021, 6021}},
        {"given level: all at it", table::BattleType::Pve, false, 3, false, {5003, 5023, 6023}},
        {"neutral gets locked skills too", table::BattleType::Pve, true, -1, false, {5002, 5010, 5023, 6010, 6021}},
        {"an unlocking tech", table::BattleType::Pve, false, -1, true, {5002, 5014, 5023, 6014, 6021}},
    };
    for (const Case& c : cases) {
        // Each case needs a new battle, as BuildSide appends rows and techs and a second run would
        // duplicate them.
        TestBattle battle;
        BuildSide(battle, c.type, c.unlockTech);
        Tower tower(battle, *battle.config.GetTowerByid(1), false, c.neutral, c.lv);
        EXPECT_EQ(SkillLevelsOf(tower), c.expected) << c.name;
        EXPECT_EQ(tower.Tags.HasTag(static_cast<int32_t>(table::Tag::Neutral)), c.neutral) << c.name;
    }
}

TEST_F(TowerTest, StartWorkJoinsTheListAndTheIndex) {
    Build();
    std::vector<Tower*> spawned;
    battle.event.TowerSpawn.Add([&](Tower* t) { spawned.push_back(t); });
    UnitViewRecorder view(battle.trace, "");
    Tower tower(battle, Row(1), false, false, -1);
    tower.View = &view;
    tower.Init();
    EXPECT_TRUE(tower.Tags.HasTag(7));
    EXPECT_TRUE(tower.Tags.HasTag(kType));
    // The index gets its bounds and the tower its position before StartWork, so the tower is filed
    // where it stands and the query around (3, 3) finds it.
    battle.quadTree.Init(20, 12, 0, 0);
    tower.Prop->Pos(FixVector3(Fix64(3), Fix64::Zero, Fix64(3)));
    tower.StartWork();
    EXPECT_TRUE(tower.IsStartWork());
    EXPECT_EQ(tower.Fsm->CurrentState(), static_cast<int32_t>(TowerState::Stand));
    EXPECT_EQ(battle.towers, std::vector<Unit*>({&tower}));
    EXPECT_EQ(battle.quadTreeUpdates, 1);
    EXPECT_EQ(battle.quadTree.RetrieveTowers(XRect(Fix64(3), Fix64(3), Fix64(1), Fix64(1))),
              std::vector<Unit*>({&tower}));
    EXPECT_EQ(spawned, std::vector<Tower*>({&tower}));
    EXPECT_EQ(battle.fx.Lines, std::vector<std::string>({"sound Fight_BuildOver 0"}));
    EXPECT_EQ(Only(battle.trace, "normal mat").size(), 1u);

    // A summoned tower skips the sound but still joins the list, while a dead one neither starts
    // nor joins. That leaves two towers in the list at the end.
    Tower summoned(battle, Row(2), false, false, 1);
    summoned.Tags.AddTags({static_cast<int32_t>(table::Tag::Summon)});
    summoned.StartWork();
    EXPECT_EQ(battle.fx.Lines.size(), 1u);  // no build sound for a summoned tower
    Tower dead(battle, Row(2), false, false, 1);
    dead.IsDead = true;
    dead.StartWork();
    EXPECT_FALSE(dead.IsStartWork());
    EXPECT_EQ(battle.towers.size(), 2u);
}

TEST_F(TowerTest, StartWorkCountsTheWeaponInTheStatistics) {
    Build();
    // The type's skill tech (2) is not in the record: weapon level 0.
    Tower plain(battle, Row(1), false, false, -1);
    plain.StartWork();
    // Supplies the record for tech 2 at level 6; the two statistics lines below differ only in
    // that number.
    battle.info.techs.push_back(BattleInfo::Tech{2, 6, 0, {}});
    Tower tower(battle, Row(1), false, false, -1);
    tower.StartWork();
    EXPECT_EQ(battle.stats, std::vector<std::string>({"tower 1 2 0 0", "tower 1 2 6 0"}));
}

TEST_F(TowerTest, HitPoints) {
    Build();
    BloodBarRecorder bar(battle.trace, "");
    Tower tower(battle, Row(1), false, false, -1);
    tower.BloodBar = &bar;
    // The rows run in order on one tower, each starting from what the last one left: 50, 30, 0, 0,
    // then 50. The result says whether the tower stands at zero after the change, so hitting it
    // again at zero is still true. Healing works from zero and stops at the maximum.
    struct Case {
        int32_t change;
        bool zero;
        int32_t hp;
        std::vector<std::string> bar;
    } cases[] = {{5, false, 50, {}},  // full: no change, no bar
                 {-20, false, 30, {"bar show", "bar 30/50"}},
                 {-100, true, 0, {"bar hide", "bar show", "bar 0/50"}},  // the bar's update hides it again
                 {-1, true, 0, {"bar hide"}},
                 {60, false, 50, {"bar show", "bar 50/50"}}};
    for (const Case& c : cases) {
        battle.trace.clear();
        EXPECT_EQ(tower.ChangeHP(Fix64(c.change)), c.zero);
        EXPECT_EQ(tower.Prop->Hp, Fix64(c.hp));
        EXPECT_EQ(Only(battle.trace, "bar"), c.bar) << c.change;
    }
    tower.Tags.AddTags({static_cast<int32_t>(table::Tag::Invincible)});
    EXPECT_FALSE(tower.ChangeHP(Fix64(-500)));
    EXPECT_EQ(tower.Prop->Hp, Fix64(50));
    // The tower went through zero above and is still not dead: unlike a monster, it is not killed
    // by ChangeHP.
    EXPECT_FALSE(tower.IsDead);
}

TEST_F(TowerTest, LevelUpToTheSideLevelKeepsRangeAndHitPoints) {
    Build();
    Tower tower(battle, Row(1), false, false, 2);
    tower.LevelUp();  // already at the side's level 2
    EXPECT_TRUE(battle.fx.Lines.empty());
    // Entry 0 is the type's level tech from BuildSide; raising it lifts the side's level to 3 and
    // makes room for a level-up.
    battle.info.techs[0].Level = 3;
    tower.ChangeHP(Fix64(-10));
    battle.trace.clear();
    tower.LevelUp();
    EXPECT_EQ(tower.Prop->Level, 3);
    EXPECT_EQ(tower.Prop->panelMaxAttack, Fix64(35));
    // R1 of the normal attack is 5 at level 3, but the range set at construction stays.
    EXPECT_EQ(tower.Prop->Range, Fix64(4));
    // Levelling up does not heal: the tower keeps 50 - 10.
    EXPECT_EQ(tower.Prop->Hp, Fix64(40));
    EXPECT_EQ(Only(battle.trace, "levelup 500 3").size(), 2u);  // normal attack: directly and in the list
    ASSERT_EQ(battle.fx.Lines.size(), 1u);
    EXPECT_EQ(battle.fx.Lines[0].rfind("levelup", 0), 0u);
    std::vector<Unit*> attackers;
    tower.OnAttacked.Add([&](Unit* u) { attackers.push_back(u); });
    tower.DispatchAttacked(&tower);
    EXPECT_EQ(attackers.size(), 1u);
}

TEST_F(TowerTest, SyncStateWritesTheTowerFields) {
    Build();
    Tower tower(battle, Row(1), false, false, -1);
    tower.Prop->TowerID = 4;
    unittest::FieldList f;
    tower.WriteSyncState(f);
    EXPECT_EQ(std::string(tower.KindName()), "Tower");
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "TowerID=4"), f.lines.end());
    // Fixed-point fields are written as raw integers, so 50 appears as 204800.
    EXPECT_NE(std::find(f.lines.begin(), f.lines.end(), "Hp=" + std::to_string(Fix64(50).RawValue())), f.lines.end());
}

}  // namespace
