// A log-in against the local test server over real TCP on 127.0.0.1, on the account manager's
// road (a fresh device creates its account and logs in), then the loading stage's LoadPlay: the
// player manager's load builds the model of the sample player (data/sample/player/sample.json)
// from the server's reply, with the tables of the sample data set, and the stage's callback runs.
// Line-ups and rune weapons changed through the server come back with a reload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "protocol/player/player.h"
#include "protocol/player/possessions.h"
#include "tests/player/PlayerConnectionFixture.h"

namespace {

using PlayerLoadConnectionTest = playertest::PlayerConnectionFixture;

TEST_F(PlayerLoadConnectionTest, ALogInAndThePlayerLoadBuildTheSamplePlayersModel) {
    LoadingStageMachine::Next(LoadingStage::LoginAccount);
    ASSERT_TRUE(StepUntil([&] { return !driver->outcomes.empty(); }));
    ASSERT_EQ(driver->outcomes, std::vector<int32_t>{0});
    const int64_t uid = account->m_user_id;
    ASSERT_NE(uid, 0);

    bool finished = false;
    account->LoadPlay([&] { finished = true; });
    ASSERT_TRUE(StepUntil([&] { return players->m_player != nullptr && finished; }));

    const PlayerModel& model = *players->m_player;
    EXPECT_EQ(model.m_player_id, uid);
    EXPECT_EQ(model.m_name, "Returning Ranger");
    EXPECT_EQ(model.m_headId, 14001);
    EXPECT_EQ(model.m_frameId, 15001);
    EXPECT_EQ(model.m_medal, 180);
    EXPECT_EQ(model.m_rename_count, 1);
    EXPECT_EQ(model.m_creatTime, 1700000000);
    EXPECT_EQ(items->GetItemCount(5), 25000);
    EXPECT_EQ(items->GetItemCount(9), 40);
    ASSERT_NE(museum->museum, nullptr);
    EXPECT_EQ(museum->Level(), 3);
    ASSERT_NE(model.monthlyCardDict, nullptr);
    EXPECT_EQ(model.monthlyCardDict->at(2030)->state(), 1);
    EXPECT_EQ(model.monthlyCardDict->at(2031)->state(), 0);
    // The log-in's finish asks for the invited friends; a new account on the build's channel (Lan)
    // reports no role.
    EXPECT_TRUE(StepUntil([&] {
        for (const auto& r : srv->Requests())
            if (r.tag == 133) return true;
        return false;
    }));
    for (const std::string& line : bridges.trace.Lines()) EXPECT_EQ(line.find("CreateRole"), std::string::npos) << line;
}

TEST_F(PlayerLoadConnectionTest, ALineUpSentWith102ComesBackAfterAReload) {
    ASSERT_TRUE(LogInAndLoad());
    const std::vector<int32_t> sampleTowers = {101, 201, 301, 401};
    ASSERT_EQ(sets->GetDefaultCardSet()->m_towers, sampleTowers);
    sets->SetTower(402, false);
    sets->CSRefreshCardSet(2);  // the number form changes nothing kept
    ASSERT_TRUE(Reload());
    EXPECT_EQ(sets->GetDefaultCardSet()->m_towers, (std::vector<int32_t>{101, 201, 301, 401, 402}));
    EXPECT_EQ(sets->GetDefaultCardSet()->m_heros, std::vector<int32_t>{1001});
    EXPECT_EQ(sets->GetCardSet(CardSetType::Assistant)->m_towers, (std::vector<int32_t>{103, 202, 302, 402, 501}));
}

// The sample player owns runes 1601010 and 1603010, not 1602030; weapon 1 has three holes.
TEST_F(PlayerLoadConnectionTest, RunesEmbeddedAndRemovedThroughTheServerComeBackAfterAReload) {
    ASSERT_TRUE(LogInAndLoad());
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() != "-"; })) << "the load asks for the weapons";
    EXPECT_EQ(FirstWeapon(), "0,0,0");

    runes->CSEmbedRune(1, 1, 1601010);
    runes->CSEmbedRune(1, 2, 1603010);
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() == "1601010,1603010,0"; })) << FirstWeapon();
    runes->CSEmbedRune(1, 3, 1602030);  // refused: not the player's
    runes->CS_RemoveRune(1, 1, 1601010);
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() == "0,1603010,0"; })) << FirstWeapon();
    EXPECT_EQ(runes->AllRuneWeaponList.at(1), std::vector<int32_t>{1603010});
    // The server takes the upgrade's price from its stored stacks (level 2: 10 pieces 16101 and
    // 400 gem stones; the sample player holds the stones).
    ASSERT_TRUE(srv->EditPlayer(players->m_player->m_player_id, [](SprotoType::player::Player& p) {
        p.mutable_basic().mutable_items().insert_or_assign(
            16101,
            std::make_shared<SprotoType::player::Item>(SprotoType::player::Item::Values{.id = 16101, .count = 10}));
    }));
    runes->CSRuneUpgrade(1601010);
    ASSERT_TRUE(StepUntil([&] { return players->m_player->m_rune_info.at(1601010).Level == 3; }));

    ASSERT_TRUE(Reload());
    EXPECT_EQ(FirstWeapon(), "-") << "none until the reply";
    ASSERT_TRUE(StepUntil([&] { return FirstWeapon() != "-"; }));
    EXPECT_EQ(FirstWeapon(), "0,1603010,0");
    EXPECT_EQ(runes->AllUsedRuneInBattle(), std::vector<int32_t>{1603010});
    EXPECT_EQ(players->m_player->m_rune_info.at(1601010).Level, 3);
    EXPECT_EQ(players->m_player->m_rune_info.at(1601010).ExtraPercent, 0);
}

}  // namespace
