// The climbing tower's and the card dungeon's attempts in the PvE mode manager: the tower as the
// loaded record's own object with its daily refill, what a climbing end spends and counts, the
// dungeon start's payload, and the replies of both modes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/player/player.h"
#include "support/ClientParts.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;

// Sets up tables, texts and managers around a loaded player. The tests share the record with the
// manager, so they can check a change from either side.
class SideModes : public pvetest::PveFixture {
protected:
    SideModes() {
        ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
            testsupport::AddBattlePassRows(t);
            table::CommonDefine& common = t.Common.emplace_back();
            // The daily refill level: an attempt count below 3 is raised to it.
            common.ClimbingTowerMaxCount = 3;
            // Gives each tower type a base row at level 1 with the ids 10101 and 20101, which are
            // what a dungeon start sends for the types 101 and 201.
            for (int32_t type : {101, 201}) {
                table::TowerDefine& tower = t.Tower.emplace_back();
                tower.id = type * 100 + 1;
                tower.TowerType = type;
                tower.Level = 1;
            }
            for (int32_t id : {1001, 1002, 1003}) t.Hero.emplace_back().id = id;
        });
        kit.SetTexts({{"Dungeons_Max", "No attempts left today"}});
        testsupport::MakeManagers<BattlePassSystem, TaskSystem>(*kit.root());
        // A loaded record without a climbing tower of its own.
        record = std::make_shared<S::player::Player>();
        record->personal(std::make_shared<S::player::Personal>());
        players->m_player->playerData = record;
        // The manager takes its tower from the record in answer to this event, so the record has
        // to be in place first.
        players->m_on_player_loaded.Raise();
    }
    // Decodes the newest message sent with the tag. With none sent it notes a failure and returns
    // a default request, so the test never calls back() on an empty list.
    template <class R>
    R Last(int32_t tag) const {
        const auto sent = SentOf(tag);
        EXPECT_FALSE(sent.empty()) << tag;
        return sent.empty() ? R() : R(std::span<const uint8_t>(sent.back().bytes));
    }
    // Opens are numbered from 0 over the whole test, so a test that opens the end panel several
    // times reads each bag by its turn.
    BattleEndArgs Bag(size_t open) const { return testsupport::OpenedArgs<BattleEndArgs>(End()->opens.at(open)); }
    std::vector<std::string> PassPoints() const { return testsupport::PassPoints(*BattlePassSystem::Instance); }
    // Reads everything in the sink, so a test that expects one action's points clears the sink
    // before that action.
    std::vector<std::string> DailyPoints() { return testsupport::DailyPointsSent(kit.sink().sent); }

    std::shared_ptr<S::player::Player> record;
};

TEST_F(SideModes, TheTowerIsTheRecordsOwnAndTheDailyRefillNeverLowersIt) {
    ASSERT_NE(pve->ClimbingTower, nullptr) << "made in the record at the load";
    // This compares pointers: both names lead to one object, so an attempt spent through the
    // manager changes the record with no copying back.
    EXPECT_EQ(pve->ClimbingTower, record->personal()->climbing_tower());
    // The refill is the larger of the count and 3: 5 stays 5, 0 becomes 3 and 3 stays 3.
    for (auto [count, refilled] : {std::pair{5, 5}, {0, 3}, {3, 3}}) {
        pve->ClimbingTower->count(count);
        // Set to a non-zero value in each round, so that the reset to 0 is seen each time.
        record->personal()->buy_climb_count(2);
        pve->ResetClimbingTowerByDay();
        EXPECT_EQ(record->personal()->climbing_tower()->count(), refilled) << count;
        EXPECT_EQ(record->personal()->buy_climb_count(), 0);
    }
    // A new load's record brings its own tower; the earlier one is not kept.
    auto next = std::make_shared<S::player::Player>();
    next->personal(std::make_shared<S::player::Personal>());
    next->mutable_personal().mutable_climbing_tower().id(4);
    players->m_player->playerData = next;
    // Raising the load event again makes the manager point at the new record's tower; without it
    // the manager would still hold the earlier one.
    players->m_on_player_loaded.Raise();
    EXPECT_EQ(pve->ClimbingTower->id(), 4);
}

