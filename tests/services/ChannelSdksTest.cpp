// The services library's part of the application root: the channels' SDK steps at creation,
// before the first frame and after a restart, and the analytics reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GameApp.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "services/AppRoot.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/NotificationManager.h"
#include "services/PlatformBridges.h"
#include "support/TempFolder.h"

namespace {

class ChannelSdksTest : public ::testing::Test {
protected:
    ChannelSdksTest() {
        engine::Paths::SetPersistentDataPath(saves.Path());
        servicesapp::RegisterComponents();
        SdkTrace::Clear();
        GameAnalytics::Reset();
        engine::SceneManager::RegisterScene("main", [] {});
    }
    ~ChannelSdksTest() override {
        GameApp::Hooks() = {};
        Setting::ResetDefaults();
        eng.reset();
        engine::Paths::SetPersistentDataPath("");
    }
    GameApp* MakeRoot(ChannelType channel) {
        Setting::ChannelType = channel;
        return engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
    }
    testsupport::TempFolder saves;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<engine::Engine> eng = std::make_unique<engine::Engine>(clock);
};

const std::vector<std::string> kAttribution = {
    "AppsFlyer.setAppsFlyerKey(key given)",  "AppsFlyer.init(key given, AppsFlyerTrackerCallbacks)",
    "AppsFlyer.setAndroidIdData(device id)", "AppsFlyer.setCollectAndroidID(false)",
    "AppsFlyer.setCollectIMEI(false)",
};

std::vector<std::string> WithAttribution(std::vector<std::string> lines, int channel) {
    lines.push_back(kAttribution[0]);
    lines.push_back("AppsFlyer.setAppID(com.example.towerclient.channel" + std::to_string(channel) + ")");
    lines.insert(lines.end(), kAttribution.begin() + 1, kAttribution.end());
    return lines;
}

TEST_F(ChannelSdksTest, CreationStartsTheAnalyticsThenEachChannelsSdks) {
    struct Case {
        ChannelType channel;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {ChannelType::Lan, {"GameAnalytics.Initialize()"}},
        {ChannelType::Kelpra_Android, {"GameAnalytics.Initialize()"}},
        {ChannelType::Japan_Android, WithAttribution({"GameAnalytics.Initialize()", "BrevikSdk.SetSandBox(false)",
                                                      "BrevikSdk.SetLanguage(JAPANESE)",
                                                      "BrevikSdk.SetVersion(GOOGLE_JAPAN)", "BrevikSdk.SetGameId(0)"},
                                                     8)},
        {ChannelType::Tavro_Ios,
         WithAttribution({"GameAnalytics.Initialize()", "TavroSdk.InitLoginSdk()", "TavroSdk.InitDataSdk()"}, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        SdkTrace::Clear();
        // The analytics SDK is started before the root is the instance.
        bool before = false;
        GameApp::Hooks().initAnalytics = [&] {
            before = GameApp::Instance == nullptr;
            GameAnalytics::Initialize();
        };
        GameApp* app = MakeRoot(c.channel);
        EXPECT_TRUE(before);
        EXPECT_EQ(SdkTrace::Lines(), c.trace);
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(ChannelSdksTest, ChannelFourStartsMobileAnalyticsWithoutThePushBridgeChannelSixHasBoth) {
    ChannelAggregatorSdk::ChannelNumber = 2041;
    struct Case {
        ChannelType channel;
        bool mobileAnalytics;
        bool pushBridge;
    };
    const Case cases[] = {
        {ChannelType::Kelpra_Android, true, false},
        {ChannelType::Kelpra_Ios, true, true},
        {ChannelType::KelpraHTM_Android, false, true},
        {ChannelType::Lan, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        std::vector<std::string> logged;
        engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType) {
            if (message.starts_with("mobile analytics")) logged.emplace_back(message);
        });
        GameApp* app = MakeRoot(c.channel);
        SdkTrace::Clear();
        eng->RunFrame();
        const std::vector<std::string> started = {"MobileAnalytics.Start(key given, 2041)"};
        EXPECT_EQ(SdkTrace::Lines(), c.mobileAnalytics ? started : std::vector<std::string>{});
        EXPECT_EQ(logged.size(), c.mobileAnalytics ? 2u : 0u);
        EXPECT_EQ(app->gameObject()->GetComponent<FireBaseController>() != nullptr, c.pushBridge);
        EXPECT_EQ(FireBaseController::Instance != nullptr, c.pushBridge);
        engine::Object::DestroyImmediate(app->gameObject());
    }
    ChannelAggregatorSdk::ChannelNumber = 0;
}

TEST_F(ChannelSdksTest, ARestartLogsOutOfTheChannelsSdk) {
    struct Case {
        ChannelType channel;
        bool logsOnes;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        {ChannelType::Lan, false, {}},
        {ChannelType::Kelpra_Android, true, {"ChannelAggregatorSdk.Logout()"}},
        {ChannelType::KelpraHTM_Ios, true, {"ChannelAggregatorSdk.Logout()"}},
        {ChannelType::Japan_Ios, false, {"BrevikSdk.UserCenterFloatViewDismiss()", "BrevikSdk.ExitGame()"}},
        {ChannelType::Tavro_Android, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        GameApp* app = MakeRoot(c.channel);
        auto& h = GameApp::Hooks();
        h.hasNetManager = [] { return true; };
        h.isSendCacheEmpty = [] { return false; };
        h.stage = [] { return LoadingStage::Finished; };
        bool ones = false;
        engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType) {
            ones = ones || message == "1111111111111";
        });
        SdkTrace::Clear();
        GameTime::SetGameSystemTime(5000);
        eng->NotifyPause(true);
        GameTime::SetGameSystemTime(5031);
        eng->NotifyPause(false);
        EXPECT_EQ(ones, c.logsOnes);
        EXPECT_EQ(SdkTrace::Lines(), c.trace);
        engine::Object::DestroyImmediate(app->gameObject());
        eng->RunFrame();
    }
}

TEST_F(ChannelSdksTest, AMissingManagerOrLoadingPanelIsAnErrorLineAndCreationGoesOn) {
    // Only this library's components are registered here.
    std::vector<std::string> errors;
    engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Error) errors.emplace_back(message);
    });
    GameApp* app = MakeRoot(ChannelType::Lan);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "GameApp: no component registered as ResManager"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "GameApp: no component registered as TaskSystem"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "GameApp: no loading panel at UIRoot/SortedPanel/Loading"),
              errors.end());
    EXPECT_EQ(std::find(errors.begin(), errors.end(), "GameApp: no component registered as DataAnalytics"),
              errors.end());
    EXPECT_NE(app->gameObject()->GetComponent<DataAnalytics>(), nullptr);
    EXPECT_NE(app->gameObject()->GetComponent<NotificationManager>(), nullptr);
}

