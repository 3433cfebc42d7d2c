// The player model built from player records made in code, over a configuration built in code and
// the real managers it hands parts of the record to (and real Lua for the market's refreshes).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/SignSystem.h"
#include "commerce/TaskSystem.h"
#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "player/TechSystem.h"
#include "protocol/player/possessions.h"
#include "protocol/player/zones.h"
#include "pvp/PvpSystem.h"
#include "tests/player/PlayerModelFixture.h"
#include "tests/player/PlayerTestNames.h"

namespace {

using namespace player_model_fixture;
// The player tests' one protocol alias (the fixture's names the same type).
using playertest::sp;

// Each test gets its own engine, managers, tables and event list. A test builds a PlayerModel on
// the stack, calls Init with a record and then checks both the model and the managers, which are
// reached through their static Instance pointers.
class PlayerModelTest : public ::testing::Test {
protected:
    PlayerModelTest() {
        // The records' times are written relative to kNow, so the clock must stand there before
        // Init for offers to be on sale or expired as planned.
        GameTime::SetGameSystemTime(kNow);
        engine::GameObject* go = engine::GameObject::Create("Managers");
        go->AddComponent<LuaManager>();
        AddLoadManagers(*go);
        // The script gives the daily refresh counts, 5 for the black market and 4 for the purple
        // one, and must have run before an Init that reads a market.
        EXPECT_TRUE(LuaManager::Instance->RunConfigScript(kLuaConfig).Ok());
        // Each handler writes one word, so `events` shows which notices were raised, how often and
        // in what order.
        PlayerSystem::Instance->on_monthly_card_change.Add([this] { events.push_back("cards"); });
        PlayerSystem::Instance->on_package_change.Add([this] { events.push_back("package"); });
        PlayerSystem::Instance->on_blackmarket_change.Add([this] { events.push_back("black"); });
        PlayerSystem::Instance->on_purplemarket_change.Add([this] { events.push_back("purple"); });
    }
    ~PlayerModelTest() override {
        // Resetting the engine by hand puts its teardown before the clock reset; left to the
        // member's own destruction it would come after.
        eng.reset();
        GameTime::Reset();
    }

