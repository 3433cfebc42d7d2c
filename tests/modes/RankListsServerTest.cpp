// The PvE lists against the local test server, on a whole client booted with the sample player:
// the seeded season board arrives in two pages with its top player, a climbing run the player
// stored comes back in the floor's record list, a season's end resets the endless progress and the
// cached list on both sides, and a bound player with loaded friends gets their rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "modes/PveSystem.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/battle/campaign.h"
#include "protocol/battle/climbing_tower.h"
#include "protocol/battle/pve_rank.h"
#include "protocol/player/personal.h"
#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "pvp/FriendSystem.h"
#include "server/BattleStore.h"
#include "server/RankAnswers.h"
#include "support/screens/ScreenKit.h"
#include "tests/modes/ServerReload.h"

namespace {

namespace S = SprotoType;
using modestest::Reload;
using testsupport::ScreenKit;

constexpr int32_t kBranch = 10108;

size_t Rows(int32_t level) {
    const auto& ranks = PveSystem::Instance->m_ranks_branch;
    return ranks.contains(level) ? ranks.at(level)->rank_player().size() : 0;
}

TEST(RankListsServer, TheSeededBoardArrivesInPagesAndASeasonsEndResetsBothSides) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;
    const int64_t uid = AccountSystem::Instance->m_user_id;

    int told = 0;
    pve.m_action_on_rank_branch_load = [&](int32_t level) { told += level == kBranch; };
    pve.CSGetPveBranchRank(kBranch, 1);
    ASSERT_TRUE(kit.StepUntil([&] { return Rows(kBranch) == 20; }));
    EXPECT_EQ(told, 1);
    pve.CSGetPveBranchRank(kBranch, 2);
    ASSERT_TRUE(kit.StepUntil([&] { return Rows(kBranch) == 27; }));
    const auto& board = *pve.m_ranks_branch.at(kBranch);
    EXPECT_EQ(board.rank_num(), 27);
    EXPECT_EQ(board.rank(), 0) << "the player has no result on the board";
    EXPECT_EQ(board.rank_player().front()->rank(), 1);
    EXPECT_EQ(board.rank_player().front()->player()->name(), "Amber Fox");
    EXPECT_EQ(board.rank_player().back()->rank(), 27);

    // A season end of the branch level's row joins the level's board, with the player's place.
    pve.CSPveBranchBattleEnd(11081, 20, 4000, "won");
    ASSERT_TRUE(kit.StepUntilAnswered(S::PveSeasonBattleEnd::Tag, 1));
    pve.ClearRank(kBranch);
    pve.CSGetPveBranchRank(kBranch, 1);
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_ranks_branch.at(kBranch)->rank() != 0; }));
    EXPECT_EQ(pve.m_ranks_branch.at(kBranch)->rank(), 12) << "after the seeded waves 30 to 20 (the tie scores 4630)";
    EXPECT_EQ(pve.m_ranks_branch.at(kBranch)->rank_num(), 28);

    // A climbing run the player stored comes back in the floor's list, under the player's name.
    pve.CSClimbingTowerBattleStart(2, 77);
    ASSERT_TRUE(kit.StepUntil([&] { return kit.game().Battles().InProgress(uid).has_value(); }));
    pve.CSClimbingTowerBattleEnd(2, 3, 480, "won");
    ASSERT_TRUE(kit.StepUntilAnswered(S::ClimbingTowerBattleEnd::Tag, 1));
    pve.CSGetClimbingTowerBattleLog(2);
    ASSERT_TRUE(kit.StepUntil([&] { return pve.ClimbingTowerRank.contains(2); }));
    ASSERT_EQ(pve.ClimbingTowerRank.at(2)->rank_player().size(), 1u);
    const auto& run = *pve.ClimbingTowerRank.at(2)->rank_player().front();
    EXPECT_EQ(run.player()->name(), "Returning Ranger");
    EXPECT_EQ(run.battle_log()->score(), 480);
    EXPECT_EQ(run.battle_log()->mode(), 900002);

    // The endless season ends: progress and list reset at the push, and the board is empty.
    ASSERT_EQ(PlayerSystem::Instance->m_player->m_check_points.at(kBranch).m_star, 3);
    int reseted = 0;
    pve.BranchSeasonReseted.Add([&] { ++reseted; });
    const int64_t end = GameTime::GameSystemTime() + 7 * 86400;
    server::ChangeSeason(kit.game(), 2, 4, end);
    ASSERT_TRUE(kit.StepUntil([&] { return reseted == 1; }));
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_check_points.at(kBranch).m_star, 0);
    EXPECT_EQ(PlayerSystem::Instance->m_player->m_check_points.at(107).m_star, 4) << "a campaign endless level";
    EXPECT_EQ(Rows(kBranch), 0u);
    pve.CSGetPveBranchRank(kBranch, 1);
    ASSERT_TRUE(kit.StepUntil([&] {
        for (const auto& a : kit.AnswersOf(S::GetPveBranchRank::Tag))
            if (a.text.find("rank_num:0") != std::string::npos) return true;
        return false;
    }));

    ASSERT_TRUE(Reload(kit));
    const auto& mine = PlayerSystem::Instance->m_player->playerData->personal()->seasons().at(2);
    const auto stored = kit.game().PlayerOf(uid);
    ASSERT_TRUE(stored.has_value());
    const auto& theirs = stored->personal()->seasons().at(2);
    EXPECT_EQ(mine->term(), 4);
    EXPECT_EQ(mine->term(), theirs->term());
    EXPECT_EQ(mine->end_time(), theirs->end_time());
    EXPECT_EQ(stored->basic()->check_points().at(kBranch)->star(), 0);
    EXPECT_FALSE(PlayerSystem::Instance->m_player->m_check_points.contains(kBranch)) << "no wave reached this season";
}

