// The player manager's request families on a loaded player: the energy check shared by the three
// energy replies, purchases and adverts, automatic play, hourglasses and the crystal exchange; the
// market callbacks and push; visits, the recruiting code and tiers, shares; the encyclopedia's
// first sight in battle. The panels it refreshes are recording views, the panels it opens
// recorders of their open arguments.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "commerce/CommercePanelArgs.h"
#include "player/WorkerSysten.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/pvp_result.h"
#include "protocol/meta/energy.h"
#include "protocol/meta/shop.h"
#include "protocol/meta/social.h"
#include "protocol/meta/tasks.h"
#include "protocol/player/markets.h"
#include "protocol/player/social.h"
#include "support/ClientParts.h"
#include "support/TaskPoints.h"
#include "support/ui/RecordingPanel.h"
#include "tests/player/PlayerFixture.h"
#include "tests/player/PlayerTestNames.h"
#include "tests/player/RewardsFixture.h"

namespace {

using namespace playertest;
using playertest::sp;
using rewardstest::Arg;
using rewardstest::kGem;
using rewardstest::OpenRecorder;

// Item id of the energy stack. The fixture seeds it with 40 and counts change events for this id
// alone.
constexpr int32_t kEnergy = 9;
// Both chests get item type 6 in the tables below, which is what makes a reward item count as a
// random chest. Two are needed so that a tier reward can hold more than one and the choice between
// them shows.
constexpr int32_t kChestA = 900;  // random chests
constexpr int32_t kChestB = 901;
// Written to param_int of item 8000, and the amount by which the hourglass test expects a running
// job to shrink.
constexpr int32_t kHourglassSeconds = 600;
// The trace's line of a moved task's update request (the fixture's sink writes one per request).
std::string TaskUpdateSent() { return "send " + std::to_string(SprotoType::TaskUpdate::Tag); }
// Encyclopedia: enemies 1 and 2 share type id 7, enemy 3 is type id 8 (met), terrain 4 is type id
// 101, tower 5 is tower row 10101.
constexpr int32_t kSharedEnemy = 7;

// Builds the whole configuration these tests read: one Common row, six items, two monsters, one
// tower and five encyclopedia entries. Expected numbers further down come from here, so a change
// to a price, an advert amount or a list length moves the assertions with it.
std::unique_ptr<table::Config> RequestTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        testsupport::AddTaskRows(t);
        auto& common = t.Common.emplace_back();
        // An advert reply adds these 10 to the stack before comparing, so from 40 a server count
        // of 50 agrees.
        common.ADGetPower = 10;
        // The two lists run in parallel and are indexed by the exchanges already done. With a
        // count of 1, index 1 is used: 20 crystals are charged and 2000 of kGem paid. Five entries
        // make 0 to 4 the valid indexes and 5 the limit.
        common.CrystalGetSilver = {1000, 2000, 4000, 8000, 16000};
        common.CrystalGetSilverUseCrystal = {10, 20, 40, 80, 160};
        // Columns are id, item type and param_int. Item 777 is left out on purpose, since the tier
        // reward test needs an item that has no row.
        for (auto [id, type, param] : {std::tuple{1, 0, 0},
                                       {kGem, 0, 0},
                                       {kEnergy, 18, 0},
                                       {8000, 8, kHourglassSeconds},
                                       {kChestA, 6, 0},
                                       {kChestB, 6, 0}}) {
            auto& item = t.Item.emplace_back();
            item.id = id;
            item.item_type = type;
            item.param_int = param;
            item.StackCount = 9999999;
        }
        // Two monster rows, so that looking up entry 2 has to follow its own MonsterId to 5002 and
        // cannot pass by returning the first row.
        for (int32_t id : {5001, 5002}) t.Monster.emplace_back().id = id;
        t.Tower.emplace_back().id = 10101;
        struct Entry {
            int32_t id, type, typeId, monster;
        };
        // Type is 1 for enemies, 2 for terrain and 3 for towers. Entries 1 and 2 form one group
        // through their shared type id although their monsters differ, while entries 1 and 3 share
        // monster 5001 but not the type id, so grouping by monster would give a different result.
        for (const Entry& e : {Entry{1, 1, kSharedEnemy, 5001},
                               {2, 1, kSharedEnemy, 5002},
                               {3, 1, 8, 5001},
                               {4, 2, 101, 0},
                               {5, 3, 10101, 0}}) {
            auto& row = t.Pokedex.emplace_back();
            row.Id = e.id;
            row.Type = e.type;
            row.Typeid = e.typeId;
            row.MonsterId = e.monster;
        }
    });
}

