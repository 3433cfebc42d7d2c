// A log-in against the local test server over real TCP on 127.0.0.1, on the account manager's
// road (a fresh device creates its account and logs in), then the loading stage's LoadPlay: the
// player manager's load builds the model of the sample player (data/sample/player/sample.json)
// from the server's reply, with the tables of the sample data set, and the stage's callback runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/Config.h"
#include "core/LuaManager.h"
#include "modes/PveSystem.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "pvp/PvpSystem.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "services/ChannelSdks.h"
#include "support/GameServerConnection.h"
#include "tests/net/login/AccountSupport.h"
#include "tests/player/PlayerFixture.h"

namespace {

using namespace std::chrono_literals;

std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::LoadConfigFile(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class PlayerLoadConnectionTest : public accounttest::AccountFixture {
protected:
    PlayerLoadConnectionTest() {
        base::SetLogEcho(false);
        bridges.Clear();
        ResManager::Config = SampleConfig();
        engine::GameObject* root = kit.root();
        EXPECT_TRUE(root->AddComponent<LuaManager>()->RunConfigScript(
            playertest::ReadSource("data/sample/ClientConfig.lua")));
        players = player;
        items = root->AddComponent<ItemSystem>();
        root->AddComponent<PveSystem>();
        root->AddComponent<PvpSystem>();
        museum = root->AddComponent<MuseumSystem>();

        auto sample = server::LoadPlayerTemplate(playertest::SourcePath("data/sample/player/sample.json"));
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = testsupport::StartFastGameServer(std::move(o));
        EXPECT_TRUE(testsupport::ConnectNetManager(*srv, [this] { kit.Step(); }));
    }
    ~PlayerLoadConnectionTest() override {
        testsupport::StopFastGameServer(srv, [this] { kit.Step(); });
        ResManager::Config = nullptr;
        bridges.Clear();
        base::SetLogEcho(true);
    }
    std::unique_ptr<server::TestGameServer> srv;
    PlayerSystem* players = nullptr;
    ItemSystem* items = nullptr;
    MuseumSystem* museum = nullptr;
};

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
