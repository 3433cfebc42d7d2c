// The result screen over real sides on the battle-screen kit, opened with the arguments its
// openers pass: the campaign's crystals under the daily cap (the cap from the sample's ClientConfig.lua in
// real Lua), energy by mode, a replay that pays nothing, the climbing tower's next level, the
// restart's energy rule, the back key and the attribution event of a campaign stage.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <functional>
#include "base/Event.h"
#include "battle/session/BattlePanelArgs.h"
#include "battle/session/panels/BattleEndController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/units/Hero.h"
#include "commerce/BattlePassSystem.h"
#include "commerce/TaskSystem.h"
#include "commerce/panels/ChestController.h"
#include "config/Config.h"
#include "core/ChannelType.h"
#include "core/LuaManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/PanelArgs.h"
#include "engine/Color.h"
#include "engine/Files.h"
#include "modes/DailyInstanceZoneSystem.h"
#include "modes/PveSystem.h"
#include "modes/windows/RankRows.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetModel.h"
#include "player/CardSetSystem.h"
#include "player/HeroModel.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/meta/guide.h"
#include "protocol/player/mode_state.h"
#include "protocol/player/museum.h"
#include "protocol/player/player.h"
#include "protocol/player/social.h"
#include "screens/common/MailTo.h"
#include "services/AppsFlyerHandle.h"
#include "support/ClientParts.h"
#include "support/DailyPoints.h"
#include "support/PassPoints.h"
#include "tests/battle/view/BattleScreenKit.h"
#include "tutorial/GuideManager.h"

namespace {

using table::BattleType;
using testsupport::BattleScreenKit;
using End = BattleEndController;

// Item id under which energy is counted. The kit sets it to 100, so the energy a result screen
// spent reads as 100 minus the count.
constexpr int32_t kEnergy = 9;

// The result screen and the chest screen are built with their own controllers, because the tests
// click through both. The level-up screen is just a recorder: it notes the arguments it was opened
// with and has no behaviour here, so a test that reaches it has to close it itself before the
// sequence can go on.
void RegisterResultScreen(testsupport::PanelKit& panels) {
    panels.Register(UIPanel::BattleEnd, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<End>();
        End::Build(root);
    });
    panels.Register(UIPanel::ShowHeroUp, PanelRootKind::AutoSorted,
                    [](engine::UINode& root) { root.Add<testsupport::OpenRecorder>()->panel = UIPanel::ShowHeroUp; });
    panels.Register(UIPanel::Chest, PanelRootKind::AutoSorted, [](engine::UINode& root) {
        root.Add<ChestController>();
        ChestController::Build(root);
    });
}

// Fixture for one result screen. A test loads a battle (LoadAs or LoadPvpPair), changes rows or
// player data, ends the battle with Win or Lose where the outcome must come from the battle
// itself, and then calls Open. Table changes belong before Open, since the expected amounts are
// read from the rows when the screen opens.
class ResultKit : public BattleScreenKit {
public:
    // `adjust` changes the tables before their indices are made.
    explicit ResultKit(const std::function<void(table::Config&)>& adjust = {}) : BattleScreenKit(RegisterResultScreen) {
        engine::GameObject* root = panels.root();
        // The managers have to exist before their Instance pointers are copied into the fields
        // below.
        testsupport::MakeManagers<LuaManager, PveSystem, ItemSystem>(*root);
        lua = LuaManager::Instance;
        pve = PveSystem::Instance;
        items = ItemSystem::Instance;
        // The script's source (the published copy is compressed).
        auto script = engine::Files::ReadText(std::string(SAMPLE_SETUPS_DIR) + "/../ClientConfig.lua");
        // Runs the sample's client script, from which the daily crystal cap comes. A missing or
        // failing script is reported here and not first as a wrong cap in some test.
        EXPECT_TRUE(script && lua->RunConfigScript(*script));
        players->m_player = std::make_unique<PlayerModel>();
        items->SetItemCount(kEnergy, 100);
        panels.SetTexts({{"UI_LiverNotEnough", "no energy"}, {"UI_Day_Coin_Max", "today {0}"}, {"UI_Next", "next"}});
        if (adjust) adjust(*config);
        config->PreSet();
    }
    // The first campaign set-up, loaded, as a battle of this kind and check point row.
    void LoadAs(BattleType type, bool replay = false) {
        // The battle is loaded from the campaign set-up whatever type is asked for; the type is
        // changed afterwards on the kept info. A failed ASSERT leaves this helper but not the
        // calling test.
        info = Setup("campaign-1011");
        info->IsReplay = replay;
        ASSERT_TRUE(Load(info));
        info->BattleType = type;
    }
    // The sample's robot PvP pair, loaded as a start of the arena leaves it.
    void LoadPvpPair() {
        info = Setup("pvp-robot-pair", 0);
        ASSERT_TRUE(Load(info, Setup("pvp-robot-pair", 1)));
    }
    // The check point of the loaded battle's mode argument.
    table::CheckPointDefine& Row() {
        // The lower five digits of Mode are the check point id: 900001 % 100000 gives 1. Without a
        // matching row the first one is returned, so a test that depends on a certain row should
        // check the id. The result is a reference into the table, so writing to it changes what
        // the screen will read.
        for (auto& row : config->CheckPoint)
            if (row.id == info->Mode % 100000) return row;
        return config->CheckPoint.front();
    }
    void Win() { Finish(1); }
    // A loss: the hero fell (the stars follow the hero's life).
    void Lose() {
        // The end runs first with the hero's life as it was, and the life is zeroed afterwards for
        // the star count that the result screen makes.
        Finish(-1);
        if (Own().Hero && Own().Hero->Prop) Own().Hero->Prop->Life = 0;
    }
    // Hands the battle a result (1 won, -1 lost) and steps frames until the battle screen's end
    // steps are done, which endStep shows as -1, or 200 frames have passed. The messages sent on
    // the way are dropped, so what a test finds in the sink afterwards comes from the result
    // screen.
    void Finish(int32_t result) {
        Own().GameResult(result);
        for (int i = 0; i < 200 && Screen().endStep != -1; ++i) panels.Step();
        panels.sink().sent.clear();
    }
    // Opens the screen with the type and the kit's own battle; `more` fills in whatever else the
    // opener would pass, such as gameState or chests. One frame is stepped before the controller
    // is looked up. The arguments point at the battle, so the kit must outlive the screen.
    End* Open(BattleType type, const std::function<void(BattleEndArgs&)>& more = {}) {
        BattleEndArgs args{.type = type, .battle = &Own()};
        if (more) more(args);
        panels.Open(std::move(args));
        panels.Step();
        return panels.ui().GetUI<End>(UIPanel::BattleEnd);
    }
    int32_t Crystals() const { return items->GetItemCount(config->GetCommon()->PveRepeatItemType); }
    std::vector<std::string> RedTips() const { return testsupport::RedTipsOf(*tips, testsupport::TipLines::Made); }

