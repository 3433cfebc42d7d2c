// The ads component and the developers' hub over a scripted ad SDK: the registration into their
// slot sets, the reward road of the pending action, the statistics, and the hub's callback.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "services/DataAnalytics.h"
#include "services/ads/ADController.h"
#include "services/ads/AdsController.h"
#include "services/log/AliyunOssController.h"
#include "support/TempFolder.h"
#include "tests/services/ads/AdSdkDouble.h"

namespace {

using ads::AdEvent;

// Both the component and the hub register with the same double, whose two slot sets keep their
// handlers apart. The log is read back from the real file in the temporary folder.
class AdsTest : public ::testing::Test {
protected:
    AdsTest() {
        engine::Paths::SetPersistentDataPath(folder.Path());
        // This channel lets the component start; the first test switches to another one to show
        // the refusal.
        Setting::ChannelType = ChannelType::KelpraHTM_Android;
        root = engine::GameObject::Create("GameApp");
        analytics = root->AddComponent<DataAnalytics>();
        // The hub's callback is static, so it is emptied before and after each test. One left
        // behind would refer to local variables of a finished test.
        ADController::adResultCallBack() = nullptr;
    }
    // The order matters. The components go first, while the settings and the log path still hold,
    // then the pending log lines are written, and the path is cleared last so that they land in
    // this test's folder.
    ~AdsTest() override {
        engine::Object::DestroyImmediate(root);
        ADController::adResultCallBack() = nullptr;
        Setting::ResetDefaults();
        AliyunOssController::ProcessLog();
        engine::Paths::SetPersistentDataPath("");
    }
    void Frame() {
        clock->Advance(0.05);
        eng.RunFrame();
    }
    // The frame is needed because the component does its set-up when the engine starts it, not
    // inside AddComponent.
    AdsController* AddAds() {
        auto* ads = root->AddComponent<AdsController>();
        Frame();
        return ads;
    }
    // The client-log lines written since the last call.
    std::vector<std::string> Lines() {
        // Pending lines are first written out, then the whole file is read and the part already
        // returned is skipped. Calling this and ignoring the result is how tests discard earlier
        // lines.
        AliyunOssController::ProcessLog();
        std::vector<std::string> lines;
        std::ifstream in(folder.File(AliyunOssController::LogFileName()));
        std::string line;
        // The text up to the first space is cut off. A line without a space is kept whole, because
        // npos + 1 wraps to 0.
        for (size_t n = 0; std::getline(in, line); ++n)
            if (n >= m_read) lines.push_back(line.substr(line.find(' ') + 1));
        // Moves past the lines just returned: after four lines the next call starts at index 4.
        m_read += lines.size();
        return lines;
    }
    std::vector<std::string> Statistics() {
        std::vector<std::string> out;
        // The analytics wrapper's advert events, as design event ids.
        for (const std::string& id : analytics->events)
            if (id.starts_with("Ads:")) out.push_back(id);
        // The whole event list is emptied, not just the advert events, so each call reports what
        // happened since the last one.
        analytics->events.clear();
        trace.Clear();
        return out;
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::Engine eng{clock};
    testsupport::TempFolder folder;
    SdkTrace trace;
    adstest::AdSdkDouble sdk;
    engine::GameObject* root = nullptr;
    DataAnalytics* analytics = nullptr;
    size_t m_read = 0;
};

TEST_F(AdsTest, TheComponentStartsOnFiveAndSevenOnlyAndRegistersOncePerComponent) {
    AdsController* ads = AddAds();
    EXPECT_EQ(AdsController::Instance, ads);
    // Index 1 is the component's slot set and index 0 the hub's. Here 11 + 2 gives 13.
    EXPECT_EQ(sdk.registrations[1], 13) << "rows 1 to 11 and the two load handlers";
    EXPECT_EQ(sdk.starts, std::vector<int32_t>{0});
    EXPECT_EQ(Lines(), (std::vector<std::string>{"AdsController Start", "AdsController InitSdk",
                                                 "AdsController InitSdk 2 False", "init ad sdk."}));
    ads->InitSdk();
    // The total goes from 13 to 15, so the eleven other handlers are guarded against a second
    // registration. The guard shows in the log as False on the first run and True on the second.
    EXPECT_EQ(sdk.registrations[1], 15) << "a second InitSdk registers only the load handlers again";
    EXPECT_EQ(sdk.starts, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"AdsController InitSdk", "AdsController InitSdk 2 True"}));