TEST(RankListsServer, ABoundPlayerWithLoadedFriendsGetsTheFriendsRows) {
    ScreenKit kit;
    ASSERT_TRUE(kit.Boot()) << kit.BootError();
    PveSystem& pve = *PveSystem::Instance;

    // A friend on the social network with a result on the board, and a stranger with a better one.
    const auto buddy = kit.game().FindOrCreateSdkAccount(1, "fb-buddy");
    const auto stranger = kit.game().FindOrCreateSdkAccount(1, "fb-stranger");
    ASSERT_TRUE(buddy && stranger);
    for (auto [who, wave] : {std::pair{buddy->uid, 40}, {stranger->uid, 50}}) {
        server::BattleStore::RankEntry result;
        result.uid = who;
        result.pveId = kBranch;
        result.wave = wave;
        result.score = 100;
        kit.game().Battles().AddRank(result);
    }

    EXPECT_FALSE(pve.IsNeedLoadBranchFriendRank(kBranch)) << "not bound yet";
    SaveManager::Instance->m_setting.LoginFB = 1;
    ASSERT_TRUE(pve.IsNeedLoadBranchFriendRank(kBranch));
    pve.CSGetPveBranchFriendRank(kBranch);
    kit.Step();
    EXPECT_TRUE(kit.RequestsOf(S::GetPveBranchFriendRank::Tag).empty()) << "the friends have not loaded";

    FriendSystem::Instance->m_loaded = true;
    FriendSystem::Instance->m_friends.insert(
        {"fb-buddy", std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "fb-buddy", "")});
    FriendSystem::Instance->m_friends.insert(
        {"fb-nobody", std::make_shared<FriendModel>(AccountTypeEnum::Facebook, "fb-nobody", "")});
    pve.CSGetPveBranchFriendRank(kBranch);
    ASSERT_TRUE(kit.StepUntil([&] { return pve.m_ranks_branch_friend.contains(kBranch); }));
    const auto& rows = pve.m_ranks_branch_friend.at(kBranch)->rank_friend();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->player()->uid(), buddy->uid);
    EXPECT_EQ(rows[0]->rank(), 2) << "the buddy's place on the whole board";
    EXPECT_FALSE(pve.IsNeedLoadBranchFriendRank(kBranch));
}

}  // namespace
