// The daily zones manager among the managers it reaches, on the panel test kit with tables built in
// code: the plays a day and their energy, the list the server's records make, the requests as they
// leave through the send path (decoded by the real codec), the replies, the sweep, and the
// unfinished battle's question answered on the real two-button dialog.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/sim/core/BattleFunc.h"
#include "core/ui/panels/Dialogs.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "protocol/battle/daily_zone.h"
#include "protocol/battle/stat.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "tests/modes/ModesTestNames.h"
#include "tests/modes/PveSystemFixture.h"

namespace {

namespace S = SprotoType;
using modestest::Zones;
using pvetest::Present;

// Zone 1 (priority 3, plays 2, 3, 4 from museum levels 1, 10, 20, energy 5 then 10), zone 2
// (priority 7, museum level 30, no steps, no cost), zone 3 (always shown, priority 9, no grade
// rows), zone 12 (always shown, priority 1). Grades 1 (difficulty 100, 120) and 2 (no
// difficulty) of play mode 1, which zones 1 and 12 play. A monthly card (goods 2031) adds 2
// plays to zones 1 and 2.
std::unique_ptr<table::Config> ZoneTables() {
    return tabletest::Prepared([](table::ConfigTables& t) {
        t.Common.emplace_back();
        // Row ids are the type times 100 plus the level, so type 101 at level 1 is tower 10101.
        // The start request is expected to carry these ids for the types a card set names.
        for (int32_t type : {101, 201}) {
            table::TowerDefine& tower = t.Tower.emplace_back();
            tower.id = type * 100 + 1;
            tower.TowerType = type;
            tower.Level = 1;
        }
        for (int32_t id : {1001, 1002, 1003}) t.Hero.emplace_back().id = id;
        // Item 9 is the one Energy() sets, and item 5 is the reward in the end replies further
        // down.
        for (int32_t id : {1, 5, 9}) t.Item.emplace_back().id = id;
        // levels and limits run in parallel: limits[i] holds from museum level levels[i] on. power
        // lists the energy by play, the first play of the day first.
        struct Zone {
            int32_t id, mode, museum, priority;
            bool always;
            std::vector<int32_t> power, levels, limits;
        };
        for (const Zone& z :
             {Zone{1, 1, 0, 3, false, {5, 10}, {1, 10, 20}, {2, 3, 4}}, Zone{2, 2, 30, 7, false, {}, {}, {}},
              Zone{3, 3, 0, 9, true, {5}, {}, {}}, Zone{12, 1, 0, 1, true, {5}, {}, {}}}) {
            table::DailyInstanceZoneDefine& row = t.DailyInstanceZone.emplace_back();
            row.id = z.id;
            row.Config = table::DailyMode::DailyModeA;
            row.DailyPlayMode = z.mode;
            row.NeedMuseumLv = z.museum;
            row.ShowPriority = z.priority;
            row.AlwaysShow = z.always;
            row.UsePower = z.power;
            row.PlayTimesLimitLevel = z.levels;
            row.PlayTimesLimit = z.limits;
            row.Title = "zone_" + std::to_string(z.id);
        }
        // Grades hang on the play mode, not on the zone, so zones 1 and 12 share these two rows
        // while zone 3, of mode 3, has none. Grade 2 has a row but an empty difficulty list, a
        // case the selection replies test apart from a missing row.
        for (auto [id, grade, difficulty] :
             {std::tuple{1, 1, std::vector<int32_t>{100, 120}}, {2, 2, std::vector<int32_t>{}}}) {
            table::DailyModeADefine& row = t.DailyModeA.emplace_back();
            row.id = id;
            row.Grade = grade;
            row.DailyPlayMode = 1;
            row.Difficulty = difficulty;
        }
        // The player's card is held under the goods id 2031, and this row leads from there to card
        // 1. Without it the card in Card() would have no link to its daily plays.
        table::ShopDefine& goods = t.Shop.emplace_back();
        goods.id = 2031;
        goods.MonthlyCardId = 1;
        table::MonthlyCardDefine& card = t.MonthlyCard.emplace_back();
        card.ID = 1;
        card.DailyTimes = {1, 2, 2, 2};
    });
}

// Only the four fields the list is built from are set. Tests that need a map, a grade or a
// starting point add them to the returned record.
std::shared_ptr<S::player::DailyInstanceZone> Record(int64_t id, int64_t plays, int64_t wins, int64_t open) {
    return std::make_shared<S::player::DailyInstanceZone>(
        S::player::DailyInstanceZone::Values{.id = id, .achieve_count = plays, .win_count = wins, .is_open = open});
}

// Keyed by zone id as the server sends them, so of two records with the same id the later one
// would replace the earlier.
Zones::ZoneRecords Records(const std::vector<std::shared_ptr<S::player::DailyInstanceZone>>& records) {
    Zones::ZoneRecords out;
    for (const auto& r : records) out[r->id()] = r;
    return out;
}

// Takes the place of the zones window: it counts the refills and keeps the zone and grade of
// finished sweeps. A test sets open to false to see that a closed window is not refilled.
struct ViewSpy : DailyZoneView {
    bool open = true;
    int refills = 0;
    std::vector<std::pair<int32_t, int32_t>> sweeps;
    bool IsOpen() const override { return open; }
    void Init() override { ++refills; }
    void FinishSweep(int32_t zoneId, int32_t grade, const S::InstanceZoneSweep::response&) override {
        sweeps.emplace_back(zoneId, grade);
    }
};

// Puts the real daily zones system on the panel kit with the tables above. The level and loading
// panels are replaced by recorders, so a test can read which arguments they were opened with,
// while the two-button dialog is the real one and gets clicked.
class DailyZones : public pvetest::PveFixture {
protected:
    DailyZones()
        : PveFixture([](testsupport::PanelKit& k) {
              for (UIPanel panel : {UIPanel::Pve, UIPanel::BattleLoad})
                  k.Register(panel, PanelRootKind::AutoSorted,
                             [](engine::UINode& root) { root.Add<pvetest::EndPanel>(); });
              k.Register(UIPanel::WinTwoButton, PanelRootKind::AutoSorted, [](engine::UINode& root) {
                  root.Add<WinTwoButtonController>();
                  WinTwoButtonController::Build(root);
              });
          }) {
        ResManager::Config = ZoneTables();
        // The question about an unfinished battle is put together from three of these: the daily
        // prefix and the zone's title fill {0}, which gives "Go on with Daily: Forest?".
        kit.SetTexts({{"UI_LiverNotEnough", "No energy"},
                      {"UI_EverydayRenovateLimit", "No plays left"},
                      {"Pve_Continue_Fight", "Go on with {0}?"},
                      {"每日副本", "Daily: "},
                      {"zone_1", "Forest"}});
        zones = kit.root()->AddComponent<DailyInstanceZoneSystem>();
        zones->m_view.Set(&view);
    }