TEST_F(ChannelSdksTest, TheAdvertisingComponentIsAddedOnceAndRemoved) {
    GameApp* app = MakeRoot(ChannelType::Lan);
    app->AddAdsController();
    app->AddAdsController();
    EXPECT_EQ(app->gameObject()->GetComponents<AdsController>().size(), 1u);
    EXPECT_NE(AdsController::Instance, nullptr);
    app->RemoveAdsController();
    eng->RunFrame();
    EXPECT_EQ(app->gameObject()->GetComponent<AdsController>(), nullptr);
    EXPECT_EQ(AdsController::Instance, nullptr);
    app->RemoveAdsController();
}

TEST_F(ChannelSdksTest, AnalyticsReportsOfTheStartUp) {
    engine::GameObject* go = engine::GameObject::Create("GameApp");
    auto* saves = go->AddComponent<SaveManager>();
    auto* analytics = go->AddComponent<DataAnalytics>();
    analytics->LoadingPass(5, 0.5f);
    analytics->LoadingPass(12, 1.0f);
    // A new account: no time in the account-time save yet.
    analytics->NewAccoutStatistic(LoadingStage::LoadPlayer, "ok");
    saves->settingData.Time = 1700000000;
    analytics->NewAccoutStatistic(LoadingStage::EnterGame, "ok");
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"Loading:05_0.50", "Loading:12_1.00", "newAccountLoadPlayer:ok"}));
}

}  // namespace
