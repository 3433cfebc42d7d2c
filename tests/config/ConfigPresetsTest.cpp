/*
 * Runs the presets, the step of a load that fills derived fields, lists and lookup maps from the
 * raw rows, over a JSON fixture and checks what they leave in the configuration. LoadPresets takes
 * that fixture through writer and loader, with an optional change to the rows in between. The
 * Presets tests share one unchanged configuration, loaded once for the suite together with the log
 * lines of that load. The PresetFailures tests load their own, either with rows altered to break a
 * rule or with a hero maker that records what it is given.
 */
#include "config/ConfigPresets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Log.h"
#include "config/Config.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

// Without CLIENT_SOURCE_DIR the path is relative, so the tests must then be started from the root
// of the source tree.
std::string PresetsPath() {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/config/fixtures/presets.json";
}

// The fixture goes through the real writer and the client's loader (reader, indexes, PreSet).
std::unique_ptr<table::Config> LoadPresets(const std::function<void(table::ConfigTables&)>& change = nullptr,
                                           std::string* error = nullptr, table::HeroModelMaker maker = {}) {
    // The change is made to the raw rows before they are written, so what it adds passes the
    // reader and the indexes like fixture data. On failure the result is null and error gets the
    // text; on success error is not written.
    table::ConfigTables rows;
    table::ReadJsonSource(PresetsPath(), rows);
    if (change) change(rows);
    // An empty maker is allowed: the set-up heroes are still made, as TargetBuffAndBattleSetUps
    // relies on. The target sends the presets' messages to the engine log, where SetUpTestSuite
    // captures them.
    auto loaded = table::ConfigFromBin(table::WriteConfigBin(rows), {std::make_shared<table::DebuggerTarget>()},
                                       std::move(maker));
    if (!loaded) {
        if (error) *error = loaded.Error();
        return nullptr;
    }
    return std::move(loaded).Value();
}

class Presets : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The capture must exist before the load, since the presets write their messages while it
        // runs. Its lines are copied out because it ends with this function, and Logged searches
        // the copy.
        base::LogCapture capture;
        s_config = LoadPresets().release();
        s_lines = capture.Lines();
    }
    static void TearDownTestSuite() {
        delete s_config;
        s_config = nullptr;
    }
    // Const, so that a test cannot change through it the tables the other tests read.
    const table::Config& C() const { return *s_config; }
    // Finds text anywhere in the lines of the shared load. Messages from lookups made inside a
    // test need a LogCapture in that test.
    static bool Logged(std::string_view text) {
        for (const auto& l : s_lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    // Owned from SetUpTestSuite, which releases it from its unique_ptr, until TearDownTestSuite
    // deletes it.
    static inline table::Config* s_config = nullptr;
    static inline std::vector<base::LogCapture::Line> s_lines;
};

// Takes a container of row pointers and keeps its order, so the comparisons check sorting as well
// as content.
std::vector<int32_t> Ids(const auto& rows) {
    std::vector<int32_t> out;
    for (const auto* r : rows) out.push_back(r->id);
    return out;
}

TEST_F(Presets, TowerTagsUpgradeChainsAndBaseIds) {
    ASSERT_NE(s_config, nullptr);
    struct Case {
        int32_t id;
        std::vector<int32_t> tags;
        int32_t upgradeTo;
    };
    // The order of the tags is part of the check: a leading tag, a style tag if there is one, the
    // tower type, then 11. Tower 701 has 20, style 1, type 7 and 11, while 901 goes from 20
    // straight to 9.
    const std::vector<Case> cases = {
        {301, {3, 3, 11}, 302},     // machine: tag 3, then its type 3, then Tower
        {302, {3, 3, 11}, 303},     //
        {399, {3, 3, 11}, 303},     // a repeated level still finds the next level
        {303, {3, 3, 11}, -1},      // top level: cannot be upgraded
        {701, {20, 1, 7, 11}, -1},  // style range gives tag Range (1)
        {801, {20, 2, 8, 11}, -1},  // style close gives tag Close (2)
        {901, {20, 9, 11}, -1},     // style none adds no style tag
    };
    for (const Case& c : cases) {
        const table::TowerDefine* t = C().GetTowerByid(c.id);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->Tag, c.tags) << c.id;
        EXPECT_EQ(t->UpgradeTo, c.upgradeTo) << c.id;
    }
    EXPECT_EQ(C().GetBaseTowerByType(3), 301);
    EXPECT_EQ(C().GetTowerByTypeAndLevel(3, 2)->id, 302) << "the first row of a type and level stays";
    EXPECT_TRUE(Logged("重复的等级:399"));
    // AttackSpeed is taken from the ActiveSkill row of the normal attack; raw 6144 is 1.5. Tower
    // 901 names skill 9999, which has no row: that gives a log line, and the load goes on.
    EXPECT_EQ(C().GetTowerByid(701)->AttackSpeed, Fix64::FromRaw(6144)) << "the normal attack's cd";
    EXPECT_TRUE(Logged("塔(901)的普通攻击(9999)在ActiveSkill表中没有数据"));
    EXPECT_EQ(C().GetTowerByid(801)->AttackSpeed, Fix64()) << "no normal attack, no lookup";

    // A tower type without rows is reported by the lookup itself, at the time of the call, so it
    // needs a fresh capture; the lines kept from the load would not show it.
    base::LogCapture capture;
    EXPECT_EQ(C().GetTowerByTypeAndLevel(42, 1), nullptr);
    EXPECT_TRUE(capture.Contains("缺少塔:42的配置数据!!!!"));
    EXPECT_EQ(C().GetTowerByTypeAndLevel(3, 9), nullptr);
}

