// The rating prompt on the main screen of a whole client booted against the local test server:
// the stars a finger chooses, remembered in the device save, the submit button that waits for a
// choice in each showing, the follow-up view of each platform, and where the rate-now and the
// customer-service buttons lead on the plain channel and on the partner store's sub-channel.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/ui/UIManager.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/SystemInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "museum/MuseumSystem.h"
#include "player/PlayerSystem.h"
#include "screens/main/MainController.h"
#include "screens/main/RateViewPanel.h"
#include "services/ChannelSdks.h"
#include "services/android/AndroidDevice.h"
#include "services/sdk/SdkTrace.h"
#include "support/screens/ScreenKit.h"

namespace {

using testsupport::ScreenKit;

constexpr std::string_view kView = "Main/RateView/";

// The partner store's bridge: whether the store app is there, and the store pages it was asked for.
struct StoreBridge : engine::AndroidBridge {
    bool installed = false;
    std::vector<std::string> opened;
    void CallActivity(std::string_view, const std::vector<std::string>&) override {}
    bool CallStaticBool(std::string_view className, std::string_view method, const std::vector<std::string>&) override {
        return className == "com.corvane.lib.ShareUtil" && method == "isTaptapInstalled" && installed;
    }
    void CallStatic(std::string_view className, std::string_view method,
                    const std::vector<std::string>& args) override {
        if (className == "com.corvane.lib.ShareUtil" && method == "openApp") opened.push_back(args.at(0));
    }
    int32_t CallStaticIntWithActivity(std::string_view, std::string_view) override { return 0; }
};

class RateViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kit.Boot()) << kit.BootError(); }
    ~RateViewTest() override {
        engine::SystemInfo::Current().platform = engine::RuntimePlatform::Android;
        engine::SystemInfo::Current().android = previousBridge;
        ChannelAggregatorSdk::ChannelNumber = 0;
        Setting::ChannelType = ChannelType::Lan;
    }

    bool Click(std::string_view path) { return kit.Click(std::string(kView) + std::string(path)); }
    bool Shown(std::string_view path) { return kit.IsActive(std::string(kView) + std::string(path)); }
    RateViewPanel* View() { return UIManager::Instance->GetUI<MainController>(UIPanel::Main)->RateView.get(); }
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (int i = 1; i <= 5; ++i) lit.push_back(Shown("Rate/Stars/Star" + std::to_string(i) + "/Light"));
        return lit;
    }
    bool SubmitEnabled() {
        engine::Button* submit = View()->Button_Submit.get();
        return submit->interactable() && !submit->gameObject()->GetComponent<engine::Image>()->material;
    }
    // "RateStar" as the device save on disk holds it.
    static int SavedStars() {
        auto bytes = engine::Files::ReadBytes(engine::Paths::PersistentDataPath() + "/" + SaveManager::DeviceFileName);
        if (!bytes) return -1;
        std::string text(bytes->begin(), bytes->end());
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        return nlohmann::json::parse(text).at("RateStar").get<int>();
    }
    // Opens the prompt with the main screen's rate button and submits `stars`.
    void Rate(int stars) {
        ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonRate"));
        ASSERT_TRUE(Click("Rate/Stars/Star" + std::to_string(stars)));
        ASSERT_TRUE(Click("Rate/ButtonSubmit"));
    }

    ScreenKit kit;
    engine::AndroidBridge* previousBridge = engine::SystemInfo::Current().android;
};