    // The default line-up's heroes, owned at this level and experience; every hero row needs 10
    // experience a level up to level 10 and no museum level.
    std::vector<int32_t> Heroes(size_t count, int32_t level, int32_t exp) {
        testsupport::MakeManagers<HeroSystem, CardSetSystem, MuseumSystem, TaskSystem, BattlePassSystem>(
            *panels.root());
        // Fills the model from an empty player message. Energy is set again afterwards so that the
        // balance starts at 100 whatever the filling did, and the heroes and the card set are put
        // in after it for the same reason.
        players->m_player->Init(std::make_shared<SprotoType::player::Player>(), *config);
        items->SetItemCount(kEnergy, 100);
        std::vector<int32_t> ids;
        for (size_t i = 0; i < count && i < config->Hero.size(); ++i) {
            table::HeroDefine& row = config->Hero[i];
            row.LevelMax = 10;
            // Ten equal entries, one for each level, with the entry for level L at index L - 1.
            row.Exp.assign(10, 10);
            row.UpgradeNeedMuseumLv.assign(10, 0);
            ids.push_back(row.id);
            players->m_player->m_heroes[row.id] = std::make_shared<HeroModel>(*config, row.id, level, exp, 1, 0);
        }
        // The order of the ids matters: the first one is the main hero, who gets the full
        // experience, and those after it get a share.
        players->m_player->m_card_set[CardSetType::Default] =
            std::make_shared<CardSetModel>(1, ids, std::vector<int32_t>{});
        return ids;
    }
    table::HeroDefine& HeroRow(int32_t id) {
        for (auto& row : config->Hero)
            if (row.id == id) return row;
        return config->Hero.front();
    }
    const HeroModel& Hero(int32_t id) { return *players->m_player->m_heroes.at(id); }
    // A won PvP battle that gives the line-up this hero experience.
    End* OpenWithHeroExp(int32_t exp) {
        // The battle is not ended through Finish here; the win is told by gameState 1 in the
        // arguments.
        LoadAs(BattleType::Pvp);
        return Open(BattleType::Pvp, [exp](BattleEndArgs& end) {
            end.gameState = 1;
            end.heroExp = exp;
        });
    }
    // The left button group appears when the result sequence is through, so the tests take it as
    // the sign that nothing is holding the sequence any more.
    bool ButtonsOn() const { return panels.IsActive("BattleEnd/LeftButtonGo"); }
    // Frames until the sequence gives the buttons (the player's card takes 2.5 s when energy was
    // spent).
    void Settle() {
        // The bound of 200 frames of 50 ms is 10 s, well above the 2.5 s of the player's card.
        // Running into it raises no error here, so the caller checks the buttons or what depends
        // on them.
        for (int i = 0; i < 200 && !ButtonsOn(); ++i) panels.Step();
    }

    // Shortcuts to the managers made on the panels' root in the constructor; the kit does not own
    // them through these pointers.
    LuaManager* lua = nullptr;
    PveSystem* pve = nullptr;
    ItemSystem* items = nullptr;
    // The set-up of the loaded battle, kept so that a test can still change its Mode or type after
    // loading. Row reads its Mode, so it needs a battle to be loaded first.
    std::shared_ptr<BattleInfo> info;
};

// The arguments of BaseGems are wave, reward and number of waves: 5 of 10 waves at 20 give 20 * 25
// / 100 = 5, and all ten give the full 20. Zero waves must give 0 and not a division by zero.
// GemsUnderCap takes the reward, today's count and the cap: 30 at 40 of 50 leaves 10, and at 70 of
// 50 the difference of -20 is raised to 0.
TEST(ResultRules, CampaignCrystalsGrowWithTheSquareOfTheWaveAndTheCapNeverTakesAway) {
    EXPECT_EQ(End::BaseGems(5, 20, 10), 5);
    EXPECT_EQ(End::BaseGems(10, 20, 10), 20);
    EXPECT_EQ(End::BaseGems(3, 7, 0), 0) << "a row without waves";
    EXPECT_EQ(End::GemsUnderCap(30, 40, 50), 10);
    EXPECT_EQ(End::GemsUnderCap(30, 50, 50), 0);
    EXPECT_EQ(End::GemsUnderCap(30, 70, 50), 0) << "a cap that fell below today's count";
    EXPECT_EQ(End::GemsUnderCap(5, 0, 50), 5);
}

// The name holds the characters that would break a query: a raw & or = would start a parameter of
// its own and a # would cut the address off. The base address already has a query, so the values
// are joined on with & and not with a second question mark.
TEST(ResultScreen, TheStageVideoAddressCarriesThePlayerWithEveryValueEncoded) {
    ResultKit kit;
    PlayerModel& player = *kit.players->m_player;
    player.m_player_id = 1001;
    player.m_name = "Ann&x=1 #";
    player.m_headId = 5001;
    player.m_frameId = 6001;
    EXPECT_EQ(End::getVideoUrl("https://video.example.invalid/v?id=3"),
              "https://video.example.invalid/v?id=3&uid=1001&nickname=Ann%26x%3D1%20%23&icon=5001&iconframe=6001");
}

