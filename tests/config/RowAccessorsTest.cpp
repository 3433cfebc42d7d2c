/*
 * Checks the methods that config rows offer on top of their plain columns: level arithmetic,
 * reward lists, scaled statistics and look-ups into other tables. Tests that need linked rows fill
 * the tables in a callback to Prepared, make sure the returned config is not null and pass it to
 * the methods that look beyond their own row. Where a row is built by hand and its method reads a
 * list made from the columns, BuildDerived has to run first. Log captures start after the config
 * is prepared, so messages from loading do not reach them.
 */
#include <gtest/gtest.h>

#include "ConfigFixture.h"
#include "Hundredths.h"
#include "base/Log.h"

namespace {

using table::ItemStack;
using tabletest::Hundredths;

table::CheckPointDefine Cp(int32_t id, int32_t level, int32_t difficult, bool boss = false) {
    table::CheckPointDefine r;
    r.id = id;
    r.Level = level;
    r.Difficult = difficult;
    r.IsBoss = boss;
    return r;
}
// The lists hold one value per level, starting with level 1. They are taken by value and moved
// into the row; an attack list left out stays empty.
table::HeroDefine Hero(int32_t id, std::vector<int32_t> life, std::vector<int32_t> attackMin = {},
                       std::vector<int32_t> attackMax = {}) {
    table::HeroDefine r;
    r.id = id;
    r.Life = std::move(life);
    r.AttackMin = std::move(attackMin);
    r.AttackMax = std::move(attackMax);
    return r;
}
// One row describes one star of one hero. The hp and attack arguments are hundredths, so 15 adds
// 15 % to the hero's own value.
table::HeroWakeDefine Wake(int32_t id, int32_t hero, int32_t star, int64_t hp, int64_t attack = 0,
                           int32_t costItem = 0) {
    table::HeroWakeDefine r;
    r.id = id;
    r.HeroId = hero;
    r.Star = star;
    r.HPAddition = Hundredths(hp);
    r.AttackAddition = Hundredths(attack);
    r.CostItemId = costItem;
    return r;
}

TEST(CheckPointAccessors, ChapterArithmeticAndNextLevel) {
    // Chapter 3 runs from 301 to 315, chapter 4 has the single level 401, and 502 ends the table.
    // These gaps are what the next-level checks below depend on.
    auto c = tabletest::Prepared([](table::ConfigTables& t) {
        int id = 1;
        for (int level = 301; level <= 315; ++level) t.CheckPoint.push_back(Cp(id++, level, 1));
        t.CheckPoint.push_back(Cp(id++, 401, 1));
        t.CheckPoint.push_back(Cp(id++, 502, 1, true));
    });
    ASSERT_NE(c, nullptr);
    const table::CheckPointDefine& l315 = *c->GetBaseCheckPointDefine(315);
    // A level number is the chapter times 100 plus the place in it: 315 splits into 3 and 15, and
    // the next chapter opens at (3 + 1) x 100 + 1 = 401.
    EXPECT_EQ(l315.big_level(), 3);
    EXPECT_EQ(l315.small_level(), 15);
    EXPECT_EQ(l315.next_chapter_first_level(), 401);
    EXPECT_EQ(c->GetBaseCheckPointDefine(314)->next_level(*c), 315);
    // There is no 316, so the step goes on to 401. After 502 neither 503 nor 601 exists, and
    // next_level answers -1.
    EXPECT_EQ(l315.next_level(*c), 401);
    EXPECT_TRUE(l315.HasNextLevel(*c));
    const table::CheckPointDefine& l502 = *c->GetBaseCheckPointDefine(502);
    EXPECT_EQ(l502.next_level(*c), -1);
    EXPECT_TRUE(l502.is_last_level(*c));
    EXPECT_TRUE(l502.is_boss_level(*c));
    EXPECT_FALSE(l315.is_boss_level(*c));

    struct Kind {
        int32_t difficult;
        bool enter, endless, cup, crystal;
    };
    // 6 and 11 are the neighbours of 7 and 10, and IsEnter must already be false there. They also
    // show that a row may belong to none of the four kinds.
    for (const Kind& k : std::vector<Kind>{{0, false, true, false, false},
                                           {4, false, false, true, false},
                                           {5, false, false, false, true},
                                           {6, false, false, false, false},
                                           {7, true, false, false, false},
                                           {10, true, false, false, false},
                                           {11, false, false, false, false}}) {
        table::CheckPointDefine row;
        row.Difficult = k.difficult;
        EXPECT_EQ(row.IsEnter(), k.enter) << k.difficult;
        EXPECT_EQ(row.is_endless_level(), k.endless) << k.difficult;
        EXPECT_EQ(row.is_cup_pve(), k.cup) << k.difficult;
        EXPECT_EQ(row.is_crystal_level(), k.crystal) << k.difficult;
    }
}

TEST(CheckPointAccessors, RewardTables) {
    table::CheckPointDefine row;
    // The numbers are read in pairs of item id and count: 101 x 2, 0 x 9, 102 x 1.
    row.Reward = {101, 2, 0, 9, 102, 1};
    // The first number of each text is the key and the rest are item pairs. "2,,0" gives no item,
    // but key 2 must still exist, or at(2) below would throw.
    row.Brach_reward = {"2,,0", "3,101,20,102,5"};
    row.Crystal_reward = {"30,1,1", "10,2,2,3,3", "20,4,4", "15,101"};
    table::BuildDerived(row, table::Config{});  // what the presets do for every row
    EXPECT_EQ(row.reward().size(), 2u) << "a pair of id 0 is skipped";
    EXPECT_EQ(row.reward().at(102), (ItemStack{102, 1}));
    EXPECT_TRUE(row.reward_branch().at(2).empty());
    EXPECT_EQ(row.reward_branch().at(3), (std::vector<ItemStack>{{101, 20}, {102, 5}}));
    std::vector<int32_t> thresholds;
    for (const auto& [t, items] : row.CrystalRewards()) thresholds.push_back(t);
    // The entries come out sorted by threshold as numbers, not in the order of the texts. That is
    // why index 0 below is the text "10,2,2,3,3" and index 1 is "15,101".
    EXPECT_EQ(thresholds, (std::vector<int32_t>{10, 15, 20, 30}));
    EXPECT_EQ(row.CrystalRewards()[0].second, (std::vector<ItemStack>{{2, 2}, {3, 3}}));
    EXPECT_TRUE(row.CrystalRewards()[1].second.empty()) << "15,101: a lone last number is ignored";
    EXPECT_EQ(&row.reward(), &row.reward()) << "built once and kept in the row";

    table::DailyModeADefine mode;
    mode.Rewards = {"101,5", "7", "102,6"};
    table::BuildDerived(mode);
    // The index counts the lists that were built, not the texts. "7" builds none, so "102,6" moves
    // up to index 1, and index 2 is past the end and gives an empty list.
    EXPECT_EQ(mode.GetRewards(0), (std::vector<ItemStack>{{101, 5}}));
    EXPECT_EQ(mode.GetRewards(1), (std::vector<ItemStack>{{102, 6}})) << "a text of one number adds no list";
    EXPECT_TRUE(mode.GetRewards(2).empty());
}

TEST(MapLimitAccessors, TypedArgumentsWarnOnAnotherType) {
    auto c = tabletest::Prepared([](table::ConfigTables& t) {
        table::MapLimitDefine slots;
        slots.ID = 1;
        slots.MapLimitType = table::MapLimitType::SlotCountLimit;
        // 250 hundredths are 2.5, and GetSlotCount drops the fraction and returns 2.
        slots.ActionArgs1 = Hundredths(250);
        t.MapLimit.push_back(slots);
        table::MapLimitDefine ban;
        ban.ID = 2;
        ban.MapLimitType = table::MapLimitType::BanTower;
        ban.ActionArgs1 = Hundredths(300);
        // For a ban row this text lists the banned towers. Preparing the config turns it into the
        // list that IsBanTower and GetBanTowers answer from.
        ban.TargetArgs.Team = "2,4";
        t.MapLimit.push_back(ban);
    });
    ASSERT_NE(c, nullptr);
    base::LogCapture capture;
    EXPECT_EQ(c->GetMapLimitByID(1)->GetSlotCount(), 2);
    EXPECT_FALSE(capture.Contains("limit type error"));
    const table::MapLimitDefine& ban = *c->GetMapLimitByID(2);
    EXPECT_TRUE(ban.IsBanTower(4));
    EXPECT_FALSE(ban.IsBanTower(1));
    EXPECT_EQ(ban.GetBanTowers(), (std::vector<int32_t>{2, 4}));
    EXPECT_FALSE(capture.Contains("limit type error"));
    // A getter that does not fit the row's type logs the error but still returns the number in
    // ActionArgs1, here 3. This call has to come last, since the checks above expect no such
    // message in the capture.
    EXPECT_EQ(ban.GetSlotCount(), 3);
    EXPECT_TRUE(capture.Contains("limit type error"));
}

// These rows are created directly, with no config and no presets, so the values are those the row
// types start with. A regular tower and a god tower differ in SellRatio and Scale.
TEST(UnitAccessors, DefaultsOfTheirOwn) {
    table::TowerDefine tower;
    EXPECT_EQ(tower.SellRatio, 30);
    EXPECT_EQ(tower.MaxPlaceCount, 400);
    EXPECT_EQ(tower.CritDamage, 100);
    EXPECT_EQ(tower.Scale, 1.0f);
    EXPECT_EQ(tower.ShowScale, 0.9f);
    EXPECT_EQ(tower.UpgradeTo, -1);
    table::GodTowerDefine god;
    EXPECT_EQ(god.SellRatio, 40);
    EXPECT_EQ(god.Scale, 0.9f);
    EXPECT_TRUE(table::HeroWakeDefine{}.God);
    table::ShopBlackDefine market;
    EXPECT_EQ(market.ItemsValue, 1);
    EXPECT_EQ(market.Discount, 100);
    EXPECT_EQ(table::ShopDefine{}.Discount, 100);
}

TEST(UnitAccessors, WakeScaledStatisticsAndTechLevels) {
    auto c = tabletest::Prepared([](table::ConfigTables& t) {
        t.Hero.push_back(Hero(1, {800, 900}, {1000}, {333}));
        // Star 1 adds 15 % life and 10 % attack and names cost item 55; star 2 adds 50 % life and
        // leaves the other two at 0.
        t.HeroWake.push_back(Wake(1, 1, 1, 15, 10, 55));
        t.HeroWake.push_back(Wake(2, 1, 2, 50));
        for (int level = 1; level <= 4; ++level) {
            table::TowerDefine& tower = t.Tower.emplace_back();
            tower.id = 10 + level;
            tower.TowerType = 6;
            tower.Level = level;
            tower.AttackMin = {5, 6};
        }
        table::TechDefine& tech = t.Tech.emplace_back();
        tech.TechType = 1;
        tech.LevelCount = 10;
        tech.UnitLevel = {1, 1, 2, 2, 4};
        tech.TowerType = 6;
        t.ActiveSkill.emplace_back().id = 1;
        table::ActiveSkillDefine& chained = t.ActiveSkill.emplace_back();
        chained.id = 2;
        chained.UpgradeTo = 77;
    });
    ASSERT_NE(c, nullptr);
    const table::HeroDefine& hero = *c->GetHeroByid(1);
    struct Case {
        int32_t level, star, life;
    };
    // Star 0 adds nothing. Star 2 uses its own row alone and does not add star 1 to it: 900 x 1.5
    // = 1350, where both together would give 1485. Levels 0 and 9 fall back to the first life
    // value, 800.
    for (const Case& k : std::vector<Case>{{2, 0, 900}, {2, 2, 1350}, {1, 2, 1200}, {0, 0, 800}, {9, 0, 800}}) {
        EXPECT_EQ(hero.GeLifeByLevel(*c, k.level, k.star), k.life) << k.level << "/" << k.star;
    }
    // Stored hundredths truncate: 15 % is a hair under 0.15, 1000 x 1.1499 rounds up to 1150.
    EXPECT_EQ(Hero(1, {1000}).GeLifeByLevel(*c, 1, 1), 1150);
    // The result is rounded up: 10 % is stored as 409 / 4096, so 333 x 1.0999 is about 366.3 and
    // gives 367. In the next line level 5 is past the end of a one-entry list, so 1000 is scaled,
    // to 1100.
    EXPECT_EQ(hero.GetAttackMaxByLevel(*c, 1, 1), 367);
    EXPECT_EQ(hero.GetAttackMinByLevel(*c, 5, 1), 1100);
    EXPECT_EQ(hero.GetCostItemId(*c), 55);

    const table::TechDefine& tech = *c->GetTechByTechType(1);
    // The limit is LevelCount, 10, and not the five entries of UnitLevel. Levels above it count as
    // maximal too.
    EXPECT_FALSE(tech.IsMaxLevel(9));
    EXPECT_TRUE(tech.IsMaxLevel(10));
    EXPECT_TRUE(tech.IsMaxLevel(11));
    std::vector<int32_t> need;
    for (int32_t battle = 1; battle <= 4; ++battle) need.push_back(tech.GetTechLvByUnitBattleLv(*c, battle));
    // The answer is the first tech level whose UnitLevel entry reaches the wanted battle level.
    // With 1, 1, 2, 2, 4 no entry equals 3, so battle levels 3 and 4 both need tech level 5.
    EXPECT_EQ(need, (std::vector<int32_t>{1, 3, 5, 5}));

    // The test sets no UpgradeTo on these towers; they share a TowerType and have rising levels.
    // Level 4 is the highest, so tower 14 has no successor.
    EXPECT_EQ(c->GetTowerByid(13)->NextLevelDefine(*c)->id, 14);
    EXPECT_EQ(c->GetTowerByid(14)->NextLevelDefine(*c), nullptr);
    EXPECT_EQ(c->GetTowerByid(14)->GetAttackMinByLevel(3), 5);

    base::LogCapture capture;
    // Skill 1 names no successor, so null comes back without a log line. Skill 2 points to 77,
    // which no row has, and that look-up is logged. The silent case must be checked first, while
    // the capture is still empty.
    EXPECT_EQ(c->GetActiveSkillByid(1)->NextLevel(*c), nullptr);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_EQ(c->GetActiveSkillByid(2)->NextLevel(*c), nullptr);
    EXPECT_TRUE(capture.Contains("GetActiveSkillByid failed, id: 77"));
}

TEST(MetaAccessors, ChestsRewardsAndCards) {
    auto c = tabletest::Prepared([](table::ConfigTables& t) {
        // The reference is used up before the next emplace_back on the same table, which could
        // move the rows.
        table::PlayerLevelDefine& first = t.PlayerLevel.emplace_back();
        first.level = 1;
        first.Items = {5, 10};
        t.PlayerLevel.emplace_back().level = 2;
        t.MonthlyCard.emplace_back().ID = 1;
        t.MonthlyCard.emplace_back().ID = 2;
        table::ShopDefine card;
        card.id = 9;
        card.GoodsType = table::GoodsType::MonthlyCard;
        card.MonthlyCardId = 1;
        card.ProductId = "card";
        card.IosId = "card";
        t.Shop.push_back(card);
    });
    ASSERT_NE(c, nullptr);
    table::ItemDefine chest;
    // Item 101 appears twice and its counts are added: 2 + 3 = 5.
    chest.param_int_list = {101, 2, 102, 1, 101, 3};
    table::BuildDerived(chest);
    EXPECT_EQ(chest.GetChestItems().at(101), 5);
    EXPECT_EQ(chest.GetChestItems().at(102), 1);

    table::AchievementDefine ach;
    // Each text holds the rewards of one level, counted from 1. A semicolon separates the stacks,
    // a comma the id from the count.
    ach.Rewards = {"1,100", "1,200;5,20"};
    ach.Condition = {3, 6};
    ach.DescParam = {"a", "b"};
    table::BuildDerived(ach);
    EXPECT_EQ(ach.GetReward(1), (std::vector<ItemStack>{{1, 100}}));
    EXPECT_EQ(ach.GetReward(2), (std::vector<ItemStack>{{1, 200}, {5, 20}}));
    EXPECT_EQ(ach.GetConditionByLevel(2), 6);
    // Level 0 falls back to the first text, and a row without any texts gives an empty string.
    EXPECT_EQ(ach.GetDescParamByLevel(0), "a");
    EXPECT_EQ(table::AchievementDefine{}.GetDescParamByLevel(1), "");

    table::PropDefine prop;
    prop.CostItems = {7, 8, 9};
    prop.LevelCount = 3;
    // Costs follow the per-level rule: level 2 reads the second value, 8, and level 0 gives the
    // first.
    EXPECT_EQ(prop.GetCostPiece(0), 7);
    EXPECT_EQ(prop.GetCostPiece(2), 8);
    EXPECT_EQ(prop.GetCostPiece(4), 7) << "past the end: the first value";
    EXPECT_TRUE(prop.IsMaxLevel(3));
    table::RuneDefine rune;
    rune.MaxLevel = 5;
    rune.CostItems1 = {4};
    EXPECT_FALSE(rune.IsMaxLevel(4));
    EXPECT_TRUE(rune.IsMaxLevel(5));
    // Both getters must give the same cost for the same level.
    EXPECT_EQ(rune.GetGoldenRuneCost2(3), rune.GetGemStoneCost(3));

    EXPECT_EQ(c->GetPlayerLevelBylevel(1)->items().at(5).count, 10);
    // Level 1 is not the maximum because the table also has a row for level 2, which has none
    // after it.
    EXPECT_FALSE(c->GetPlayerLevelBylevel(1)->MaxLevel(*c));
    EXPECT_TRUE(c->GetPlayerLevelBylevel(2)->MaxLevel(*c));
    EXPECT_EQ(c->GetMonthlyCardByID(1)->GoodsDef(*c)->id, 9);
    // The shop sells only card 1, so card 2 has no goods. The question is asked twice because a
    // repeated miss must give null again.
    EXPECT_EQ(c->GetMonthlyCardByID(2)->GoodsDef(*c), nullptr);
    EXPECT_EQ(c->GetMonthlyCardByID(2)->GoodsDef(*c), nullptr);

    table::TaskDefine task;
    task.Rewards = {3, 30, 4, 40};
    table::BuildDerived(task);
    EXPECT_EQ(task.reward().size(), 2u);
}

}  // namespace
