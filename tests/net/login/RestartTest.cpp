// A connection lost for good restarts the client through the application root, and a manager
// unbinds only from the network manager it bound on.
#include <gtest/gtest.h>

#include <memory>

#include "core/ClientRoot.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/NetConnection.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "tests/support/RecordingRoot.h"

namespace {

class RestartTest : public ::testing::Test {
protected:
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    engine::GameObject* root = engine::GameObject::Create("GameRoot");
};

TEST_F(RestartTest, AConnectionLostForGoodRestartsTheClient) {
    testsupport::RecordingRoot app;
    app.onRestart = [] { NetManager::Instance->DisConnect(); };
    auto* net = root->AddComponent<NetManager>();
    net->Connect("127.0.0.1", 9);
    ASSERT_NE(net->connection(), nullptr);
    EXPECT_EQ(net->sink(), net->connection());
    net->connection()->OnNetworkError.Raise();
    EXPECT_EQ(app.restarts, 1);
    EXPECT_EQ(net->connection(), nullptr);
    EXPECT_EQ(net->sink(), nullptr);
    eng.RunFrame();
    // Once disconnected, nothing is sent and the send cache reads empty.
    net->SendToServer(nullptr, 1410);
    EXPECT_TRUE(net->IsSendCacheEmpty());
}

// A manager binds its operations on the network manager of its time and unbinds only there: one
// that goes after a newer root bound its own manager of the same name leaves that one's bindings.
TEST_F(RestartTest, AManagerUnbindsOnlyFromTheNetworkManagerItBoundOn) {
    auto* oldNet = root->AddComponent<NetManager>();
    auto* oldAccount = root->AddComponent<AccountSystem>();
    EXPECT_TRUE(oldNet->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    engine::GameObject* next = engine::GameObject::Create("GameRoot");
    auto* net = next->AddComponent<NetManager>();
    auto* account = next->AddComponent<AccountSystem>();
    EXPECT_EQ(NetManager::Instance, net);
    EXPECT_TRUE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    engine::Object::DestroyImmediate(oldAccount);
    EXPECT_TRUE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
    EXPECT_EQ(AccountSystem::Instance, account);
    engine::Object::DestroyImmediate(account);
    EXPECT_FALSE(net->IsBound(netdispatch::AccountSystemHandlers::kManagerId));
}

}  // namespace