    void Energy(int32_t count) { items->SetItemCount(9, count); }
    // Replaces the whole card map, so a card from an earlier case does not linger. Without a card
    // the map is empty, not null.
    void Card(bool active) {
        auto cardsOwned = std::make_shared<MonthlyCardMap>();
        if (active)
            (*cardsOwned)[2031] = std::make_shared<S::player::MonthlyCard>(
                S::player::MonthlyCard::Values{.id = 2031, .state = 2, .left_count = 5});
        players->m_player->monthlyCardDict = cardsOwned;
    }
    // The current battle, as a selection leaves it.
    void Current(int32_t zoneId, int32_t grade) {
        // The map, monsters and limits keep their defaults; the zone and grade are what the
        // requests in these tests take from the current battle.
        auto data = std::make_shared<Zones::OneDailyData>();
        data->DailyZoneId = zoneId;
        data->Grade = grade;
        zones->CurDailyData(data);
    }
    // Decodes the newest request sent under the tag. With none sent it records a failure and
    // returns a default record, so the test goes on to its other checks instead of reading the
    // back of an empty list.
    template <class R>
    R Last(int32_t tag) const {
        const auto sent = SentOf(tag);
        EXPECT_FALSE(sent.empty()) << tag;
        return sent.empty() ? R() : R(std::span<const uint8_t>(sent.back().bytes));
    }
    bool Waiting() const { return kit.Find("UIRoot/SortedPanel/Waiting")->activeSelf(); }
    pvetest::EndPanel* Recorder(UIPanel panel) const { return UIManager::Instance->GetUI<pvetest::EndPanel>(panel); }
    // Keeps the order of the list, so comparing the ids checks the sorting as well as the content.
    std::vector<int32_t> ListIds() const {
        std::vector<int32_t> ids;
        for (const auto& z : zones->DailyEventDataList) ids.push_back(z.id);
        return ids;
    }