// The panels the player manager refreshes, as lines in call order.
struct RecordingViews : BuyEnergyView,
                        BuyCoinView,
                        SocialBlockView,
                        PokedexTipsView,
                        PokedexMarkersView,
                        PokedexRedPointView {
    // One list serves all six views, so a test can assert the order of calls across different
    // panels. A test that compares a second step clears it first, because the comparison is
    // against the whole list.
    std::vector<std::string> calls;
    void SetBuyTimeLeft(const std::string& text) override { calls.push_back("BuyTimeLeft " + text); }
    void UpdatePrice() override { calls.push_back("UpdatePrice"); }
    void ResetAdsButton(int32_t start, int32_t end) override {
        calls.push_back("AdsButton " + std::to_string(start) + " " + std::to_string(end));
    }
    void UpdateShow() override { calls.push_back("CoinWindow"); }
    void UpdateFBShow() override { calls.push_back("UpdateFBShow"); }
    void AddTips(int32_t id) override { calls.push_back("AddTips " + std::to_string(id)); }
    void ShowNewEnemy(int32_t typeId) override { calls.push_back("NewEnemy " + std::to_string(typeId)); }
    void ShowNewTerrain(int32_t typeId) override { calls.push_back("NewTerrain " + std::to_string(typeId)); }
    void ShowPokedexRedPoint() override { calls.push_back("MuseumDot"); }
};

// Builds the item list of a reply from id and count pairs and keeps their order. The order matters
// to the tier reward test, where the last random chest is the one picked.
std::vector<std::shared_ptr<sp::Item>> ItemList(std::vector<std::pair<int64_t, int64_t>> items) {
    std::vector<std::shared_ptr<sp::Item>> out;
    for (auto [id, count] : items) {
        auto item = std::make_shared<sp::Item>();
        item->id(id);
        item->count(count);
        out.push_back(item);
    }
    return out;
}

class PlayerRequestsTest : public PlayerFixture {
protected:
    // Sets up in dependency order: tables, panels and managers first, then the views, then the
    // loaded player. What loading sends or traces is cleared at the end, so a test sees its own
    // traffic alone.
    PlayerRequestsTest() {
        ResManager::Config = RequestTables();
        // These two panels are opened by the player manager itself; the recorder in place of the
        // real view keeps the arguments of each opening.
        for (UIPanel panel : {UIPanel::Chest, UIPanel::InfoPlayer})
            kit.Register(panel, PanelRootKind::AutoSorted, [](engine::UINode& root) { root.Add<OpenRecorder>(); });
        kit.LoadPanels();
        kit.SetTexts({{"UI_LiverPay_Limit", "{0} purchases left"}});
        testsupport::MakeManagers<BattleSystem, WorkerSysten>(*kit.root());
        workers = WorkerSysten::Instance;
        battles = BattleSystem::Instance;
        // The same object is registered under six panels, one registration for each view
        // interface, which is why its calls end up in a single list.
        players->m_buyEnergyViews.Set(UIPanel::WinBuyEnergy, &views);
        players->m_buyCoinViews.Set(UIPanel::WinBuyCoin, &views);
        players->m_socialViews.Set(UIPanel::Main, &views);
        players->m_pokedexTipsViews.Set(UIPanel::Battle, &views);
        players->m_pokedexMarkerViews.Set(UIPanel::Pokedex, &views);
        players->m_pokedexRedPointViews.Set(UIPanel::Museum, &views);
        auto record = Record();
        auto energy = std::make_shared<sp::Item>();
        energy->id(kEnergy);
        energy->count(40);
        record->mutable_basic().mutable_items()[kEnergy] = energy;
        // Pairs of entry id and status. Entry 3 alone starts as met (1), which gives the tests a
        // type, 8, with nothing left to unlock.
        for (auto [id, status] : {std::pair{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}}) {
            auto entry = std::make_shared<sp::PokedexInfo>();
            entry->id(id);
            entry->status(status);
            record->mutable_basic().mutable_pokedex()[id] = entry;
        }
        // Three purchases left at the start, so the two replies of the purchase test lead to 2 and
        // then 1.
        record->mutable_personal().mutable_energy().left_buy_count(3);
        Load(record);
        // A plain pointer into the player that the manager owns, so it has to be taken after Load
        // and is valid while the manager keeps that player.
        model = players->m_player.get();
        // Subscribed after Load, so energyChanges starts at 0 for the test whatever loading
        // announces.
        energyEvents = items->GetChangeEvent(kEnergy).Add([this] { ++energyChanges; });
        trace.Clear();
        sink.sent.clear();
    }