TEST_F(SideModes, AClimbingEndSpendsAnAttemptOnlyForANewFloorWonAndAlwaysCountsTheDailyTasks) {
    pve->ClimbingTower->id(7);
    pve->ClimbingTower->count(2);
    int raised = 0;
    auto token = pve->OnClimbingTower.Subscribe([&] { ++raised; });
    // The cases run in order on one tower that starts at floor 7 with 2 attempts. Floor 8 with a
    // star is new and won, giving 8 and 1. Floor 6 is won but old, so only the event is raised.
    // Floor 9 with no star is lost: no floor, no attempt, no event. The raised counts are running
    // totals.
    struct Case {
        int32_t floor, star;
        int64_t best, count;
        int raised;
    } cases[] = {{8, 1, 8, 1, 1}, {6, 3, 8, 1, 2}, {9, 0, 8, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.floor);
        // Both this and the clearing of the sink are repeated for each case, so the single point
        // expected below comes from this end alone, even for the lost run.
        testsupport::GiveBattlePass(*BattlePassSystem::Instance);
        kit.sink().sent.clear();
        pve->CSClimbingTowerBattleEnd(c.floor, c.star, 640, "res");
        EXPECT_EQ(pve->ClimbingTower->id(), c.best);
        EXPECT_EQ(pve->ClimbingTower->count(), c.count);
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(DailyPoints(), std::vector<std::string>{testsupport::DailyPoint(24, 1)});
        EXPECT_EQ(PassPoints(), std::vector<std::string>{"daily 24: 1"});
        auto sent = Last<S::ClimbingTowerBattleEnd::request>(S::ClimbingTowerBattleEnd::Tag);
        EXPECT_EQ(sent.id(), c.floor);
        EXPECT_EQ(sent.star(), c.star);
        EXPECT_EQ(sent.score(), 640);
        EXPECT_EQ(sent.result(), "res");
    }
    pve->CSClimbingTowerRestart(8, 99);
    auto restart = Last<S::ClimbingTowerBattleRestart::request>(S::ClimbingTowerBattleRestart::Tag);
    EXPECT_EQ(restart.id(), 8);
    EXPECT_EQ(restart.random_seed(), 99);
}

TEST_F(SideModes, TheDungeonStartCarriesEveryHeroTheBaseTowersAndTheForgeValuesUpToTheLastUsedOne) {
    // Hero 1002 is added first and is not the chosen one; the start must still carry both, and
    // main marks only 1001.
    Own(1002, 5, 2);
    Own(1001, 10, 3);
    TechModel forged(101, 2);
    // The percentage is the sum of the values, 5 + 0 + 3 = 8. The list is cut after the last value
    // that is not 0, giving 5, 0, 3; the inner 0 stays because a value's position tells which one
    // it is.
    for (size_t i = 0; i < 5; ++i) forged.m_tech_value[i] = std::vector<int32_t>{5, 0, 3, 0, 0}[i];
    players->m_player->m_techs[101] = forged;
    players->m_player->m_techs[201] = TechModel(201, 1);
    pve->CSDungenBattleStart({201, 101}, 42, 1001, "map2011.Text");
    auto start = Last<S::DungenBattleStart::request>(S::DungenBattleStart::Tag);
    // The towers keep the order of the call, not that of the table: 201 comes first and becomes
    // 20101.
    EXPECT_EQ(start.towers(), (std::vector<int64_t>{20101, 10101}));
    ASSERT_EQ(start.heros().size(), 2u);
    EXPECT_EQ(start.heros()[0]->id(), 1002) << "the hero map's order";
    EXPECT_EQ(start.heros()[0]->main(), 0);
    EXPECT_EQ(start.heros()[1]->main(), 1);
    EXPECT_EQ(start.heros()[1]->level(), 10);
    ASSERT_EQ(start.techs().size(), 2u);
    EXPECT_EQ(start.techs()[0]->weapon_extra_pct(), 8);
    EXPECT_EQ(start.techs()[0]->detail_weapon_value(), (std::vector<int64_t>{5, 0, 3}));
    EXPECT_FALSE(start.techs()[1]->HasDetail_weapon_value()) << "no forge values: no list";
    EXPECT_EQ(start.mode(), 700000);
    EXPECT_EQ(start.map_id(), "map2011.Text");
    EXPECT_EQ(start.version(), Setting::repVersion);
}

TEST_F(SideModes, AnAcceptedDungeonStartTakesAnAttemptAndARefusalShowsDungeonsMaxAndTakesNone) {
    pve->DungenAttackRemain = 1;
    // The log id of an accepted start is stored in the current battle's info, so one has to exist
    // before the reply.
    battles->BattleInfo = std::make_shared<BattleInfo>();
    pve->SCDungenBattleStart(S::DungenBattleStart::response({.log_id = "D-1", .code = 0}));
    EXPECT_EQ(pve->DungenAttackRemain, 0);
    EXPECT_EQ(battles->BattleInfo->LogID, "D-1");
    pve->SCDungenBattleStart(S::DungenBattleStart::response({.log_id = "D-2", .code = 1}));
    EXPECT_EQ(pve->DungenAttackRemain, 0) << "the server took no attempt";
    EXPECT_EQ(battles->BattleInfo->LogID, "D-1") << "a refusal stores no log id";
    EXPECT_EQ(RedTips(), std::vector<std::string>{"No attempts left today"});
    // One less than the smallest int32_t would overflow, which is undefined for signed integers,
    // so the count has to stay where it is.
    pve->DungenAttackRemain = std::numeric_limits<int32_t>::min();
    pve->SCDungenBattleStart(S::DungenBattleStart::response({.code = 0}));
    EXPECT_EQ(pve->DungenAttackRemain, std::numeric_limits<int32_t>::min()) << "no wrap below the least count";

    pve->SCClimbingTowerBattleStart(S::ClimbingTowerBattleStart::response({.log_id = "C-1"}));
    EXPECT_EQ(battles->BattleInfo->LogID, "C-1");
}

