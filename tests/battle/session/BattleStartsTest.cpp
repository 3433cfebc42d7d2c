// The battle starts of every mode and the set-up records they build, on real managers with a
// configuration and a player made in code: what each start fixes (type, mode, map, seed,
// automatic player), the common sequence (map hidden, panels closed, the loading panel opened with
// the record, the start request), the refusals that change nothing, and the configured and test
// set-ups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/sim/map/MapMerge.h"
#include "core/Setting.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/meta/account.h"
#include "tests/battle/session/SessionFixture.h"

namespace {

using namespace sessiontest;
using table::BattleType;

// Each test runs on a fixture of its own, so no battle, recorded open or sent request carries over
// from another test. Within one test they do pile up, and a test that counts them per start must
// clear them itself.
class BattleStarts : public SessionFixture {
protected:
    // Returns the row inside the shared configuration, not a copy, so a test can compare addresses
    // with the row a start has kept. The id must have a row, as the result of the lookup is
    // dereferenced unchecked.
    const table::CheckPointDefine& Point(int32_t id) { return *config->GetCheckPointByid(id); }
    // Expects exactly one open since the recorder was last cleared. With no open it returns null
    // instead of reading an empty vector, so callers assert the pointer before they use it.
    std::shared_ptr<BattleInfo> Loaded() {
        EXPECT_EQ(LoadRecorder::opened.size(), 1u);
        return LoadRecorder::opened.empty() ? nullptr : LoadRecorder::opened.back();
    }
    // Keeps the record's order, so the comparisons check the order of the line-up as well as its
    // content.
    std::vector<int32_t> TowerIds(const BattleInfo& info) {
        std::vector<int32_t> ids;
        for (const auto& t : info.towerList) ids.push_back(t.ID);
        return ids;
    }
};

TEST_F(BattleStarts, ACampaignStartTakesItsTypeModeAndMapFromTheCheckPoint) {
    struct Case {
        int32_t checkPoint;
        BattleType type;
        int32_t mode;
        std::string map;  // endless maps at the season term mod their count: 7 % 3, ladder 0 % 2
    };
    // A built campaign map, which every battle start hides.
    engine::GameObject* map = engine::GameObject::Create("PveMap");
    pve->m_map_root = map;
    pve->InitedMap = true;
    // The mode is a number for the kind times 100000 plus the check point's id: 2001 gives 202001
    // for endless, 2007 gives 602007 for the ladder and 1011 gives 101011 for the campaign. The
    // campaign row has no branch maps and uses its own map name.
    for (const Case& c : {Case{kEndless, BattleType::Endless, 200000 + kEndless, "b1"},
                          {kLadder, BattleType::EndlessLadder, 600000 + kLadder, "l0"},
                          {kCampaign, BattleType::Pve, 100000 + kCampaign, "fixture.Text"}}) {
        SCOPED_TRACE(c.checkPoint);
        // The map is shown again on each pass. Otherwise the check that it is hidden would pass
        // from the second case on because of what the first start did.
        map->SetActive(true);
        // Opens and requests are cleared per case because the checks below expect exactly one of
        // each.
        LoadRecorder::opened.clear();
        kit.sink().sent.clear();
        std::vector<int32_t> levels;
        // The callback writes to levels, which is declared before the subscription and so outlives
        // its handle.
        auto sub = battles->on_pve_start.Subscribe([&](int32_t level) { levels.push_back(level); });
        kit.Open(UIPanel::Mail);
        base::LogCapture log;
        ASSERT_TRUE(battles->StartBattlePve(Point(c.checkPoint)));
        EXPECT_TRUE(log.Contains("SetMapVisible : False"));
        EXPECT_FALSE(map->activeSelf());
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Mail)) << "every panel closes";
        const auto info = Loaded();
        ASSERT_TRUE(info);
        EXPECT_EQ(info, battles->BattleInfo);
        EXPECT_EQ(info->BattleType, c.type);
        EXPECT_EQ(info->Mode, c.mode);
        EXPECT_EQ(info->MapID, c.map);
        EXPECT_EQ(info->RandomSeed, kNow);
        EXPECT_EQ(battles->m_battle_type, c.type);
        // An address comparison: the start keeps a pointer to the configuration's own row, so the
        // configuration has to outlive the battle.
        EXPECT_EQ(battles->m_check_point_battle, &Point(c.checkPoint));
        EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
        // The event carries the row's Level and not its id, for the campaign 101 and not 1011, and
        // it fires once per start.
        EXPECT_EQ(levels, std::vector<int32_t>{Point(c.checkPoint).Level});
        // The request repeats the seed, mode and map of the record that went to the loading panel.
        // If the two differed, the server would be told of another battle than the one that is
        // played.
        const auto starts = Sent<SprotoType::PveBattleStart::request>();
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_EQ(starts[0].pve_id(), c.checkPoint);
        EXPECT_EQ(starts[0].random_seed(), kNow);
        EXPECT_EQ(starts[0].mode(), c.mode);
        EXPECT_EQ(starts[0].map_id(), c.map);
    }
}