    int32_t Count(int32_t item) const { return items->GetItemCount(item); }
    OpenRecorder* Panel(UIPanel panel) const { return kit.ui().GetUI<OpenRecorder>(panel); }
    // Returns the text forms of the requests sent under one tag, in sending order. Filtering by
    // tag keeps other traffic, such as task updates, out of the comparison.
    std::vector<std::string> SentOf(int32_t tag) const {
        std::vector<std::string> out;
        for (const auto& s : sink.sent)
            if (s.tag == tag) out.push_back(s.text);
        return out;
    }
    // Puts a battle of the given type in place with a fresh BattleInfo. The encyclopedia checks
    // look at the type, at the replay flag and at whether a BattleInfo exists at all.
    void Battle(table::BattleType type, bool replay) {
        battles->m_battle_type = type;
        battles->BattleInfo = std::make_shared<::BattleInfo>();
        battles->BattleInfo->IsReplay = replay;
    }

    RecordingViews views;
    WorkerSysten* workers = nullptr;
    BattleSystem* battles = nullptr;
    PlayerModel* model = nullptr;
    int energyChanges = 0;
    base::EventToken energyEvents = 0;
};

// ---- energy --------------------------------------------------------------------------------

// The server's count wins over the stack and a change is announced, so that what shows it
// follows; agreeing counts log and announce nothing; a count past 32 bits is held at the end,
// never cut; a player without a stack gets one.
TEST_F(PlayerRequestsTest, TheEnergyCheckTakesTheServersCountAndAnnouncesAChange) {
    struct Case {
        int64_t server;
        int32_t kept;
        bool logged;
    };
    // The last two cases lie just outside 32 bits. INT32_MAX + 5 is 2147483652, which a plain cut
    // to 32 bits would turn into -2147483644; INT32_MIN - 1 would come out as 2147483647. Held at
    // the ends, they stay INT32_MAX and INT32_MIN.
    for (const Case& c : {Case{40, 40, false},
                          {37, 37, true},
                          {int64_t{INT32_MAX} + 5, INT32_MAX, true},
                          {int64_t{INT32_MIN} - 1, INT32_MIN, true}}) {
        // Resets the stack by writing the field directly, which raises no change event. That is
        // why the total after the loop is exactly 3, from the three differing cases.
        model->m_items[kEnergy].m_count = 40;
        base::LogCapture log;
        players->SCRegenEnergy(SprotoType::RegenEnergy::response({.count = c.server}));
        EXPECT_EQ(Count(kEnergy), c.kept) << c.server;
        EXPECT_EQ(log.Contains("服务器体力和客户端不一致用服务器下放体力"), c.logged) << c.server;
    }
    EXPECT_EQ(energyChanges, 3) << "one per differing count";

    // With the stack gone, a reply of 12 has to create the entry and announce it as well, which
    // takes the event total from 3 to 4.
    model->m_items.erase(kEnergy);
    players->SCRegenEnergy(SprotoType::RegenEnergy::response({.count = 12}));
    ASSERT_TRUE(model->m_items.contains(kEnergy));
    EXPECT_EQ(model->m_items.at(kEnergy).m_count, 12);
    EXPECT_EQ(energyChanges, 4);
}

// Every purchase reply is a purchase, also one whose count agrees; the window shows what is left.
TEST_F(PlayerRequestsTest, EveryPurchaseReplyLowersThePurchasesLeft) {
    players->BuyEnergy();
    EXPECT_EQ(SentOf(1411), std::vector<std::string>{"{}"});
    // The server's 40 equals the stack, yet the purchases left still drop from 3 to 2: the counter
    // follows the reply itself and not a difference in energy.
    players->SCBuyEnergy(SprotoType::BuyEnergy::response({.energy = 40}));
    EXPECT_EQ(model->m_energy_left_buy_count, 2);
    players->SCBuyEnergy(SprotoType::BuyEnergy::response({.energy = 70}));
    EXPECT_EQ(model->m_energy_left_buy_count, 1);
    EXPECT_EQ(Count(kEnergy), 70);
    // Both replies refresh the window in the same order, the remaining count first and then the
    // price, and the text shows the count after it was lowered.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"BuyTimeLeft 2 purchases left", "UpdatePrice",
                                                     "BuyTimeLeft 1 purchases left", "UpdatePrice"}));
}