    // Null when the tables can't be written and read back, so the tests that use it assert on it
    // before they dereference it.
    std::unique_ptr<table::Config> config = MakeConfig();
    std::vector<std::string> events;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Declared last, so it is made after the clock it takes and stands before the constructor's
    // body creates the managers' object.
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(clock);
};

// One full record is loaded and followed into its targets. The expected numbers come from
// CaseRecord and the rows of MakeConfig, so a change to either has to be carried over here.
TEST_F(PlayerModelTest, TheRecordFillsTheModelAndTheManagers) {
    ASSERT_NE(config, nullptr);
    auto record = CaseRecord();
    PlayerModel m;
    m.Init(record, *config);

    EXPECT_EQ(m.playerData, record);
    // The id needs more than 32 bits, so a cut anywhere on the way would leave 5.
    EXPECT_EQ(m.m_player_id, (int64_t{1} << 40) + 5);
    EXPECT_EQ(m.m_name, "Ada");
    EXPECT_EQ(m.m_headId, kHead);
    EXPECT_EQ(m.m_frameId, 0);  // absent: the default stays
    EXPECT_EQ(m.m_exp, 77);
    EXPECT_EQ(m.m_country, 86);
    EXPECT_EQ(m.m_refresh_count, 2);
    EXPECT_EQ(m.m_ads_limit, 6);
    EXPECT_EQ(SignSystem::Instance->CurrentSignId, 4);
    // The record holds 2 in both sign_symbol and bind_status, yet the first reads as true and the
    // second as false. The two fields follow different rules and can't share one conversion.
    EXPECT_TRUE(SignSystem::Instance->SignSymbol);
    EXPECT_FALSE(m.m_BindStatus);
    EXPECT_EQ(m.m_payFeeTotal, "12.50");
    // The record gives 600, a span in seconds, and the model keeps the moment it ends, counted
    // from the current game time.
    EXPECT_EQ(m.m_ai_time_end, kNow + 600);
    EXPECT_EQ(m.m_heart_ts, 12345);
    EXPECT_EQ(m.m_medal, 150);
    // The arena rows start at 0 and 100 medals; 150 medals reach the second, so the grade is 2.
    EXPECT_EQ(m.m_grade, 2);
    EXPECT_EQ(m.m_medal_max, 400);

    // Grooves: one map, shared with the PvP manager.
    EXPECT_EQ(m.m_treasurebox_index->size(), 2u);
    // The pointers are compared, not the contents: a change made through one side must be seen by
    // the other.
    EXPECT_EQ(PvpSystem::Instance->TreasureBoxDic, m.m_treasurebox_index);
    // Both counts come from the record's task cache, by type: 13 holds the 9 and 26 holds the 4.
    EXPECT_EQ(PvpSystem::Instance->WinCount, 9);
    EXPECT_EQ(TechSystem::Instance->ForgeWeaponCount, 4);
    // Encyclopedia: every row at 0, then the record's states.
    EXPECT_EQ(PlayerSystem::Instance->PokedexDic.at(601), 0);
    EXPECT_EQ(PlayerSystem::Instance->PokedexDic.at(602), 2);

    EXPECT_EQ(m.m_items.size(), 3u);
    EXPECT_EQ(m.m_items.at(9).m_count, 30);
    // Heads and frames are picked out by the type in the item's row, 14 and 15 here. Item 9 has
    // type 1 and joins neither list, though all three are in m_items.
    EXPECT_EQ(m.m_OwnHeadList, std::vector<int32_t>{kHead});
    EXPECT_EQ(m.m_OwnFrameList, std::vector<int32_t>{kFrame});

    // Check points: a model only with stars; level 1's crystals under its base row's id.
    ASSERT_EQ(m.m_check_points.size(), 1u);
    EXPECT_EQ(m.m_check_points.at(101).m_star, 3);
    EXPECT_EQ(m.m_check_points.at(101).m_score, 300);
    PveSystem& pve = *PveSystem::Instance;
    ASSERT_TRUE(pve.PveCrystal.contains(11));
    // Level 1 has no stars but 5 crystals taken. It gets no check point model, and its crystals
    // are filed under row id 11 instead of level 1.
    EXPECT_EQ(pve.PveCrystal.at(11).value, 5u);
    EXPECT_EQ(pve.GetGemToday, 40);
    EXPECT_EQ(pve.PveStars.size(), 1u);
    // Three star entries split by their rows: 1011 counts as stars, 1014 is a cup row and goes to
    // PveCups, and 11 belongs to level 1 and is left out.
    EXPECT_EQ(pve.PveStars.at(1011), 2);
    EXPECT_EQ(pve.PveCups.at(1014), 7);
    EXPECT_EQ(pve.DungenAttackRemain, 3);

    // Heroes: owned 2 and 50; display heroes are the table's ids below 50 not owned.
    EXPECT_EQ(m.m_heroes.size(), 2u);
    EXPECT_EQ(m.m_heroes.at(50)->m_level, 10);
    std::vector<int32_t> shown;
    for (const auto& [id, hero] : m.m_heroesForShow) shown.push_back(id);
    // The table has 1, 2, 49, 50 and 51. Dropping 50 and above and the owned 2 leaves 1 and 49,
    // expected in rising order.
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 49}));
    EXPECT_EQ(m.m_heroesForShow.at(1)->m_level, 1);
    EXPECT_EQ(m.m_heroesForShow.at(1)->m_star, 0);

    // Forge slots 1 and 20 are positions 0 and 19; the other 18 stay 0.
    const TechModel& tech = m.m_techs.at(7);
    EXPECT_EQ(tech.m_tech_level, 3);
    EXPECT_EQ(tech.m_tech_value[0], 11);
    EXPECT_EQ(tech.m_tech_value[19], 22);
    // 11 + 22 = 33: the sum is made of the slots, and the record's single value of 999 plays no
    // part.
    EXPECT_EQ(tech.SumTechValue(), 33);
    EXPECT_EQ(tech.ForgeLevel(), 2);

    // Every battle item at level 1; runes.
    EXPECT_EQ(m.m_prop_info.size(), 2u);
    // The record names no battle items; they come from the table's two rows, so a new row there
    // changes the count.
    EXPECT_EQ(m.m_prop_info.at(302).Level, 1);
    EXPECT_EQ(m.m_rune_info.at(401).Level, 4);
    EXPECT_TRUE(m.m_rune_info.at(401).IsOnUse);
    EXPECT_EQ(m.m_rune_info.at(401).ExtraPercent, 250);

    // Daily tasks: 2 reached; progress 5 = boxes 1 and 3 taken, box 2 reached (threshold 2).
    EXPECT_EQ(m.DailyTaskReachNumber, 2);
    EXPECT_EQ(m.DailyTaskRewardId, 9);
    TaskSystem& tasks = *TaskSystem::Instance;
    EXPECT_EQ(tasks.DailyTaskProcessDic.size(), 3u);
    EXPECT_EQ(tasks.DailyTaskStatusDic.at(1), commerce::DailyBoxStatus::Get);
    // Progress is a bit mask: 5 is binary 101, so bits 0 and 2 mark boxes 1 and 3 as taken. Box 2
    // has no bit, but the 2 tasks reached meet its threshold.
    EXPECT_EQ(tasks.DailyTaskStatusDic.at(2), commerce::DailyBoxStatus::Reach);
    EXPECT_EQ(tasks.DailyTaskStatusDic.at(3), commerce::DailyBoxStatus::Get);

    // Offers: the ended and the expired one are never listed.
    ASSERT_EQ(m.IntroduceGiftList.size(), 1u);
    EXPECT_EQ(m.IntroduceGiftList[0].groupID, 1);
    // The offer began 100 seconds ago and lasts 1000, so it ends at kNow + 900. The list holds
    // that moment, and GetLatestTime gives the 900 seconds left.
    EXPECT_EQ(m.NoticeEndTimeList, std::vector<int64_t>{int64_t{kNow} - 100 + 1000});
    EXPECT_EQ(m.GetLatestTime(), 900);

    // Black market: 3 of 5 refreshes used leaves 2; the rotation time kept whole.
    ASSERT_EQ(m.BlackShopList.size(), 2u);
    EXPECT_EQ(m.BlackShopList[0].BlackShopId, 11);
    // The slot's limit_count becomes BuyCount. The second slot has a count of 0 and is still
    // listed, so both count toward the size.
    EXPECT_EQ(m.BlackShopList[0].BuyCount, 2);
    EXPECT_EQ(m.BlackShopAlreadyRefNum, 3);
    EXPECT_EQ(m.BlackShopRefLeftNumber, 2);
    EXPECT_EQ(m.NextRefreshTime, int64_t{kNow} + 1);
    EXPECT_TRUE(m.PurpleShopList.empty());

    EXPECT_EQ(m.m_energy_resume_time, kNow - 50);
    EXPECT_EQ(m.m_energy_left_buy_count, 2);
    EXPECT_EQ(m.m_rename_count, 1);
    EXPECT_TRUE(m.payedFirstRecharge());
    EXPECT_TRUE(m.IsFacebookLiked);
    EXPECT_FALSE(m.IsSharedGame);
    EXPECT_EQ(m.BuyCoinCount, 5);
    EXPECT_EQ(m.FaceBookInviteInfoDic.size(), 2u);
    // The keys are running numbers from 1 and the values are row ids. Rows 1 and 3 have type 6 and
    // row 2 has type 3, so number 2 leads to row 3.
    EXPECT_EQ(m.FaceBookInviteInfoDic.at(1), 1);
    EXPECT_EQ(m.FaceBookInviteInfoDic.at(2), 3);
    EXPECT_EQ(DailyInstanceZoneSystem::Instance->DailyResetTs, kNow + 3600);

    // A player without cards sees the three inactive ones; the events in row order.
    ASSERT_NE(m.monthlyCardDict, nullptr);
    std::vector<int64_t> cards;
    for (const auto& [id, card] : *m.monthlyCardDict) cards.push_back(id);
    EXPECT_EQ(cards, (std::vector<int64_t>{2030, 2031, 2032}));
    // The same map object, not a copy: the three inactive cards were put into the record's own
    // map.
    EXPECT_EQ(&*m.monthlyCardDict, &record->personal()->monthly_card_info());
    // The record has no purple market, so "purple" must not appear.
    EXPECT_EQ(events, (std::vector<std::string>{"cards", "package", "black"}));
}