    // Removed and added again: a new component, Instance empty in between.
    engine::Object::Destroy(ads);
    // Destroy takes effect with the frame, so Instance is checked after it.
    Frame();
    EXPECT_EQ(AdsController::Instance, nullptr);
    AdsController* again = AddAds();
    EXPECT_EQ(AdsController::Instance, again);
    // The guard belongs to the component and not to the class: a new one registers all 13 again,
    // and 15 + 13 gives 28.
    EXPECT_EQ(sdk.registrations[1], 28);
    engine::Object::DestroyImmediate(again);

    Setting::ChannelType = ChannelType::Kelpra_Android;
    // Discards the lines of the second component, so the empty log below speaks for the refused
    // channel alone.
    Lines();
    AddAds();
    EXPECT_EQ(AdsController::Instance, nullptr);
    EXPECT_TRUE(Lines().empty());
    // The three starts are two from the first component and one from the second; the refused one
    // adds none.
    EXPECT_EQ(sdk.starts.size(), 3u);
}

TEST_F(AdsTest, RewardGivenRunsThePendingActionUntilClosedOrAbandonedClearsIt) {
    AdsController* ads = AddAds();
    Lines();
    int requests = 0;
    // Nothing pending: "True", nothing sent, the success still counted.
    sdk.Raise(AdEvent::RewardGiven);
    // The second line tells whether the pending action is empty, so "True" here means there was
    // nothing to run.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"===> 激励视屏奖励发放: p1msg:m", "True"}));
    EXPECT_EQ(Statistics(), std::vector<std::string>{"Ads:AdsShowSuccess"});

    // The action stands for the request sent to the server. It is not used up by running, so two
    // rewards without a close in between send two requests.
    ads->Action_AdsButton = [&] { ++requests; };
    sdk.Raise(AdEvent::RewardGiven);
    sdk.Raise(AdEvent::RewardGiven);
    EXPECT_EQ(requests, 2) << "reward given runs the action and keeps it";
    // Each reward event writes two lines, so index 1 is the empty-action answer of the first
    // event; "False" means an action was pending.
    EXPECT_EQ(Lines()[1], "False");
    sdk.Raise(AdEvent::RewardClose);
    sdk.Raise(AdEvent::RewardGiven);
    EXPECT_EQ(requests, 2) << "closed first: nothing is sent";

    ads->Action_AdsButton = [&] { ++requests; };
    // Empties the statistics of the events above, so the list below covers just the click, the
    // abandon and the last reward.
    Statistics();
    sdk.Raise(AdEvent::RewardClick);
    sdk.Raise(AdEvent::RewardAbandon);
    sdk.Raise(AdEvent::RewardGiven);
    EXPECT_EQ(requests, 2);
    // Abandoning counts as a failed show. The reward after it still counts as a success although
    // its action was already cleared, so the statistics do not depend on a pending action.
    EXPECT_EQ(Statistics(), (std::vector<std::string>{"Ads:AdsClick", "Ads:AdsShowFail", "Ads:AdsShowSuccess"}));
    Lines();
    sdk.Raise(AdEvent::ExitAdShow);
    // The report holds the result, the place id and the message in that order. The load-failure
    // line joins the last two, so "p2" and "timeout" give "p2timeout".
    sdk.Raise(AdEvent::InitFinish, {false, "", "bad"});
    sdk.Raise(AdEvent::RewardLoadFail, {false, "p2", "timeout"});
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "===> 退出广告显示出来", "===> actionForSdkInitFinish Callback r: False, msg: bad",
                           "===> actionForRewardLoadFail Callback at: p2", "激励视频加载失败回调===>p2timeout"}));
}