// The advert's energy is added first (announced as a gain), then checked against the server's.
TEST_F(PlayerRequestsTest, AnAdvertReplyCreditsItsEnergyThenTheServersCountWins) {
    testsupport::GiveTaskGroup(*model, *ResManager::Config);
    base::LogCapture log;
    // 40 in the stack plus the 10 of ADGetPower gives the server's 50, so the check finds no
    // difference and the gain is the single change announced.
    SprotoType::WatchAdsAddEnergy::response agreeing(
        {.energy = 50, .count = 2, .start_ads_time = 1714571200, .stop_ads_time = 1714574800});
    players->SCWatchAdsAddEnergy(agreeing);
    EXPECT_EQ(Count(kEnergy), 50);
    EXPECT_FALSE(log.Contains("服务器体力和客户端不一致"));
    EXPECT_EQ(energyChanges, 1);
    EXPECT_EQ(model->m_ads_playcount, 2);
    EXPECT_EQ(model->m_ads_start_time, 1714571200);
    EXPECT_EQ(model->m_ads_end_time, 1714574800);
    EXPECT_EQ(views.calls, std::vector<std::string>{"AdsButton 1714571200 1714574800"});
    EXPECT_EQ(testsupport::TaskPoints(*model), std::vector<std::string>{"task 38: 1"});
    EXPECT_EQ(trace.Lines(), std::vector<std::string>{TaskUpdateSent()}) << "the task's update alone";

    // The stack goes from 50 to 60 through the advert and is then corrected to 57. The log
    // therefore names 60 as the client's count, and two more events bring the total from 1 to 3.
    players->SCWatchAdsAddEnergy(SprotoType::WatchAdsAddEnergy::response({.energy = 57}));
    EXPECT_EQ(Count(kEnergy), 57);
    EXPECT_TRUE(log.Contains("客户端:60服务器：57"));
    EXPECT_EQ(energyChanges, 3) << "the gain, then the server's correction";
    // This reply carries no count. The stored 2 has to survive, so an absent field must not be
    // read as 0.
    EXPECT_EQ(model->m_ads_playcount, 2) << "a field the reply lacks";
}

// 304 sets the absolute end it carries, the push 224 a duration from now.
TEST_F(PlayerRequestsTest, AutomaticPlayEndsAtTheRepliedTimeOrAfterThePushedDuration) {
    // The request carries the player id as its uid, so a known value is set for the text
    // comparison.
    model->m_player_id = 4242;
    players->CS_AddAiUseTime();
    EXPECT_EQ(SentOf(304), std::vector<std::string>{"{uid:4242;}"});
    players->SCAdvProvideAi(SprotoType::AdvProvideAi::response({.end_ts = 1714580000, .ai_remain = 2}));
    EXPECT_EQ(model->m_ai_time_end, 1714580000);
    EXPECT_EQ(model->m_ads_times, 2);
    // Despite its name the pushed field is a length here: 900 is added to the client's current
    // time, 1714571107, giving 1714572007. Taken as an absolute end it would lie far in the past.
    players->SCOpenRobot(SprotoType::OpenRobot::request({.advai_end_ts = 900}));
    EXPECT_EQ(model->m_ai_time_end, 1714571107 + 900);
}

// Type 2 shortens the running tech job by the hourglass's seconds before the request leaves; type
// 1 a battle-item job; any other type only sends.
TEST_F(PlayerRequestsTest, AnHourglassShortensItsRunningJobBeforeTheRequest) {
    workers->OnWorkerStartWork(
        WorkingModel{.m_start_time = 1714570000, .m_upgrade_time = 3600, .m_tech_prop_type = 101, .m_workers = {}});
    // Reads the job's length at the moment the request is sent and then passes the request on to
    // the base sink. Checking the length after the calls could not tell whether the job was
    // shortened before or after sending.
    struct Snapshot : TraceSink {
        WorkerSysten* workers = nullptr;
        std::vector<int32_t> lengths;
        void SendToServer(const sproto::SprotoTypeBase* request, int32_t tag) override {
            if (tag == 299) lengths.push_back(workers->GetWorkingTech(101)->m_upgrade_time);
            TraceSink::SendToServer(request, tag);
        }
    } snapshot;
    snapshot.workers = workers;
    NetManager::Instance->SetSink(&snapshot);
    // The arguments are the job id and then the type. Type 3 leaves 3600 untouched, type 2 takes
    // off 600 to give 3000, and type 1 takes off another 600 to give 2400, all read from the same
    // job 101.
    players->CSHourGlassReduceTime(101, 3);
    players->CSHourGlassReduceTime(101, 2);
    players->CSHourGlassReduceTime(101, 1);
    // The fixture's sink goes back before the test ends, because snapshot is a local and the
    // manager holds only its address.
    NetManager::Instance->SetSink(&sink);
    EXPECT_EQ(snapshot.lengths, (std::vector<int32_t>{3600, 3000, 2400}));
    ASSERT_EQ(snapshot.sent.size(), 3u);
    // The message writes the type before the id, the reverse of the call's argument order.
    EXPECT_EQ(snapshot.sent[0].text, "{typeid:3;id:101;}");
}

TEST_F(PlayerRequestsTest, TheExchangeLimitIsReachedWithTheLastEntry) {
    // The price lists have five entries, so with 4 done the last exchange is still open and with 5
    // it is not. The 6 checks that a count beyond the lists also reads as the limit.
    for (int32_t done : {0, 4, 5, 6}) {
        model->BuyCoinCount = done;
        EXPECT_EQ(players->IsCrystalBuyCoinCountLimit(), done >= 5) << done;
    }
}

