// The buy-energy panel's watch-ad button on a whole client booted against the local test server.
// On channel 1 in immediate mode: the click gates around the watch window's start, the button's
// return on the next frame, the ignored clicks while waiting, the server's reply resetting it, the
// captions of both modes and the switch-off in video mode. On channel 5: the aggregator's log-in,
// the player load and the local prices before an immediate click's 1412, and the video mode with
// its once-a-second poll of the ad SDK, the video asked for, the reward's request, the countdown
// and the red tip of a video without its reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/PaymentSystem.h"
#include "commerce/panels/AdsButton.h"
#include "commerce/panels/BuyDialogs.h"
#include "core/Common.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "net/login/AccountSystem.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/account.h"
#include "protocol/meta/energy.h"
#include "services/ChannelSdks.h"
#include "services/ads/AdsController.h"
#include "support/screens/ScreenKit.h"
#include "support/ui/TipsLine.h"
#include "tests/services/ads/AdSdkDouble.h"
#include "tests/services/channel/AggregatorDouble.h"

namespace {

using testsupport::ScreenKit;

class AdsButtonServerTest : public ::testing::Test {
protected:
    ~AdsButtonServerTest() override {
        if (common) common->ADGetRewardImmediately = sampleMode;
    }
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        common = const_cast<table::CommonDefine*>(ResManager::Config->GetCommon());
        ASSERT_NE(common, nullptr);
        sampleMode = common->ADGetRewardImmediately;
        common->ADGetRewardImmediately = 1;
    }
    PlayerModel& Player() { return *PlayerSystem::Instance->m_player; }
    size_t Requests() { return kit.RequestsOf(SprotoType::WatchAdsAddEnergy::Tag).size(); }
    AdsButton* OpenPanel() {
        kit.Open(UIPanel::WinBuyEnergy);
        auto* panel = UIManager::Instance->GetUI<WinBuyEnergyController>(UIPanel::WinBuyEnergy);
        return panel ? panel->gameObject()->GetComponent<AdsButton>() : nullptr;
    }

    table::CommonDefine* common = nullptr;
    int32_t sampleMode = 0;
    ScreenKit kit;
};

TEST_F(AdsButtonServerTest, AClickInTheStartSecondIsRefusedAndALaterOneSendsOnceUntilTheReply) {
    ASSERT_NE(kit.Open(UIPanel::WinBuyEnergy), nullptr);
    auto* button = UIManager::Instance->GetUI<WinBuyEnergyController>(UIPanel::WinBuyEnergy)
                       ->gameObject()
                       ->GetComponent<AdsButton>();
    ASSERT_NE(button, nullptr);
    Player().m_ads_start_time = GameTime::GameSystemTime() + 3600;
    kit.Step();
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds")) << "before the window: the countdown";
    EXPECT_TRUE(kit.IsActive("WinBuyEnergy/AdsRefreshTime"));

    {
        base::LogCapture log;
        Player().m_ads_start_time = GameTime::GameSystemTime();
        kit.Step();
        Player().m_ads_start_time = GameTime::GameSystemTime();
        EXPECT_TRUE(kit.IsActive("WinBuyEnergy/ButtonAds")) << "the start second shows the button";
        button->OnClickButtonAdsPlay();
        bool refused = false;
        for (const auto& line : log.Lines()) refused |= line.text.rfind("time error", 0) == 0;
        EXPECT_TRUE(refused);
        EXPECT_TRUE(button->isWaiting);
    }
    kit.Step(5);
    EXPECT_EQ(Requests(), 0u);

    // Past the start (the waiting flag as a reply would leave it).
    button->isWaiting = false;
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    kit.Step();
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonAds"));
    EXPECT_TRUE(kit.IsActive("WinBuyEnergy/ButtonAds")) << "immediate mode: back on the frame after the click";
    button->OnClickButtonAdsPlay();
    ASSERT_TRUE(kit.StepUntil([&] { return !button->isWaiting; })) << "the reply resets the button";
    EXPECT_EQ(Requests(), 1u) << "a click while waiting sends nothing";
    EXPECT_EQ(button->StartTime, Player().m_ads_start_time);
    EXPECT_FALSE(button->isWatching);
}

// Each mode's caption; on a channel other than 5 and 7, video mode switches the button off and
// hides it when the panel opens.
TEST_F(AdsButtonServerTest, TheCaptionFollowsTheModeAndVideoModeOffTheAdChannelsSwitchesTheButtonOff) {
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    AdsButton* button = OpenPanel();
    ASSERT_NE(button, nullptr);
    kit.Step();
    EXPECT_EQ(kit.TextOf("WinBuyEnergy/ButtonAds/Caption"), Corvane::UILocalize::Get("UI_Crystal_Get1"));
    EXPECT_TRUE(button->enabled());
    EXPECT_TRUE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    UIManager::Close(UIPanel::WinBuyEnergy);
    kit.Step();

    common->ADGetRewardImmediately = 0;
    ASSERT_EQ(OpenPanel(), button) << "the panel's object is kept";
    kit.Step(30);
    EXPECT_FALSE(button->enabled());
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    EXPECT_FALSE(kit.Click("WinBuyEnergy/ButtonAds"));
    EXPECT_EQ(Requests(), 0u);
}

