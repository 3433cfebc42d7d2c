// A campaign battle's messages against the local test server over real TCP on 127.0.0.1: a log-in
// and the load of the sample player (data/sample/player/sample.json) with the sample tables, then
// the start, two input uploads and the end as the battle sessions send them; the server keeps the
// run as a battle log and answers the end with the rewards its template names. A sweep is
// answered by the player's record on the server.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattlePanelArgs.h"
#include "battle/session/BattleSystem.h"
#include "config/Config.h"
#include "core/LuaManager.h"
#include "core/ui/Tips.h"
#include "engine/ui/UIBuilder.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "player/CardSetSystem.h"
#include "player/HeroSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/RuneSystem.h"
#include "protocol/battle/campaign.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "support/GameServerConnection.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/PveConnectionFixture.h"
#include "tests/modes/PveSystemFixture.h"
#include "tests/net/login/AccountSupport.h"

namespace {

namespace S = SprotoType;

using pvetest::PveConnection;

TEST_F(PveConnection, ACampaignBattleIsStartedUploadedAndEndedAndTheServerKeepsItsLog) {
    LogInAndLoad();
    const int64_t uid = account->m_user_id;
    // The line-up manager's Default line-up of the sample player.
    cards->SetDefaultCardSet(
        std::make_shared<CardSetModel>(1, std::vector<int32_t>{1001}, std::vector<int32_t>{101, 201, 301, 401}));
    const table::CheckPointDefine* row = ResManager::Config->GetCheckPointByid(1011);
    ASSERT_NE(row, nullptr);
    // As the battle starter has it before its start request.
    battles->BattleInfo = std::make_shared<BattleInfo>();
    battles->m_check_point_battle = row;
    battles->m_battle_type = table::BattleType::Pve;

    pve->CSPveBattleStart(row->id, 4242, table::BattleType::Pve, nullptr, row->MapInfo);
    ASSERT_TRUE(StepUntil([&] { return !battles->BattleInfo->LogID.empty(); })) << "the start reply's log id";
    const std::string logId = battles->BattleInfo->LogID;

    // Two uploads as the recorder makes them: each the frames after the last one sent.
    BattleRecord::InputLog log;
    log[10] = {BattleRecord::Input{InputType::BuildingTower, {3, 4, 10101}}};
    log[25] = {BattleRecord::Input{InputType::MoveHero, {5, 6}}};
    pve->CSPveBattleUpdate(30, BattleRequests::UpdateInputs(log, -1));
    log[40] = {BattleRecord::Input{InputType::SpawnWave, {}}};
    pve->CSPveBattleUpdate(45, BattleRequests::UpdateInputs(log, 30));
    pve->CSPveBattleEnd(row->id, true, 900, "win-result", 3, true, false);

    ASSERT_TRUE(StepUntil([&] { return End() && End()->opens.size() == 1; })) << "the end reply opens the end panel";
    const BattleEndArgs end = testsupport::OpenedArgs<BattleEndArgs>(End()->opens[0]);
    EXPECT_EQ(end.type, table::BattleType::Pve);
    EXPECT_EQ(end.items, (std::vector<ItemModel>{ItemModel(5, 100), ItemModel(1, 5)}))
        << "the rewards the sample template names for check point 1011";
    ASSERT_EQ(end.chests.size(), 1u);
    EXPECT_EQ(end.statues, std::vector<int64_t>{1});

    const auto logs = srv->Battles().Logs(uid);
    ASSERT_EQ(logs.size(), 1u);
    const S::battle::BattleLog& kept = logs[0];
    EXPECT_EQ(kept.log_id(), logId);
    EXPECT_EQ(kept.random_seed(), 4242);
    EXPECT_EQ(kept.map_id(), "map1011b.Text") << "level 101's map: map1011 with the javelin wolves";
    EXPECT_EQ(kept.mode(), 101011);
    EXPECT_EQ(kept.towers(), (std::vector<int64_t>{10101, 20101, 30101, 40101}));
    ASSERT_EQ(kept.heros().size(), 1u);
    EXPECT_EQ(kept.heros()[0]->id(), 1001);
    EXPECT_EQ(kept.heros()[0]->level(), 10);
    std::vector<int64_t> frames;
    for (const auto& [frame, input] : kept.inputs()) frames.push_back(frame);
    EXPECT_EQ(frames, (std::vector<int64_t>{10, 25, 40})) << "both uploads";
    EXPECT_EQ(kept.inputs().at(10)->one_input()[0]->args(), (std::vector<int64_t>{3, 4, 10101}));
    EXPECT_EQ(kept.result(), "win-result");
    EXPECT_EQ(kept.score(), 900);
    EXPECT_FALSE(srv->Battles().InProgress(uid)) << "the end closes the run";

    std::vector<int> tags;
    for (const auto& r : srv->RequestsOf(srv->Requests().back().sid))
        if (r.tag >= 150 && r.tag <= 154) tags.push_back(r.tag);
    EXPECT_EQ(tags, (std::vector<int>{150, 151, 151, 152}));
}

TEST_F(PveConnection, ASweepIsRefusedForADifficultyTheRecordHasNotWon) {
    LogInAndLoad();
    // As the prepare window sends it: level 101 is won at difficulty 3 in the sample record.
    NetManager::Instance->Send(S::PveBattleSweep::request({.pve_level = 101, .diffculty_level = 4}));
    ASSERT_TRUE(StepUntil([&] { return RedTipShown("Sweep refused"); }));
    EXPECT_TRUE(views.sweepCodes.empty());
    NetManager::Instance->Send(S::PveBattleSweep::request({.pve_level = 101, .diffculty_level = 2}));
    ASSERT_TRUE(StepUntil([&] { return views.sweepCodes.size() == 1; }));
    EXPECT_EQ(views.sweepCodes[0], 0);
    ASSERT_EQ(views.lastSweep.items().size(), 1u) << "the rewards the sample template names for level 101";
    EXPECT_EQ(views.lastSweep.items()[0]->count(), 50);
}

}  // namespace