// Code 0 pays the exchange numbered by the count before the reply, then takes the server's count;
// an exchange number outside the lists pays and charges nothing (logged); a refusal changes
// nothing.
TEST_F(PlayerRequestsTest, AnExchangePaysTheEntryOfTheCountBeforeItsReply) {
    model->BuyCoinCount = 1;
    players->CS_CrystalBuyCoin();
    // The request names the exchange being asked for, one more than the stored count. The price is
    // still taken at the stored count, index 1, before the reply's 2 replaces it.
    EXPECT_EQ(SentOf(1424), std::vector<std::string>{"{count:2;}"});
    const int32_t crystals = Count(1);
    players->SCCrystalBuyCoin(SprotoType::CrystalBuyCoin::response({.code = 0, .current_count = 2}));
    EXPECT_EQ(Count(1), crystals - 20);
    EXPECT_EQ(Count(kGem), 2000);
    EXPECT_EQ(model->BuyCoinCount, 2);
    EXPECT_EQ(views.calls, std::vector<std::string>{"CoinWindow"});

    // The nearest indexes on either side of the valid 0 to 4. Nothing is paid or charged, yet the
    // server's count of 9 is still taken, so client and server agree again afterwards.
    for (int32_t outside : {-1, 5}) {
        model->BuyCoinCount = outside;
        base::LogCapture log;
        players->SCCrystalBuyCoin(SprotoType::CrystalBuyCoin::response({.code = 0, .current_count = 9}));
        EXPECT_EQ(Count(1), crystals - 20) << outside;
        EXPECT_EQ(Count(kGem), 2000) << outside;
        EXPECT_EQ(model->BuyCoinCount, 9) << outside;
        EXPECT_TRUE(log.Contains("has no price")) << outside;
    }

    // A refusal also ignores the count it carries: the stored 9 stays although the reply says 1.
    players->SCCrystalBuyCoin(SprotoType::CrystalBuyCoin::response({.code = 3, .current_count = 1}));
    EXPECT_EQ(model->BuyCoinCount, 9);
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UI_CoinPay_Fail"});
}

// ---- markets -------------------------------------------------------------------------------

TEST_F(PlayerRequestsTest, MarketRepliesReachTheOneWaitingCallbackByTheirOwnRules) {
    struct Case {
        int64_t code;
        bool purchase, refresh;
    };
    // Code 0 is the one success among these codes. The others, the negative one included, still
    // run the callbacks, with false, so a waiting caller gets its answer.
    for (const Case& c : {Case{0, true, true}, {1, false, false}, {2, false, false}, {-1, false, false}}) {
        std::vector<bool> bought, refreshed;
        players->BuyBlackShopItem(
            3, [&](bool ok, const SprotoType::BuyBlackMarketGoods::response&) { bought.push_back(ok); }, 0);
        players->SplashBlackGoods([&](bool ok) { refreshed.push_back(ok); }, 1);
        players->SCBuyBlackMarketGoods(SprotoType::BuyBlackMarketGoods::response({.code = c.code}));
        players->SCHandleRefreshBlackMarket(SprotoType::HandleRefreshBlackMarket::response({.code = c.code}));
        EXPECT_EQ(bought, std::vector<bool>{c.purchase}) << c.code;
        EXPECT_EQ(refreshed, std::vector<bool>{c.refresh}) << c.code;
        // Both callbacks are emptied once they have run, so a later reply cannot run them a second
        // time.
        EXPECT_FALSE(players->Action_BuyRes);
        EXPECT_FALSE(players->Action_SplashRes);
    }
    EXPECT_EQ(SentOf(146).front(), "{market_type:0;goods_id:3;}");
    EXPECT_EQ(SentOf(147).front(), "{market_type:1;}");

    // A second request replaces the first callback; a reply without one is dropped.
    std::vector<std::string> calls;
    players->BuyBlackShopItem(
        1, [&](bool, const auto&) { calls.push_back("first"); }, 0);
    players->BuyBlackShopItem(
        2, [&](bool, const auto&) { calls.push_back("second"); }, 0);
    // The first reply uses up the second callback; the next one finds none waiting and adds
    // nothing to the list.
    players->SCBuyBlackMarketGoods(SprotoType::BuyBlackMarketGoods::response({.code = 0}));
    players->SCBuyBlackMarketGoods(SprotoType::BuyBlackMarketGoods::response({.code = 0}));
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(PlayerRequestsTest, AMarketPushRebuildsItsMarketOnlyForTheTwoMarketTypes) {
    std::vector<std::string> events;
    players->on_blackmarket_change.Add([&] { events.push_back("black"); });
    players->on_purplemarket_change.Add([&] { events.push_back("purple"); });
    auto market = std::make_shared<sp::BlackMarket>();
    auto offer = std::make_shared<sp::BlackMarketInfo>();
    offer->id(4);
    offer->limit_count(2);
    market->mutable_black_market_info().push_back(offer);
    market->next_update_time(1714600000);
    // The unknown type 2 goes first, while the event list is still empty, so the check inside the
    // loop can show that it raises nothing. Type 1 then announces the purple market and type 0 the
    // black one.
    for (int64_t type : {2, 1, 0}) {
        SprotoType::NoticeBlackMarketRefresh::request push;
        push.market_type(type);
        push.black_market_info(market);
        players->SCNoticeBlackMarketRefresh(push);
        if (type == 2) {
            EXPECT_TRUE(events.empty());
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"purple", "black"}));
    ASSERT_EQ(model->BlackShopList.size(), 1u);
    EXPECT_EQ(model->BlackShopList[0].BlackShopId, 4);
    EXPECT_EQ(model->BlackShopList[0].BuyCount, 2);
}