    Zones* zones = nullptr;
    ViewSpy view;
};

// The player's museum level picks the step of the zone's limit list, and an active card adds its
// plays on top.
TEST_F(DailyZones, PlaysADayFollowTheMuseumLevelAndTheMonthlyCard) {
    struct Case {
        int32_t zone;
        int64_t museum;
        bool card;
        int32_t plays;
    } cases[] = {
        {1, 15, false, 3}, {1, 0, false, 2}, {1, 25, false, 4}, {2, 15, false, 1},
        {1, 15, true, 5},  {1, 0, true, 4},  {2, 15, true, 3},  {12, 15, true, 1},
    };
    // Zone 1 at level 15 lies between the steps 10 and 20 and gets 3 plays, or 5 with the card.
    // Level 0 is below the first step and still gets the first limit, 2. Zone 2 has no steps and
    // gets 1, or 3 with the card, while zone 12 stays at 1 because the card does not cover it.
    for (const Case& c : cases) {
        SetMuseumLevel(c.museum);
        Card(c.card);
        EXPECT_EQ(zones->GetDailyTotalTimes(c.zone), c.plays) << c.zone << " at " << c.museum << " card " << c.card;
    }
    // A zone the tables lack has no plays.
    EXPECT_EQ(zones->GetDailyTotalTimes(99), 0);
}

TEST_F(DailyZones, EachPlayCostsItsEntryAndThePlaysPastTheListTheLast) {
    const table::DailyInstanceZoneDefine& one = *C().GetDailyInstanceZoneByid(1);
    const table::DailyInstanceZoneDefine& two = *C().GetDailyInstanceZoneByid(2);
    // The second argument counts plays already made, so 0 asks for the first play's cost. With the
    // list 5, 10 a count of 3 is held to the last entry and -1 to the first.
    for (auto [n, cost] : {std::pair{0, 5}, {1, 10}, {3, 10}, {-1, 5}}) EXPECT_EQ(Zones::PlayCost(one, n), cost) << n;
    EXPECT_EQ(Zones::PlayCost(two, 0), 0) << "an empty cost list costs nothing";
}

TEST_F(DailyZones, CheckCanFightAsksForPlaysLeftThenEnergyAndShowsItsReason) {
    SetMuseumLevel(15);  // zone 1: 3 plays
    // After one play the next costs 10, so 9 energy falls short; after two, the third play takes
    // the last entry, 10 again. After three the day's limit refuses even with 500 energy. With
    // showTips at 0 the answer is the same but no tip appears.
    struct Case {
        const char* what;
        int64_t plays;
        int32_t energy;
        int32_t showTips;
        bool can;
        std::vector<std::string> tips;
    } cases[] = {
        {"the first play with its 5", 0, 5, 1, true, {}},
        {"the fourth entry costs 10", 1, 9, 1, false, {"No energy"}},
        {"the same, silently", 1, 9, 0, false, {}},
        {"the last play left", 2, 10, 1, true, {}},
        {"the limit with plenty of energy", 3, 500, 1, false, {"No plays left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tips pile up in the controller across cases, so they are cleared for RedTips() to hold
        // just this case's.
        tipsController->m_list_tips.clear();
        zones->Init(Records({Record(1, c.plays, 0, 1)}));
        Energy(c.energy);
        EXPECT_EQ(zones->CheckCanFight(1, c.showTips), c.can);
        EXPECT_EQ(RedTips(), c.tips);
    }
}

// Energy is left out of this answer, unlike in CheckCanFight, and stays at 0 for all the cases.
TEST_F(DailyZones, CanFightWantsAnOpenReachedZoneWithPlaysLeftWhateverTheEnergy) {
    SetMuseumLevel(15);
    Energy(0);
    // Zone 2 needs museum level 30 and the player has 15, so it is locked even when open. Zones 3
    // and 12 join each list as always shown, but closed, and so never turn an answer to true. In
    // the last case the locked zone must not end the search before zone 1 is found.
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<S::player::DailyInstanceZone>> records;
        bool can;
    } cases[] = {
        {"an open zone with plays left, no energy", {Record(1, 0, 0, 1)}, true},
        {"its plays used up", {Record(1, 3, 0, 1)}, false},
        {"closed", {Record(1, 0, 0, 0)}, false},
        {"open above the museum level", {Record(2, 0, 0, 1)}, false},
        {"only closed or locked zones", {Record(1, 0, 0, 0), Record(2, 0, 0, 1)}, false},
        {"the locked zone first, then a playable one", {Record(2, 0, 0, 1), Record(1, 1, 0, 1)}, true},
    };
    for (const Case& c : cases) {
        zones->Init(Records(c.records));
        EXPECT_EQ(zones->CanFight(), c.can) << c.what;
    }
}

TEST_F(DailyZones, TheListIsTheServersZonesThenTheAlwaysShownOpenFirstByPriority) {
    // An empty push: exactly the always-shown rows, closed, without plays, with empty grade maps.
    zones->OnDailyInstanceZoneNotify(S::NotifyDailyInstanceZone::request());
    // Both are closed, so priority alone orders them: 9 for zone 3, then 1 for zone 12.
    ASSERT_EQ(ListIds(), (std::vector<int32_t>{3, 12}));
    for (const auto& z : zones->DailyEventDataList) {
        EXPECT_FALSE(z.opening);
        EXPECT_EQ(z.playTimes, 0);
        EXPECT_EQ(z.winCount, 0);
        // Zones the client adds itself get an empty grade map, while a server record without
        // grades leaves the pointer null, as zone 2 shows below. Code that reads the map has to
        // allow for both.
        ASSERT_NE(z.AllDifficultInfoDic, nullptr);
        EXPECT_TRUE(z.AllDifficultInfoDic->empty());
    }
    EXPECT_EQ(view.refills, 1) << "the open window is filled again";

    // Open before closed, then the larger priority; a zone without a row is listed closed, last.
    auto one = Record(1, 2, 4, 1);
    one->mutable_difficult_info()[1] = std::make_shared<S::player::DifficultInfo>(
        S::player::DifficultInfo::Values{.diffculty_level = 1, .win_count = 4});
    view.open = false;
    // Zones 2, 1 and 12 are open with priorities 7, 3 and 1. Zone 3 is closed and comes after them
    // despite its 9. Zone 99 is sent as open, but having no row it counts as closed and goes last.
    zones->Init(Records({Record(99, 0, 0, 1), one, Record(3, 1, 0, 0), Record(12, 0, 0, 1), Record(2, 0, 0, 1)}));
    EXPECT_EQ(ListIds(), (std::vector<int32_t>{2, 1, 12, 3, 99}));
    EXPECT_EQ(view.refills, 1) << "a closed window is left alone";
    const Zones::DailyEventData* first = zones->GetDailyEventDataById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->opening);
    EXPECT_EQ(first->playTimes, 2);
    EXPECT_EQ(first->winCount, 4);
    ASSERT_NE(first->AllDifficultInfoDic, nullptr);
    EXPECT_EQ(first->AllDifficultInfoDic->at(1)->win_count(), 4);
    EXPECT_EQ(zones->GetDailyEventDataById(2)->AllDifficultInfoDic, nullptr) << "none sent, none kept";
    EXPECT_FALSE(zones->GetDailyEventDataById(99)->opening) << "no row: closed";
    // Zone 7 is neither sent nor always shown, so the lookup gives null.
    EXPECT_EQ(zones->GetDailyEventDataById(7), nullptr);
}

// The records go in through the player model's Init, the way a log-in brings them, and the zones
// system is read afterwards.
TEST_F(DailyZones, ThePlayerLoadRestoresOnlyWhatItsRecordCarries) {
    // Three zones are listed when one is sent, because zones 3 and 12 are added. Without zone
    // records the list is not rebuilt at all and stays empty, even of the always-shown ones.
    struct Case {
        const char* what;
        bool zonesSent;
        int64_t unfinishedZone;
        size_t listed;
        bool restored;
    } cases[] = {
        {"no zone records: no rebuild", false, 0, 0, false},
        {"zone records", true, 0, 3, false},
        {"a kept zone battle without an unfinished id", true, 0, 3, false},
        {"an unfinished zone battle", true, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same system serves all the cases, so what an earlier one restored is wiped first.
        zones->DailyEventDataList.clear();
        zones->HasUnfinishBattle = false;
        zones->CurDailyData(nullptr);
        auto personal = std::make_shared<S::player::Personal>();
        if (c.zonesSent) personal->daily_instance_zones(Records({Record(1, 1, 0, 1)}));
        personal->unfinish_instance_zone_id(c.unfinishedZone);
        // The kept battle is in the record in every case, so the unfinished zone id alone decides
        // whether it is restored. Its 2 plays differ from the 1 in the zone list, which shows
        // below that PlayTimes comes from here.
        auto kept = Record(1, 2, 0, 1);
        kept->pve_id("map1021.Text");
        kept->monster_id("wave7.Text");
        kept->limit_term({1013, 1014});
        kept->difficult_level(1);
        kept->begin_point(2);
        personal->instance_zone_battle_info(kept);
        auto record = std::make_shared<S::player::Player>();
        record->personal(personal);
        players->m_player->Init(record, C());
        EXPECT_EQ(zones->DailyEventDataList.size(), c.listed);
        EXPECT_EQ(zones->HasUnfinishBattle, c.restored);
        // Stops the test on a mismatch, since the data is dereferenced further down.
        ASSERT_EQ(zones->CurDailyData() != nullptr, c.restored);
        if (!c.restored) continue;
        const Zones::OneDailyData& data = *zones->CurDailyData();
        // The kept record's plays, difficulty level and begin point become PlayTimes, Grade and
        // DoorId.
        EXPECT_EQ(std::tie(data.DailyZoneId, data.PlayTimes, data.Grade, data.DoorId), std::tuple(1, 2, 1, 2));
        EXPECT_EQ(data.MapName, "map1021.Text");
        EXPECT_EQ(data.MonsterName, "wave7.Text");
        EXPECT_EQ(data.LimitList, (std::vector<int32_t>{1013, 1014}));
    }
}

TEST_F(DailyZones, TheStartCarriesTheLineUpAndIsKeptForTheRestartFromTheEndScreen) {
    zones->ReSendDailyStart(5);
    EXPECT_TRUE(SentOf(172).empty()) << "nothing kept before a first start";

    Own(1001, 10, 3);
    Own(1002, 5, 2);
    // Two runes are in use but only this one is owned, so the request must carry one rune, at the
    // owned level 3.
    players->m_player->m_rune_info[1601010] = RuneItemInfo(1601010, 3, 1, 0);
    RuneSystem::Instance->AllRuneWeaponDic[1].PosToRuneDic = {{1, 1601010}, {2, 1602010}};
    TechModel tech(101, 2);
    tech.m_tech_value[0] = 10;
    players->m_player->m_techs[101] = tech;
    Current(12, 1);
    // The card set lists hero 1002 and tower type 201 first, against their numeric order, so a
    // request that sorted them would fail the checks below.
    const CardSetModel team(1, {1002, 1001}, {201, 101});
    zones->SendDailyStart(77, nullptr, &team);
    auto own = Last<S::InstanceZoneBattleStart::request>(172);
    // The mode ends in the zone id: 500012 for zone 12.
    EXPECT_EQ(own.mode(), 500012);
    EXPECT_EQ(own.instance_zone_id(), 12);
    EXPECT_EQ(own.random_seed(), 77);
    EXPECT_EQ(own.version(), Setting::RepVersion());
    EXPECT_EQ(own.towers(), (std::vector<int64_t>{20101, 10101}));
    ASSERT_EQ(own.heros().size(), 2u);
    EXPECT_EQ(std::tuple(own.heros()[0]->id(), own.heros()[0]->main(), own.heros()[0]->level()), std::tuple(1002, 1, 5))
        << "the card set's order, main 1 only for the first";
    EXPECT_EQ(std::tuple(own.heros()[1]->id(), own.heros()[1]->main()), std::tuple(1001, 0));
    ASSERT_EQ(own.runes().size(), 1u) << "the rune in use the player does not own is skipped";
    EXPECT_EQ(std::tuple(own.runes()[0]->id(), own.runes()[0]->level()), std::tuple(1601010, 3));
    ASSERT_TRUE(zones->instanceZoneBattleStartReq);
    // Compared by encoded bytes, so a field missing from the kept copy would show.
    EXPECT_EQ(zones->instanceZoneBattleStartReq->encode(), own.encode());

    // A fixed line-up: the branch line-up on the configuration, no runes at all.
    table::BattleConfig fixed;
    // The second number is the level. The request must therefore carry hero 1002 at 8, not the
    // owned 5, and tech 101 at 4, not the owned 2.
    fixed.Heroes = "1002,8,3,10021";
    fixed.Tech = "101,4,20";
    C().SetBattleConfig(fixed);
    cards->m_card_set_branch = std::make_shared<CardSetModel>(1, std::vector<int32_t>{1002}, std::vector<int32_t>{201});
    zones->SendDailyStart(78, &fixed, nullptr);
    // Lists the fields present in the sent bytes. The runes must be absent here, although the
    // player still owns one and has it in use.
    EXPECT_EQ(Present<S::InstanceZoneBattleStart::request>(SentOf(172).back().bytes),
              "instance_zone_id random_seed towers heros techs version mode");
    auto configured = Last<S::InstanceZoneBattleStart::request>(172);
    EXPECT_EQ(configured.heros()[0]->level(), 8);
    EXPECT_EQ(configured.techs()[0]->level(), 4);

    // The end screen's restart sends the kept request with the new seed.
    zones->ReSendDailyStart(99);
    // The kept request is that of the latest start, so the towers are the fixed line-up's and not
    // those of the first team.
    auto again = Last<S::InstanceZoneBattleStart::request>(172);
    EXPECT_EQ(again.random_seed(), 99);
    EXPECT_EQ(again.towers(), configured.towers());
    // Two starts and one restart. The restart tried before a first start added nothing.
    EXPECT_EQ(SentOf(172).size(), 3u);

    // The reply's log id joins the running battle's set-up record.
    battles->BattleInfo = std::make_shared<BattleInfo>();
    // The log id is written into the battle's set-up record, so that record has to exist before
    // the reply is handled.
    zones->SCInstanceZoneBattleStart(S::InstanceZoneBattleStart::response({.log_id = "daily-12-1"}));
    EXPECT_EQ(battles->BattleInfo->LogID, "daily-12-1");
}

TEST_F(DailyZones, TheBattlesOtherRequestsNameTheCurrentZone) {
    Current(12, 1);
    BattleRequests::InputMap inputs;
    inputs.insert_or_assign(12, std::make_shared<S::rep::Input>(S::rep::Input::Values{.frame_id = 12}));
    // Each case pairs a send with its tag and with the Present of its own request type, since the
    // bytes can only be read back with the type they were written from.
    struct Case {
        const char* what;
        std::function<void()> send;
        int32_t tag;
        std::string (*present)(const std::vector<uint8_t>&);
        std::string fields;
    } cases[] = {
        {"an upload", [&] { zones->SendDailyBattleUpdate(30, inputs); }, 173,
         Present<S::InstanceZoneBattleUpdate::request>, "instance_zone_id frame_id inputs"},
        {"the end", [&] { zones->SendDailyBattleEnd("res", 1); }, 174, Present<S::InstanceZoneBattleEnd::request>,
         "instance_zone_id diffculty_level result is_win"},
        {"a restart", [&] { zones->CSInstanceZoneBattleRestart(55); }, 176,
         Present<S::InstanceZoneBattleRestart::request>, "instance_zone_id random_seed"},
        {"a selection", [&] { zones->SendSelectDailyInstanceZone(1, 1); }, 171,
         Present<S::SelectDailyInstanceZone::request>, "instance_zone_id diffculty_level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting before and after shows that a call sends exactly one message, not merely that
        // the last one has the right tag.
        const size_t before = kit.sink().sent.size();
        c.send();
        ASSERT_EQ(kit.sink().sent.size(), before + 1);
        EXPECT_EQ(kit.sink().sent.back().tag, c.tag);
        EXPECT_EQ(c.present(kit.sink().sent.back().bytes), c.fields);
    }
    // The zone and grade come from the current battle, set at the top; the result and the win are
    // the call's arguments.
    auto end = Last<S::InstanceZoneBattleEnd::request>(174);
    EXPECT_EQ(std::tuple(end.instance_zone_id(), end.diffculty_level(), end.result(), end.is_win()),
              std::tuple(12, 1, std::string("res"), 1));
    EXPECT_TRUE(Waiting()) << "the selection waits for its reply";

    // A zone or grade the tables lack is neither selected nor started.
    const size_t before = kit.sink().sent.size();
    // Zone 3 exists but its play mode has no grades, and zone 1 has no grade 7. The start below
    // fails on the same lookup, this time through the current battle.
    zones->SendSelectDailyInstanceZone(3, 1);
    zones->SendSelectDailyInstanceZone(1, 7);
    Current(3, 1);
    zones->SendDailyStart(5, nullptr, nullptr);
    EXPECT_EQ(kit.sink().sent.size(), before);
}

TEST_F(DailyZones, ASelectionReplyThatCannotBePlayedHidesTheOverlayAndOpensNothing) {
    // All the replies carry code 0, so it is their content that stops them. Each must leave no
    // current battle behind, or a later start would use it.
    struct Case {
        const char* what;
        std::function<void(S::SelectDailyInstanceZone::response&)> make;
    } cases[] = {
        {"no zone", [](auto&) {}},
        {"a map that leaves the map folder",
         [](auto& r) {
             // The zone and grade would do, since zone 1 has grade 1 with difficulties. The map
             // name alone is refused, for its step out of the folder.
             auto zone = Record(1, 0, 0, 1);
             zone->pve_id("../map1021.Text");
             zone->difficult_level(1);
             r.instance_zone_info(zone);
         }},
        {"a grade without difficulties",
         [](auto& r) {
             // Grade 2 has a row, but its difficulty list is empty, so there is no value to
             // prepare the map with.
             auto zone = Record(1, 0, 0, 1);
             zone->pve_id("map1021.Text");
             zone->difficult_level(2);
             r.instance_zone_info(zone);
         }},
        {"a grade without a row",
         [](auto& r) {
             // Zone 3 is of play mode 3, for which no grade row exists.
             auto zone = Record(3, 0, 0, 1);
             zone->pve_id("map1021.Text");
             zone->difficult_level(1);
             r.instance_zone_info(zone);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No request is sent in this test, so the overlay is raised by hand for the reply to take
        // down.
        UIManager::Instance->SetActiveWaiting(true);
        S::SelectDailyInstanceZone::response reply;
        reply.code(0);
        c.make(reply);
        zones->OnSelectDailyInstanceZoneResponse(reply);
        // A frame passes before the checks, so that a panel opened on the next step would be
        // caught too.
        kit.Step();
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(zones->CurDailyData(), nullptr);
        EXPECT_TRUE(Recorder(UIPanel::Pve)->opens.empty());
    }
}

TEST_F(DailyZones, AnAbandonedBattleEndsUnseenAndTheNextEndOpensTheEndScreen) {
    // The battle restored at the log-in, and the player's unfinished log of it.
    auto kept = Record(1, 1, 0, 1);
    kept->pve_id("map1021.Text");
    kept->difficult_level(1);
    // Restores the battle directly, without a player load, which makes the system offer it.
    zones->InitUnfinishDailyInfo(kept);
    auto log = std::make_shared<S::battle::BattleLog>();
    // The log must name the same battle as the kept record, so its mode is made for zone 1 and its
    // version is the running one.
    log->mode(BattleFunc::GetMode(table::BattleType::DailyZone, 1));
    log->version(Setting::RepVersion());
    players->m_player->m_unfinish_log = log;
    // This id and the boss id on the next line are expected back in the statistics message as uid
    // and invade_boss.
    players->m_player->m_player_id = 4242;
    pve->m_boss_id = 5004;

    int wanted = 0;
    // The callback stands for what the fight button does anyway. It waits while the question is
    // open and runs once the battle is given up.
    battles->TryReconnectBattle([&] { ++wanted; });
    EXPECT_EQ(wanted, 0) << "the question comes first";
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(kit.TextOf("WinTwoButton/Type1/Info"), "Go on with Daily: Forest?");
    ASSERT_TRUE(kit.Click("WinTwoButton/Buttons/ButtonCancel"));
    EXPECT_EQ(wanted, 1) << "then the fight button's own action";
    EXPECT_FALSE(zones->HasUnfinishBattle);
    auto end = Last<S::InstanceZoneBattleEnd::request>(174);
    // Giving up is sent as an ordinary end of the zone, with an empty result and no win.
    EXPECT_EQ(std::tuple(end.instance_zone_id(), end.result(), end.is_win()), std::tuple(1, std::string(), 0));
    ASSERT_EQ(SentOf(400).size(), 1u);
    auto stat = Last<S::StatBattleEnd::request>(400);
    EXPECT_EQ(std::tuple(stat.end_type(), stat.battle_type(), stat.uid(), stat.invade_boss()),
              std::tuple(4, 5, 4242, 5004));
    EXPECT_EQ(Present<S::StatBattleEnd::request>(SentOf(400).back().bytes),
              "log_id uid map_id time score star gold wave end_type end_ts hero_id hero_level battle_type invade_id "
              "invade_boss");

    // Asked once a log-in: the next fight button goes straight on.
    battles->TryReconnectBattle([&] { ++wanted; });
    EXPECT_EQ(wanted, 2);

    // The system remembers that it sent an abandon and lets one end reply pass without a panel.
    // The next reply, below, opens the end screen as usual.
    zones->OnInstanceZoneBattleEnd(S::InstanceZoneBattleEnd::response({.code = 0}));
    EXPECT_TRUE(End()->opens.empty()) << "the abandon's reply";
    auto item = std::make_shared<S::player::Item>(S::player::Item::Values{.id = 5, .count = 300});
    zones->OnInstanceZoneBattleEnd(S::InstanceZoneBattleEnd::response({.code = 0, .items = Common::ItemRecords{item}}));
    ASSERT_EQ(End()->opens.size(), 1u);
    BattleEndArgs shown = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[0]);
    EXPECT_EQ(shown.type, table::BattleType::DailyZone);
    ASSERT_EQ(shown.items.size(), 1u);
    EXPECT_EQ(shown.items[0].m_count, 300);

    // A refused end: the panel still opens to let the player out, marked, without the rewards.
    zones->OnInstanceZoneBattleEnd(S::InstanceZoneBattleEnd::response({.code = 1, .items = Common::ItemRecords{item}}));
    ASSERT_EQ(End()->opens.size(), 2u);
    shown = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[1]);
    EXPECT_TRUE(shown.refused);
    EXPECT_TRUE(shown.items.empty());
}

TEST_F(DailyZones, ARefusedSelectionOpensNothingEvenWithAZoneInTheReply) {
    // The zone, map name and grade are ones the tables know, so the reply's code is the reason
    // nothing opens.
    auto zone = Record(1, 0, 0, 1);
    zone->pve_id("map1021.Text");
    zone->difficult_level(1);
    UIManager::Instance->SetActiveWaiting(true);
    S::SelectDailyInstanceZone::response reply;
    reply.code(1);
    reply.instance_zone_info(zone);
    zones->OnSelectDailyInstanceZoneResponse(reply);
    // Several frames pass, giving a map load or an opening started by mistake time to show.
    kit.Step(3);
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(zones->CurDailyData(), nullptr);
    EXPECT_TRUE(Recorder(UIPanel::Pve)->opens.empty());
}

// The client counts a sweep when it sends it and does not wait for the server. The reply then
// either confirms the count or takes it back.
TEST_F(DailyZones, ASweepCountsAtOnceAndARefusedOneIsTakenBackByItsReply) {
    zones->Init(Records({Record(1, 1, 2, 1)}));
    int raised = 0;
    zones->OnSweep.Add([&] { ++raised; });
    zones->CSInstanceZoneSweep(1, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(Waiting());
    // The zone and grade are kept from the send, and the view is given them when the reply comes
    // in.
    EXPECT_EQ(std::tuple(zones->sweepZoneId, zones->sweepGrade), std::tuple(1, 1));
    auto sent = Last<S::InstanceZoneSweep::request>(223);
    EXPECT_EQ(std::tuple(sent.instance_zone_id(), sent.diffculty_level()), std::tuple(1, 1));
    const Zones::DailyEventData* zone = zones->GetDailyEventDataById(1);
    // One play and two wins have become 2 and 3 before any reply.
    EXPECT_EQ(std::tuple(zone->playTimes, zone->winCount), std::tuple(2, 3));

    // A refusal lowers the overlay and restores 1 play and 2 wins, and the view hears nothing of
    // it.
    zones->SCInstanceZoneSweep(S::InstanceZoneSweep::response({.code = 1}));
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(view.sweeps.empty());
    zone = zones->GetDailyEventDataById(1);
    EXPECT_EQ(std::tuple(zone->playTimes, zone->winCount), std::tuple(1, 2)) << "the server counted nothing";

    zones->CSInstanceZoneSweep(1, 1);
    zones->SCInstanceZoneSweep(S::InstanceZoneSweep::response({.code = 0}));
    // Two sweeps were sent but the view holds one entry, the accepted one.
    EXPECT_EQ(view.sweeps, (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
}

}  // namespace