TEST_F(Presets, MonsterTagsAndSpawnSets) {
    EXPECT_EQ(C().GetMonsterByid(1)->Tag, (std::vector<int32_t>{9, 12}));
    EXPECT_EQ(C().GetMonsterByid(2)->Tag, (std::vector<int32_t>{12}));
    EXPECT_EQ(C().GetMonsterByid(3)->Tag, (std::vector<int32_t>{40, 6, 12}));
    // The spawn container is copied into a vector so that its iteration order is compared too.
    const auto& spawns = C().GetMonsterByid(1)->SpawnMonsterList;
    EXPECT_EQ(std::vector<int32_t>(spawns.begin(), spawns.end()), (std::vector<int32_t>{5, 6}));
}

TEST_F(Presets, HeroListPaging) {
    EXPECT_EQ(Ids(C().HeroList), (std::vector<int32_t>{1002, 1003, 1001})) << "by Sort, without hero 99";
    EXPECT_EQ(C().GetHeroByid(1001)->Tag, (std::vector<int32_t>{10}));
    // The step wraps around the three heroes at either end: position 0 with -1 lands on position
    // 2, hero 1001, and position 2 with 1 lands on position 0, hero 1002.
    EXPECT_EQ(C().GetHero(0, -1)->id, 1001);
    EXPECT_EQ(C().GetHero(2, 1)->id, 1002);
    EXPECT_EQ(C().GetHero(1, 0)->id, 1003);
    EXPECT_EQ(C().GetHeroIndex(C().GetHeroByid(99)), 0);
    EXPECT_EQ(C().GetNextHero(C().GetHeroByid(99), 1)->id, 1003) << "hero 99 pages as position 0";
    // The start position is not wrapped: 7 lies outside the list of three and gives null, even
    // with a step of 0.
    EXPECT_EQ(C().GetHero(7, 0), nullptr);
}

TEST_F(Presets, TechFeatureAndWakeIndexes) {
    // Key 3 stands in both maps without a clash, because rows of TechType 1 and TechType 2 are
    // kept apart.
    EXPECT_EQ(C()._tech_towers.at(3)->TechType, 1);
    EXPECT_EQ(C()._tech_skill.at(3)->TechType, 2);
    EXPECT_EQ(C()._all_tech_skills.size(), 2u);
    EXPECT_TRUE(C()._all_tech_skills.at(11) && C()._all_tech_skills.at(12));

    EXPECT_EQ(C()._feature_hero_stage.at(1001).at(2)->id, 304) << "a later row of a stage replaces";
    // The list by hero keeps 302 and 304 alike, in row order, although the map by stage has a
    // single row for stage 2.
    EXPECT_EQ(Ids(C()._feature_hero.at(1001)), (std::vector<int32_t>{301, 302, 304}));
    EXPECT_EQ(C()._feature_godtower_stage.at(5).at(1)->id, 303);

    // Star 2 leads to the entry of star 3, but a result is no proof of a higher star: at the last
    // star, 5, the caller gets star 4. The unknown key 77 gives null.
    EXPECT_EQ(C().GetHeroWakeNext(1001, 2, true)->Star, 3);
    EXPECT_EQ(C().GetHeroWakeNext(1001, 5, true)->Star, 4) << "at the last star: the entry n - 1";
    EXPECT_EQ(C().GetHeroWakeNext(5, 0, false)->id, 6);
    EXPECT_EQ(C().GetHeroWakeNext(77, 1, true), nullptr);
    EXPECT_EQ(C().HeroPieceCount(1001, 3), 60);
    EXPECT_EQ(C().HeroPieceCount(1001, 6), -1);

    // Raw 4096 is exactly 1.0 with 12 fractional bits. 4097 is one smallest step above it and
    // already does not count, so the value must not be rounded on the way here.
    EXPECT_TRUE(table::Config::IsActiveSkill(Fix64::FromRaw(4096)));
    EXPECT_FALSE(table::Config::IsActiveSkill(Fix64::FromRaw(4097)));
    EXPECT_FALSE(table::Config::IsActiveSkill(Fix64()));
    EXPECT_TRUE(C().ContainActiveSkill(9001));
    EXPECT_FALSE(C().ContainPassiveSkill(9001));
}