TEST(ResultScreen, AWonCampaignBattlePaysItsRepeatRewardUnderTheDailyCapAndShowsTodayOfTheCap) {
    for (bool atCap : {false, true}) {
        SCOPED_TRACE(atCap ? "today's crystals at the cap" : "below the cap");
        ResultKit kit;
        kit.LoadAs(BattleType::Pve);
        table::CheckPointDefine& row = kit.Row();
        row.Reward_repeat = 20;
        // At a rate of 1 the bonus for full life leaves the amount alone, so the 20 of the row can
        // be expected exactly.
        kit.config->Common.front().PveFullHpRewardRate = 1.0f;
        kit.Win();
        const int32_t cap = kit.players->GetDailyoGemUpperLimit();
        // The case below the cap needs room for the whole reward; with a cap of 20 or less the two
        // cases would no longer test different things.
        ASSERT_GT(cap, 20) << "the sample script's cap";
        const int32_t today = atCap ? cap : 0;
        // Today's count is set after the win and before the opening, because the screen reads it
        // and adds to it when it opens.
        kit.pve->GetGemToday = today;
        End* end = kit.Open(BattleType::Pve);
        ASSERT_NE(end, nullptr);
        const int32_t added = atCap ? 0 : 20;
        EXPECT_EQ(end->addedGems, added);
        EXPECT_EQ(kit.Crystals(), added);
        EXPECT_EQ(kit.pve->GetGemToday, today + added);
        EXPECT_EQ(end->GemGetToday->text(), "today " + std::to_string(today + added) + "/" + std::to_string(cap));
        EXPECT_EQ(end->GemGetToday->color, atCap ? engine::Color(1, 0, 0, 1) : engine::Color::white());
        // With nothing left under the cap the crystal item is hidden and not shown with a zero,
        // while the line with today's count stays and turns red.
        EXPECT_EQ(kit.panels.IsActive("BattleEnd/Rewards/GemsGo/Gems/GemsItem"), !atCap);
        // The cap holds back crystals but not the cost: the stage's energy is spent in both cases.
        EXPECT_EQ(kit.items->GetItemCount(kEnergy), 100 - row.UsePower);
    }
}

TEST(ResultScreen, AReplaySpendsAndPaysNothingAndEnergyFollowsTheKind) {
    struct Case {
        const char* what;
        BattleType type;
        bool replay;
        int32_t spent;         // -1: the check point's own UsePower
        bool refused = false;  // the server refused the battle's end
    };
    const std::vector<Case> cases = {
        {"a campaign replay", BattleType::Pve, true, 0},
        {"the endless ladder", BattleType::EndlessLadder, false, -2},
        {"a plain endless battle", BattleType::Endless, false, -1},
        {"a campaign end the server refused", BattleType::Pve, false, 0, true},
        {"an endless end the server refused", BattleType::Endless, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultKit kit;
        kit.LoadAs(c.type, c.replay);
        // The row's cost and the endless cost are given different values, 3 and 5, so that a
        // charge taken from the wrong table shows up in the balance.
        kit.Row().UsePower = 3;
        kit.config->Common.front().EndLessUsePower = 5;
        if (c.type == BattleType::Pve) kit.Win();
        kit.panels.sink().sent.clear();
        End* end = kit.Open(c.type, [&c](BattleEndArgs& args) { args.refused = c.refused; });
        // The negative values in the cases are codes: -1 stands for the row's 3 and -2 for the 5
        // of EndLessUsePower. Other values are amounts as they stand, here 0 for replays and
        // refused ends.
        const int32_t spent = c.spent == -1 ? 3 : c.spent == -2 ? 5 : c.spent;
        EXPECT_EQ(kit.items->GetItemCount(kEnergy), 100 - spent);
        // Account experience follows the energy spent, so a replay or a refused end, which spends
        // 0, gives 0 here as well.
        EXPECT_EQ(end->playerExp, spent * kit.config->GetCommon()->UsePowerExp);
        if (c.refused) {
            EXPECT_TRUE(kit.pve->PveStars.empty() && kit.pve->PveCups.empty()) << "no progress from a refused end";
            const auto* rows = kit.players->m_player ? &kit.players->m_player->m_check_points : nullptr;
            // Progress is looked up by the row's Level and not by its id. An entry under that key
            // would mean that the refused win had been recorded.
            EXPECT_TRUE(!rows || rows->find(kit.Row().Level) == rows->end());
        }
        if (c.replay || c.refused) {
            EXPECT_EQ(kit.Crystals(), 0);
            EXPECT_EQ(end->addedGems, 0);
            EXPECT_EQ(end->heroExp, 0);
        }
    }
}

TEST(ResultScreen, AWonClimbingLevelWithAttemptsGoesToTheNextLevelAndRestartWithoutEnergyOnlyTips) {
    {
        // This kit lives in its own scope so that it is gone before the second one makes its
        // managers, which are reached through static Instance pointers.
        ResultKit kit;
        kit.LoadAs(BattleType::ClimbingTower);
        // The lower digits make this tower level 1, which the click below hands on as climbId. The
        // table must hold more than one level, or there would be no next one to offer.
        kit.info->Mode = 900001;
        kit.pve->ClimbingTower = std::make_shared<SprotoType::player::ClimbingTower>();
        kit.pve->ClimbingTower->count(2);
        kit.Win();
        ASSERT_GT(kit.config->ClimbingTower.size(), 1u);
        kit.Open(BattleType::ClimbingTower);
        EXPECT_EQ(kit.panels.TextOf("BattleEnd/Bottom/Content/RestartButton/Text"), "next");
        // Enables the buttons at once, so that the test need not step through the reward sequence
        // before it clicks.
        kit.panels.ui().GetUI<End>(UIPanel::BattleEnd)->SetButtonsEnable(true);
        // The recorder's list is static and still holds what was opened earlier; cleared here, it
        // holds just what the click opens.
        testsupport::OpenRecorder::opened.clear();
        ASSERT_TRUE(kit.panels.Click("BattleEnd/Bottom/Content/RestartButton"));
        const auto opens = BattleScreenKit::OpensOf(UIPanel::ScenesLoad);
        ASSERT_EQ(opens.size(), 1u);
        ScenesLoadArgs leave;
        std::string why;
        // The panel was opened with positional arguments. They are turned back into the struct to
        // read the fields by name, and `why` carries the reason if they do not fit.
        ASSERT_TRUE(panelargs::FromPositions(opens[0], leave, why)) << why;
        EXPECT_TRUE(leave.nextLevel);
        EXPECT_EQ(leave.climbId, 1);
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
    }
    ResultKit kit;
    kit.LoadAs(BattleType::Pve);
    kit.Row().UsePower = 6;
    kit.Open(BattleType::Pve);
    // Set after the opening so that whatever the opening spends does not matter. 5 against a cost
    // of 6 is one short, which gives the tip, keeps the screen open and sends nothing.
    kit.items->SetItemCount(kEnergy, 5);
    kit.panels.ui().GetUI<End>(UIPanel::BattleEnd)->SetButtonsEnable(true);
    kit.panels.sink().sent.clear();
    ASSERT_TRUE(kit.panels.Click("BattleEnd/Bottom/Content/RestartButton"));
    EXPECT_EQ(kit.RedTips(), std::vector<std::string>{"no energy"});
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleEnd));
    EXPECT_TRUE(kit.panels.sink().sent.empty()) << "no restart";
    kit.panels.BackKey();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::BattleEnd)) << "the back key does nothing";
}