TEST_F(SideModes, TheDungeonEndCountsItsDailyTaskAndBothEndRepliesOpenTheEndPanel) {
    testsupport::GiveBattlePass(*BattlePassSystem::Instance);
    // Clears what was sent earlier, so that the daily point found below belongs to the dungeon
    // end.
    kit.sink().sent.clear();
    pve->CSDungenBattleEnd(6, 1200, "res");
    EXPECT_EQ(DailyPoints(), std::vector<std::string>{testsupport::DailyPoint(23, 1)});
    EXPECT_EQ(PassPoints(), std::vector<std::string>{"daily 23: 1"});
    auto end = Last<S::DungenBattleEnd::request>(S::DungenBattleEnd::Tag);
    EXPECT_EQ(end.wave(), 6);
    EXPECT_EQ(end.score(), 1200);

    S::DungenBattleEnd::response dungeon;
    dungeon.code(0);
    dungeon.mutable_items().push_back(
        std::make_shared<S::player::Item>(S::player::Item::Values{.id = 5, .count = 1000}));
    pve->SCDungenBattleEnd(dungeon);
    S::ClimbingTowerBattleEnd::response climb;
    auto chest = std::make_shared<S::player::Chest>();
    chest->id(502);
    climb.mutable_chests().push_back(chest);
    pve->SCClimbingTowerBattleEnd(climb);
    // With this flag set, the next climbing end reply opens no panel. Three replies are handled in
    // this test, but only two opens are counted.
    pve->continueGame = true;
    pve->SCClimbingTowerBattleEnd(climb);
    ASSERT_EQ(End()->opens.size(), 2u) << "the declined resume's end shows nothing";
    EXPECT_EQ(Bag(0).type, table::BattleType::Dungen);
    // Bags are in the order of the replies: the dungeon's items come first, then the climb's
    // chest.
    EXPECT_EQ(Bag(0).items, std::vector<ItemModel>{ItemModel(5, 1000)});
    EXPECT_EQ(Bag(1).type, table::BattleType::ClimbingTower);
    ASSERT_FALSE(Bag(1).chests.empty());
    EXPECT_EQ(Bag(1).chests.at(0).id, 502);
    EXPECT_TRUE(Bag(1).statues.empty());
}

TEST_F(SideModes, ARefusedClimbingEndGivesBackItsAttemptAndFloorAndEveryRefusedEndCreditsNothing) {
    // The red tip of a refused end is looked up under this key.
    kit.SetTexts({{"error", "The server refused"}});
    pve->ClimbingTower->id(7);
    pve->ClimbingTower->count(2);
    // Both ends are sent before either reply comes, so the manager has to remember what each of
    // them changed and match the replies to them in order.
    pve->CSClimbingTowerBattleEnd(8, 2, 500, "won");    // a new floor: one attempt, best 8
    pve->CSClimbingTowerBattleEnd(6, 1, 300, "again");  // a floor passed before: nothing spent
    ASSERT_EQ(std::pair(pve->ClimbingTower->id(), pve->ClimbingTower->count()), (std::pair<int64_t, int64_t>(8, 1)));
    S::ClimbingTowerBattleEnd::response refused;
    refused.code(1);
    auto chest = std::make_shared<S::player::Chest>();
    // A chest is put into the refused reply on purpose, so that the empty chest list below shows
    // that the reply's code decides and not the absence of rewards.
    chest->id(502);
    refused.mutable_chests().push_back(chest);
    // Answers the end of floor 8: the best floor goes back from 8 to 7 and the attempts from 1 to
    // 2.
    pve->SCClimbingTowerBattleEnd(refused);
    EXPECT_EQ(std::pair(pve->ClimbingTower->id(), pve->ClimbingTower->count()), (std::pair<int64_t, int64_t>(7, 2)))
        << "the first end's floor and attempt given back";
    // Answers the end of floor 6, which spent nothing. Giving an attempt back here as well would
    // leave 3 instead of 2.
    pve->SCClimbingTowerBattleEnd(refused);
    EXPECT_EQ(std::pair(pve->ClimbingTower->id(), pve->ClimbingTower->count()), (std::pair<int64_t, int64_t>(7, 2)))
        << "the replayed floor had changed nothing";
    ASSERT_EQ(End()->opens.size(), 2u) << "each refusal still lets the player out of the battle";
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(Bag(i).refused);
        EXPECT_TRUE(Bag(i).chests.empty()) << "no rewards for a refused end";
    }
    EXPECT_EQ(RedTips(), (std::vector<std::string>{"The server refused", "The server refused"}));

    // A dungeon end refused the same way.
    pve->SCDungenBattleEnd(S::DungenBattleEnd::response({.code = 2}));
    // The dungeon's refusal still opens the panel, marked as refused, so the battle can be left.
    ASSERT_EQ(End()->opens.size(), 3u);
    EXPECT_EQ(Bag(2).type, table::BattleType::Dungen);
    EXPECT_TRUE(Bag(2).refused);
}

}  // namespace