TEST_F(BattleStarts, TheAutomaticPlayerLastsWhileItsEndIsAheadOfTheClock) {
    // The comparison is strict: an end equal to the clock has already run out, one tick later
    // still counts, and 0 stands for no automatic play. The starts follow each other with no end
    // between them, so a running battle does not block a new one.
    for (auto [end, expected] : {std::pair{kNow, false}, {kNow + 1, true}, {0, false}}) {
        player().m_ai_time_end = end;
        ASSERT_TRUE(battles->StartBattlePve(Point(kCampaign)));
        EXPECT_EQ(battles->BattleInfo->UseDefenseAI, expected) << end;
    }
    // The dungeon never plays itself.
    player().m_ai_time_end = kNow + 100;
    // The end lies 100 ahead of the clock, which would switch the automatic player on in a
    // campaign battle. The false below therefore comes from the mode and not from the time.
    ASSERT_TRUE(battles->StartDungenBattle(kMainHero));
    EXPECT_FALSE(battles->BattleInfo->UseDefenseAI);
}

TEST_F(BattleStarts, ThePlayersSideComesFromTheTeam) {
    // Called without a team, it uses the player's default one: heroes 1001 and 1002 with tower
    // types 1 and 2. The first hero leads and the rest become god towers. Each tower type is
    // entered by its level-1 row, so type 1 gives 101 and not 102.
    const auto info = battles->GetPlayerBattleInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Version, Setting::repVersion);
    EXPECT_EQ(info->Playerinfo.uid, kPlayer);
    EXPECT_EQ(info->Playerinfo.name, "Ranger");
    EXPECT_EQ(info->Playerinfo.flag, 3);
    EXPECT_EQ(info->Playerinfo.headId, 5001);
    EXPECT_EQ(info->Playerinfo.frameId, 6001);
    EXPECT_EQ(info->hero.ID, kMainHero);
    EXPECT_EQ(info->hero.Level, 5);
    EXPECT_EQ(info->hero.Star, 2);
    ASSERT_EQ(info->godTowers.size(), 1u);
    EXPECT_EQ(info->godTowers[0].ID, kSecondHero);
    EXPECT_EQ(TowerIds(*info), (std::vector<int32_t>{101, 201}));
    // The level-0 tech is left out; the other keeps its forge values.
    ASSERT_EQ(info->techs.size(), 1u);
    EXPECT_EQ(info->techs[0].ID, kTech);
    EXPECT_EQ(info->techs[0].Level, 3);
    // The player's tech has 5 in slot 0 and 3 in slot 2, and Value is their total: 5 + 0 + 3 = 8.
    // Values still holds all slots, the empty ones too.
    EXPECT_EQ(info->techs[0].Value, 8);
    EXPECT_EQ(info->techs[0].Values.size(), TechModel::kSlots);
    // Rune 42 is in use but no longer owned.
    ASSERT_EQ(info->RuneList.size(), 1u);
    EXPECT_EQ(info->RuneList[0].Id, 41);
    EXPECT_EQ(info->RuneList[0].Level, 3);
    ASSERT_EQ(info->PropList.size(), 1u);
    EXPECT_EQ(info->PropList[0].ID, 5);
    EXPECT_EQ(info->PropList[0].Level, 2);
    // A team of one hero has no god towers.
    const CardSetModel alone(3, {kThirdHero}, {2});
    // A team passed in replaces the default one. Hero 1003 is not in the default team, but the
    // player owns it, and that is enough for it to lead.
    const auto single = battles->GetPlayerBattleInfo(&alone);
    ASSERT_TRUE(single);
    EXPECT_EQ(single->hero.ID, kThirdHero);
    EXPECT_TRUE(single->godTowers.empty());
}