// ---- visits, the recruiting scheme, shares -------------------------------------------------

TEST_F(PlayerRequestsTest, AVisitWaitsForTheVisitedPlayerAndOpensTheInfoPanelWithIt) {
    std::vector<int64_t> received;
    int32_t misses = 0;
    // The second callable is the miss action, run when a reply does not hold the player asked for.
    players->VisitPlayer(
        77, [&](const std::shared_ptr<sp::VisiPlayer>& record) { received.push_back(record->uid()); },
        [&] { ++misses; });
    // The record's text form writes a list as its values.
    EXPECT_EQ(SentOf(127), std::vector<std::string>{"{77;}"});
    auto other = std::make_shared<sp::VisiPlayer>();
    other->uid(78);
    SprotoType::GetPlayerInfo::response without;
    without.mutable_players()[78] = other;
    // The reply holds player 78 while 77 was asked for. The first such reply uses up the miss
    // action and the second finds none, but the visit callback is kept for a later reply that does
    // hold 77.
    players->SCGetPlayerInfo(without);
    players->SCGetPlayerInfo(without);
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(misses, 1) << "the miss action runs once";
    EXPECT_TRUE(players->on_visit_receive) << "the callback stays";
    EXPECT_TRUE(Panel(UIPanel::InfoPlayer)->opens.empty());

    auto visited = std::make_shared<sp::VisiPlayer>();
    visited->uid(77);
    visited->name("Bo");
    SprotoType::GetPlayerInfo::response with;
    with.mutable_players()[77] = visited;
    // The first matching reply runs the callback, clears it and opens the panel. Sending the same
    // reply again must do neither, hence one received id and one opening.
    players->SCGetPlayerInfo(with);
    players->SCGetPlayerInfo(with);
    EXPECT_EQ(received, std::vector<int64_t>{77});
    EXPECT_FALSE(players->on_visit_receive);
    ASSERT_EQ(Panel(UIPanel::InfoPlayer)->opens.size(), 1u);
    // The panel gets the very record object from the reply, compared here by pointer.
    EXPECT_EQ(Arg<std::shared_ptr<sp::VisiPlayer>>(Panel(UIPanel::InfoPlayer)->opens[0], 0), visited);
}

// Only the success code 1 binds and pays; 0, and any other code (3), is refused with its tip and
// credits nothing; a reply without a body is logged.
TEST_F(PlayerRequestsTest, ARecruitingCodeBindsOnlyOnTheSuccessCode) {
    players->CS_BindFriend("KP4M9X");
    EXPECT_EQ(SentOf(131), std::vector<std::string>{"{playerId:4242;bindCode:KP4M9X;}"});
    // Both refusals carry 100 crystals, so an unchanged balance of 500 shows that the items of a
    // refused reply are ignored and not merely absent.
    for (int64_t code : {0, 3}) {
        SCOPED_TRACE(code);
        players->SCBindFriend(SprotoType::BindFriend::response({.code = code, .items = ItemList({{1, 100}})}));
        EXPECT_FALSE(model->m_BindStatus);
        EXPECT_EQ(Count(1), 500);
        EXPECT_EQ(RedTips().back(), "Activity_Recruit_Error_Tip");
    }
    EXPECT_EQ(RedTips().size(), 2u);

    base::LogCapture log;
    // A response with no field set stands for the reply without a body. It takes the logging path
    // and leaves the binding as it was.
    players->SCBindFriend(SprotoType::BindFriend::response());
    EXPECT_TRUE(log.Contains("SC_BindFriendResult返回为null"));
    EXPECT_FALSE(model->m_BindStatus);

    players->SCBindFriend(SprotoType::BindFriend::response({.code = 1, .items = ItemList({{1, 100}})}));
    EXPECT_TRUE(model->m_BindStatus);
    EXPECT_EQ(Count(1), 600);
}