TEST(ResultScreen, AnOpenWithoutABattleTypeShowsNothingAndTheOpenerGoesOn) {
    ResultKit kit;
    kit.LoadAs(BattleType::Pve);
    // A type outside the known ones. The panel must close or stay closed without taking the battle
    // screen down with it, so the opener's flow is not cut off.
    kit.panels.Open(BattleEndArgs{.type = static_cast<BattleType>(77), .battle = &kit.Own()});
    kit.panels.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::BattleEnd));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Battle));
}

TEST(ResultScreen, ADailyZoneGivesItsPlaysHeroExperienceSpendsThePlaysEnergyAndOffersARestartWhilePlaysAreLeft) {
    struct Case {
        const char* what;
        bool won, stored;
        int32_t playedToday;  // -1: all of the day's plays
        bool restart;
        table::DailyMode kind = table::DailyMode::DailyModeA;
    };
    const std::vector<Case> cases = {
        {"a win with plays left", true, true, 1, true},
        {"a win with the day's plays used", true, true, -1, false},
        {"a loss", false, true, -1, true},
        {"no stored start", false, false, 0, false},
        {"a win in a zone of no grades", true, true, 1, true, table::DailyMode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultKit kit;
        auto* zones = kit.panels.root()->AddComponent<DailyInstanceZoneSystem>();
        table::DailyInstanceZoneDefine* zone = nullptr;
        // Takes the first zone of this kind; the grade below is then looked up by that zone's
        // DailyPlayMode, so that the two belong together.
        for (auto& row : kit.config->DailyInstanceZone)
            if (row.Config == table::DailyMode::DailyModeA && !zone) zone = &row;
        ASSERT_NE(zone, nullptr) << "the sample has a zone of grades";
        const table::DailyModeADefine* grade = nullptr;
        for (auto& row : kit.config->DailyModeA)
            if (row.DailyPlayMode == zone->DailyPlayMode && !grade) {
                row.HeroExp = {10, 20, 30};
                grade = &row;
            }
        ASSERT_NE(grade, nullptr);
        zone->UsePower = {4, 6, 8};
        // Changed after the grade was found, so the case without grades still has a matching grade
        // row and shows that the screen goes by the zone's kind and not by the row being there.
        zone->Config = c.kind;
        kit.LoadAs(BattleType::DailyZone);
        c.won ? kit.Win() : kit.Lose();
        auto data = std::make_shared<DailyInstanceZoneSystem::OneDailyData>();
        data->DailyZoneId = zone->id;
        data->Grade = grade->Grade;
        // One play goes with the second entry of each list: 20 of {10, 20, 30} for hero experience
        // and 6 of {4, 6, 8} for energy.
        data->PlayTimes = 1;
        zones->CurDailyData(data);
        // The stored start request is what a restart would send again. Without it no restart is
        // offered, even with no play of the day used.
        if (c.stored) zones->instanceZoneBattleStartReq.emplace();
        DailyInstanceZoneSystem::DailyEventData today;
        today.id = zone->id;
        // The count of the day decides about a restart after a win. After a loss the restart stays
        // on offer even with the count at the total.
        today.playTimes = c.playedToday < 0 ? zones->GetDailyTotalTimes(zone->id) : c.playedToday;
        zones->DailyEventDataList.push_back(today);
        // The same reward is passed in each case, so a hidden loot group means that the screen
        // held it back and not that there was nothing to show.
        End* end = kit.Open(BattleType::DailyZone, [](BattleEndArgs& args) { args.items = {ItemModel(5, 30)}; });
        ASSERT_NE(end, nullptr);
        const bool modeA = c.kind == table::DailyMode::DailyModeA;
        EXPECT_EQ(end->heroExp, c.won && modeA ? 20 : 0);
        EXPECT_EQ(kit.panels.IsActive("BattleEnd/Rewards/LootGo"), c.won && modeA)
            << "only a zone of grades hands over its rewards";
        // Energy is spent on a win in a zone without grades too; the zone's kind decides about the
        // rewards and not about the cost.
        EXPECT_EQ(kit.items->GetItemCount(kEnergy), 100 - (c.won ? 6 : 0));
        kit.Settle();
        EXPECT_EQ(kit.panels.IsActive("BattleEnd/Bottom/Content/RestartButton"), c.restart);
    }
}

namespace S = SprotoType;

// Builds one row of the replay list. The time also makes the name, the uid and the log id, so 300
// gives p300, 300 and log300, and a test can tell from any one field which row it is looking at.
// The version is compared with the client's before a replay is played.
std::shared_ptr<S::pvp::PveRank> RankRow(int64_t ts, std::string version) {
    auto log = std::make_shared<S::battle::BattleLog>();
    log->version(std::move(version));
    log->log_id("log" + std::to_string(ts));
    auto player = std::make_shared<S::player::BasicPlayer>();
    player->name("p" + std::to_string(ts));
    player->uid(ts);
    auto rank = std::make_shared<S::pvp::PveRank>();
    rank->ts(ts);
    rank->player(player);
    rank->battle_log(log);
    return rank;
}

TEST(ResultReplayList, OneRequestPerOpeningAndALateReplyListsTheRunsNewestFirstWithTheNewestSelected) {
    ResultKit kit;
    kit.LoadAs(BattleType::Pve);
    kit.Win();
    kit.Open(BattleType::Pve);
    kit.panels.ui().GetUI<End>(UIPanel::BattleEnd)->SetButtonsEnable(true);
    kit.panels.sink().sent.clear();
    const auto rankRequests = [&] {
        int n = 0;
        for (const auto& sent : kit.panels.sink().sent) n += sent.tag == S::GetPveRank::Tag ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(kit.panels.Click("BattleEnd/LeftButtonGo/ReplayList/Button_Replay"));
    // The second click comes while the reply is still outstanding and must not send the request
    // again.
    ASSERT_TRUE(kit.panels.Click("BattleEnd/LeftButtonGo/ReplayList/Button_Replay"));
    EXPECT_EQ(rankRequests(), 1);
    EXPECT_TRUE(kit.panels.IsActive("BattleEnd/Obj_Replay"));
    // The reply, late: the list is still filled for the stage asked for.
    const int32_t stage = kit.info->Mode % 100000;
    // The click has left a callback that waits for the ranks to load; without it the late reply
    // would have nobody to tell.
    ASSERT_TRUE(kit.pve->m_action_on_rank_load);
    auto reply = std::make_shared<S::GetPveRank::response>();
    const std::string current = Setting::RepVersion();
    // Given out of order on purpose, so that the list has to sort them, and with the newest one of
    // another version.
    reply->mutable_rank_player() = {RankRow(100, current), RankRow(300, "other-version"), RankRow(200, current)};
    // The callback gets the stage number alone, so the reply has to be in the cache under that
    // number before it is called.
    kit.pve->m_ranks.insert({stage, reply});
    kit.pve->m_action_on_rank_load(stage);
    std::vector<int64_t> times;
    engine::GameObject* rows = kit.panels.Find("BattleEnd/Obj_Replay/VideoParent");
    ASSERT_NE(rows, nullptr);
    // Children that are hidden or have no PveRank component are passed over; what is left is the
    // visible rows from top to bottom.
    for (int32_t i = 0; i < rows->transform()->childCount(); ++i)
        if (auto* r = rows->transform()->GetChild(i)->gameObject()->GetComponent<PveRank>();
            r && r->gameObject()->activeSelf())
            times.push_back(r->m_rank->ts());
    EXPECT_EQ(times, (std::vector<int64_t>{300, 200, 100}));
    kit.panels.Step();
    // The newest, of another version: its replay is greyed and only tips.
    auto* mail = kit.panels.Find("BattleEnd/Obj_Replay/ReportVideoButton")->GetComponent<MailTo>();
    EXPECT_EQ(mail->Type, MailType::ReportVideo);
    // The report button carries the name, time and log id of the selected row, so these values
    // also prove that the newest row was selected without a click.
    EXPECT_EQ(mail->m_args, (std::vector<MailValue>{"p300", int64_t{300}, "log300"}));
    kit.panels.sink().sent.clear();
    ASSERT_TRUE(kit.panels.Click("BattleEnd/Obj_Replay/ReplayVideoButton"));
    EXPECT_EQ(kit.RedTips().back(), Corvane::UILocalize::Get("Battle_Error_Version_Video"));
    EXPECT_TRUE(kit.panels.sink().sent.empty());
}

TEST(ResultReplayList, AnEmptyListShowsThatThereIsNone) {
    ResultKit kit;
    kit.LoadAs(BattleType::Pve);
    kit.Win();
    // The empty reply is cached under the stage before the screen opens, so the click finds it
    // there and needs no request.
    kit.pve->m_ranks.insert({kit.info->Mode % 100000, std::make_shared<S::GetPveRank::response>()});
    End* end = kit.Open(BattleType::Pve);
    end->SetButtonsEnable(true);
    kit.panels.sink().sent.clear();
    ASSERT_TRUE(kit.panels.Click("BattleEnd/LeftButtonGo/ReplayList/Button_Replay"));
    EXPECT_TRUE(end->IsInitVideo);
    EXPECT_TRUE(kit.panels.IsActive("BattleEnd/Obj_Replay/Obj_None"));
    EXPECT_FALSE(kit.panels.IsActive("BattleEnd/Obj_Replay/VideoParent"));
    EXPECT_TRUE(kit.panels.sink().sent.empty()) << "the cached list";
}

TEST(ResultRules, ASlowBarKeepsTheFractionOfEachFrame) {
    float carry = 0;
    int32_t moved = 0;
    // Each frame moves 10 * 0.05 = 0.5 points. Cut to whole numbers that would be 0 every time;
    // the carry keeps the half, so every second frame moves one point and 20 frames move 10.
    for (int i = 0; i < 20; ++i) moved += BattleEndHeroExp::Advance(10, 0.05f, carry);
    EXPECT_EQ(moved, 10) << "half a point a frame still fills ten points in a second";
}

TEST(ResultSequence, TheMainHeroBarAddsItsExperienceLevelByLevelOrSaysWhyNot) {
    struct Case {
        const char* what;
        int32_t level;
        int32_t needMuseum;  // the museum level the hero's current level needs
        const char* lockText;
        int32_t levelAfter, expAfter, marks;
    };
    // 20 experience from level 1 with 5 held and 10 needed a level: two levels, 5 left over; at
    // 50 ms frames the bar moves half a point a frame.
    const std::vector<Case> cases = {
        {"at the last level", 10, 0, "no exp", 10, 5, 0},
        {"held back by the museum", 1, 3, "museum 3", 1, 5, 0},
        {"two levels", 1, 0, nullptr, 3, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultKit kit;
        kit.panels.SetTexts({{"UI_NoExp", "no exp"}, {"Star_Insufficient1", "museum {0}"}});
        const int32_t id = kit.Heroes(1, c.level, 5).front();
        testsupport::GiveBattlePass(*BattlePassSystem::Instance, *kit.config);
        // The entry of the hero's current level holds what it needs to leave that level. With 3
        // needed at level 1 the bar is locked and the experience stays at 5.
        kit.HeroRow(id).UpgradeNeedMuseumLv[static_cast<size_t>(c.level) - 1] = c.needMuseum;
        End* end = kit.OpenWithHeroExp(20);
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero"));
        // The hero's picture and its one star, as a mark and as a clone of the star.
        EXPECT_EQ(end->MainHeroExp->HeroIcon->spriteName(), kit.HeroRow(id).Icon);
        EXPECT_TRUE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero/StarMarks/Mark0"));
        EXPECT_FALSE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero/StarMarks/Mark1"));
        EXPECT_TRUE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero/Stars/Star"));
        EXPECT_EQ(kit.panels.Find("BattleEnd/HeroExp/Main/Hero/Stars")->transform()->childCount(), 1);
        // Stops at whichever comes first: the level-up screen where levels were gained, or the
        // buttons where the bar was locked.
        for (int i = 0; i < 200 && !UIManager::IsOpened(UIPanel::ShowHeroUp) && !kit.ButtonsOn(); ++i)
            kit.panels.Step();
        EXPECT_EQ(kit.Hero(id).m_level, c.levelAfter);
        EXPECT_EQ(kit.Hero(id).m_exp, c.expAfter);
        EXPECT_EQ(end->MainHeroExp->boundariesPassed, c.marks);
        const auto ups = BattleScreenKit::OpensOf(UIPanel::ShowHeroUp);
        if (c.lockText) {
            EXPECT_EQ(kit.panels.TextOf("BattleEnd/HeroExp/Main/Hero/Lock"), c.lockText);
            EXPECT_TRUE(ups.empty());
            EXPECT_TRUE(testsupport::PassPoints(*BattlePassSystem::Instance).empty()) << "no level gained";
            EXPECT_TRUE(kit.ButtonsOn());
            continue;
        }
        ASSERT_EQ(ups.size(), 1u);
        // The level-up screen is opened once for the whole gain, with the level before and the
        // level after, and not once for each level.
        EXPECT_EQ(std::any_cast<int32_t>(ups[0].at(1)), 1);
        EXPECT_EQ(std::any_cast<int32_t>(ups[0].at(2)), 3);
        EXPECT_EQ(kit.panels.TextOf("BattleEnd/HeroExp/Main/Hero/Exp/Value"), "5/10");
        const auto daily = testsupport::DailyPointsSent(kit.panels.sink().sent);
        EXPECT_NE(std::find(daily.begin(), daily.end(), testsupport::DailyPoint(14, 2)), daily.end());
        // The points are booked in one entry for both levels gained, to match the daily message
        // checked above.
        EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance), std::vector<std::string>{"daily 14: 2"});
        EXPECT_FALSE(kit.ButtonsOn()) << "the sequence waits while the level-up shows";
        // The recorder does not close by itself, and the sequence goes on once the screen is gone.
        UIManager::Close(UIPanel::ShowHeroUp);
        for (int i = 0; i < 40 && !kit.ButtonsOn(); ++i) kit.panels.Step();
        EXPECT_TRUE(kit.ButtonsOn());
    }
}

TEST(ResultSequence, FurtherHeroesGetTheirShareAndNoExperienceSkipsTheBars) {
    {
        ResultKit kit;
        const std::vector<int32_t> ids = kit.Heroes(2, 1, 0);
        ASSERT_EQ(ids.size(), 2u);
        // With 1000 needed a level nobody levels up, so no level-up screen opens to hold the
        // buttons.
        for (int32_t id : ids) kit.HeroRow(id).Exp.assign(10, 1000);
        kit.config->Common.front().GodTowerExpRatio = 50;
        End* end = kit.OpenWithHeroExp(25);
        // The main hero has a bar of his own and is not in this list, so two heroes leave one
        // entry.
        ASSERT_EQ(end->godTowerExpList.size(), 1u);
        for (int i = 0; i < 200 && !kit.ButtonsOn(); ++i) kit.panels.Step();
        EXPECT_TRUE(kit.ButtonsOn());
        EXPECT_EQ(kit.Hero(ids[0]).m_exp, 25);
        // A ratio of 50 makes 25 * 50 / 100 = 12.5, which is cut to 12.
        EXPECT_EQ(kit.Hero(ids[1]).m_exp, 12);
    }
    ResultKit kit;
    const int32_t id = kit.Heroes(1, 1, 5).front();
    kit.OpenWithHeroExp(0);
    EXPECT_FALSE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero"));
    kit.panels.StepSeconds(2.5);
    EXPECT_FALSE(kit.panels.IsActive("BattleEnd/HeroExp/Main/Hero"));
    kit.Settle();
    EXPECT_TRUE(kit.ButtonsOn()) << "after the player's card, straight to the rewards and the buttons";
    EXPECT_EQ(kit.Hero(id).m_exp, 5);
}

// The campaign's tutorial stage won for the first time reports its attribution event (with the
// stage clear) on an attribution channel; on another channel nothing is reported.
TEST(ResultScreen, TheTutorialStageReportsItsAttributionEventOnAnAttributionChannelOnly) {
    // The channel is a global setting; it is kept here to be put back after the loop for the tests
    // that run later.
    const ChannelType was = Setting::ChannelType;
    for (const ChannelType channel : {ChannelType::Japan_Android, static_cast<ChannelType>(1)}) {
        SCOPED_TRACE(static_cast<int32_t>(channel));
        Setting::ChannelType = channel;
        // The tutorial stage: the first campaign stage's row under the tutorial's id.
        ResultKit kit([](table::Config& config) {
            const table::CheckPointDefine* first = config.GetCheckPointByid(1011);
            ASSERT_NE(first, nullptr);
            // Copied before the push_back, which may move the rows and leave `first` pointing at
            // freed memory.
            table::CheckPointDefine tutorial = *first;
            tutorial.id = 31;
            config.CheckPoint.push_back(tutorial);
            // The rows moved: their index is made again.
            config._CheckPointByid.clear();
            for (table::CheckPointDefine& row : config.CheckPoint) config._CheckPointByid.emplace(row.id, &row);
        });
        auto* flyer = kit.panels.root()->AddComponent<AppsFlyerHandle>();
        kit.LoadAs(BattleType::Pve);
        // Swaps the lower five digits and keeps the rest of Mode: one that ends in 01011 ends in
        // 00031 afterwards.
        kit.info->Mode += 31 - kit.info->Mode % 100000;
        // Row falls back to the first row when the id is unknown, so this makes sure that the
        // added row was really found.
        ASSERT_EQ(kit.Row().id, 31);
        kit.Win();
        kit.Open(BattleType::Pve);
        const std::vector<std::string> expected =
            channel == ChannelType::Japan_Android ? std::vector<std::string>{"af_tutorial_completion", "af_clear_stage"}
                                                  : std::vector<std::string>{};
        EXPECT_EQ(flyer->events, expected);
    }
    Setting::ChannelType = was;
}

// A won campaign battle's energy becomes account experience: the player's card slides in, the
// museum is credited it once, and the rest of the sequence waits for the card.
TEST(ResultSequence, ThePlayersCardCreditsTheAccountExperienceBeforeTheButtons) {
    ResultKit kit;
    auto* museum = kit.panels.root()->AddComponent<MuseumSystem>();
    auto record = std::make_shared<SprotoType::player::Museum>();
    record->level(1);
    record->exp(0);
    museum->museum = record;
    std::vector<int32_t> credits;
    base::Subscription credited = museum->onAddExp.Subscribe([&](int32_t exp) { credits.push_back(exp); });
    kit.LoadAs(BattleType::Pve);
    kit.Row().UsePower = 3;
    kit.config->Common.front().UsePowerExp = 5;
    kit.Win();
    ASSERT_NE(kit.Open(BattleType::Pve), nullptr);
    EXPECT_TRUE(kit.panels.IsActive("BattleEnd/PlayerExpBar"));
    kit.panels.StepSeconds(2.0);
    // 3 energy at 5 experience each make 15. They are credited while the card is still showing, in
    // a single call; the last check of the list would catch a second one.
    EXPECT_EQ(credits, std::vector<int32_t>{15});
    EXPECT_FALSE(kit.ButtonsOn()) << "the card's 2.5 s";
    kit.panels.StepSeconds(1.0);
    EXPECT_TRUE(kit.ButtonsOn());
    kit.panels.StepSeconds(1.0);
    EXPECT_FALSE(kit.panels.IsActive("BattleEnd/PlayerExpBar")) << "gone after its slide";
    EXPECT_EQ(credits, std::vector<int32_t>{15});
}

// A chest among the rewards, as a campaign end lists it and as a won PvP battle hands its one chest:
// the buttons wait for the chest screen, which the sequence opens at its end; the chest's contents
// are credited once, when the player takes them, and then the buttons come.
TEST(ResultSequence, AChestHoldsTheButtonsUntilTheChestScreenCallsBack) {
    for (const BattleType type : {BattleType::Pve, BattleType::Pvp}) {
        SCOPED_TRACE(static_cast<int32_t>(type));
        ResultKit kit;
        const table::ItemDefine* box = nullptr;
        for (const table::ItemDefine& row : kit.config->Item)
            if (static_cast<ItemType>(row.item_type) == ItemType::Chest) box = box ? box : &row;
        ASSERT_NE(box, nullptr) << "the sample has a chest row";
        // The chest holds the campaign's own crystal item, so its credit can be read from the same
        // balance.
        const int32_t inside = kit.config->GetCommon()->PveRepeatItemType;
        const ::Chest chest{box->id, {ItemModel(inside, 7)}};
        if (type == BattleType::Pve) {
            kit.LoadAs(type);
            kit.Win();
        } else {
            kit.LoadPvpPair();
        }
        const int32_t before = kit.Crystals();
        kit.Open(type, [&](BattleEndArgs& args) {
            if (type == BattleType::Pve) {
                args.chests = {chest};
            } else {
                args.gameState = 1;
                args.chest = chest;
            }
        });
        for (int i = 0; i < 200 && !UIManager::IsOpened(UIPanel::Chest); ++i) kit.panels.Step();
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::Chest));
        EXPECT_FALSE(kit.ButtonsOn());
        // A campaign win may pay crystals of its own on opening, so the chest is measured from
        // here and not from the count before the screen opened.
        const int32_t beforeTaking = kit.Crystals();
        ASSERT_TRUE(kit.panels.Click("Chest/Model/Tap"));
        for (int i = 0; i < 100 && !kit.panels.IsActive("Chest/Window/ButtonOK"); ++i) kit.panels.Step();
        EXPECT_FALSE(kit.ButtonsOn()) << "still the chest screen's";
        ASSERT_TRUE(kit.panels.Click("Chest/Window/ButtonOK"));
        kit.panels.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::Chest));
        EXPECT_TRUE(kit.ButtonsOn());
        EXPECT_TRUE(kit.panels.IsActive("BattleEnd/ChestContentGo"));
        EXPECT_EQ(kit.Crystals(), beforeTaking + 7) << "credited when taken";
        EXPECT_GE(beforeTaking, before);
        // Gives the sequence further frames after the buttons came, so that a second credit would
        // have time to show.
        for (int i = 0; i < 20; ++i) kit.panels.Step();
        EXPECT_EQ(kit.Crystals(), beforeTaking + 7) << "and once";
    }
}

}  // namespace