TEST_F(PlayerModelTest, PartsAbsentLeaveTheirRowsAlone) {
    ASSERT_NE(config, nullptr);
    {
        // Basic without personal: the personal fields read beside the basic rows stay too.
        auto record = CaseRecord();
        // Without the personal part even fields read among the basic ones keep their defaults: the
        // end time stays 0 and does not become kNow.
        record->personal(nullptr);
        PlayerModel m;
        base::LogCapture log;
        m.Init(record, *config);
        EXPECT_EQ(m.m_name, "Ada");
        EXPECT_EQ(m.m_refresh_count, 0);
        EXPECT_EQ(m.m_ai_time_end, 0);
        EXPECT_EQ(m.monthlyCardDict, nullptr);
        EXPECT_TRUE(m.m_treasurebox_index->empty());
        // The market step isn't reached at all here, which differs from a personal part whose
        // market is absent; that case is logged, as the next block shows.
        EXPECT_FALSE(log.Contains("there is no blackmarket info!!"));
    }
    {
        // Personal without basic; no markets.
        auto record = CaseRecord();
        record->basic(nullptr);
        record->personal()->black_market(nullptr);
        PlayerModel m;
        base::LogCapture log;
        m.Init(record, *config);
        EXPECT_EQ(m.m_name, "");
        // The uid sits on the player itself and is still set, yet the id stays 0, since it is read
        // together with the basic part.
        EXPECT_EQ(m.m_player_id, 0);
        EXPECT_TRUE(m.m_items.empty());
        EXPECT_TRUE(m.m_prop_info.empty());
        EXPECT_EQ(m.m_rename_count, 1);
        EXPECT_TRUE(m.BlackShopList.empty());
        EXPECT_TRUE(log.Contains("there is no blackmarket info!!"));
        EXPECT_TRUE(log.Contains("there is no Purplemarket info!!"));
    }
    {
        // An empty record and none at all.
        PlayerModel m;
        // The tables alone fill nothing: without a basic part there are no display heroes either.
        m.Init(Make<sp::Player>(), *config);
        EXPECT_TRUE(m.m_heroesForShow.empty());
        PlayerModel none;
        // A null record is accepted, and the model is left without one.
        none.Init(nullptr, *config);
        EXPECT_EQ(none.playerData, nullptr);
    }
}