// A paying tier opens the chest panel around the last random chest, which holds every other item,
// and credits nothing; without a random chest it credits all; the tier callback runs after either
// and stays set. Code 0 shows its text, other codes do nothing.
TEST_F(PlayerRequestsTest, ATierRewardOpensTheLastRandomChestOrCreditsItsItems) {
    int ran = 0;
    players->RewardGetCallBack = [&] { ++ran; };
    // The arguments are grade and then type, while the message writes the type first.
    players->CS_GetBindReward(2, 1);
    EXPECT_EQ(SentOf(132), std::vector<std::string>{"{rewardType:1;rewardGrade:2;}"});

    // A random chest sits at both ends of the list. The last one, kChestB, becomes the opened
    // chest, and kChestA joins the 50 crystals as its contents in reply order. Balances stay as
    // they were, since nothing is credited on this path.
    players->SCGetBindReward(
        SprotoType::GetBindReward::response({.code = 1, .items = ItemList({{kChestA, 1}, {1, 50}, {kChestB, 1}})}));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Count(1), 500);
    EXPECT_EQ(Count(kChestA), 0);
    ASSERT_EQ(Panel(UIPanel::Chest)->opens.size(), 1u);
    const auto opened = testsupport::OpenedArgs<ChestArgs>(Panel(UIPanel::Chest)->opens[0]);
    const std::vector<Chest>* chests = &opened.chests;
    ASSERT_EQ(chests->size(), 1u);
    EXPECT_EQ(chests->front().id, kChestB);
    EXPECT_EQ(chests->front().items, (std::vector<ItemModel>{{kChestA, 1}, {1, 50}}));

    // An item without its row is no chest: credited as the item manager credits it, logged.
    base::LogCapture log;
    // Without a random chest the items are credited directly, so the crystals go from 500 to 550
    // and no second panel opens. The lookup of 777 finds no row, and that must not stop the other
    // item from being credited.
    players->SCGetBindReward(SprotoType::GetBindReward::response({.code = 1, .items = ItemList({{1, 50}, {777, 2}})}));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(Count(1), 550);
    EXPECT_EQ(Count(777), 2);
    EXPECT_TRUE(log.Contains("777"));
    EXPECT_EQ(Panel(UIPanel::Chest)->opens.size(), 1u);

    // Neither code runs the callback or credits the items. Code 0 shows its tip and code 2 shows
    // nothing, which is why a single tip is expected.
    players->SCGetBindReward(SprotoType::GetBindReward::response({.code = 2, .items = ItemList({{1, 50}})}));
    players->SCGetBindReward(SprotoType::GetBindReward::response({.code = 0}));
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(Count(1), 550);
    EXPECT_EQ(RedTips(), std::vector<std::string>{"领取失败"});
    EXPECT_TRUE(players->RewardGetCallBack);
}

TEST_F(PlayerRequestsTest, TheInvitedFriendsAreEnteredUnderTheirIds) {
    SprotoType::GetBindFriendInfo::response reply;
    for (int64_t id : {31, 32}) {
        auto info = std::make_shared<SprotoType::rep::BindFriendInfo>();
        info->playerId(id);
        // Gives the two friends different hero numbers, 1 for id 31 and 2 for id 32, so the lookup
        // below shows that each record went under its own key.
        info->heroNumber(id - 30);
        reply.mutable_bindFriend_info()[id] = info;
    }
    players->SCGetBindFriendInfo(reply);
    ASSERT_EQ(model->m_InviteInfos.size(), 2u);
    EXPECT_EQ(model->m_InviteInfos.at(32)->heroNumber(), 2);
}

// A share counts for its task whether it paid or not; the invitation step counts one more and
// refreshes the main screen's social block.
TEST_F(PlayerRequestsTest, SharesAndInvitationStepsCreditTheirAwards) {
    players->CSShareGame(2, 1001);
    EXPECT_EQ(SentOf(1413), std::vector<std::string>{"{type:2;id:1001;}"});
    // The task group is handed out after the share request and the trace is cleared, so the two
    // update lines expected below come from the two replies.
    testsupport::GiveTaskGroup(*model, *ResManager::Config);
    trace.Clear();
    // An unsuccessful share pays nothing although it carries an award, but it still moves the task
    // by one. With the paid share that makes 2 points and two update requests.
    players->SCShareGame(SprotoType::ShareGame::response({.result = false, .awards = ItemList({{1, 20}})}));
    EXPECT_EQ(Count(1), 500);
    players->SCShareGame(SprotoType::ShareGame::response({.result = true, .awards = ItemList({{1, 20}})}));
    EXPECT_EQ(Count(1), 520);
    EXPECT_EQ(testsupport::TaskPoints(*model), std::vector<std::string>{"task 37: 2"});
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{TaskUpdateSent(), TaskUpdateSent()}));

    // Here too the unsuccessful reply's award is ignored: of the two replies one pays its 5,
    // taking 520 to 525.
    players->SCGetFacebookMainShareAward(
        SprotoType::GetFacebookMainShareAward::response({.result = false, .awards = ItemList({{1, 5}})}));
    players->SCGetFacebookMainShareAward(
        SprotoType::GetFacebookMainShareAward::response({.result = true, .awards = ItemList({{1, 5}})}));
    EXPECT_EQ(Count(1), 525);

    const int32_t steps = model->FrendsProcessNum;
    // This reply has no result field set, and its award is credited without one.
    players->SCGetFacebookInviteAward(SprotoType::GetFacebookInviteAward::response({.awards = ItemList({{1, 10}})}));
    EXPECT_EQ(Count(1), 535);
    EXPECT_EQ(model->FrendsProcessNum, steps + 1);
    EXPECT_EQ(views.calls, std::vector<std::string>{"UpdateFBShow"});
}

