// A log-in against the local test server over real TCP on 127.0.0.1, on the account manager's
// road (a fresh device creates its account and logs in), then the loading stage's LoadPlay: the
// player manager's load builds the model of the sample player (data/sample/player/sample.json)
// from the server's reply, with the tables of the sample data set, and the stage's callback runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