// A client of channel 5: the aggregator's log-in answered by the double through the listener's
// object, the ad SDK's double started by the ads component that the entry adds (the sample's
// ADOpen 1), the sample's video mode.
class AdsButtonChannelFiveTest : public ::testing::Test {
protected:
    static constexpr int32_t kSubChannel = 23;

    AdsButtonChannelFiveTest() {
        ChannelAggregatorSdk::ChannelNumber = kSubChannel;
        aggregator.loginAnswer = channel::UserRecord{"kp-user-5", "Kay", "kp-token-5", ""};
        aggregator.goodsReply = R"({"sample.goods.401": {"currencyCode": "USD", "price": "0.99"},)"
                                R"( "sample.goods.402": {"currencyCode": "EUR", "price": 4.99}})";
        PaymentSystem::LocalProductInfo.clear();
        kit.game().Watch<SprotoType::Login>([this](const server::Request&, const SprotoType::Login::request& in) {
            std::lock_guard lock(loginsLock);
            logins.push_back(in);
        });
    }
    ~AdsButtonChannelFiveTest() override {
        if (common) common->ADGetRewardImmediately = sampleMode;
        ChannelAggregatorSdk::ChannelNumber = 0;
        PaymentSystem::LocalProductInfo.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(kit.Boot()) << kit.BootError();
        common = const_cast<table::CommonDefine*>(ResManager::Config->GetCommon());
        ASSERT_NE(common, nullptr);
        sampleMode = common->ADGetRewardImmediately;
    }
    PlayerModel& Player() { return *PlayerSystem::Instance->m_player; }
    size_t Requests() { return kit.RequestsOf(SprotoType::WatchAdsAddEnergy::Tag).size(); }
    AdsButton* OpenPanel() {
        kit.Open(UIPanel::WinBuyEnergy);
        auto* panel = UIManager::Instance->GetUI<WinBuyEnergyController>(UIPanel::WinBuyEnergy);
        return panel ? panel->gameObject()->GetComponent<AdsButton>() : nullptr;
    }
    // Frames past the next once-a-second poll.
    void NextPoll() { kit.StepSeconds(1.1); }
    static std::vector<std::string> RedTips() {
        return testsupport::RedTipsOf(*UIManager::Instance->Tips->GetComponent<TipsController>(),
                                      testsupport::TipLines::Made);
    }

    // Made before the kit: the client reaches them from its boot to its end.
    channeltest::AggregatorDouble aggregator;
    adstest::AdSdkDouble ads;
    ScreenKit kit{ScreenKit::Guides::Closed, 5};
    table::CommonDefine* common = nullptr;
    int32_t sampleMode = 0;
    std::mutex loginsLock;
    std::vector<SprotoType::Login::request> logins;
};

TEST_F(AdsButtonChannelFiveTest, TheSdkLogInLoadsThePlayerThePricesFillAndAnImmediateClickSends1412) {
    {
        std::lock_guard lock(loginsLock);
        ASSERT_EQ(logins.size(), 1u);
        EXPECT_EQ(logins[0].account_type(), 3);
        EXPECT_EQ(logins[0].channel_id(), kSubChannel);
        EXPECT_EQ(logins[0].account_id(), "kp-user-5");
        EXPECT_EQ(logins[0].token(), "kp-token-5");
    }
    EXPECT_EQ(kit.game().LoadsOf(std::stoll(AccountSystem::s_uid())), 1);
    // The player load's query names every store product of the shop (PriceType 4), once.
    std::vector<std::string> queries;
    for (const std::string& call : aggregator.calls)
        if (call.starts_with("QueryGoodsInfo:")) queries.push_back(call.substr(15));
    ASSERT_EQ(queries.size(), 1u);
    std::vector<std::string> products;
    std::stringstream list(queries[0]);
    for (std::string id; std::getline(list, id, ',');) products.push_back(id);
    std::sort(products.begin(), products.end());
    EXPECT_EQ(products, (std::vector<std::string>{"sample.goods.201", "sample.goods.2030", "sample.goods.2031",
                                                  "sample.goods.2032", "sample.goods.3001", "sample.goods.3002",
                                                  "sample.goods.3101", "sample.goods.3201", "sample.goods.3301",
                                                  "sample.goods.401", "sample.goods.402"}));
    ASSERT_TRUE(kit.StepUntil([] { return PaymentSystem::LocalProductInfo.size() == 2; }));
    const PaymentSystem& payments = *PaymentSystem::Instance;
    EXPECT_EQ(payments.GetLocalPriceByProducId("sample.goods.401"), "USD0.99");
    EXPECT_EQ(payments.GetLocalPriceByProducId("sample.goods.402"), "EUR4.99");
    EXPECT_EQ(payments.GetLocalPriceByProducId("sample.goods.201"), "$0.99") << "not in the reply: the shop's text";

    common->ADGetRewardImmediately = 1;
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    AdsButton* button = OpenPanel();
    ASSERT_NE(button, nullptr);
    kit.Step();
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonAds"));
    ASSERT_TRUE(kit.StepUntil([&] { return Requests() == 1 && !button->isWaiting; })) << "the reply resets it";
    EXPECT_EQ(button->StartTime, Player().m_ads_start_time);
    EXPECT_TRUE(ads.shown.empty()) << "immediate mode asks for no video";
}

