// What a side's result and statistics record hold at its end, on sides with the standard rules:
// the stars from the hero's life, the tower counters under the line-up's own types, and the
// statistics record's towers, items and killed monsters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/sim/battle/BattleResult.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "tests/battle/run/FlowFixture.h"

namespace {

using flowtest::FlowWorld;

// All cases run on one battle, and each pass overwrites all the fields that are varied here:
// Inited, Hero, Life, MaxLife and GameState. No case therefore inherits a value from the one
// before, and the rows can be reordered freely.
TEST(BattleResultStar, TheHeroLifeGivesTheStarsAndASideWithoutHeroItsResult) {
    FlowWorld w;
    w.Make();
    Battle& b = w.battle();
    struct Case {
        const char* name;
        bool inited;
        bool withHero;
        int32_t life, maxLife;
        GameState state;
        int32_t stars;
    };
    // An uninitialised side expects 3 even with life 0 and a lost game, so that check outranks the
    // life. The bounds are inclusive: 50 of 100 still gives 2 and 49 gives 1. A most of 0 must
    // give 0 stars even though the life is 10 and the game is won.
    const std::vector<Case> cases = {
        {"not initialised", false, true, 0, 100, GameState::Lose, 3},
        {"full life", true, true, 100, 100, GameState::Win, 3},
        {"more than full", true, true, 120, 100, GameState::Win, 3},
        {"99 of 100", true, true, 99, 100, GameState::Win, 2},
        {"exactly half", true, true, 50, 100, GameState::Win, 2},
        {"just under half", true, true, 49, 100, GameState::Win, 1},
        {"one of three", true, true, 1, 3, GameState::Win, 1},
        {"zero", true, true, 0, 100, GameState::Lose, 0},
        {"below zero", true, true, -5, 100, GameState::Lose, 0},
        {"a most of zero divides to 0", true, true, 10, 0, GameState::Win, 0},
        {"no hero, won", true, false, 0, 0, GameState::Win, 3},
        {"no hero, lost", true, false, 0, 0, GameState::Lose, 0},
        {"no hero, draw", true, false, 0, 0, GameState::Draw, 0},
    };
    ::Hero* hero = b.Hero;
    ASSERT_NE(hero, nullptr);
    for (const Case& c : cases) {
        b.Inited = c.inited;
        // The saved pointer keeps the hero reachable while the battle's own is null, so the writes
        // to Prop below are valid in the cases without a hero too.
        b.Hero = c.withHero ? hero : nullptr;
        hero->Prop->Life = c.life;
        hero->Prop->MaxLife = c.maxLife;
        w.info->GameState = c.state;
        EXPECT_EQ(b.BattleResult->Star(), c.stars) << c.name;
    }
    // The last cases leave the battle's pointer null, so it is put back before the world is
    // destroyed.
    b.Hero = hero;
}

TEST(BattleResultCounters, AReplacingTowerTypeCountsUnderTheTypeItReplaced) {
    FlowWorld w;
    w.info->ReplaceTowerTypeDict.insert({1, 306});  // the line-up's type 1 replaced by 306
    w.Make();
    BattleStatData& stat = w.battle().BattleResult->StatData();
    // 306 is booked under 1, so the 40 here and the 2 added directly to type 1 meet in one entry
    // of 42.
    stat.AddTowerAttackDamage(306, 40);
    stat.AddTowerAttackDamage(1, 2);
    stat.AddTowerAttackCount(306, 1);
    stat.AddTowerUseSkillCount(306, 3);
    stat.AddTowerAttackDamage(2, 5);  // replaced nothing: its own type
    EXPECT_EQ(stat.TowerAttackDamage.size(), 2u);
    EXPECT_EQ(stat.TowerAttackDamage.at(1), 42);
    EXPECT_EQ(stat.TowerAttackDamage.at(2), 5);
    EXPECT_EQ(stat.TowerAttackCount.at(1), 1);
    EXPECT_EQ(stat.TowerUseSkillCount.at(1), 3);
    EXPECT_EQ(stat.TowerAttackDamage.count(306), 0u);
}

TEST(StatBattleEndRecord, TowersOfOneRowAreOneEntryWithTheFirstBuildsValuesAndTypesWithoutWeaponAreLeftOut) {
    FlowWorld w;
    // Tower type 1 has a weapon tech (its skill level); type 2 has none.
    table::TechDefine weapon;
    weapon.TechType = 77;
    weapon.TowerType = 1;
    weapon.TechActionType = table::TechActionType::UpgradeTowerSkillLevel;
    w.config->Tech.push_back(weapon);
    // The 4 is the level of tech 77, the weapon tech of tower type 1, and comes back below as the
    // entry's weapon_level.
    w.info->techs.push_back({77, 4, 0, {}});
    w.Make();
    // The four builds cost 3 times 90 plus 10, which is 280, so none is refused for want of gold.
    w.battle().Gold(Fix64(5000));
    for (int32_t x : {2, 5, 8}) w.Record(InputType::BuildingTower, {flowtest::kTower, x, 2});
    w.Record(InputType::BuildingTower, {flowtest::kBigTower, 12, 8});
    w.Steps(200);
    // All four towers must stand first; only then does the single entry show that the type 2 tower
    // was left out rather than never built.
    ASSERT_EQ(w.battle().Towers.size(), 4u);
    const StatBattleEnd& record = *w.battle().StatBattleEnd;
    ASSERT_EQ(record.towers.size(), 1u);
    const StatBattleEnd::Tower& entry = record.towers.at(flowtest::kTower);
    EXPECT_EQ(entry.id, flowtest::kTower);
    EXPECT_EQ(entry.count, 3);
    EXPECT_EQ(entry.tech_level, 1);
    EXPECT_EQ(entry.weapon_level, 4);
    EXPECT_EQ(record.end_type, 1);
}

TEST(StatBattleEndRecord, ItemsCountByIdAndEveryMonsterDeathCounts) {
    FlowWorld w;
    w.Make();
    StatBattleEnd& record = *w.battle().StatBattleEnd;
    record.AddProp(5, 2);
    record.AddProp(6, 1);
    // The second call for id 5 raises the count to 2 but leaves the tech_level of the first call:
    // 2 stays and 9 is dropped.
    record.AddProp(5, 9);
    ASSERT_EQ(record.props.size(), 2u);
    EXPECT_EQ(record.props.begin()->first, 5);
    EXPECT_EQ(record.props.at(5).count, 2);
    EXPECT_EQ(record.props.at(5).tech_level, 2);
    EXPECT_EQ(record.props.at(6).count, 1);
    // The count goes by the event alone, so a death reported without a monster still adds one.
    for (int i = 0; i < 3; ++i) w.battle().BattleEvent->DispatchMonsterDead(nullptr);
    EXPECT_EQ(record.killedMonsterCnt, 3);
    // A record made outside a battle counts nothing by itself.
    StatBattleEnd byHand;
    EXPECT_EQ(byHand.end_type, 1);
    EXPECT_TRUE(byHand.towers.empty());
    EXPECT_EQ(byHand.killedMonsterCnt, 0);
}

}  // namespace
