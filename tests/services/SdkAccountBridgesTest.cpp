// The account system's bridges over the services' stand-ins: headless sign-ins fail (Game
// Center's never answers), ids and tokens come from the managers and the publishers' listeners,
// and the installed bridge is the one the account system uses.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/Clock.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "net/AccountSystem.h"
#include "services/AppRoot.h"
#include "services/AppsFlyerHandle.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/FBManager.h"
#include "services/GCManager.h"
#include "services/GPManager.h"
#include "services/NotificationManager.h"
#include "services/SdkEventHandles.h"

namespace {

// The engine is held by pointer so that the destructor decides when it ends: the static bridges
// are cleared first, then the engine is torn down.
class SdkAccountBridgesTest : public ::testing::Test {
protected:
    SdkAccountBridgesTest() {
        servicesapp::RegisterComponents();
        // The trace is shared between tests, so it is emptied here; otherwise the search at the
        // end could find lines left by an earlier one.
        SdkTrace::Clear();
        root = engine::GameObject::Create("GameApp");
    }
    ~SdkAccountBridgesTest() override {
        AccountSystem::SetBridges(nullptr);
        eng.reset();
    }
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(std::make_shared<engine::ManualClock>());
    engine::GameObject* root = nullptr;
};

TEST_F(SdkAccountBridgesTest, SignInsFailHeadlessAndIdsComeFromTheManagersAndListeners) {
    AccountBridges& bridges = AccountSystem::Bridges();
    // An optional keeps "no answer yet" apart from "answered false", which is the difference
    // between Game Center and the other two sign-ins.
    std::optional<bool> fb, gp, gc;
    bridges.FBLogin([&](bool ok) { fb = ok; });
    bridges.GPLogin([&](bool ok) { gp = ok; });
    EXPECT_EQ(fb, false) << "no manager yet: a failed sign-in";
    auto* fbManager = root->AddComponent<FBManager>();
    auto* gpManager = root->AddComponent<GPManager>();
    auto* gcManager = root->AddComponent<GCManager>();
    // Without the reset, the checks below could pass on the answers from the calls made before the
    // managers existed.
    fb.reset(), gp.reset();
    bridges.FBLogin([&](bool ok) { fb = ok; });
    bridges.GPLogin([&](bool ok) { gp = ok; });
    bridges.GCLogin([&](bool ok) { gc = ok; });
    EXPECT_EQ(fb, false);
    EXPECT_EQ(gp, false);
    EXPECT_FALSE(gc.has_value()) << "Game Center never answers";
    // The ids and tokens are written straight into the managers, since no headless sign-in
    // succeeds and fills them.
    fbManager->m_user_id = "fb-1", fbManager->m_access_token = "fb-token";
    gpManager->UserId = "gp-1", gpManager->UserToken = "gp-token";
    gcManager->UserId = "gc-1", gcManager->UserToken = "gc-token";
    EXPECT_EQ(bridges.FBUserId(), "fb-1");
    EXPECT_EQ(bridges.FBAccessToken(), "fb-token");
    // Joining both values checks the pair at once: "gp-1" and "gp-token" give "gp-1gp-token", so
    // swapped or missing parts would show.
    EXPECT_EQ(bridges.GPUserId() + bridges.GPUserToken(), "gp-1gp-token");
    EXPECT_EQ(bridges.GCUserId() + bridges.GCUserToken(), "gc-1gc-token");

    EXPECT_TRUE(bridges.TavroStoredAccount().uid.empty()) << "no listener in the scene";
    // The listeners are added by name, which works because the constructor registered the
    // components. The registry returns a general component pointer, hence the casts, and the fatal
    // check below guards their use.
    auto* tavro = static_cast<TavroEventHandle*>(engine::ComponentRegistry::Add(*root, "TavroEventHandle"));
    auto* brevik = static_cast<BrevikEventHandle*>(engine::ComponentRegistry::Add(*root, "BrevikEventHandle"));
    ASSERT_TRUE(tavro && brevik);
    tavro->Tavro_UserInfo = {"tv-uid", "tv-token", ""};
    brevik->BV_UserInfo.Destoken = "bv-destoken";
    EXPECT_EQ(bridges.TavroStoredAccount().token, "tv-token");
    EXPECT_EQ(bridges.BrevikStoredAccount().Destoken, "bv-destoken");

    ChannelAggregatorSdk::ChannelNumber = 42;
    EXPECT_EQ(bridges.KelpraSubChannel(), 42);
    // The channel number is static, so it is set back to 0 and does not leak into other tests.
    ChannelAggregatorSdk::ChannelNumber = 0;
    // These calls return nothing to check here; their effect is looked up in the trace at the end.
    bridges.KelpraLogin();
    bridges.KelpraShowToolBar();
    bridges.TavroLogin();
    bridges.TavroLoginSuccess("tv-uid");
    EXPECT_TRUE(bridges.TavroDeviceId().empty() && bridges.TavroCountry().empty());

    auto* notifications = root->AddComponent<NotificationManager>();
    EXPECT_TRUE(bridges.PushToken().empty());
    notifications->m_token = "push-token";
    EXPECT_EQ(bridges.PushToken(), "push-token");

    auto* af = root->AddComponent<AppsFlyerHandle>();
    auto* analytics = root->AddComponent<DataAnalytics>();
    bridges.AddAppsflyEvent("af_login", {{"uid", "77"}});
    bridges.OnNewAccount("1001");
    // The whole list is compared after both calls, so this also shows that OnNewAccount adds no
    // event of its own to this handler.
    EXPECT_EQ(af->events, std::vector<std::string>{"af_login(uid=77)"});
    ASSERT_FALSE(analytics->events.empty());
    EXPECT_EQ(analytics->events.back(), "OnNewAccount:1001");
    const std::vector<std::string> trace = SdkTrace::Lines();
    for (const char* line : {"FBManager.Login()", "GPManager.Login()", "GCManager.Login()", "ChannelAggregatorSdk.Login()",
                             "ChannelAggregatorSdk.ShowToolBar(MiddleLeft)", "TavroSdk.Login()", "TavroSdk.LoginSuccess(uid)",
                             "AppsFlyer.trackEvent(af_login(uid=77))"}) {
        // The lines are searched for one by one, so their order and any other lines in between do
        // not matter.
        EXPECT_NE(std::find(trace.begin(), trace.end(), line), trace.end()) << line;
    }
    // Each token value set in this test contains the word "token", "bv-destoken" included, so one
    // search covers them all. A new test value should keep that word or it would slip past this
    // check.
    for (const auto& line : trace) EXPECT_EQ(line.find("token"), std::string::npos) << line;
}

}  // namespace
