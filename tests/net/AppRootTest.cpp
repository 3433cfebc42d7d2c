// The network library's part of the application root: the client-log queue flushed once a
// frame, the root's hooks into the connection, and the restart on a connection lost for good.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/GameApp.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "net/AccountSystem.h"
#include "net/AliyunOssController.h"
#include "net/AppRoot.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/connection/ClientLog.h"

namespace {

class AppRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        netapp::RegisterComponents();
        root = engine::GameObject::Create("GameRoot");
    }
    void TearDown() override {
        GameApp::Hooks() = {};
        NetManager::ReloadLevelHook = {};
    }
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    engine::GameObject* root = nullptr;
};

TEST_F(AppRootTest, ClientLogLinesWaitForTheFrameFlushInOrder) {
    ASSERT_NE(root->AddComponent("AliyunOssController"), nullptr);
    std::vector<std::string> logged;
    engine::LogHandlerScope scope(
        [&](std::string_view message, std::string_view, engine::LogType) { logged.emplace_back(message); });
    std::thread writer([] { netconn::WriteClientLog("from the network thread"); });
    writer.join();
    netconn::WriteClientLog("from the main thread");
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(AliyunOssController::QueuedCount(), 2u);
    GameTime::SetGameSystemTime(1700000000);
    const std::string time = GameTime::GetCurrentDateTime().ToString();
    logged.clear();
    GameApp::Hooks().processLog();
    EXPECT_EQ(logged, (std::vector<std::string>{time + " from the network thread", time + " from the main thread"}));
    EXPECT_EQ(AliyunOssController::QueuedCount(), 0u);
    engine::Object::DestroyImmediate(root->GetComponent("AliyunOssController"));
    GameTime::Reset();
}

class CountingSink : public NetSendSink {
public:
    void SendToServer(const sproto::SprotoTypeBase*, int32_t) override { ++queued; }
    bool IsSendCacheEmpty() const override { return queued == 0; }
    int queued = 0;
};

TEST_F(AppRootTest, HooksReadTheSendCacheAndResetTheConnectionStatistics) {
    auto& hooks = GameApp::Hooks();
    EXPECT_FALSE(hooks.hasNetManager());
    auto* net = static_cast<NetManager*>(root->AddComponent("NetManager"));
    ASSERT_NE(net, nullptr);
    CountingSink sink;
    net->SetSink(&sink);
    EXPECT_TRUE(hooks.hasNetManager());
    EXPECT_TRUE(hooks.isSendCacheEmpty());
    net->SendToServer(nullptr, 1410);
    EXPECT_FALSE(hooks.isSendCacheEmpty());

    NetConnection::EnableMessageChecking(true);
    hooks.resetConnection();
    EXPECT_FALSE(NetConnection::MessageCheckingEnabled());
    EXPECT_EQ(NetConnection::StartCount(), 0);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    net->SetSink(nullptr);
}

// A connection lost for good restarts the client through the root's ReloadLevel, whose steps
// reset the connection's statistics, switch message checking off and drop the client (the network
// manager's own DisConnect, from inside the connection's error event), then load "main" again.
TEST_F(AppRootTest, AConnectionLostForGoodRunsTheRootsRestart) {
    int mainLoads = 0;
    engine::SceneManager::RegisterScene("main", [&] { ++mainLoads; });
    auto* net = static_cast<NetManager*>(root->AddComponent("NetManager"));
    ASSERT_NE(net, nullptr);
    engine::Object::DontDestroyOnLoad(root);
    net->Connect("127.0.0.1", 9);
    ASSERT_NE(net->connection(), nullptr);
    EXPECT_EQ(net->sink(), net->connection());
    NetConnection::EnableMessageChecking(true);
    net->connection()->OnNetworkError.Raise();
    EXPECT_EQ(net->connection(), nullptr);
    EXPECT_EQ(net->sink(), nullptr);
    EXPECT_FALSE(NetConnection::MessageCheckingEnabled());
    EXPECT_EQ(NetConnection::StartCount(), 0);
    EXPECT_EQ(NetConnection::ReconnectTotal(), 0);
    eng.RunFrame();
    EXPECT_EQ(mainLoads, 1);
    // Once disconnected, nothing is sent and the send cache reads empty.
    net->SendToServer(nullptr, 1410);
    EXPECT_TRUE(GameApp::Hooks().isSendCacheEmpty());
}

// A manager binds its handler set on the network manager of its time and unbinds only there: one
// that goes after a newer root bound its own manager of the same kind leaves that one bound.
TEST_F(AppRootTest, AManagerUnbindsOnlyFromTheNetworkManagerItBoundOn) {
    auto* oldNet = static_cast<NetManager*>(root->AddComponent("NetManager"));
    auto* oldAccount = root->AddComponent("AccountSystem");
    ASSERT_NE(oldAccount, nullptr);
    EXPECT_TRUE(oldNet->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    engine::GameObject* next = engine::GameObject::Create("GameRoot");
    auto* net = static_cast<NetManager*>(next->AddComponent("NetManager"));
    auto* account = static_cast<AccountSystem*>(next->AddComponent("AccountSystem"));
    EXPECT_EQ(NetManager::Instance, net);
    EXPECT_TRUE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    engine::Object::DestroyImmediate(oldAccount);
    EXPECT_TRUE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    EXPECT_EQ(AccountSystem::Instance, account);
    engine::Object::DestroyImmediate(account);
    EXPECT_FALSE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
}

}  // namespace
