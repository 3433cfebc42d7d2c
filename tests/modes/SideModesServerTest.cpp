// The invasions, the climbing tower and the card dungeon against the local test server, on a whole
// client booted to Finished with the sample player: an invasion the server puts on the player
// arrives, merges its map with the pushed limits, and a limit bought off is gone from the stored
// record too; a dungeon start the server refuses shows it; a climb won on a new floor leaves the
// client's tower and the server's equal; a won boss invasion brings the boss chest, and a dungeon
// run takes an attempt on both sides and joins the dungeon's rank list.
#include <gtest/gtest.h>
#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "battle/session/BattleSystem.h"
#include "battle/sim/map/MapInfo.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/dungeon.h"
#include "protocol/battle/invasion.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "server/BattleStore.h"
#include "server/InvadeAnswers.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/modes/ServerReload.h"

namespace {

namespace S = SprotoType;
using modestest::Reload;
using testsupport::ScreenKit;

std::vector<int64_t> TableLimits(const MapInfo& map) {
    std::vector<int64_t> ids;
    auto it = map.MapLimitInfos.LimitDataDic.find(EnumLimitType::ConfigTableLimit);
    if (it != map.MapLimitInfos.LimitDataDic.end())
        for (Fix64 id : it->second.LimitPara) ids.push_back(static_cast<int64_t>(id));
    return ids;
}

bool RootRedTipShown(const std::string& text) {
    return std::ranges::count(testsupport::RootRedTips(testsupport::TipLines::Made), text) > 0;
}

TEST(SideModesServer, AnInvasionTheServerSetsMergesItsLimitsAndABoughtOffLimitIsGoneAfterAReload) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    const int64_t uid = AccountSystem::Instance->m_user_id;
    // The sample record's invasion waited for the campaign map, whose build applied it.
    ASSERT_TRUE(pve.m_loaded_map);
    EXPECT_EQ(pve.invadeInfo, nullptr);
    EXPECT_EQ(pve.m_invade_pve_id, 1012);
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    EXPECT_EQ(TableLimits(*pve.m_invade_map), std::vector<int64_t>{1002});

    auto invasion = S::player::InvadeBattleInfo(S::player::InvadeBattleInfo::Values{
        .cur_count = 2, .map_level_id = 1012, .invade_id = 1, .boss_id = 0, .path_idx = 1});
    invasion.limit_id({1008, 1010});
    ASSERT_TRUE(server::SetInvasion(kit.game(), uid, invasion));
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_invade_map && TableLimits(*pve.m_invade_map).size() == 2; }))
        << "the push arrives and the new invasion's map is merged";
    EXPECT_EQ(kit.AnswersOf(S::InvadeBattleNotify::Tag).size(), 1u);
    EXPECT_EQ(TableLimits(*pve.m_invade_map), (std::vector<int64_t>{1008, 1010}));
    EXPECT_EQ(pve.m_invade_map->MapId, 1012);
    EXPECT_TRUE(pve.IsInvade(102));
    EXPECT_EQ(pve.m_boss_id, 0);

    // Two limits on the second invasion: the removal is free.
    EXPECT_EQ(pve.InvadeRemoveLimitCost(), 0);
    ASSERT_TRUE(pve.InvadeRemoveLimit(1010));
    EXPECT_EQ(TableLimits(*pve.m_invade_map), std::vector<int64_t>{1008});
    ASSERT_TRUE(kit.StepUntilAnswered(S::InvadeRemoveLimit::Tag, 1));
    ASSERT_TRUE(Reload(kit));
    EXPECT_EQ(pve.m_limits, std::vector<int32_t>{1008}) << "the reloaded record's invasion";
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_invade_map != nullptr; }));
    EXPECT_EQ(TableLimits(*pve.m_invade_map), std::vector<int64_t>{1008});
    EXPECT_EQ(kit.game().PlayerOf(uid)->personal()->invade_battle_info()->limit_id(), std::vector<int64_t>{1008});

    // Cleared by the server: no level is invaded any more.
    invasion.invade_id(0);
    ASSERT_TRUE(server::SetInvasion(kit.game(), uid, invasion));
    ASSERT_TRUE(kit.StepUntil([&] { return !pve.IsInvade(102); }));
}