TEST_F(PlayerModelTest, EntriesTheTablesLackAreLoggedAndTheLoadGoesOn) {
    ASSERT_NE(config, nullptr);
    // Each case adds one odd entry to a good record, names the log text expected and checks what
    // was kept. The functions are plain pointers, so their lambdas can't capture and reach the
    // managers through Instance. The item id past 32 bits has kHead as its low half: cut too
    // early, it would be listed as a second head.
    struct Case {
        const char* what;
        void (*add)(sp::Player&);
        const char* logged;
        bool (*holds)(const PlayerModel&);
    } cases[] = {
        {"item", [](sp::Player& p) { AddItem(p.mutable_basic(), 8888, 3); }, "item 8888 without its row",
         [](const PlayerModel& m) { return m.m_items.contains(8888) && m.m_OwnHeadList.size() == 1; }},
        {"item id past 32 bits", [](sp::Player& p) { AddItem(p.mutable_basic(), (int64_t{1} << 32) + kHead, 1); },
         "without its row", [](const PlayerModel& m) { return m.m_OwnHeadList == std::vector<int32_t>{kHead}; }},
        {"check point", [](sp::Player& p) { AddCheckPoint(p.mutable_basic(), 555, 2, 3); },
         "check point 555 not in the level index",
         [](const PlayerModel& m) {
             // The model of level 555 is kept, but its 3 crystals need a base row to be filed
             // under, so the one entry left is that of level 1.
             return m.m_check_points.contains(555) && PveSystem::Instance->PveCrystal.size() == 1;
         }},
        {"star", [](sp::Player& p) { AddStar(p.mutable_basic(), 9999, 3, 0); }, "check point 9999 without its row",
         [](const PlayerModel&) { return PveSystem::Instance->PveStars.size() == 1; }},
        {"hero", [](sp::Player& p) { AddHero(p.mutable_basic(), 77, 5); }, "hero 77 without its row",
         [](const PlayerModel& m) { return !m.m_heroes.contains(77) && m.m_heroes.size() == 2; }},
        {"tech",
         [](sp::Player& p) {
             AddTech(p.mutable_basic(), 99, {{1, 5}});
         },
         "tech 99 without its row",
         [](const PlayerModel& m) { return !m.m_techs.contains(99) && m.m_techs.contains(7); }},
        {"forge slot out of range",
         [](sp::Player& p) {
             AddTech(p.mutable_basic(), 8, {{0, 5}, {21, 6}, {2, 7}});
         },
         "weapon slot out of range",
         [](const PlayerModel& m) {
             // Slots run from 1 to 20, so 0 and 21 are dropped one by one and the rest of the tech
             // is kept: slot 2 lands at index 1 and the sum is its 7.
             return m.m_techs.at(8).SumTechValue() == 7 && m.m_techs.at(8).m_tech_value[1] == 7;
         }},
        {"rune", [](sp::Player& p) { AddRune(p.mutable_basic(), 444); }, "rune 444 without its row",
         [](const PlayerModel& m) { return !m.m_rune_info.contains(444) && m.m_rune_info.contains(401); }},
        {"daily task", [](sp::Player& p) { AddDailyTask(p.mutable_personal(), 799, 100); },
         "daily task 799 without its row", [](const PlayerModel& m) { return m.DailyTaskReachNumber == 2; }},
        {"repeated groove", [](sp::Player& p) { AddGroove(p.mutable_personal(), 1, 1); }, "repeated chest groove idx 1",
         [](const PlayerModel& m) {
             // The later entry wins: idx 1 had status 0 in the base record and now has 1, while
             // the count stays at 2.
             return m.m_treasurebox_index->size() == 2 && m.m_treasurebox_index->at(1)->status() == 1;
         }},
        {"pokedex",
         [](sp::Player& p) {
             auto info = Make<sp::PokedexInfo>();
             info->id(666);
             p.mutable_basic().mutable_pokedex()[666] = info;
         },
         "服务器数据含有配置表中没有的ID666",
         [](const PlayerModel&) { return PlayerSystem::Instance->PokedexDic.size() == 2; }},
        {"pack", [](sp::Player& p) { p.mutable_personal().mutable_introduce_gift()[9] = Gift(9, 1, kNow); },
         "pack error   groupID:9 progress:1", [](const PlayerModel& m) { return m.IntroduceGiftList.size() == 1; }},
        {"daily progress past 3 boxes",
         [](sp::Player& p) { p.mutable_personal().mutable_daily_task_progress().progress(9); },
         "服务器下发的每日进度为9",
         [](const PlayerModel&) {
             // 9 is binary 1001: bit 0 still marks box 1 as taken, and bit 3 would be a fourth
             // box, which the three rewards don't have.
             return TaskSystem::Instance->DailyTaskStatusDic.at(1) == commerce::DailyBoxStatus::Get;
         }},
    };
    for (const auto& c : cases) {
        // Fresh managers per case, as at every client start.
        PveSystem::Instance->PveCrystal.clear();
        PveSystem::Instance->PveStars.clear();
        // The managers live through the whole loop. Tasks 701 to 703 left from the case before
        // would be taken as repeats and not counted, and the expected 2 would fail.
        TaskSystem::Instance->DailyTaskProcessDic.clear();
        auto record = CaseRecord();
        c.add(*record);
        PlayerModel m;
        base::LogCapture log;
        m.Init(record, *config);
        EXPECT_TRUE(log.Contains(c.logged)) << c.what;
        EXPECT_TRUE(c.holds(m)) << c.what;
        // The rows after the entry still ran.
        EXPECT_EQ(m.BuyCoinCount, 5) << c.what;
    }
}

