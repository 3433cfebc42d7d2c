// The chapter gate, the wave rewards of an endless run, the tutorial's wait, the end wave of a
// campaign battle and the line-up of a start request, over rows built in code.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/Log.h"
#include "modes/PveRules.h"
#include "tests/config/ConfigFixture.h"

namespace {

using namespace modes;

// Chapter 0: level 1; chapter 1: 101, 102 and the crystal check point 103; chapter 2: 201;
// chapter 3: 301; chapter 4: 401. Chapters 1 to 3 have needs; PveOpenChapter is set per test.
std::unique_ptr<table::Config> Campaign(int32_t openChapter) {
    // The rows are filled in by the callback and then prepared as a whole, so lookups by level or
    // tower type work on them as on loaded tables.
    return tabletest::Prepared([&](table::ConfigTables& t) {
        // Level 102 has two difficulties, yet a walk over levels must count it once. Level 103 has
        // a single row, of difficulty 5, which the gate steps over.
        for (auto [id, level, difficult] : {std::tuple{11, 1, 1},
                                            {1011, 101, 1},
                                            {1012, 102, 1},
                                            {1013, 102, 2},
                                            {1031, 103, 5},
                                            {2011, 201, 1},
                                            {3011, 301, 1},
                                            {4011, 401, 1}}) {
            table::CheckPointDefine& row = t.CheckPoint.emplace_back();
            row.id = id;
            row.Level = level;
            row.Difficult = difficult;
        }
        table::CommonDefine& common = t.Common.emplace_back();
        // The first entry belongs to chapter 1: it needs 0 stars and museum level 1, chapter 2
        // needs 2 and 1, and chapter 3 needs 5 and 3. Chapter 4 has no entry, which one case below
        // relies on.
        common.UnlockCapterStar = {0, 2, 5};
        common.UnlockCapterMuseum = {1, 1, 3};
        common.PveOpenChapter = openChapter;
        for (int32_t type : {101, 201}) {
            for (int32_t level : {1, 2}) {
                table::TowerDefine& tower = t.Tower.emplace_back();
                // A tower's id is its type times 100 plus its level, so type 201 at level 1 is
                // 20101.
                tower.id = type * 100 + level;
                tower.TowerType = type;
                tower.Level = level;
            }
        }
        table::TowerDefine& onlySecond = t.Tower.emplace_back();  // a type without a level-1 row
        onlySecond.id = 30102;
        onlySecond.TowerType = 301;
        onlySecond.Level = 2;
    });
}

TEST(PveRules, TheChapterGateStepsOverSpecialRowsAndStopsBeforeAClosedChapter) {
    // One case below logs an error as part of its expected result, so the echo is off during the
    // test and turned on again at its end.
    base::SetLogEcho(false);
    auto config = Campaign(3);
    ASSERT_NE(config, nullptr);
    const auto& c = *config;
    struct Case {
        int32_t from;
        int32_t stars;
        int64_t museum;
        int32_t reach;
        const char* why;
    } cases[] = {
        {1, 0, 1, 101, "from the tutorial level into chapter 1, which needs no star"},
        {1, 0, 0, 1, "chapter 1 needs museum level 1"},
        {101, 0, 0, 102, "the next level of the same chapter needs nothing"},
        {102, 1, 9, 103, "one star short of chapter 2: the walk stays on the crystal row it stepped over"},
        {102, 2, 1, 201, "chapter 2 with its two stars"},
        {201, 4, 9, 201, "one star short of chapter 3"},
        {201, 5, 2, 201, "chapter 3's museum level not reached"},
        {201, 5, 3, 301, "chapter 3 open"},
        {301, 99, 99, 301, "chapter 4 lies past PveOpenChapter (and past the need lists)"},
        {401, 99, 99, 401, "no next level"},
    };
    // The walk ends at the first ordinary level it may enter. From 102 with 2 stars it passes 103
    // and stops at 201; from 101 it stops at 102 and goes no further.
    for (const Case& k : cases) {
        const table::CheckPointDefine* start = c.GetBaseCheckPointDefine(k.from);
        ASSERT_NE(start, nullptr) << k.from;
        EXPECT_EQ(LastReachRow(c, *start, {k.stars, k.museum}).Level, k.reach) << k.why;
    }

    // Above PveOpenChapter even when stars and museum suffice; a chapter open but past the end of
    // the need lists stays closed, and says why.
    auto closed = Campaign(2);
    // Chapter 3 has entries in both need lists, and 99 covers them, so the lower PveOpenChapter is
    // the sole reason to stay at 201.
    EXPECT_EQ(LastReachRow(*closed, *closed->GetBaseCheckPointDefine(201), {99, 99}).Level, 201);
    auto pastLists = Campaign(9);
    // The capture must exist before the walk, since it is the walk that writes the message.
    base::LogCapture log;
    EXPECT_EQ(LastReachRow(*pastLists, *pastLists->GetBaseCheckPointDefine(301), {99, 99}).Level, 301);
    EXPECT_TRUE(log.Contains("chapter 4 has no star or museum need")) << "the need lists end at chapter 3";
    base::SetLogEcho(true);
}

TEST(PveRules, NewWaveRewardsAddUpTheListedWavesOfTheRangeOnly) {
    table::CheckPointDefine row;
    // Each text starts with its wave, followed by pairs of item and count: "5,5,50,1,3" is wave 5
    // with 50 of item 5 and 3 of item 1. The waves are not in ascending order here, so the result
    // cannot lean on list order.
    row.Brach_reward = {"6,1,2", "2,5,100", "5,5,50,1,3", "9,201,1"};
    auto config = Campaign(3);
    // This row was not part of the prepared tables, so its derived data is built here before the
    // rewards are read.
    table::BuildDerived(row, *config);
    using Sum = base::OrderedMap<int32_t, ItemModel>;
    // Waves 5 and 6 in ascending order: item 5 first (wave 5), item 1 added up over both.
    EXPECT_EQ(NewWaveRewards(row, 4, 7), (Sum{{5, ItemModel(5, 50)}, {1, ItemModel(1, 5)}}));
    EXPECT_TRUE(NewWaveRewards(row, 7, 7).empty());
    EXPECT_TRUE(NewWaveRewards(row, 7, 3).empty());
    // A far wave costs no more than the list.
    EXPECT_EQ(NewWaveRewards(row, 8, INT32_MAX), (Sum{{201, ItemModel(201, 1)}}));
    EXPECT_EQ(LastRewardWave(row), 9);
    EXPECT_EQ(LastRewardWave(table::CheckPointDefine{}), std::nullopt);
}

TEST(PveRules, TheTutorialWaitTheCrystalBitsAndTheEndWave) {
    struct Case {
        int32_t best, waited;
        bool passed;
    } waits[] = {{0, 1, false}, {1, 1, true}, {2, 2, false}, {3, 2, false}, {4, 2, true}, {1, 3, true}, {1, 4, true}};
    // The need does not grow with the waited value: 1 passes from a best of 1 and 2 passes from 4
    // but not from 3, while 3 and 4 already pass with a best of 1.
    for (const Case& w : waits) EXPECT_EQ(WaitPassed(w.best, w.waited), w.passed) << w.best << " for " << w.waited;

    // Positions count from 1, so position n is 1 shifted left by n - 1 and 32 is the top bit.
    // Outside 1 to 32 the result is 0, since a shift by 32 or by a negative amount is undefined in
    // C++.
    EXPECT_EQ(CrystalBit(1), 1u);
    EXPECT_EQ(CrystalBit(2), 2u);
    EXPECT_EQ(CrystalBit(32), 0x80000000u);
    EXPECT_EQ(CrystalBit(0), 0u);
    EXPECT_EQ(CrystalBit(33), 0u);

    // A loss names the wave after the last one done, held between 0 and the total: 3 gives 4, 12
    // would give 13 and is cut to 10, and -5 would give -4 and is raised to 0.
    EXPECT_EQ(CampaignEndWave(false, 3, 10), 4);
    EXPECT_EQ(CampaignEndWave(true, 3, 10), 10);
    EXPECT_EQ(CampaignEndWave(false, 12, 10), 10);
    EXPECT_EQ(CampaignEndWave(false, -5, 10), 0);
}

std::shared_ptr<SprotoType::rep::Hero> Hero(int32_t id, int32_t level) {
    return std::make_shared<SprotoType::rep::Hero>(SprotoType::rep::Hero::Values{.id = id, .level = level, .star = 1});
}

TEST(PveRules, TheLineUpOfAStartFromTheOwnTeamOrAFixedConfiguration) {
    base::SetLogEcho(false);
    auto config = Campaign(3);
    // These stand in for the player's collections. Hero 7 and rune 1602 are missing, and a rune's
    // level is its last digit, so 1603 has level 3.
    const auto heroes = [](int32_t id) { return id == 7 ? nullptr : Hero(id, id * 10); };
    const auto runeLevel = [](int32_t id) { return id == 1602 ? std::nullopt : std::optional<int32_t>(id % 10); };
    base::OrderedMap<int32_t, TechModel> techs;
    // Type 201 is inserted before 101, and the ordered map keeps that order. The request must do
    // the same, so 201 is expected first although its number is higher.
    techs[201] = TechModel(201, 3);
    techs[201].m_tech_value[0] = 10;
    techs[201].m_tech_value[4] = 5;
    techs[101] = TechModel(101, 1);

    struct Case {
        std::vector<int32_t> heroIds;
        std::vector<int64_t> sentIds;
        std::vector<int64_t> mains;
    } cases[] = {
        {{}, {}, {}},
        {{1, 2, 3}, {1, 2, 3}, {1, 0, 0}},
        // A hero the player lacks is left out; the first hero sent is the main one.
        {{7, 2, 3}, {2, 3}, {1, 0}},
    };
    for (const Case& k : cases) {
        CardSetModel lineUp(1, k.heroIds, {201, 101, 301});
        // The towers follow the line-up's order, 201 before 101. They, the runes and the techs are
        // the same for each row; only the heroes change, down to an empty team.
        BattleRequests::Team own = OwnLineUp(*config, lineUp, heroes, {1601, 1602, 1603}, runeLevel, techs);
        EXPECT_EQ(own.towers, (std::vector<int64_t>{20101, 10101})) << "level-1 ids; type 301 has no level-1 row";
        std::vector<int64_t> ids, mains;
        for (const auto& h : own.heros) {
            ids.push_back(h->id());
            mains.push_back(h->main());
        }
        EXPECT_EQ(ids, k.sentIds);
        EXPECT_EQ(mains, k.mains);
        ASSERT_EQ(own.runes.size(), 2u) << "rune 1602 is not found";
        EXPECT_EQ(own.runes[1]->id(), 1603);
        EXPECT_EQ(own.runes[1]->level(), 3);
        ASSERT_EQ(own.techs.size(), 2u);
        EXPECT_EQ(own.techs[0]->type(), 201) << "map order";
        EXPECT_EQ(own.techs[0]->level(), 3);
        EXPECT_EQ(own.techs[0]->weapon_extra_pct(), 15);
    }

    table::BattleConfig fixed;
    // Semicolons separate the heroes, while the techs follow one another in groups of three: type
    // 101 at level 4 with 20, then 201 at level 2 with 0.
    fixed.Heroes = "1002,8,3,10021;1001,6,2,0";
    fixed.Tech = "101,4,20,201,2,0";
    config->SetBattleConfig(fixed);
    // The line-up sets the order and the configuration the values. So 1001 comes first and is the
    // main hero, although the configuration lists 1002 first.
    BattleRequests::Team team = FixedLineUp(*config, CardSetModel(1, {1001, 5, 1002}, {101}), fixed);
    EXPECT_EQ(team.towers, (std::vector<int64_t>{10101}));
    ASSERT_EQ(team.heros.size(), 2u) << "hero 5 is not in the configuration";
    EXPECT_EQ(team.heros[0]->id(), 1001);
    EXPECT_EQ(team.heros[0]->level(), 6);
    EXPECT_EQ(team.heros[0]->main(), 1);
    EXPECT_EQ(team.heros[1]->skin(), 10021);
    EXPECT_EQ(team.heros[1]->main(), 0);
    ASSERT_EQ(team.techs.size(), 2u);
    EXPECT_EQ(team.techs[0]->type(), 101);
    EXPECT_EQ(team.techs[0]->level(), 4);
    EXPECT_EQ(team.techs[0]->weapon_extra_pct(), 20);
    EXPECT_TRUE(team.runes.empty());
    base::SetLogEcho(true);
}

}  // namespace