TEST_F(RateViewTest, TheChosenStarsAreKeptOnTheDeviceButSubmitWaitsForAChoiceInEachShowing) {
    EXPECT_FALSE(Shown("Rate")) << "nothing opens the prompt by itself";
    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonRate"));
    EXPECT_TRUE(Shown("Rate"));
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false, false})) << "a new device";
    EXPECT_FALSE(SubmitEnabled());
    Click("Rate/ButtonSubmit");
    EXPECT_TRUE(Shown("Rate")) << "a disabled submit takes no press";

    ASSERT_TRUE(Click("Rate/Stars/Star2"));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(SubmitEnabled());
    EXPECT_EQ(SavedStars(), 2) << "written at once";
    ASSERT_TRUE(Click("Rate/ButtonCancel"));
    EXPECT_FALSE(Shown("Rate"));

    ASSERT_TRUE(kit.Click("Main/TopLeft/ButtonRate"));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, false, false, false}));
    EXPECT_FALSE(SubmitEnabled());
    ASSERT_TRUE(Click("Rate/Stars/Star5"));
    EXPECT_EQ(SavedStars(), 5);
    ASSERT_TRUE(Click("Rate/Stars/Star1"));
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(SavedStars(), 1);
}

TEST_F(RateViewTest, SubmittingShowsTheRunningPlatformsViewForFewerOrForFourAndMoreStars) {
    struct Case {
        engine::RuntimePlatform platform;
        int stars;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {engine::RuntimePlatform::Android, 3, "AndRateDown4"},
        {engine::RuntimePlatform::Android, 4, "AndRateUp4"},
        {engine::RuntimePlatform::IPhonePlayer, 1, "IosRateDown4"},
        {engine::RuntimePlatform::IPhonePlayer, 5, "IosRateUp4"},
        {engine::RuntimePlatform::LinuxPlayer, 4, "AndRateUp4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + std::to_string(c.stars));
        engine::SystemInfo::Current().platform = c.platform;
        Rate(c.stars);
        EXPECT_FALSE(Shown("Rate"));
        for (const char* view : {"AndRateUp4", "AndRateDown4", "IosRateUp4", "IosRateDown4"})
            EXPECT_EQ(Shown(view), std::string_view(view) == c.shown) << view;
        View()->HideRateView();
        EXPECT_FALSE(Shown(c.shown));
    }
}

TEST_F(RateViewTest, OnThePlainChannelTheStoreButtonOpensTheChannelsPageAndALowRatingLeadsNowhere) {
    Rate(4);
    const size_t before = engine::Application::openedUrls().size();
    ASSERT_TRUE(Click("AndRateUp4/ButtonOK"));
    EXPECT_FALSE(Shown("AndRateUp4"));
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.invalid/rate");

    SdkTrace trace;
    Rate(2);
    EXPECT_TRUE(Shown("AndRateDown4/ButtonOK"));
    EXPECT_FALSE(Shown("AndRateDown4/ButtonOKTaptap"));
    ASSERT_TRUE(Click("AndRateDown4/ButtonOK"));
    EXPECT_FALSE(Shown("AndRateDown4"));
    EXPECT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_TRUE(trace.Lines().empty());

    // A channel without its row has no page: the button opens nothing.
    Setting::ChannelType = ChannelType::Japan_Android;
    Rate(5);
    ASSERT_TRUE(Click("AndRateUp4/ButtonOK"));
    EXPECT_EQ(engine::Application::openedUrls().size(), before + 1);
}

TEST_F(RateViewTest, OnThePartnerSubChannelTheStoreAppAndTheServiceCentreAreOffered) {
    // Set before the prompt is first shown: the view chooses its low-rating button then.
    Setting::ChannelType = ChannelType::Kelpra_Android;
    ChannelAggregatorSdk::ChannelNumber = RateViewPanel::kPartnerSubChannel;
    StoreBridge bridge;
    engine::SystemInfo::Current().android = &bridge;
    SdkSettings::PartnerStoreGameId = "71234";

    // Without the store app: the channel's page in the URL opener.
    Rate(4);
    const size_t before = engine::Application::openedUrls().size();
    ASSERT_TRUE(Click("AndRateUp4/ButtonOK"));
    ASSERT_EQ(engine::Application::openedUrls().size(), before + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "https://example.invalid/store/kelpra");
    EXPECT_TRUE(bridge.opened.empty());
    // With it: the game's page in the app, nothing in the URL opener.
    bridge.installed = true;
    Rate(5);
    ASSERT_TRUE(Click("AndRateUp4/ButtonOK"));
    EXPECT_EQ(bridge.opened, std::vector<std::string>{"71234"});
    EXPECT_EQ(engine::Application::openedUrls().size(), before + 1);

    // A low rating offers the service centre with the player's role and saved server.
    SaveManager::Instance->m_device.ServerId = 1;
    SdkTrace trace;
    Rate(3);
    EXPECT_FALSE(Shown("AndRateDown4/ButtonOK"));
    ASSERT_TRUE(Click("AndRateDown4/ButtonOKTaptap"));
    EXPECT_FALSE(Shown("AndRateDown4"));
    const PlayerModel& player = *PlayerSystem::Instance->m_player;
    const int32_t server = 1;
    ASSERT_NE(ResManager::Config->GetServersByid(server), nullptr);
    const std::string none = "无";
    EXPECT_EQ(trace.Lines(),
              std::vector<std::string>{
                  "ChannelAggregatorSdk.enterYunKeFuCenter(" + std::to_string(player.m_player_id) + ", " +
                  std::to_string(MuseumSystem::Instance->Level()) + ", " + player.m_name + ", " +
                  std::to_string(server) + ", " + ResManager::Config->GetServersByid(server)->Name + ", 1, 0, " +
                  std::to_string(player.m_creatTime) + ", " + none + ", " + none + ", " + none + ", " + none + ", " +
                  none + ", " + none + ", " + none + ", " + none + ", " + none + ")"});
    // Another sub-channel: the button only closes the view.
    trace.Clear();
    ChannelAggregatorSdk::ChannelNumber = 1;
    Rate(1);
    ASSERT_TRUE(Click("AndRateDown4/ButtonOKTaptap"));
    EXPECT_TRUE(trace.Lines().empty());
    SdkSettings::PartnerStoreGameId = "0";
}

// The client's own platform bridge, as the booted client installed it, over a phone that has the
// partner store app: both store calls of the rate-now button reach the platform's utility class.
TEST_F(RateViewTest, TheClientsOwnBridgeTakesTheRateNowButtonToThePartnerStoreAppOnThePhone) {
    ASSERT_NE(engine::SystemInfo::Current().android, nullptr) << "the client installs its bridge";
    android::Device phone;
    android::Device::Class& util = phone.Define(std::string(android::kShareUtilClass));
    util.staticMethods["isTaptapInstalled"] = [](const android::Object&, const android::Args&) {
        return android::Value(true);
    };
    util.staticMethods["openApp"] = [](const android::Object&, const android::Args&) { return android::Value(); };
    SdkService<android::Device>::Install use(phone);
    Setting::ChannelType = ChannelType::Kelpra_Android;
    ChannelAggregatorSdk::ChannelNumber = RateViewPanel::kPartnerSubChannel;
    SdkSettings::PartnerStoreGameId = "71234";

    Rate(5);
    const size_t before = engine::Application::openedUrls().size();
    ASSERT_TRUE(Click("AndRateUp4/ButtonOK"));
    std::vector<std::string> calls;
    for (const android::Device::Call& call : phone.Calls()) {
        std::string line = call.className + "." + call.method;
        for (const android::Value& arg : call.args)
            if (const std::string* text = std::get_if<std::string>(&arg)) line += " " + *text;
        calls.push_back(line);
    }
    const std::string shareUtil(android::kShareUtilClass);
    EXPECT_EQ(calls, (std::vector<std::string>{shareUtil + ".isTaptapInstalled", shareUtil + ".openApp 71234"}));
    EXPECT_EQ(engine::Application::openedUrls().size(), before) << "the app, not the URL opener";
    SdkSettings::PartnerStoreGameId = "0";
}

}  // namespace