TEST_F(PlayerModelTest, DailyTasksAlreadyHeldAreLoggedAndNotCounted) {
    ASSERT_NE(config, nullptr);
    // Task 701 is already held when the load starts, with the same value the record brings.
    TaskSystem::Instance->DailyTaskProcessDic[701] = 3;
    PlayerModel m;
    base::LogCapture log;
    m.Init(CaseRecord(), *config);
    EXPECT_TRUE(log.Contains("服务器下发每日任务重复"));
    EXPECT_EQ(m.DailyTaskReachNumber, 1);  // only 703 was added and reached
    // One task reached is short of box 2's threshold of 2. In the full load, where 701 counts as
    // well, the same box is Reach.
    EXPECT_EQ(TaskSystem::Instance->DailyTaskStatusDic.at(2), commerce::DailyBoxStatus::UnReach);
}

TEST_F(PlayerModelTest, OffersKeepTheNewestOfAGroupAndTheCountdownIsRebuilt) {
    ASSERT_NE(config, nullptr);
    PlayerModel m;
    // The empty record brings no offers, but Init also gives the model the tables in which offers
    // look up their pack.
    m.Init(Make<sp::Player>(), *config);
    // Equal starts: the first listed stays. A newer one of group 2 replaces the older.
    m.InitIntroduceGift({Gift(1, 1, kNow - 10), Gift(1, 2, kNow - 10), Gift(2, 1, kNow - 20), Gift(2, 2, kNow - 5)});
    ASSERT_EQ(m.IntroduceGiftList.size(), 2u);
    EXPECT_EQ(m.IntroduceGiftList[0].packDef->id, 101);
    // Pack ids join group and progress: group 2 with progress 2 is 202, which began 15 seconds
    // after 201 and so takes its place.
    EXPECT_EQ(m.IntroduceGiftList[1].packDef->id, 202);
    // The ends are -10 + 1000 and -5 + 1000. The offers that lost their group add no end time, and
    // the countdown runs to the nearer one.
    EXPECT_EQ(m.NoticeEndTimeList, (std::vector<int64_t>{kNow + 990, kNow + 995}));
    EXPECT_EQ(m.GetLatestTime(), 990);

    // Every open of the gift screens filters again: the countdown list is not appended to.
    m.FilterIntroduceGift();
    m.FilterIntroduceGift();
    EXPECT_EQ(m.NoticeEndTimeList.size(), 2u);
    // A bought offer goes at the next filter, and its end time goes with it, so the countdown
    // moves on to 995.
    m.IntroduceGiftList[0].buyed = true;
    m.FilterIntroduceGift();
    ASSERT_EQ(m.IntroduceGiftList.size(), 1u);
    EXPECT_EQ(m.GetLatestTime(), 995);
    // The clock stands exactly on the end time, and the offer is no longer valid: the end itself
    // is outside the sale.
    GameTime::SetGameSystemTime(kNow + 995);
    EXPECT_FALSE(m.IntroduceGiftList[0].Valid());
    m.FilterIntroduceGift();
    EXPECT_TRUE(m.IntroduceGiftList.empty());
    EXPECT_EQ(m.GetLatestTime(), 0);
    // One notice from InitIntroduceGift. Neither the load of an empty record nor the filter calls
    // raise any.
    EXPECT_EQ(events, (std::vector<std::string>{"package"}));

    // A push joins the list before the filter: an older offer of a listed group never shows.
    GameTime::SetGameSystemTime(kNow);
    m.InitIntroduceGift({Gift(1, 1, kNow - 10)});
    // This offer is still within its 1000 seconds, so it is dropped for its earlier start, not for
    // its age.
    m.InitIntroduceGift({Gift(1, 2, kNow - 50)});
    ASSERT_EQ(m.IntroduceGiftList.size(), 1u);
    EXPECT_EQ(m.IntroduceGiftList[0].packDef->id, 101);
}

