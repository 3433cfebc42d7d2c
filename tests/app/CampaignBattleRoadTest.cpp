// The client program's campaign battle after its start-up, in process: a booted client starts the
// first check point through the battle starter; the loading panel then the battle screen open, no
// logic frame runs before the screen's stepper, the automatic player plays the side to its
// result, and the side's set-up and recorded log, replayed through the facade from their byte
// form, end on the same state hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/CampaignBattleRoad.h"
#include "battle/convert/BattleConvert.h"
#include "battle/run/BattleRun.h"
#include "battle/session/BattleSystem.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattlePause.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/battle_log.h"
#include "support/screens/ScreenKit.h"
#include "tests/app/CampaignBattleSteps.h"

namespace {

TEST(CampaignBattleRoad, TheFirstCheckPointLoadsShowsPlaysToItsResultAndReplaysFromItsBytesToTheSameHash) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    clientapp::CampaignBattleRoad road;
    std::string why;
    ASSERT_TRUE(road.Start(why)) << why;
    std::vector<UIPanel> opened;
    ASSERT_TRUE(kit.StepUntil(
        [&] {
            road.AfterFrame();
            for (UIPanel panel : road.TakeOpened()) opened.push_back(panel);
            return road.Ended();
        },
        std::chrono::seconds(120)));
    const auto load = std::find(opened.begin(), opened.end(), UIPanel::BattleLoad);
    const auto screen = std::find(opened.begin(), opened.end(), UIPanel::Battle);
    ASSERT_NE(load, opened.end());
    ASSERT_NE(screen, opened.end());
    EXPECT_LT(load, screen);
    EXPECT_EQ(road.FrameAtScreen(), 0) << "no logic frame before the screen's stepper";

    const Battle& side = *road.Side();
    EXPECT_FALSE(side.EndLine().empty());
    const BattleInfo& live = *side.BattleInfo;
    const std::vector<uint8_t> bytes = BattleConvert::SerializeBattleInfo(live);
    auto replayed = BattleConvert::DeserializeBattleInfo(bytes, *ResManager::Config, &why);
    ASSERT_NE(replayed, nullptr) << why;
    // What the byte form leaves to the set-up (as the battle runner's replay fills it).
    replayed->Side = live.Side;
    replayed->Playerinfo = live.Playerinfo;
    replayed->UseDefenseAI = live.UseDefenseAI;
    replayed->PropList = live.PropList;
    replayed->IsReplay = true;
    BattleRun::SideSetup setup;
    setup.Info = std::shared_ptr<BattleInfo>(std::move(replayed));
    setup.Map = BattleScene::Latest()->OwnMap;
    auto run = BattleRun::Make(*ResManager::Config, setup);
    ASSERT_TRUE(run.Ok()) << run.Error();
    (*run)->RunToEnd(side.Frame() + 100);
    EXPECT_EQ((*run)->Frame(), side.Frame());
    EXPECT_EQ((*run)->StateHash(), side.StateHash());
    EXPECT_EQ((*run)->Result(), side.EndLine());
}

TEST(CampaignBattleRoad,
     TheAutomaticPlayersBattleSendsItsStartItsNewInputsItsEndAndItsStatisticsAndTheEndReplyComesBack) {
    testsupport::ScreenKit kit;
    clientapp::CampaignBattleRoad road;
    ASSERT_TRUE(apptest::BootAndStartCampaignBattle(kit, road));
    ASSERT_TRUE(apptest::StepRoadUntil(
        kit, road, [&] { return road.Ended(); }, std::chrono::seconds(120)));
    // The end reply's handler takes the one-shot flag (and opens no result screen for it).
    ASSERT_NE(PveSystem::Instance, nullptr);
    PveSystem::Instance->continueGame = true;
    ASSERT_TRUE(kit.StepUntil([&] { return !kit.RequestsOf(400).empty() && !PveSystem::Instance->continueGame; },
                              std::chrono::seconds(20)));
    std::vector<int> order;
    for (const auto& r : kit.RequestsOf())
        if ((r.tag >= 150 && r.tag <= 152) || r.tag == 400) order.push_back(r.tag);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), 150);
    EXPECT_EQ(order[order.size() - 2], 152);
    EXPECT_EQ(order.back(), 400);
    EXPECT_EQ(std::count(order.begin(), order.end(), 150), 1);
    EXPECT_EQ(std::count(order.begin(), order.end(), 152), 1);
    // Each upload carries only frames past the one before.
    const std::regex frame("frame_id:(\\d+);");
    int last = -1;
    const auto updates = kit.RequestsOf(151);
    ASSERT_FALSE(updates.empty());
    for (const auto& r : updates) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.text, m, frame)) << r.text;
        const int id = std::stoi(m[1]);
        EXPECT_GT(id, last) << r.text;
        last = id;
    }
    EXPECT_EQ(kit.AnswersOf(152).size(), 1u);
    // The automatic player played it.
    const auto end = kit.RequestsOf(152).front();
    EXPECT_NE(end.text.find("is_used_robot:1;"), std::string::npos) << end.text;
    const auto report = kit.RequestsOf(400).front();
    EXPECT_NE(report.text.find("battle_type:1;"), std::string::npos) << report.text;
    EXPECT_EQ(report.text.find("robot:"), std::string::npos) << report.text;
}

