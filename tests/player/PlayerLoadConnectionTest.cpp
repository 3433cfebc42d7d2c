// A log-in against the local test server over real TCP on 127.0.0.1: the player load builds the
// model of the sample player (data/sample/player/sample.json) from the server's reply, with the
// tables of the sample data set.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "config/Lzf.h"
#include "net/NetConnection.h"
#include "protocol/meta/account.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "tests/player/PlayerFixture.h"
#include "tests/support/ConnectionPump.h"

namespace {

using namespace playertest;
using namespace std::chrono_literals;

std::shared_ptr<const table::Config> SampleConfig() {
    std::ifstream in(std::string(SAMPLE_DATA_DIR) + "/Config.bin", std::ios::binary);
    EXPECT_TRUE(in) << "Config.bin of the built sample data set";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto loaded = table::LoadConfigFile(bytes);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error();
    return loaded ? std::shared_ptr<const table::Config>(std::move(loaded).Value()) : nullptr;
}

class PlayerLoadConnectionTest : public PlayerFixture {
protected:
    PlayerLoadConnectionTest() {
        ResManager::Config = SampleConfig();
        const char* root = std::getenv("CLIENT_SOURCE_DIR");
        auto sample = server::LoadPlayerTemplate(std::string(root ? root : ".") + "/data/sample/player/sample.json");
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        server::TestGameServer::Options o;
        o.game.settings = testsupport::FastConnectionSettings();
        if (sample) o.newPlayer = std::move(sample).Value();
        srv = std::make_unique<server::TestGameServer>(std::move(o));
        EXPECT_TRUE(srv->Start()) << srv->error();
    }
    ~PlayerLoadConnectionTest() override {
        NetManager::Instance->DisConnect();
        kit.Step();
        srv.reset();
    }
    // Frames of the client (the network manager's among them) until done or the time is up.
    bool FramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            kit.Step();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    std::unique_ptr<server::TestGameServer> srv;
};

TEST_F(PlayerLoadConnectionTest, ALogInAndThePlayerLoadBuildTheSamplePlayersModel) {
    NetManager::Instance->Connect("127.0.0.1", srv->port());
    ASSERT_TRUE(FramesUntil([] {
        const NetConnection* c = NetManager::Instance->connection();
        return c && c->status() == NetConnection::Status::Live;
    }));
    // The account's log-in as the account manager sends it: an SDK account the server makes on
    // first use.
    SprotoType::Login::request login;
    login.account_type(1);
    login.account_id("ranger");
    login.token("sdk-token");
    NetManager::Instance->SendToServer(&login, SprotoType::Login::Tag);
    ASSERT_TRUE(FramesUntil([&] { return !srv->raw().Sessions().empty() && srv->UidOf(srv->raw().Sessions().at(0)) != 0; }));
    const int64_t uid = srv->UidOf(srv->raw().Sessions().at(0));

    bool finished = false;
    account->m_user_id = uid;
    account->LoadPlay([&] { finished = true; });
    ASSERT_TRUE(FramesUntil([&] { return players->m_player != nullptr && finished; }));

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
    // The server's first load of an account says it is new: channel 10 reports the new role.
    bool created = false;
    for (const std::string& line : SdkTrace::Lines()) created |= line.rfind("TavroSdk.CreateRole(", 0) == 0;
    EXPECT_TRUE(created);
}

}  // namespace