namespace {

// A PvP result screen with the arena's crystals at 12 for every grade, PvP at 4 energy and 5
// rewarded wins a day; with `guide` the sample's first guide runs as the PvP guide, its row
// rewarding item 9001 x 3.
struct PvpResult {
    // The table changes go in through `adjust`, ahead of the indices. The guide has to be marked
    // as running before Open, because the screen claims its reward while opening.
    explicit PvpResult(bool guide = false)
        : kit([](table::Config& c) {
              for (table::ArenaDefine& grade : c.Arena) grade.Reward_repeat = {0, 12};
              c.Common.front().PVPUsePower = 4;
              c.Common.front().PvpDailyRewardTime = 5;
              if (!c.Guide.empty()) c.Guide.front().Rewards = {9001, 3};
          }) {
        kit.panels.SetTexts({{"PVP_Tip_Exp_limit", "{0}/{1}"}});
        EXPECT_FALSE(kit.config->Guide.empty()) << "the sample has guide rows";
        if (guide && !kit.config->Guide.empty()) {
            guideId = kit.config->Guide.front().id;
            kit.panels.root()->AddComponent<GuideManager>()->pvp_guide_id = guideId;
        }
        kit.LoadAs(BattleType::Pvp);
    }
    // Stays 0 when no guide was asked for or the sample has none, so the guide test checks it
    // before going on.
    int32_t guideId = 0;
    // State 1 is a win and 2 a loss. The outcome is told by the arguments alone; the battle itself
    // is not ended.
    End* Open(int32_t state, int32_t wins) {
        return kit.Open(BattleType::Pvp, [state, wins](BattleEndArgs& args) {
            args.gameState = state;
            args.dailyVictoryCount = wins;
        });
    }
    ResultKit kit;
};

}  // namespace