TEST(SideModesServer, ARefusedDungeonStartShowsDungeonsMaxAndAWonNewFloorLeavesBothTowersEqual) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    const int64_t uid = AccountSystem::Instance->m_user_id;

    ASSERT_TRUE(kit.game().EditPlayer(uid, [](S::player::Player& p) { p.mutable_personal().dungen_attend_remain(0); }));
    const int32_t attempts = pve.DungenAttackRemain;
    pve.CSDungenBattleStart({101, 201}, 4242, 1001, "map2011.Text");
    ASSERT_TRUE(kit.StepUntil([&] { return RootRedTipShown(Corvane::UILocalize::Get("Dungeons_Max")); }));
    EXPECT_EQ(pve.DungenAttackRemain, attempts) << "the refusal took no attempt";
    EXPECT_FALSE(kit.game().Battles().InProgress(uid)) << "no battle without an attempt";

    // The sample tower: best floor 1, two attempts.
    ASSERT_EQ(pve.ClimbingTower->id(), 1);
    pve.CSClimbingTowerBattleStart(2, 77);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.game().Battles().InProgress(uid).has_value(); }));
    EXPECT_EQ(kit.game().Battles().InProgress(uid)->mode(), 900002);
    pve.CSClimbingTowerBattleEnd(2, 3, 480, "won");
    EXPECT_EQ(pve.ClimbingTower->id(), 2);
    EXPECT_EQ(pve.ClimbingTower->count(), 1);
    ASSERT_TRUE(kit.StepUntilAnswered(S::ClimbingTowerBattleEnd::Tag, 1));
    EXPECT_NE(kit.AnswersOf(S::ClimbingTowerBattleEnd::Tag)[0].text.find("800"), std::string::npos)
        << "floor 2's rewards as the template names them: " << kit.AnswersOf(S::ClimbingTowerBattleEnd::Tag)[0].text;
    ASSERT_TRUE(Reload(kit));
    // A copy of the stored record: the tower must outlive this statement.
    const std::optional<S::player::Player> player = kit.game().PlayerOf(uid);
    ASSERT_TRUE(player && player->personal() && player->personal()->climbing_tower());
    const S::player::ClimbingTower& stored = *player->personal()->climbing_tower();
    EXPECT_EQ(pve.ClimbingTower->id(), stored.id());
    EXPECT_EQ(pve.ClimbingTower->count(), stored.count());
    EXPECT_EQ(pve.ClimbingTower->id(), 2);
    EXPECT_EQ(kit.game().Battles().Logs(uid).size(), 1u) << "the climb is kept as a battle log";
}

TEST(SideModesServer, AClimbingEndTheServerRefusesGivesBackTheFloorAndAttemptAndLeavesBothTowersEqual) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    const int64_t uid = AccountSystem::Instance->m_user_id;
    // The sample tower: best floor 1, two attempts.
    ASSERT_EQ(pve.ClimbingTower->id(), 1);
    const int64_t attempts = pve.ClimbingTower->count();
    pve.CSClimbingTowerBattleStart(2, 77);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.game().Battles().InProgress(uid).has_value(); }));
    kit.game().RefuseNext(S::ClimbingTowerBattleEnd::Tag, 1);
    pve.CSClimbingTowerBattleEnd(2, 3, 480, "won");
    EXPECT_EQ(pve.ClimbingTower->id(), 2) << "client first";
    ASSERT_TRUE(kit.StepUntilAnswered(S::ClimbingTowerBattleEnd::Tag, 1));
    EXPECT_TRUE(kit.StepUntil([&] { return pve.ClimbingTower->id() == 1; }));
    EXPECT_EQ(pve.ClimbingTower->count(), attempts);
    EXPECT_TRUE(RootRedTipShown(Corvane::UILocalize::Get("error")));
    ASSERT_TRUE(Reload(kit));
    EXPECT_EQ(pve.ClimbingTower->id(), 1);
    EXPECT_EQ(pve.ClimbingTower->count(), attempts);
    EXPECT_TRUE(kit.game().Battles().Logs(uid).empty()) << "the server kept nothing of the refused run";
}

