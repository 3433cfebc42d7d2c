// The buy-energy panel's watch-ad button on a whole client booted against the local test server,
// in immediate mode: the click gates around the watch window's start, the button's return on the
// next frame, the ignored clicks while waiting, and the server's reply resetting it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "commerce/panels/AdsButton.h"
#include "commerce/panels/BuyDialogs.h"
#include "core/GameTime.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "player/PlayerSystem.h"
#include "protocol/meta/energy.h"
#include "support/screens/ScreenKit.h"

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

}  // namespace