// The four starts share one fixture, and what an earlier one left behind is still there for the
// next. Requests need no clearing in between, because each kind is picked out by its own tag.
TEST_F(BattleStarts, TheSideModesFixTheirModesMapsAndRequests) {
    // Invasion: the bare check point id as mode, the check point's map, no runes.
    ASSERT_TRUE(battles->StartBattleInvade(Point(kCampaign)));
    EXPECT_EQ(battles->BattleInfo->BattleType, BattleType::Invade);
    EXPECT_EQ(battles->BattleInfo->Mode, kCampaign);
    // The mode here is plain 1011 with no kind in front, and 1011 / 100000 is 0. Code that reads
    // the kind back from the mode thus gets 0 for an invasion and has to look at BattleType
    // instead.
    EXPECT_EQ(static_cast<int32_t>(BattleFunc::GetModeBattleType(battles->BattleInfo->Mode)), 0);
    EXPECT_EQ(battles->BattleInfo->MapID, "fixture.Text");
    auto invade = Sent<SprotoType::InvadeBattleStart::request>();
    ASSERT_EQ(invade.size(), 1u);
    EXPECT_EQ(invade[0].pve_level(), kCampaign);
    EXPECT_EQ(invade[0].random_seed(), kNow);
    // The request lists the ids of the tower rows, not the tower types 1 and 2. Its two heroes are
    // the leader and the one god tower.
    EXPECT_EQ(invade[0].towers(), (std::vector<int64_t>{101, 201}));
    EXPECT_EQ(invade[0].heros().size(), 2u);

    // Daily zone: the current zone's id and map.
    zones->m_cur_daily_data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
    zones->m_cur_daily_data->DailyZoneId = 12;
    zones->m_cur_daily_data->MapName = "zone12.Text";
    ASSERT_TRUE(battles->StartBattleDailyZone(nullptr));
    // Kind 5 times 100000 plus zone 12.
    EXPECT_EQ(battles->BattleInfo->Mode, 500012);
    EXPECT_EQ(battles->BattleInfo->MapID, "zone12.Text");
    EXPECT_EQ(battles->m_check_point_battle, &Point(kCampaign)) << "kept from the invasion";
    auto daily = Sent<SprotoType::InstanceZoneBattleStart::request>();
    ASSERT_EQ(daily.size(), 1u);
    EXPECT_EQ(daily[0].instance_zone_id(), 12);
    EXPECT_EQ(daily[0].mode(), 500012);
    EXPECT_EQ(daily[0].random_seed(), kNow);

    // Climbing tower: 9 x 100000 + floor, the floor's map, no configuration.
    ASSERT_TRUE(battles->StartClimbingTower(kFloor, nullptr));
    EXPECT_EQ(battles->BattleInfo->Mode, 900000 + kFloor);
    EXPECT_EQ(battles->BattleInfo->MapID, "climb12.Text");
    EXPECT_EQ(battles->m_battle_config, nullptr);
    auto climb = Sent<SprotoType::ClimbingTowerBattleStart::request>();
    ASSERT_EQ(climb.size(), 1u);
    EXPECT_EQ(climb[0].id(), kFloor);
    EXPECT_EQ(climb[0].random_seed(), kNow);
    EXPECT_EQ(climb[0].mode(), 900000 + kFloor);
    // One rune, not two: the weapon wears 41 and 42, but the player no longer owns 42.
    EXPECT_EQ(climb[0].runes().size(), 1u);

    // Dungeon: one clock read for the card pool and the seed, 700000, map at term 4 mod 3.
    ASSERT_TRUE(battles->StartDungenBattle(kSecondHero));
    // The reference is good for as long as the battle system holds this record. No further start
    // may come before the last use of d.
    const BattleInfo& d = *battles->BattleInfo;
    EXPECT_EQ(d.Mode, 700000);
    EXPECT_EQ(d.MapID, "d1");
    EXPECT_EQ(d.RandomSeed, kNow);
    // The pool is drawn again here from the same time. It matches the record's towers, in order,
    // because the start used that same value for its own draw.
    const std::vector<int32_t> pool = MapMerge::GetTowerCardPool(kNow, *config);
    ASSERT_EQ(d.towerList.size(), pool.size());
    for (size_t i = 0; i < pool.size(); ++i) EXPECT_EQ(d.towerList[i].Type, pool[i]);
    EXPECT_EQ(d.hero.ID, kSecondHero);
    ASSERT_EQ(d.godTowers.size(), 2u);  // every other owned hero, in the player's order
    EXPECT_EQ(d.godTowers[0].ID, kMainHero);
    EXPECT_EQ(d.godTowers[1].ID, kThirdHero);
    EXPECT_TRUE(d.PropList.empty());
    auto dungeon = Sent<SprotoType::DungenBattleStart::request>();
    ASSERT_EQ(dungeon.size(), 1u);
    EXPECT_EQ(dungeon[0].random_seed(), kNow);
    EXPECT_EQ(dungeon[0].map_id(), "d1");
    EXPECT_EQ(dungeon[0].mode(), 700000);
    // The request keeps the heroes in the player's order, 1001, 1002, 1003, and marks the chosen
    // one by its main flag instead of moving it to the front. Hero 1002 therefore sits at index 1.
    ASSERT_EQ(dungeon[0].heros().size(), 3u);
    EXPECT_EQ(dungeon[0].heros()[1]->main(), 1);
    EXPECT_EQ(dungeon[0].heros()[0]->main(), 0);
    // Both techs, the level-0 one too; forge values 5, 0, 3 up to the last one of 1 or more.
    ASSERT_EQ(dungeon[0].techs().size(), 2u);
    EXPECT_EQ(dungeon[0].techs()[0]->detail_weapon_value(), (std::vector<int64_t>{5, 0, 3}));
}

