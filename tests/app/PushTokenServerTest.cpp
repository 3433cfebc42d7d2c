// The push token on a whole client booted against the local test server: the token the device
// holds reaches the server in PushRegister at the player load, one that comes later at the next
// load, on a channel with the push bridge and on the aggregator's channel 4 without it; neither
// the server's request log nor any line or log file of the client holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "core/ChannelType.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/sdk.h"
#include "services/ChannelSdks.h"
#include "services/push/FireBaseController.h"
#include "services/push/NotificationManager.h"
#include "services/push/PushSdk.h"
#include "services/sdk/SdkService.h"
#include "support/PushDouble.h"
#include "support/SecrecyCheck.h"
#include "support/screens/ScreenKit.h"
#include "tests/services/channel/AggregatorDouble.h"

namespace {

using Registered = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kHeld = "push-token-held-9a1";
constexpr const char* kLater = "push-token-later-c47";

TEST(PushTokenServerTest, TheTokenReachesTheServerAtEachPlayerLoadAndNoLog) {
    const struct {
        ChannelType channel;
        bool bridge;
    } cases[] = {{ChannelType::Lan, true}, {ChannelType::Kelpra_Android, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        testsupport::SecrecyCheck secrecy({kHeld, kLater});
        // Channel 4 signs in through the aggregator, whose log-in the double answers.
        channeltest::AggregatorDouble aggregator;
        aggregator.loginAnswer = channel::UserRecord{"kp-user-4", "Kay", "kp-token-4", ""};
        testsupport::PushDouble push;
        SdkService<push::PushSdk>::Install use(push);
        push.currentToken = kHeld;
        testsupport::ScreenKit kit(testsupport::ScreenKit::Guides::Closed, static_cast<int32_t>(c.channel));
        std::mutex seenLock;
        Registered seen;
        kit.game().Watch<SprotoType::PushRegister>(
            [&](const server::Request&, const SprotoType::PushRegister::request& in) {
                std::lock_guard lock(seenLock);
                seen.emplace_back(in.device_token(), in.platform());
            });
        auto registered = [&] {
            std::lock_guard lock(seenLock);
            return seen;
        };
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        // Without the bridge: no second topic and no device preference.
        EXPECT_EQ(GameApp::Instance->gameObject()->GetComponent<FireBaseController>() != nullptr, c.bridge);
        const std::vector<std::string> topics = push.Topics();
        EXPECT_EQ(std::count(topics.begin(), topics.end(), "/topics/gameplay"), 1);
        EXPECT_EQ(std::count(topics.begin(), topics.end(), "Sablewick") > 0, c.bridge);
        EXPECT_EQ(engine::Preferences::Shared().HasKey(FireBaseController::TokenPreference), c.bridge);
        ASSERT_TRUE(kit.StepUntil([&] { return !registered().empty(); }));
        EXPECT_EQ(registered(), (Registered{{kHeld, "android"}}));

        // A new token after the load waits for the next load of the player.
        std::thread([&] { push.SendToken(kLater); }).join();
        EXPECT_EQ(NotificationManager::Ins()->m_token.Get(), kLater);
        kit.Step(3);
        EXPECT_EQ(registered().size(), 1u);
        PlayerSystem::Instance->LoadPlayer();
        ASSERT_TRUE(kit.StepUntil([&] { return registered().size() == 2; }));
        EXPECT_EQ(registered(), (Registered{{kHeld, "android"}, {kLater, "android"}}));
        for (const auto& r : kit.RequestsOf(SprotoType::PushRegister::Tag)) {
            EXPECT_EQ(r.text.find(kHeld), std::string::npos) << r.text;
            EXPECT_EQ(r.text.find(kLater), std::string::npos) << r.text;
        }
        kit.Step(3);
        const std::string saves = engine::Paths::PersistentDataPath();
        // The client log has both requests' frame lines, their bytes hidden.
        size_t hidden = 0;
        for (const std::string& file : testsupport::SecrecyCheck::LogFilesIn(saves)) {
            std::ifstream in(file);
            for (std::string line; std::getline(in, line);)
                hidden += line.find("[sendMsg] type:302 ") != std::string::npos && line.ends_with("data:<hidden>");
        }
        EXPECT_EQ(hidden, 2u);
        EXPECT_EQ(secrecy.Leaks(saves), std::vector<std::string>{});
    }
}

}  // namespace