// Every event of the hub's set, raised with place id "p1" and message "m" (the initialisation's
// result true): the lines its handler writes, in order. Only the load handlers write the message.
TEST_F(AdsTest, TheHubsHandlersWriteTheirLines) {
    ADController::init();
    Lines();
    // One row for each of the hub's 19 events. A new event needs a row here and changes the
    // registration count in the next test.
    const struct {
        AdEvent event;
        std::vector<std::string> lines;
    } cases[] = {
        {AdEvent::InitFinish, {"===> actionForSdkInitFinish Callback r: True, msg: m", "初始化回调===>True, msg: m"}},
        {AdEvent::InterstitialClick, {"===> actionForInterstitialDidClick Callback at: p1"}},
        {AdEvent::InterstitialClose, {"===> actionForInterstitialDidClose Callback at: p1"}},
        {AdEvent::InterstitialShow, {"===> actionForInterstitialDidShow Callback at: p1", "展示插屏===>p1"}},
        {AdEvent::BannerShow, {"===> actionForSdkBannerDidShow Callback at: p1", "展示Banner===>p1"}},
        {AdEvent::BannerClick, {"===> actionForSdkBannerDidClick Callback at: p1"}},
        {AdEvent::BannerRemove, {"===> actionForSdkBannerRemove Callback at: p1"}},
        {AdEvent::RewardOpen, {"===> actionForSdkRewardDidOpen Callback at: p1", "展示激励视频===>p1"}},
        {AdEvent::RewardClick, {"===> actionForSdkRewardDidClick Callback at: p1"}},
        {AdEvent::RewardClose, {"===> actionForSdkRewardDidClose Callback at: p1"}},
        {AdEvent::RewardGiven, {"===> actionForSdkRewardDidGiven Callback at: p1"}},
        {AdEvent::RewardAbandon, {"===> actionForSdkRewardDidAbandon Callback at: p1"}},
        {AdEvent::ExitAdShow, {"===> actionForSdkExitAdDidShow Callback"}},
        {AdEvent::ExitAdClick, {"===> actionForSdkExitAdDidClick Callback"}},
        {AdEvent::ExitAdClickMore, {"===> actionForSdkExitAdDidClickMore Callback"}},
        {AdEvent::ExitAdOnExit, {"===> actionForSdkExitAdOnExit Callback"}},
        {AdEvent::ExitAdOnCancel, {"===> actionForSdkExitAdDidOnCancel Callback"}},
        {AdEvent::RewardLoadSuccess,
         {"===> actionForRewardLoadSuccess Callback at: p1", "激励视频加载成功回调===>p1m"}},
        {AdEvent::RewardLoadFail, {"===> actionForRewardLoadFail Callback at: p1", "激励视频加载失败回调===>p1m"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        // The component is not added in this test, so the lines can come from the hub's handlers
        // alone. Reading them after each event ties them to the right row.
        sdk.Raise(c.event, {true, "p1", "m"});
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(AdsTest, TheHubKeepsItsCallbackAndSharesEachEventWithTheComponent) {
    ADController::init();
    ADController::init();
    // Unlike the component, the hub has no guard, so 19 rows twice give 38. A repeated
    // registration replaces the handler: later in this test each event reports a single outcome.
    EXPECT_EQ(sdk.registrations[0], 38) << "rows 1 to 19, twice";
    EXPECT_EQ(sdk.starts, (std::vector<int32_t>{2, 2}));
    std::vector<bool> outcomes;
    // The callback is still empty here, so the handler has to cope with a reward that nobody waits
    // for.
    sdk.Raise(AdEvent::RewardGiven);
    EXPECT_TRUE(outcomes.empty()) << "no callback before the first showRewardAd";

    ADController::showRewardAd("ad1", [&](bool given) { outcomes.push_back(given); });
    // While the SDK is not ready the request stops in the hub, which logs "ad not ready!" and asks
    // for no video.
    EXPECT_TRUE(sdk.shown.empty());
    EXPECT_FALSE(ADController::isReady());
    sdk.ready = true;
    EXPECT_TRUE(ADController::isReady());
    ADController::showRewardAd("ad1", [&](bool given) { outcomes.push_back(given); });
    EXPECT_EQ(sdk.shown, std::vector<std::string>{"ad1"});
    sdk.Raise(AdEvent::RewardGiven);
    sdk.Raise(AdEvent::RewardGiven);
    sdk.Raise(AdEvent::RewardAbandon);
    // A reward reports true and an abandon false. The callback stays in place after an outcome, so
    // three events give three entries.
    EXPECT_EQ(outcomes, (std::vector<bool>{true, true, false}));

    sdk.Raise(AdEvent::InitFinish, {false, "", "no fill"});
    // This is the first read in the test, so it holds everything since the start. The check
    // therefore searches for one line and compares just the last two.
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ad not ready!"), lines.end());
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
              (std::vector<std::string>{"===> actionForSdkInitFinish Callback r: False, msg: no fill",
                                        "初始化回调===>False, msg: no fill"}));

    // With the component registered too, one reward-given event reaches both.
    AdsController* ads = AddAds();
    int requests = 0;
    ads->Action_AdsButton = [&] { ++requests; };
    sdk.Raise(AdEvent::RewardGiven);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(outcomes.back(), true);
    // One event adds one outcome to the three above. The component's handlers sit in their own
    // set, so adding it did not displace the hub's.
    EXPECT_EQ(outcomes.size(), 4u);
}

}  // namespace