TEST_F(Presets, TargetBuffAndBattleSetUps) {
    const table::MapLimitDefine* useConfig = C().GetMapLimitByID(1);
    EXPECT_EQ(useConfig->TargetArgs.Count, 1000) << "0 stands for 1000";
    EXPECT_EQ(C().GetMapLimitByID(2)->TargetArgs.Count, 5);
    EXPECT_EQ(useConfig->TargetArgs.TeamList, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(useConfig->TargetArgs.TagsList, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(useConfig->TargetArgs.GetR1ByLevel(2), 400);
    const table::BuffArgs& buff = C().GetBuffByid(1)->BuffArgs;
    // The second level's 60 is a percentage: (60 * 4096) / 100 = 2457.6, cut to raw 2457, just
    // under 0.6. Writing the expectation as 0.6 rounded to the nearest would miss by one.
    EXPECT_EQ(buff.GetSpeedByLevel(2), Fix64::FromRaw((60 << 12) / 100));
    EXPECT_EQ(buff.NoramlAttackCDRateList.size(), 1u);

    const table::BattleConfig& bc = useConfig->BattleConfig;
    EXPECT_EQ(bc.FirstHero, 1001);
    // m_heroList keeps the heroes in order and m_heroes finds them by id. Features come from a
    // text apart from the heroes' own, and a hero without any, like 1002, is no error.
    ASSERT_EQ(bc.m_heroList.size(), 2u);
    EXPECT_EQ(bc.m_heroList[0]->HeroId, 1001);
    EXPECT_EQ(bc.m_heroList[0]->Level, 5);
    EXPECT_EQ(bc.m_heroList[0]->Star, 3);
    EXPECT_EQ(bc.m_heroes.at(1001)->Features, (std::vector<int32_t>{301, 1, 302, 2}));
    EXPECT_TRUE(bc.m_heroes.at(1002)->Features.empty());
    EXPECT_EQ(bc.m_techs.size(), 2u);
    EXPECT_EQ(bc.m_techs.at(101).Level, 3);
    EXPECT_EQ(bc.m_techs.at(102).ID, 102);
    EXPECT_EQ(bc.m_props.size(), 1u);
    EXPECT_EQ(bc.m_props.at(5), 2) << "a last prop without a count is ignored";
    EXPECT_EQ(bc.m_towers, (std::vector<int32_t>{3, 7}));

    // A set-up that names no heroes leaves FirstHero at 0 and the hero list empty; it does not
    // stop the load.
    const table::BattleConfig& empty = C().GetGuideByid(1)->BattleConfig;
    EXPECT_EQ(empty.FirstHero, 0);
    EXPECT_TRUE(empty.m_heroList.empty());
}

TEST_F(Presets, CheckPointMapsAndStars) {
    EXPECT_EQ(Ids(C()._check_point_levels.at(105)), (std::vector<int32_t>{2, 1})) << "by Difficult";
    // The base definition is the first row after sorting by Difficult, so it is row 2 here
    // although row 1 has the lower id.
    EXPECT_EQ(C().GetBaseCheckPointDefine(105)->id, 2);
    EXPECT_EQ(C().GetCheckPointDefine(105, 2)->id, 1);
    EXPECT_EQ(C().GetCheckPointDefine(105, 4), nullptr);
    // A level is listed once, not once per row: 105 has two rows, for two difficulties, and
    // appears a single time. The list is not sorted by number.
    EXPECT_EQ(C()._chapterLevelDict.at(1), (std::vector<int32_t>{105, 101, 102}));
    EXPECT_EQ(C()._check_point_levels.count(20001), 0u);
    // Dividing 20001 by 100 would give a chapter 200, so the missing key shows that this level is
    // kept out of the chapter lists too.
    EXPECT_EQ(C()._chapterLevelDict.count(200), 0u);
    EXPECT_EQ(C()._chapterEndlessDict.at(20001), 6);
    EXPECT_EQ(C()._chapterEndlessDict.at(101), 5);
    EXPECT_EQ(C()._chapterBossDict.at(2), 203);
    EXPECT_EQ(C()._CrystalLevelList, (std::vector<int32_t>{203}));
    // The first level of a chapter is its number times 100 plus 1: 3 * 100 + 1 = 301.
    EXPECT_EQ(table::Config::GetFirstLevel(3), 301);
    // Difficult 1 to 3 in chapters up to 2, level number 1 excepted: ids 1, 2, 3, 4.
    EXPECT_EQ(C().TotalStar(), 4);
}

TEST_F(Presets, ItemShopTipAndTaskIndexes) {
    EXPECT_EQ(C().GetItemByid(3)->item_type, 0);
    EXPECT_EQ(Ids(C()._items_types.at(5)), (std::vector<int32_t>{13})) << "item 3 is in no list";
    // Type 0 gets no list, though item 3 can still be found by id. count is used because at would
    // throw on the missing key.
    EXPECT_EQ(C()._items_types.count(0), 0u);
    EXPECT_EQ(C().GetItemByTechType(1)->id, 10);
    EXPECT_EQ(C().GetItemByPropId(5)->id, 11);
    EXPECT_EQ(C().GetItemByRuneId(7)->id, 12);
    EXPECT_EQ(C().GetItemByRuneId(8), nullptr);

    EXPECT_EQ(C().WorkerGoods->id, 2) << "the later worker row";
    EXPECT_EQ(Ids(C().CommonGoodsList), (std::vector<int32_t>{4, 5, 3}));
    EXPECT_EQ(Ids(C().AreanGoodsDict.at(1)), (std::vector<int32_t>{6}));
    EXPECT_EQ(C().GetPack(1, 2)->id, 8);
    EXPECT_EQ(C().GetPack(2, 1), nullptr);

    EXPECT_EQ(C().EnterGameTips.size(), 1u);
    EXPECT_EQ(C().MuseumTips.size(), 1u);
    EXPECT_EQ(C().EnterBattleTips.size(), 1u);
    // With a single tip in the list, a pick by whatever rule must return it.
    EXPECT_EQ(C().GetEnterGameTips(), C().EnterGameTips[0]);

    EXPECT_EQ(C().GetTaskByid(1)->Number, 3);
    EXPECT_EQ(C().GetTaskByid(2)->Number, 7);
    EXPECT_EQ(C()._endRewardDic.at(1)->id, 1);
    EXPECT_EQ(C()._player_levels.size(), 2u);

    // The numbers are read in pairs of id and count: 1 with 100, then 8 with 5. The last 9 has no
    // partner and is dropped.
    const auto stacks = table::Config::ConvertToItemModels({1, 100, 8, 5, 9});
    EXPECT_EQ(stacks, (std::vector<table::ItemStack>{{1, 100}, {8, 5}}));
}

TEST_F(Presets, LookupTablesOfTheGetters) {
    EXPECT_EQ(C().GetDailyDefine(1, 2)->id, 2);
    EXPECT_EQ(C().GetDailyDefine(1, 3), nullptr);
    // at throws on a missing key, so zone 2 must be present and hold no modes.
    EXPECT_TRUE(C().dailyZoneDict.at(2).empty()) << "a zone of another Config has no modes";
    EXPECT_EQ(C().GetServerPartitionByChannel(4)->id, 2) << "the review stage is passed over";
    EXPECT_EQ(C().GetServerPartitionByChannel(5)->id, 2);
    EXPECT_EQ(C().GetServerPartitionByChannel(6), nullptr);
    ASSERT_EQ(C().GetUnlockFacilityByLevel(2).size(), 1u);
    EXPECT_EQ(C().GetUnlockFacilityByLevel(2)[0]->Id, 1);
    // A level that unlocks nothing gives an empty list, not a null, so callers can loop over the
    // result directly.
    EXPECT_TRUE(C().GetUnlockFacilityByLevel(9).empty());
    EXPECT_EQ(C().GetMuseumFacilityById(2)->Id, 2);
    base::LogCapture capture;
    EXPECT_EQ(C().GetMuseumStatueById(1), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "the museum lookups are silent";
}

TEST(PresetFailures, BrokenTablesStopTheLoad) {
    struct Case {
        const char* name;
        std::function<void(table::ConfigTables&)> change;
    };
    // The row cases copy a fixture row and change as little as the clash needs. The set-up cases
    // break text formats: a hero is four numbers (id, level, star, skin), a tech is three, and the
    // count of a prop must be a number.
    const std::vector<Case> cases = {
        {"repeated wake star",
         [](auto& t) {
             // push_back of an element of the same vector is allowed by the standard, even when
             // the storage grows. The copy then gets its own id, so the clash left is the hero's
             // star.
             t.HeroWake.push_back(t.HeroWake[0]);
             t.HeroWake.back().id = 99;
         }},
        {"second tower-level tech of a tower",
         [](auto& t) {
             t.Tech.push_back(t.Tech[0]);
             t.Tech.back().TechType = 5;
         }},
        {"repeated tech piece",
         [](auto& t) {
             t.Item.push_back(t.Item[1]);
             t.Item.back().id = 77;
         }},
        {"second boss of a chapter",
         [](auto& t) {
             t.CheckPoint.push_back(t.CheckPoint[6]);
             t.CheckPoint.back().id = 70;
         }},
        {"repeated pack priority",
         [](auto& t) {
             // The copy gets its own id, ProductId and IosId, so the clash under test is the pack
             // priority it still shares with Shop[6].
             t.Shop.push_back(t.Shop[6]);
             t.Shop.back().id = 70;
             t.Shop.back().ProductId = "px";
             t.Shop.back().IosId = "ix";
         }},
        {"set-up hero without its skin", [](auto& t) { t.MapLimit[0].BattleConfig.Heroes = "1001,5,3"; }},
        {"repeated set-up hero", [](auto& t) { t.MapLimit[0].BattleConfig.Heroes = "1001,5,3,0;1001,1,1,0"; }},
        {"more feature lists than heroes", [](auto& t) { t.MapLimit[0].BattleConfig.HeroesFeature = "1,1;2,2;3,3"; }},
        {"tech without its value", [](auto& t) { t.MapLimit[0].BattleConfig.Tech = "101,3"; }},
        {"number that does not parse", [](auto& t) { t.MapLimit[0].BattleConfig.Prop = "5,x"; }},
    };
    for (const Case& c : cases) {
        // A new string for each case, because LoadPresets writes it on failure alone and an old
        // message could otherwise satisfy the second check. The wording is not compared.
        std::string error;
        EXPECT_EQ(LoadPresets(c.change, &error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // A tech triple whose first piece is empty is passed over.
    auto ok = LoadPresets([](auto& t) { t.MapLimit[0].BattleConfig.Tech = ",,,102,1,0"; });
    // The text has six pieces, so two triples: the empty one is skipped and 102 with level 1 is
    // kept.
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetMapLimitByID(1)->BattleConfig.m_techs.size(), 1u);
}

// A repeated grade of a daily zone does not stop the load: it is the error of GetDailyDefine.
TEST(PresetFailures, RepeatedDailyGradeFailsEveryDailyLookup) {
    std::string error;
    auto config = LoadPresets(
        [](auto& t) {
            // The copy keeps zone and grade of the first row under a new id.
            t.DailyModeA.push_back(t.DailyModeA[0]);
            t.DailyModeA.back().id = 90;
        },
        &error);
    ASSERT_NE(config, nullptr) << error;
    EXPECT_THROW(config->GetDailyDefine(1, 2), table::PresetError);
    // The second call asks for another zone and fails as well, so the error is not used up by the
    // first throw.
    EXPECT_THROW(config->GetDailyDefine(2, 1), table::PresetError) << "the error stays";
    EXPECT_EQ(config->TotalStar(), 4) << "the other lookups are built";
}

// Set-up heroes are made while the configuration is prepared, before it is published: the maker
// is handed that configuration and must read its tables from there.
TEST(PresetFailures, HeroModelsReadTheConfigurationBeingPrepared) {
    // Addresses are kept for comparison after the load. Moving a unique_ptr does not move the
    // object, so equality shows that the maker was given the very Config that is handed out.
    std::vector<const table::Config*> seen;
    std::vector<size_t> featureCounts;
    auto maker = [&](const table::Config& config, int32_t id, int32_t level, int32_t exp, int32_t star, int32_t skin) {
        seen.push_back(&config);
        // find is used because a hero without features has no entry: 1002 counts as 0, while 1001
        // has 301, 302 and 304.
        auto it = config._feature_hero.find(id);
        featureCounts.push_back(it == config._feature_hero.end() ? 0 : it->second.size());
        return std::make_shared<table::SetupHero>(id, level, exp, star, skin);
    };
    auto config = LoadPresets(nullptr, nullptr, maker);
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], config.get());
    EXPECT_EQ(featureCounts, (std::vector<size_t>{3, 0})) << "the feature indexes are built before the models";
}

}  // namespace
