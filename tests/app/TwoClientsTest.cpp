// Two whole clients, one after the other, in one process against one local test server: the second,
// with saves of its own, boots to the end as the first did, with an account of its own. Nothing of
// the first (its root, managers, stage machine, loaded tables, hooks, and what a client keeps
// across its restarts: the log-in's user id, the presented orders, the statue pop-up queue, the
// latest battle scene, the connection's and the log-in's timings; the guide's battle and museum
// views) is left for the second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "app/HeadlessClient.h"
#include "battle/view/BattleScene.h"
#include "commerce/PaymentSystem.h"
#include "core/ClientRoot.h"
#include "core/ResManager.h"
#include "engine/Engine.h"
#include "museum/MuseumSystem.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "net/login/LoadingStageMachine.h"
#include "net/login/LoginManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "server/PlayerTemplate.h"
#include "server/TestGameServer.h"
#include "server/TestWebServer.h"
#include "support/TempFolder.h"
#include "tests/app/StartupServers.h"
#include "tutorial/GuideManager.h"

namespace {

namespace fs = std::filesystem;

// Plain copies taken while the client is alive, because the singletons they come from are gone
// once BootOnce returns. A run that never got an account keeps uid 0 and an empty name.
struct BootOutcome {
    std::vector<LoadingStage> stages;
    int64_t uid = 0;
    std::string playerName;
};

// Both clients of a test share one game server, one web server and one package folder; only the
// save folders differ. Whatever the second client finds beyond its own saves therefore comes from
// the servers, the package or this process.
class TwoClientsTest : public ::testing::Test {
protected:
    // The order matters: the sample data is copied first, so the server_conf.json written last is
    // the one that stays in the package, and the web server has to exist before its details can go
    // into that file. Checks here are EXPECT, since gtest's ASSERT returns from the function and
    // cannot be used in a constructor.
    TwoClientsTest() {
        fs::copy(SAMPLE_DATA_DIR, package.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        server::TestGameServer::Options options;
        // Without CLIENT_SOURCE_DIR the template is looked for under the working directory.
        const char* root = std::getenv("CLIENT_SOURCE_DIR");
        auto sample = server::LoadPlayerTemplate(std::string(root ? root : ".") + "/data/sample/player/sample.json");
        EXPECT_TRUE(sample.Ok()) << sample.Error();
        if (sample.Ok()) options.newPlayer = std::move(sample).Value();
        game = std::make_unique<server::TestGameServer>(options);
        EXPECT_TRUE(game->Start()) << game->error();
        web = apptest::StartWebServer(SAMPLE_DATA_DIR);
        EXPECT_TRUE(apptest::WriteLocalServerConf(package.File("server_conf.json"), web.get()));
    }

    // One client on its own saves, run in real time until Finished (at most 30 s), then ended.
    BootOutcome BootOnce(const std::string& saves, const std::function<void()>& whileBooted = {}) {
        // Declared before the client and the subscription, so the list the handler writes to
        // outlives both.
        BootOutcome boot;
        HeadlessClientOptions options;
        options.dataFolder = package.Path();
        options.saveFolder = saves;
        options.channel = 1;
        options.server = HostPort{"127.0.0.1", game->port()};
        options.firstStartLanguage = LanguageType::en;
        // The client is a local, so it ends when this function returns, after the outcome was read
        // and whileBooted has run. That is why callers check for leftovers straight after the
        // call.
        HeadlessClient client(std::move(options));
        // Subscribed before Boot, or the first stages would be missing from the list. The returned
        // holder stays in a local for the whole run, and goes before the client because locals are
        // destroyed in reverse order.
        auto stages = client.Machine().onStageEntered.Subscribe([&](LoadingStage s) { boot.stages.push_back(s); });
        client.Boot();
        // The steady clock keeps the limit at 30 s even if the system time is changed during the
        // run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (client.Machine().m_current_stage != LoadingStage::Finished && std::chrono::steady_clock::now() < end) {
            client.PressEnterIfShown();
            client.Engine().RunFrame();
            // Keeps the loop from taking a whole core: at most about 500 frames a second.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A timeout is recorded but does not stop the run, so the reads below have to cope with
        // managers that were not created.
        EXPECT_EQ(client.Machine().m_current_stage, LoadingStage::Finished);
        if (AccountSystem::Instance) boot.uid = AccountSystem::Instance->m_user_id;
        if (PlayerSystem::Instance && PlayerSystem::Instance->m_player)
            boot.playerName = PlayerSystem::Instance->m_player->m_name;
        if (whileBooted) whileBooted();
        return boot;
    }

    // Reads the server's whole request record, so the count covers both clients of a test. Each
    // comparison adds 0 or 1.
    size_t Creations() const {
        size_t n = 0;
        for (const auto& r : game->Requests()) n += r.tag == SprotoType::CreateAccount::Tag;
        return n;
    }

    // Meant for the moment after BootOnce has returned; with a client still running these checks
    // fail. Walking the manager table means a manager added there is checked without a change
    // here, and its name appears in the failure.
    static void ExpectNothingOfAClientLeft() {
        EXPECT_EQ(ClientRoot::Instance, nullptr);
        EXPECT_EQ(GameApp::Instance, nullptr);
        EXPECT_EQ(LoadingStageMachine::Instance, nullptr);
        for (const GameApp::ManagerEntry& entry : GameApp::Managers()) EXPECT_FALSE(entry.alive()) << entry.name;
        EXPECT_EQ(ResManager::Config, nullptr);
        EXPECT_EQ(engine::Engine::Current(), nullptr);
    }

    // Members are destroyed from the last to the first, so both servers end before the folders
    // they were set up with.
    testsupport::TempFolder package;
    testsupport::TempFolder firstSaves;
    testsupport::TempFolder secondSaves;
    std::unique_ptr<server::TestGameServer> game;
    std::unique_ptr<server::TestWebServer> web;
};

TEST_F(TwoClientsTest, ASecondClientBootsAsTheFirstDidWithItsOwnAccount) {
    const BootOutcome first = BootOnce(firstSaves.Path());
    ExpectNothingOfAClientLeft();
    const BootOutcome second = BootOnce(secondSaves.Path());
    ExpectNothingOfAClientLeft();

    std::vector<LoadingStage> order;
    // Stages 0 to 13, each entered once and in numeric order. A skipped stage, or a restart that
    // enters stage 0 again, makes the lists differ.
    for (int32_t s = 0; s <= 13; ++s) order.push_back(static_cast<LoadingStage>(s));
    EXPECT_EQ(first.stages, order);
    EXPECT_EQ(second.stages, order);
    EXPECT_EQ(Creations(), 2u) << "each fresh folder makes an account of its own";
    // The bound also catches a uid still at its initial 0, which the inequality below would miss
    // if only one client had failed.
    EXPECT_GE(first.uid, 1001);
    EXPECT_GE(second.uid, 1001);
    EXPECT_NE(first.uid, second.uid);
    EXPECT_EQ(first.playerName, "Returning Ranger");
    EXPECT_EQ(second.playerName, first.playerName);
}

// The first client leaves marks in each kind of kept state, all different from what a fresh client
// should show; the second looks for them while it is running.
TEST_F(TwoClientsTest, WhatAClientKeepsAcrossRestartsIsItsOwn) {
    std::string firstUid;
    BootOnce(firstSaves.Path(), [&] {
        // Saved outside the client, because the static is expected to hold another user's id by
        // the time it is compared.
        firstUid = AccountSystem::s_uid();
        PaymentSystem::Presented().insert("first-order");
        MuseumSystem::unlockStatueList_().push_back(10002);
        BattleScene::Latest() = std::make_shared<BattleScene>();
        NetConnection::ClientSettings().livenessTimeout = std::chrono::milliseconds(1234);
        LoginManager::ClientTiming().CheckRepeat = 0.25f;
        LoginManager::ClientTiming().DataListPoll = 0.125f;
    });
    ExpectNothingOfAClientLeft();
    BootOnce(secondSaves.Path(), [&] {
        EXPECT_FALSE(AccountSystem::s_uid().empty());
        EXPECT_NE(AccountSystem::s_uid(), firstUid) << "the second client logs in as its own user";
        EXPECT_EQ(PaymentSystem::Presented().count("first-order"), 0u);
        EXPECT_TRUE(MuseumSystem::unlockStatueList_().empty());
        EXPECT_EQ(BattleScene::Latest(), nullptr) << "the battle scene is the client's";
        // Compared with freshly built settings rather than with numbers, so changing a default
        // does not break the test.
        const netconn::ConnectionSettings defaults;
        EXPECT_EQ(NetConnection::ClientSettings().livenessTimeout, defaults.livenessTimeout);
        // ASSERT leaves only this lambda: the checks after it are skipped, while BootOnce and the
        // rest of the test go on.
        ASSERT_NE(NetManager::Instance->connection(), nullptr);
        EXPECT_EQ(NetManager::Instance->connection()->Settings.livenessTimeout, defaults.livenessTimeout);
        EXPECT_EQ(LoginManager::ClientTiming().CheckRepeat, LoginManager::Timing{}.CheckRepeat);
        EXPECT_EQ(LoginManager::ClientTiming().DataListPoll, LoginManager::Timing{}.DataListPoll);
        // The guide reaches no battle screen or museum map but this client's own.
        EXPECT_EQ(GuideManager::BattleView(), nullptr);
        EXPECT_EQ(GuideManager::MuseumView(), nullptr);
    });
    // Guards the inequality above: an empty first id would differ from any real one and let that
    // check pass without proving anything.
    EXPECT_FALSE(firstUid.empty());
}

}  // namespace