// ---- encyclopedia --------------------------------------------------------------------------

TEST_F(PlayerRequestsTest, OnlyALiveCampaignBattleUnlocksEntries) {
    struct Case {
        table::BattleType type;
        bool replay;
    };
    // Each case breaks one condition: the first is a campaign battle but a replay, the others are
    // live but of another type.
    for (const Case& c : {Case{table::BattleType::Pve, true},
                          {table::BattleType::Pvp, false},
                          {table::BattleType::Endless, false},
                          {table::BattleType::Dungen, false}}) {
        Battle(c.type, c.replay);
        players->ShowNewTips(1, {kSharedEnemy});
        players->ShowNewTips(2, {101});
    }
    // A campaign type without a BattleInfo must be turned away as well, before the replay flag is
    // read from it.
    battles->BattleInfo = nullptr;
    battles->m_battle_type = table::BattleType::Pve;
    players->ShowNewTips(1, {kSharedEnemy});
    EXPECT_TRUE(SentOf(121).empty());
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(players->PokedexDic.at(1), 0);
}

// The first sight of a type unlocks every entry of its group at once, tipped and told one by one;
// a later wave with the type, or a type all met, adds nothing; towers light the terrain markers.
TEST_F(PlayerRequestsTest, AFirstSightUnlocksItsWholeGroupOnce) {
    Battle(table::BattleType::Pve, false);
    // Type 7 brings in entries 1 and 2. Type 8 belongs to entry 3, which is already met, so it
    // adds neither a request nor a tip.
    players->ShowNewTips(1, {kSharedEnemy, 8});
    EXPECT_EQ(SentOf(121), (std::vector<std::string>{"{pokedexId:1;}", "{pokedexId:2;}"}));
    // For each entry the tip comes first, then the museum's dot, then the marker. The tip takes
    // the entry id and the marker the type id, so NewEnemy 7 appears twice.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"AddTips 1", "MuseumDot", "NewEnemy 7", "AddTips 2", "MuseumDot",
                                                     "NewEnemy 7"}));
    EXPECT_EQ(players->PokedexDic.at(1), 1);
    EXPECT_EQ(players->PokedexDic.at(2), 1);

    views.calls.clear();
    players->ShowNewTips(1, {kSharedEnemy});
    // The same type id under first argument 4 adds nothing either. The requests were not cleared,
    // so their number staying at 2 proves that none were sent.
    players->ShowNewTips(4, {kSharedEnemy});
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(SentOf(121).size(), 2u);

    // The tower's type id goes through the terrain marker; there is no separate marker call for
    // towers.
    players->ShowNewTips(3, {10101});
    EXPECT_EQ(views.calls, (std::vector<std::string>{"AddTips 5", "MuseumDot", "NewTerrain 10101"}));
}

TEST_F(PlayerRequestsTest, TheEncyclopediaLookupsAnswerByTheEntrysKind) {
    EXPECT_TRUE(players->IsPokedexFirstAppear(3)) << "met";
    EXPECT_FALSE(players->IsPokedexFirstAppear(1)) << "not met";
    // An id missing from a filled map counts as not met, the same answer as for status 0.
    EXPECT_FALSE(players->IsPokedexFirstAppear(99)) << "not in the map";
    EXPECT_EQ(players->GetMonsterInfo(2).id, 5002);
    // Entry 4 is terrain and has no monster, so the lookup yields a row with id 0. Asking for the
    // tower of enemy entry 1 gives the same kind of empty row.
    EXPECT_EQ(players->GetMonsterInfo(4).id, 0);
    EXPECT_EQ(players->GetTowerInfo(5).id, 10101);
    EXPECT_EQ(players->GetTowerInfo(1).id, 0);
    players->PokedexDic.clear();
    // With the map empty the answer turns to true even for an unknown id, the opposite of what the
    // same id gives while entries are loaded.
    EXPECT_TRUE(players->IsPokedexFirstAppear(99));
}

}  // namespace