TEST(SideModesServer, ABossInvasionWonBringsItsChestAndADungeonRunTakesAnAttemptAndIsRanked) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    BattleSystem& battles = *BattleSystem::Instance;
    const int64_t uid = AccountSystem::Instance->m_user_id;
    pve.m_map_root = pve.gameObject();
    pve.ApplyHeldInvasion();
    ASSERT_EQ(pve.m_boss_id, 5004) << "the sample invasion brings a boss";

    // Start, restart and a won end of the invasion battle.
    battles.BattleInfo = std::make_shared<BattleInfo>();
    pve.CSInvadeBattleStart(1012, 31, nullptr);
    ASSERT_TRUE(kit.StepUntil([&] { return !battles.BattleInfo->LogID.empty(); }));
    ASSERT_TRUE(kit.game().Battles().InProgress(uid).has_value());
    EXPECT_EQ(kit.game().Battles().InProgress(uid)->log_id(), battles.BattleInfo->LogID);
    pve.CSInvadeBattleRestart(1012, 32);
    EXPECT_TRUE(kit.StepUntil([&] { return kit.game().Battles().InProgress(uid)->random_seed() == 32; }))
        << "the restart takes the new seed";
    pve.CSInvadeBattleEnd(1012, true, "won", false);
    ASSERT_TRUE(kit.StepUntilAnswered(S::InvadeBattleEnd::Tag, 1));
    EXPECT_NE(kit.AnswersOf(S::InvadeBattleEnd::Tag)[0].text.find("502"), std::string::npos)
        << "the boss chest the template names: " << kit.AnswersOf(S::InvadeBattleEnd::Tag)[0].text;
    EXPECT_EQ(kit.game().Battles().Logs(uid).size(), 1u);

    // The sample player has two dungeon attempts: a start takes one on both sides.
    const size_t seeded = kit.game().Battles().Ranks(server::BattleStore::kDungeonRanks).size();
    const int32_t attempts = pve.DungenAttackRemain;
    battles.BattleInfo = std::make_shared<BattleInfo>();
    pve.CSDungenBattleStart({101, 201}, 4242, 1001, "map2011.Text");
    ASSERT_TRUE(kit.StepUntil([&] { return !battles.BattleInfo->LogID.empty(); }));
    EXPECT_EQ(pve.DungenAttackRemain, attempts - 1);
    EXPECT_EQ(kit.game().PlayerOf(uid)->personal()->dungen_attend_remain(), 1);
    EXPECT_EQ(kit.game().Battles().InProgress(uid)->mode(), 700000);
    pve.CSDungenBattleEnd(6, 1200, "res");
    ASSERT_TRUE(kit.StepUntilAnswered(S::DungenBattleEnd::Tag, 1));
    const std::vector<server::BattleStore::RankEntry> ranks =
        kit.game().Battles().Ranks(server::BattleStore::kDungeonRanks);
    // The run joins the template's seeded board rows, which stay.
    ASSERT_EQ(ranks.size(), seeded + 1);
    EXPECT_EQ(std::count_if(ranks.begin(), ranks.end(), [&](const auto& e) { return e.uid == uid; }), 1);
    EXPECT_EQ(ranks.back().uid, uid);
    EXPECT_EQ(ranks.back().wave, 6);
    EXPECT_EQ(ranks.back().score, 1200);
    EXPECT_EQ(kit.game().Battles().Logs(uid).size(), 2u);
}

}  // namespace