TEST(ResultScreen, APvpWinShowsTheDaysWinsUpToTheCapPaysTheArenaCrystalsAndSpendsItsEnergyAndALossNeither) {
    struct Case {
        const char* what;
        int32_t state, wins;
        std::string shown;  // the wins of the day as shown; empty: hidden
        bool red;
    };
    // The shown count is held at the cap: 7 wins read 5/5. Red means past the cap and not at it,
    // because the fifth win is still a rewarded one.
    const std::vector<Case> cases = {
        {"a win below the cap", 1, 3, "3/5", false},
        {"a win at the cap", 1, 5, "5/5", false},
        {"a win past the cap", 1, 7, "5/5", true},
        {"a loss", 2, 7, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PvpResult pvp;
        End* end = pvp.Open(c.state, c.wins);
        ASSERT_NE(end, nullptr);
        const bool won = c.state == 1;
        EXPECT_EQ(end->HasGetExpToday->gameObject()->activeSelf(), won);
        if (won) {
            EXPECT_EQ(end->HasGetExpToday->text(), c.shown);
            EXPECT_EQ(end->HasGetExpToday->color == engine::Color(1, 0, 0, 1), c.red);
        }
        // Crystals and energy follow the win and not the day's count, so the win past the cap also
        // pays 12 and costs 4.
        EXPECT_EQ(pvp.kit.Crystals(), won ? 12 : 0) << "the arena grade's crystals";
        EXPECT_EQ(pvp.kit.items->GetItemCount(kEnergy), 100 - (won ? 4 : 0));
    }
}

TEST(ResultScreen, WhileThePvpGuideRunsTheResultClaimsTheGuidesRewardAndShowsItAsTheTutorialChest) {
    PvpResult pvp(true);
    ASSERT_NE(pvp.guideId, 0);
    pvp.kit.panels.sink().sent.clear();
    End* end = pvp.Open(1, 0);
    ASSERT_NE(end, nullptr);
    std::vector<int64_t> claimed;
    for (const auto& sent : pvp.kit.panels.sink().sent)
        if (sent.tag == SprotoType::ReceiveGuideReward::Tag)
            claimed.push_back(SprotoType::ReceiveGuideReward::request(std::span<const uint8_t>(sent.bytes)).guide_id());
    // Comparing the whole list checks the guide's id and also that the claim was sent just once.
    EXPECT_EQ(claimed, std::vector<int64_t>{pvp.guideId});
    // The screen keeps the tutorial's chest among its arguments.
    const std::optional<::Chest>& chest = end->args.chest;
    ASSERT_TRUE(chest.has_value());
    EXPECT_EQ(chest->id, End::kTutorialChest);
    // The row's flat list {9001, 3} is read as a pair of item id and count, which makes one item.
    EXPECT_EQ(chest->items, std::vector<ItemModel>{ItemModel(9001, 3)});
}