TEST_F(AdsButtonChannelFiveTest, VideoModePollsEachSecondAndOnlyTheVideosRewardSends1412) {
    ASSERT_EQ(common->ADGetRewardImmediately, 0) << "the sample's video mode";
    ASSERT_NE(AdsController::Instance, nullptr) << "the entry added the ads component";
    const int32_t now = GameTime::GameSystemTime();
    Player().m_ads_start_time = now + 3600;
    Player().m_ads_end_time = now + 7200;
    AdsButton* button = OpenPanel();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(kit.TextOf("WinBuyEnergy/ButtonAds/Caption"), Corvane::UILocalize::Get("Common_AD_Button"));

    // Before the window, with a video ready: the countdown to the button's start time.
    ads.ready = true;
    NextPoll();
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    ASSERT_TRUE(kit.IsActive("WinBuyEnergy/AdsRefreshTime"));
    const int32_t left = button->StartTime - GameTime::GameSystemTime();
    const std::string countdown = kit.TextOf("WinBuyEnergy/AdsRefreshTime");
    EXPECT_TRUE(countdown == Common::TimeShow(left) || countdown == Common::TimeShow(left + 1)) << countdown;

    // In the window, with a video: the button. A click asks for the video and leaves the request
    // with the ads component; while watching, later polls with a video keep the button hidden.
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    base::LogCapture log;
    NextPoll();
    EXPECT_TRUE(log.Contains("AdsButton video ready: True"));
    ASSERT_TRUE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/AdsRefreshTime"));
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonAds"));
    EXPECT_EQ(ads.shown, std::vector<std::string>{"BlackShop"});
    EXPECT_TRUE(AdsController::Instance->Action_AdsButton);
    NextPoll();
    NextPoll();
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    EXPECT_EQ(Requests(), 0u);
    // The reward given: the action sends 1412, whose reply resets the button.
    ads.Raise(ads::AdEvent::RewardGiven);
    EXPECT_TRUE(log.Contains("GetEnergy()"));
    ASSERT_TRUE(kit.StepUntil([&] { return Requests() == 1 && !button->isWaiting; })) << "the reply resets it";
    EXPECT_FALSE(button->isWatching);

    // The next cycle: shown again; a poll without a video hides it, and a later one with a video
    // keeps it hidden, as it is still watching.
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    NextPoll();
    ASSERT_TRUE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    ads.ready = false;
    log.Clear();
    NextPoll();
    EXPECT_TRUE(log.Contains("AdsButton video ready: False"));
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    ads.ready = true;
    NextPoll();
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
    EXPECT_EQ(Requests(), 1u);
}

// A video that ends without its reward: the ads component's red tip, the action dropped so that a
// late reward sends nothing, the button hidden and waiting.
TEST_F(AdsButtonChannelFiveTest, AVideoWithoutItsRewardShowsTheRedTipAndSendsNothing) {
    Player().m_ads_start_time = GameTime::GameSystemTime() - 60;
    AdsButton* button = OpenPanel();
    ASSERT_NE(button, nullptr);
    ads.ready = true;
    NextPoll();
    ASSERT_TRUE(kit.Click("WinBuyEnergy/ButtonAds"));
    EXPECT_EQ(ads.shown, std::vector<std::string>{"BlackShop"});
    const size_t tips = RedTips().size();
    ads.Raise(ads::AdEvent::RewardAbandon);
    kit.Step();
    const std::vector<std::string> red = RedTips();
    ASSERT_EQ(red.size(), tips + 1);
    EXPECT_EQ(red.back(), Corvane::UILocalize::Get("Common_AD_Tips_Error"));
    EXPECT_FALSE(AdsController::Instance->Action_AdsButton);
    ads.Raise(ads::AdEvent::RewardGiven);
    NextPoll();
    NextPoll();
    EXPECT_EQ(Requests(), 0u);
    EXPECT_TRUE(button->isWaiting);
    EXPECT_FALSE(kit.IsActive("WinBuyEnergy/ButtonAds"));
}

}  // namespace