TEST_F(PlayerModelTest, OfferEndsAreSixtyFourBit) {
    ASSERT_NE(config, nullptr);
    PlayerModel m;
    m.Init(Make<sp::Player>(), *config);
    int64_t late = int64_t{std::numeric_limits<int32_t>::max()} + 10;  // past 2038 in seconds
    m.InitIntroduceGift({Gift(1, 1, late)});
    ASSERT_EQ(m.IntroduceGiftList.size(), 1u);
    EXPECT_EQ(m.IntroduceGiftList[0].EndTime(), late + 1000);
    // The start lies far ahead of the clock and the offer still counts as valid, so validity here
    // rests on the end time.
    EXPECT_TRUE(m.IntroduceGiftList[0].Valid());
    EXPECT_EQ(m.NoticeEndTimeList, std::vector<int64_t>{late + 1000});
    // A start at the end of the range does not wrap into the past.
    m.InitIntroduceGift({Gift(2, 1, std::numeric_limits<int64_t>::max())});
    EXPECT_EQ(m.IntroduceGiftList.size(), 2u);
}

TEST_F(PlayerModelTest, MarketsAreReplacedWholeAndAnAbsentOneChangesNothing) {
    ASSERT_NE(config, nullptr);
    PlayerModel m;
    m.Init(CaseRecord(), *config);
    // The load itself raised notices; they are dropped so the last check sees those of the market
    // calls alone.
    events.clear();
    int64_t next = (int64_t{1} << 33) + 1;  // a float would lose the last second
    m.InitPurpleShop(Market(1, 1, next, {{21, 1}}));
    ASSERT_EQ(m.PurpleShopList.size(), 1u);
    EXPECT_EQ(m.NextPurpleRefreshTime, next);
    EXPECT_EQ(m.PurpleShopAlreadyRefNum, 1);
    // The purple market has its own daily count: 4 less the 1 used is 3.
    EXPECT_EQ(m.PurpleShopRefLeftNumber, 3);
    m.InitBlackShop(Market(0, 0, kNow + 60, {{13, 1}}));
    // The load had put slots 11 and 12 here. A single entry shows that the list was replaced and
    // not added to.
    ASSERT_EQ(m.BlackShopList.size(), 1u);
    EXPECT_EQ(m.BlackShopList[0].BlackShopId, 13);
    EXPECT_EQ(m.BlackShopRefLeftNumber, 5);
    base::LogCapture log;
    m.InitBlackShop(nullptr);
    EXPECT_TRUE(log.Contains("there is no blackmarket info!!"));
    EXPECT_EQ(m.BlackShopList.size(), 1u);
    // The null market adds no third entry: nothing changed, so no notice is raised.
    EXPECT_EQ(events, (std::vector<std::string>{"purple", "black"}));
}