TEST_F(BattleStarts, ARefusedStartChangesNothingAndSendsNothing) {
    // Each of these sets is wrong in one respect. The last asks for type 3, which the player owns
    // but whose one row, 302, is of level 2, so it is the missing level-1 row that refuses it.
    const CardSetModel noHeroes(1, {}, {1});
    const CardSetModel unowned(1, {kUnownedHero}, {1});
    const CardSetModel noLevelOne(1, {kMainHero}, {1, 3});
    // The configuration knows hero 1002 alone while the branch line-up is led by 1001, so the
    // leader has no configured level to take.
    const table::BattleConfig missingHero = Configured({{kSecondHero, 9, 1}}, {}, {1});
    auto branch = [](CardSetModel set) {
        CardSetSystem::Instance->m_card_set_branch = std::make_shared<CardSetModel>(std::move(set));
    };
    struct Case {
        std::string name;
        // The start is stored as a function so that it runs inside the loop, under its own trace
        // and log capture.
        std::function<bool()> start;
    };
    const std::vector<Case> cases = {
        {"team without heroes", [&] { return battles->StartClimbingTower(kFloor, &noHeroes); }},
        {"main hero not owned", [&] { return battles->StartClimbingTower(kFloor, &unowned); }},
        {"main hero not owned (dungeon)", [&] { return battles->StartDungenBattle(kUnownedHero); }},
        {"floor without row", [&] { return battles->StartClimbingTower(99, nullptr); }},
        {"tower type without level-1 row", [&] { return battles->StartClimbingTower(kFloor, &noLevelOne); }},
        {"configured hero missing",
         [&] {
             // The case sets its own branch line-up and so does not depend on the order of the
             // cases.
             branch(CardSetModel(1, {kMainHero}, {1}));
             return battles->StartBattlePve(Point(kCampaign), &missingHero);
         }},
        {"empty branch line-up",
         [&] {
             CardSetSystem::Instance->m_card_set_branch.reset();
             return battles->StartBattleInvade(Point(kCampaign), &missingHero);
         }},
        {"endless check point without maps", [&] { return battles->StartBattlePve(Point(kNoMaps)); }},
        {"daily zone without a current zone", [&] { return battles->StartBattleDailyZone(nullptr); }},
        {"no dungeon row",
         [&] {
             // The configuration is swapped for one without a dungeon row and put back before the
             // case returns, so the cases after it and the final checks see the full one again.
             ResManager::Config = MakeConfig(false);
             const bool started = battles->StartDungenBattle(kMainHero);
             ResManager::Config = config;
             return started;
         }},
    };
    // Opened once for all cases: a single start that closed the panels before it refused would
    // make this check fail from then on.
    kit.Open(UIPanel::Mail);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::LogCapture log;
        EXPECT_FALSE(c.start());
        EXPECT_FALSE(log.Contains("SetMapVisible")) << "the map stays as it was";
        EXPECT_TRUE(UIManager::IsOpened(UIPanel::Mail));
        bool refused = false;
        for (const auto& line : log.Lines()) refused |= line.level == base::LogLevel::Error;
        EXPECT_TRUE(refused) << "logged";
    }
    // Checked once after the loop, which is enough because none of these values is reset between
    // the cases. A start that did half its work before refusing would still show here.
    EXPECT_TRUE(LoadRecorder::opened.empty());
    EXPECT_TRUE(SentTags().empty());
    EXPECT_EQ(battles->BattleInfo, nullptr);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
    EXPECT_EQ(battles->m_check_point_battle, nullptr);
}

