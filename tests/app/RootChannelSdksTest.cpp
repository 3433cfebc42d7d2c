// The application root's steps of the channels' SDKs: at creation, before the first frame and after
// a restart; and the advertising component.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientApp.h"
#include "app/GameApp.h"
#include "core/CoreFixture.h"
#include "core/GameTime.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SceneManager.h"
#include "net/NetManager.h"
#include "net/login/LoadingStageMachine.h"
#include "services/ChannelSdks.h"
#include "services/DataAnalytics.h"
#include "services/PlatformBridges.h"
#include "services/ads/AdsController.h"
#include "services/push/NotificationManager.h"
#include "support/PublisherDouble.h"
#include "support/TempFolder.h"

namespace {

// A sink that drops what it is handed and reports messages still waiting, so a test can bring the
// net manager to the state of a client with unsent requests without a connection. The manager is
// given a bare pointer to it, so a test must take the sink out again before its local goes out of
// scope.
class NeverEmptySink : public NetSendSink {
public:
    void SendToServer(const sproto::SprotoTypeBase*, int32_t) override {}
    bool IsSendCacheEmpty() const override { return false; }
};

// Builds the root on a chosen channel and reads back from `sdk` the calls it made. gtest
// constructs the fixture anew for each test, but the channel and the analytics are static state,
// which is why both are set explicitly and not assumed.
class ChannelSdksTest : public CoreTest {
protected:
    ChannelSdksTest() {
        clientapp::RegisterComponents();
        GameAnalytics::Reset();
        // An empty builder is enough: a load of "main" finds a registered scene and puts no
        // further objects beside the root.
        engine::SceneManager::RegisterScene("main", [] {});
    }
    ~ChannelSdksTest() override {
        // The sink may be a local of a test body that has already ended, so it is detached while
        // the manager still exists and before the engine goes down. The analytics are reset last,
        // after the teardown has had its chance to touch them.
        if (NetManager::Instance) NetManager::Instance->SetSink(nullptr);
        eng.reset();
        GameAnalytics::Reset();
    }
    GameApp* MakeRoot(ChannelType channel) {
        // The channel is set before the component is added, because adding it already runs the
        // creation steps that choose the SDKs: the tests find those calls in the trace without
        // running a frame. The root belongs to its game object, which a test with several cases
        // destroys before it makes the next.
        Setting::ChannelType = channel;
        return engine::GameObject::Create("GameApp")->AddComponent<GameApp>();
    }
    SdkTrace sdk;
};

// The first line is expected before the app id's line and the other four after it, which is how
// `WithAttribution` splits the list.
const std::vector<std::string> kAttribution = {
    "AppsFlyer.setAppsFlyerKey(key given)",  "AppsFlyer.init(key given, AppsFlyerTrackerCallbacks)",
    "AppsFlyer.setAndroidIdData(device id)", "AppsFlyer.setCollectAndroidID(false)",
    "AppsFlyer.setCollectIMEI(false)",
};

// Appends the attribution lines to a channel's own, in call order. For channel 8 and four lines of
// its own the result has ten: the four, the key, the app id ending in "channel8", then the
// remaining four of `kAttribution`.
std::vector<std::string> WithAttribution(std::vector<std::string> lines, int channel) {
    lines.push_back(kAttribution[0]);
    lines.push_back("AppsFlyer.setAppID(com.example.towerclient.channel" + std::to_string(channel) + ")");
    lines.insert(lines.end(), kAttribution.begin() + 1, kAttribution.end());
    return lines;
}

// The roots here run no frame, so the trace holds creation steps alone. The comparison is of whole
// lists: an extra call, a missing one or a changed order fails the case.
TEST_F(ChannelSdksTest, CreationStartsTheAnalyticsThenEachChannelsSdks) {
    struct Case {
        ChannelType channel;
        std::vector<std::string> trace;
    };
    const Case cases[] = {
        // The social network's SDK starts on every channel but 4 and 6.
        {ChannelType::Lan, {"GameAnalytics.Initialize()", "Facebook.Init()"}},
        {ChannelType::Kelpra_Android, {"GameAnalytics.Initialize()"}},
        {ChannelType::Japan_Android, WithAttribution({"GameAnalytics.Initialize()", "Facebook.Init()",
                                                      "BrevikSdk.SetSandBox(false)", "BrevikSdk.SetLanguage(JAPANESE)",
                                                      "BrevikSdk.SetGameId(0)", "BrevikSdk.SetVersion(GOOGLE_JAPAN)"},
                                                     8)},
        {ChannelType::Tavro_Ios,
         WithAttribution({"GameAnalytics.Initialize()", "Facebook.Init()", "TavroSdk.InitSdk(0000, key given)",
                          "TavroSdk.Tavro_InitData(NL-vevk, appstore|appstore)"},
                         11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        sdk.Clear();
        // Static state would carry over from the root of the previous case, so the analytics start
        // again as if never initialised.
        GameAnalytics::Reset();
        GameApp* app = MakeRoot(c.channel);
        // The set-up calls; the loading funnel's design events are the analytics tests', the game
        // services' and the push SDK's start-up their bridges' tests.
        std::vector<std::string> setUp;
        for (const std::string& line : sdk.Lines())
            if (!line.starts_with("GameAnalytics.NewDesignEvent(") && !line.starts_with("PlayGames.") &&
                !line.starts_with("FirebaseMessaging."))
                setUp.push_back(line);
        EXPECT_EQ(setUp, c.trace);
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(ChannelSdksTest, AFirstStartOnThePublishersChannelTakesItsLanguageBeforeInitialisingIt) {
    const struct {
        const char* code;
        LanguageType language;
    } cases[] = {{"ja-JP", LanguageType::ja}, {"zh-Hant-TW", LanguageType::hk}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        testsupport::PublisherDouble publisher;
        publisher.Answers("GetLanguage", c.code);
        // Without the device file the root has no saved language, which makes this a first start.
        // The answer of the double is set up beforehand, because the question is asked while the
        // root is created.
        std::filesystem::remove(persistent.File(SaveManager::DeviceFileName));
        GameApp* app = MakeRoot(ChannelType::Tavro_Android);
        const std::vector<std::string> methods = publisher.Methods();
        // Fatal, because the next check takes an iterator three steps from the beginning.
        ASSERT_GE(methods.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(methods.begin(), methods.begin() + 3),
                  (std::vector<std::string>{"GetLanguage", "InitSdk", "Tavro_InitData"}));
        EXPECT_EQ(SaveManager::Instance->m_device.Language, c.language);
        // The language is looked for in the file as well as in memory: the second start below
        // depends on its having been written, not just set.
        EXPECT_NE(engine::Files::ReadText(persistent.File(SaveManager::DeviceFileName))
                      ->find("\"Language\":" + std::to_string(static_cast<int>(c.language))),
                  std::string::npos);
        engine::Object::DestroyImmediate(app->gameObject());
        // The next start reads the saved language and asks nothing.
        publisher.Clear();
        app = MakeRoot(ChannelType::Tavro_Android);
        const std::vector<std::string> again = publisher.Methods();
        EXPECT_EQ(std::count(again.begin(), again.end(), "GetLanguage"), 0);
        EXPECT_EQ(SaveManager::Instance->m_device.Language, c.language);
        engine::Object::DestroyImmediate(app->gameObject());
    }
}

TEST_F(ChannelSdksTest, ChannelFourStartsMobileAnalyticsWithoutThePushBridgeChannelSixHasBoth) {
    // The number is static and reappears in the expected start line as 2041. The end of the test
    // puts it back to 0 so that later tests don't inherit it.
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
        // Clearing after creation and before the frame leaves in the trace just what the first
        // frame calls.
        sdk.Clear();
        eng->RunFrame();
        const std::vector<std::string> started = {"MobileAnalytics.Start(key given, 2041)"};
        std::vector<std::string> lines;  // the push SDK's dependency check is the push tests'
        for (const std::string& line : sdk.Lines())
            if (!line.starts_with("FirebaseApp.")) lines.push_back(line);
        EXPECT_EQ(lines, c.mobileAnalytics ? started : std::vector<std::string>{});
        // A start writes two log lines beginning with "mobile analytics"; a channel without it
        // writes none.
        EXPECT_EQ(logged.size(), c.mobileAnalytics ? 2u : 0u);
        // The component on the root and the static instance are checked separately, since other
        // code reaches the bridge through the instance.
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
        // The publisher's two steps only write their lines: the SDK is told nothing.
        {ChannelType::Japan_Ios, false, {}},
        {ChannelType::Tavro_Android, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        GameApp* app = MakeRoot(c.channel);
        NeverEmptySink unsent;
        NetManager::Instance->SetSink(&unsent);
        // Together with the unsent sink and the pause from 5000 to 5031 below, the finished stage
        // makes the return to the foreground a restart in play.
        LoadingStageMachine::Instance->m_current_stage = LoadingStage::Finished;
        bool ones = false;
        engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType) {
            ones = ones || message == "1111111111111";
        });
        sdk.Clear();
        GameTime::SetGameSystemTime(5000);
        eng->NotifyPause(true);
        GameTime::SetGameSystemTime(5031);
        eng->NotifyPause(false);
        // The marker line is expected on the same channels as the aggregator's logout, and must be
        // absent on the others.
        EXPECT_EQ(ones, c.logsOnes);
        // The return to the foreground also reads the clipboard for a shared record id.
        std::vector<std::string> trace = c.trace;
        // Appended last because the comparison keeps the order: the logout comes before the
        // clipboard is read.
        trace.push_back("com.corvane.lib.ShareUtil.GetClipContent()");
        EXPECT_EQ(sdk.Lines(), trace);
        // `unsent` dies at the end of this pass of the loop, so the manager lets go of it first.
        NetManager::Instance->SetSink(nullptr);
        engine::Object::DestroyImmediate(app->gameObject());
        eng->RunFrame();
    }
}

TEST_F(ChannelSdksTest, WithoutALoadingPanelTheRootSaysSoAndTheStageMachineRunsUnseen) {
    std::vector<std::string> errors;
    // The handler stands before the root is made, because the error is written during creation.
    engine::LogHandlerScope scope([&](std::string_view message, std::string_view, engine::LogType type) {
        if (type == engine::LogType::Error) errors.emplace_back(message);
    });
    MakeRoot(ChannelType::Lan);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "GameApp: no loading panel at UIRoot/SortedPanel/Loading"),
              errors.end());
    EXPECT_EQ(LoadingStageMachine::Instance->m_startCount, 1);
}

TEST_F(ChannelSdksTest, TheAdvertisingComponentIsAddedOnceAndRemoved) {
    GameApp* app = MakeRoot(ChannelType::KelpraHTM_Android);
    // The second call must find the component the first one added, although no frame has run
    // between them.
    app->AddAdsController();
    app->AddAdsController();
    EXPECT_EQ(app->gameObject()->GetComponents<AdsController>().size(), 1u);
    eng->RunFrame();
    EXPECT_NE(AdsController::Instance, nullptr) << "registered when it starts on channel 5";
    app->RemoveAdsController();
    // The removal is checked after a frame, by which time both the component and the static
    // instance must be gone.
    eng->RunFrame();
    EXPECT_EQ(app->gameObject()->GetComponent<AdsController>(), nullptr);
    EXPECT_EQ(AdsController::Instance, nullptr);
    // With nothing left to remove, the call must simply do nothing.
    app->RemoveAdsController();
}

}  // namespace
