// The application root's energy step over the real player and item managers: the countdown timed
// from the server's last regeneration, standing still while full, and the regeneration request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "config/Config.h"
#include "core/CoreFixture.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/energy.h"
#include "services/log/AliyunOssController.h"

namespace {

class RecordingSink : public NetSendSink {
public:
    void SendToServer(const sproto::SprotoTypeBase*, int32_t tag) override { tags.push_back(tag); }
    bool IsSendCacheEmpty() const override { return true; }
    std::vector<int32_t> tags;
};

constexpr int32_t kEnergy = static_cast<int32_t>(ItemId::Energy);

class GameAppEnergyTest : public CoreTest {
protected:
    GameAppEnergyTest() {
        clientapp::RegisterComponents();
        auto config = std::make_shared<table::Config>();
        table::CommonDefine common;
        common.PowerMax = 60;
        common.AutoPowerTime = 300;
        common.AutoPower = 1;
        config->Common.push_back(common);
        ResManager::Config = config;
        GameTime::SetGameSystemTime(10000);
    }
    ~GameAppEnergyTest() override {
        if (NetManager::Instance) NetManager::Instance->SetSink(nullptr);
        eng.reset();
        ResManager::Config = nullptr;
        GameTime::Reset();
    }
    // The root with the player loaded: `energy` points, the server's last regeneration at `resumeTime`.
    GameApp* Boot(int32_t energy, int32_t resumeTime) {
        GameApp* app = engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
        NetManager::Instance->SetSink(&sink);
        PlayerSystem::Instance->m_player = std::make_unique<PlayerModel>();
        PlayerSystem::Instance->m_player->m_energy_resume_time = resumeTime;
        ItemSystem::Instance->SetItemCount(kEnergy, energy);
        return app;
    }
    void Frame(double seconds) {
        clock->Advance(seconds);
        eng->RunFrame();
    }
    int32_t Energy() const { return ItemSystem::Instance->GetItemCount(kEnergy); }

    RecordingSink sink;
};

TEST_F(GameAppEnergyTest, TheCountdownRunsFromTheServersLastRegenerationAndStandsStillWhileFull) {
    GameApp* app = Boot(59, 10000 - 100);
    Frame(0.25);
    EXPECT_TRUE(app->Once);
    EXPECT_FLOAT_EQ(app->CdTime, 200);
    Frame(0.25);
    EXPECT_FLOAT_EQ(app->CdTime, 199.75f);
    ItemSystem::Instance->AddItem(kEnergy, 1, false);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FLOAT_EQ(app->CdTime, 199.75f);
    ItemSystem::Instance->AddItem(kEnergy, -1, false);
    Frame(0.25);
    EXPECT_FLOAT_EQ(app->CdTime, 199.5f);
    EXPECT_TRUE(sink.tags.empty());
}

TEST_F(GameAppEnergyTest, AResumeTimeLongPastGivesOnePointNextFrameAndTheServersCountWins) {
    GameApp* app = Boot(40, 1000);
    Frame(0.25);
    EXPECT_LT(app->CdTime, 0);
    EXPECT_EQ(Energy(), 40);
    Frame(0.25);
    EXPECT_EQ(Energy(), 41);
    EXPECT_EQ(sink.tags, (std::vector<int32_t>{1410}));
    EXPECT_FLOAT_EQ(app->CdTime, 300);
    Frame(0.25);
    EXPECT_EQ(sink.tags.size(), 1u);
    PlayerSystem::Instance->OnRegenEnergyReply(45);
    EXPECT_EQ(Energy(), 45);
}

// The reply reaches the player manager through its handler set (1410, bound while it lives): its
// count wins; a reply without a count leaves the local one.
TEST_F(GameAppEnergyTest, TheRegenerationReplyCarriesTheServersCount) {
    Boot(40, 10000);
    EXPECT_EQ(NetManager::Instance->BoundHandlers(netdispatch::PlayerSystemHandlers::kManagerId),
              static_cast<netdispatch::ManagerHandlers*>(PlayerSystem::Instance));
    PlayerSystem::Instance->SCRegenEnergy(SprotoType::RegenEnergy::response());
    EXPECT_EQ(Energy(), 40);
    PlayerSystem::Instance->SCRegenEnergy(SprotoType::RegenEnergy::response({.count = 44}));
    EXPECT_EQ(Energy(), 44);
}

// A client-log file that cannot be written for some frames: the frames go on (energy comes back
// on time), the lines wait, and each stands in the file once when it can be written again.
TEST_F(GameAppEnergyTest, AnUnwritableClientLogStopsNeitherTheFrameNorTheEnergy) {
    Boot(40, 1000);
    const std::string file = persistent.File(AliyunOssController::LogFileName());
    std::filesystem::create_directory(file);
    base::SetLogEcho(false);
    AliyunOssController::LogContext("one");
    Frame(0.25);
    AliyunOssController::LogContext("two");
    Frame(0.25);
    base::SetLogEcho(true);
    EXPECT_EQ(Energy(), 41);
    // With the regeneration's own item line.
    EXPECT_EQ(AliyunOssController::QueuedCount(), 3u);
    std::filesystem::remove(file);
    Frame(0.25);
    Frame(0.25);
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "[AddItem] id:9 count:1 afterCount:41"}));
}

TEST_F(GameAppEnergyTest, NothingHappensBeforeThePlayerIsLoaded) {
    GameApp* app = engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
    NetManager::Instance->SetSink(&sink);
    Frame(0.25);
    Frame(0.25);
    EXPECT_FALSE(app->Once);
    EXPECT_FLOAT_EQ(app->CdTime, 20);
    EXPECT_TRUE(sink.tags.empty());
}

}  // namespace