TEST_F(BattleStarts, AConfiguredBattleTakesTheBranchLineUpWithTheConfigurationsLevels) {
    CardSetSystem::Instance->m_card_set_branch =
        std::make_shared<CardSetModel>(CardSetModel(1, {kMainHero, kThirdHero}, {1, 2}));
    // The player's main hero is level 5; the configuration says 9. Tech 7 controls type 1.
    const table::BattleConfig c = Configured({{kMainHero, 9, 3}, {kThirdHero, 4, 2}}, {{kTech, 4}}, {2});
    // The branch line-up decides which heroes and tower types take part, and the configuration
    // decides how strong they are. The configuration's own tower list, type 2 alone, is not used
    // here.
    const auto info = battles->GetDisposeBattleInfo(c);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->Version.empty());
    EXPECT_EQ(info->Playerinfo.uid, kPlayer);
    EXPECT_EQ(info->hero.Level, 9);
    EXPECT_EQ(info->hero.Star, 3);
    ASSERT_EQ(info->godTowers.size(), 1u);
    EXPECT_EQ(info->godTowers[0].Level, 4);
    ASSERT_EQ(info->towerList.size(), 2u);
    // The tech's levels are {1, 2, 3, 4, 5}, so at level 4 it puts type 1 at tower level 4.
    EXPECT_EQ(info->towerList[0].Level, 4) << "raised by the configured tech";
    EXPECT_EQ(info->towerList[1].Level, 1) << "no configured tech controls type 2";
    ASSERT_EQ(info->techs.size(), 1u);
    EXPECT_EQ(info->techs[0].ID, kTech);
    // The configured value, 10 times level 4, is taken over as it is; there are no forge slots
    // behind it, so Values is empty.
    EXPECT_EQ(info->techs[0].Value, 40);
    EXPECT_TRUE(info->techs[0].Values.empty());
    EXPECT_TRUE(info->RuneList.empty());
    EXPECT_TRUE(info->PropList.empty());

    // The configuration alone (a robot's side) has its battle items and its own towers.
    const auto robot = battles->GetBattleInfoFromConfig(c);
    ASSERT_TRUE(robot);
    EXPECT_EQ(robot->Playerinfo.uid, 0);
    EXPECT_EQ(robot->hero.ID, kMainHero);
    EXPECT_EQ(robot->hero.Level, 9);
    // Here the configuration's tower list does count: type 2 gives its level-1 row 201. The item
    // of level 3, which the player's configured side leaves out, is present too.
    EXPECT_EQ(TowerIds(*robot), std::vector<int32_t>{201});
    EXPECT_TRUE(robot->RuneList.empty());
    ASSERT_EQ(robot->PropList.size(), 1u);
    EXPECT_EQ(robot->PropList[0].Level, 3);

    // A campaign start with the configuration keeps it for the running battle.
    ASSERT_TRUE(battles->StartBattlePve(Point(kCampaign), &c));
    // The pointer is kept, not a copy, so the configuration passed in must live as long as the
    // battle that uses it.
    EXPECT_EQ(battles->m_battle_config, &c);
    EXPECT_EQ(battles->BattleInfo->hero.Level, 9);
}

TEST_F(BattleStarts, ATestBattleIsMarkedAndSendsNothing) {
    // The towers come from the table and not from the team: 102 and 302 are left out for their
    // level 2 and 401 for its style none, which leaves 101 and 201. The other two owned heroes
    // become god towers.
    const auto info = battles->GetTestInfo(kThirdHero);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->RandomSeed, 0) << "an unchanged test battle replays identically";
    EXPECT_EQ(info->Mode, 100002);
    EXPECT_EQ(info->hero.ID, kThirdHero);
    EXPECT_EQ(info->godTowers.size(), 2u);
    // Every level-1 row with a style, in table order.
    EXPECT_EQ(TowerIds(*info), (std::vector<int32_t>{101, 201}));
    ASSERT_EQ(info->techs.size(), 1u);
    EXPECT_TRUE(info->techs[0].Values.empty());
    EXPECT_EQ(info->PropList.size(), 1u);
    EXPECT_EQ(battles->GetTestInfo(kUnownedHero), nullptr);

    // Another type is set first, so that the campaign type found afterwards shows that StartBattle
    // writes it. The record passed in is changed in place, and the same object reaches the loading
    // panel.
    info->BattleType = BattleType::Museum;
    battles->StartBattle(info);
    EXPECT_EQ(Loaded(), info);
    EXPECT_TRUE(info->IsTest);
    EXPECT_EQ(info->BattleType, BattleType::Pve);
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::Battling);
    EXPECT_TRUE(SentTags().empty());

    // Leaving the result screen ends the stage and synchronises the clock.
    battles->OnResultEnd();
    EXPECT_EQ(battles->m_stage, BattleSystem::BattleStage::UnBattle);
    EXPECT_EQ(SentTags(), std::vector<int32_t>{SprotoType::SyncTime::Tag});
}

}  // namespace