// The sample player's stored log of check point 1013 replayed: the battle loads as a replay, the
// real replay-load panel covers the run ahead to the log's first key and closes, and the replay
// sends nothing to the server.
TEST(CampaignBattleRoad, AStoredLogReplaysBehindTheReplayLoadPanelWithoutARequest) {
    testsupport::ScreenKit kit;
    kit.keepUnfinishedBattle = true;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    const PlayerModel* player = PlayerSystem::Instance->m_player.get();
    ASSERT_TRUE(player && player->m_unfinish_log);
    const SprotoType::battle::BattleLog log = *player->m_unfinish_log;
    ASSERT_TRUE(BattleSystem::Instance->ReplayBattle(log));
    ASSERT_TRUE(kit.StepUntil([] { return UIManager::IsOpened(UIPanel::BattleReplayLoad); }, std::chrono::seconds(30)));
    ASSERT_TRUE(
        kit.StepUntil([] { return !UIManager::IsOpened(UIPanel::BattleReplayLoad); }, std::chrono::seconds(60)));
    ASSERT_NE(BattleScene::Latest(), nullptr);
    const Battle& side = BattleScene::Latest()->Run->Side(0);
    EXPECT_TRUE(side.BattleInfo->IsReplay);
    EXPECT_EQ(side.BattleInfo->RandomSeed, log.random_seed());
    EXPECT_GT(side.Frame(), 0);
    for (const auto& r : kit.RequestsOf())
        EXPECT_FALSE(r.tag >= 150 && r.tag <= 152) << "a replay sends no battle request: " << r.text;
}

// A battle of this session kept by the server: the endless check point 1071 started, the pause
// panel's save and exit (1504, offered in endless battles) answered with the server's log; logged in again, the
// player's record from the server carries that battle, and the next fight offers it.
TEST(CampaignBattleRoad, ABattleSavedAndLeftIsOfferedAfterTheNextLogIn) {
    testsupport::ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    ASSERT_EQ(PlayerSystem::Instance->m_player->m_unfinish_log, nullptr);
    constexpr int32_t kEndless = 1071;
    ASSERT_TRUE(BattleSystem::Instance->StartBattlePve(*ResManager::Config->GetCheckPointByid(kEndless)));
    ASSERT_TRUE(
        kit.StepUntil([] { return UIManager::IsOpened(UIPanel::Battle) && !UIManager::IsOpened(UIPanel::BattleLoad); },
                      std::chrono::seconds(30)));
    ASSERT_TRUE(kit.StepUntilAnswered(150, 1));
    kit.Step(20);
    auto* screen = UIManager::Instance->GetUI<BattleController>(UIPanel::Battle);
    ASSERT_NE(screen, nullptr);
    screen->OptionButton->Press();
    screen->BattlePause->saveAndExitBtn->Press();
    ASSERT_TRUE(kit.StepUntilAnswered(1504, 1));
    ASSERT_TRUE(kit.StepUntil([] { return PlayerSystem::Instance->m_player->m_unfinish_log != nullptr; }));
    const int64_t seed = PlayerSystem::Instance->m_player->m_unfinish_log->random_seed();

    // Logged in again: the player as the server keeps it.
    const PlayerModel* before = PlayerSystem::Instance->m_player.get();
    bool loaded = false;
    AccountSystem::Instance->LoadPlay([&] { loaded = true; });
    ASSERT_TRUE(kit.StepUntil([&] { return loaded && PlayerSystem::Instance->m_player.get() != before; }));
    const PlayerModel& again = *PlayerSystem::Instance->m_player;
    ASSERT_NE(again.m_unfinish_log, nullptr);
    EXPECT_EQ(again.m_unfinish_log->random_seed(), seed);
    EXPECT_EQ(again.m_unfinish_pve_id, kEndless);
    UIManager::CloseAll();
    kit.Step();
    int ran = 0;
    BattleSystem::Instance->TryReconnectBattle([&] { ++ran; });
    kit.Step();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
    EXPECT_EQ(ran, 0) << "the fight waits for the answer";
}

}  // namespace