TEST_F(PlayerModelTest, TheTablesOfTheLoadStayWithTheModel) {
    ResManager::Config = std::shared_ptr<const table::Config>(MakeConfig());
    ASSERT_NE(ResManager::Config, nullptr);
    PlayerModel m;
    // Init without a configuration argument takes the tables from ResManager::Config.
    m.Init(CaseRecord());
    ResManager::Config = nullptr;  // a later load of the tables replaces them
    ASSERT_EQ(m.IntroduceGiftList.size(), 1u);
    // packDef points into the tables, so the model has to keep them alive after the global pointer
    // is cleared.
    EXPECT_EQ(m.IntroduceGiftList[0].packDef->during_time, 1000);
    m.m_heroes.at(2)->UpdateSkillInfo();
    // A new offer needs a fresh lookup, which must go to the tables kept with the model, as the
    // global ones are gone.
    m.InitIntroduceGift({Gift(2, 2, kNow)});
    EXPECT_EQ(m.IntroduceGiftList.size(), 2u);

    // Before any tables: the load goes on without the rows that need them.
    PlayerModel early;
    base::LogCapture log;
    early.Init(CaseRecord());
    EXPECT_TRUE(log.Contains("player load before the tables"));
    EXPECT_EQ(early.m_name, "Ada");
    // The name comes from the record alone and is read; heroes need their table rows and are
    // skipped.
    EXPECT_TRUE(early.m_heroes.empty());
}

TEST_F(PlayerModelTest, CardsPresentAreTheRecordsOwn) {
    ASSERT_NE(config, nullptr);
    auto record = CaseRecord();
    auto card = Make<sp::MonthlyCard>();
    card->id(2031);
    card->state(1);
    card->left_count(12);
    record->personal()->mutable_monthly_card_info()[2031] = card;
    PlayerModel m;
    m.Init(record, *config);
    ASSERT_NE(m.monthlyCardDict, nullptr);
    // With even one card in the record the three inactive ones are not filled in, so the size is
    // 1.
    EXPECT_EQ(m.monthlyCardDict->size(), 1u);
    // The same object as in the record, so a change to the card is seen from both sides.
    EXPECT_EQ(m.monthlyCardDict->at(2031), card);
}

}  // namespace
