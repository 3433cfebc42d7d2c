/*
 * Calls the report methods of DataAnalytics and compares the event ids they build, both in its own
 * events list and in the service calls that SdkTrace records. Guide reports also change
 * SaveManager's m_setting and raise m_has_save; frames driven by Tick write the settings after two
 * quiet seconds, and a quit writes them at once. To prove that a value reached the file, the tests
 * put a blank SettingSave in place and load again. Matches are timed on the static GameTime clock,
 * which the tests set by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/ChannelType.h"
#include "core/CoreFixture.h"
#include "core/GameTime.h"
#include "core/LoadingStage.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Files.h"
#include "net/login/LoginManager.h"
#include "services/DataAnalytics.h"
#include "services/sdk/SdkTrace.h"
#include "support/SecrecyCheck.h"

namespace {

// A bound belongs to the bucket below it: 5 is still 0~5, while 5.01 is already 5~6. Buckets are
// one second wide in the 5 to 10 range sampled here and five seconds wide from there to 20.
TEST(DataAnalytics, LoadingTimeBucketsIncludeTheirUpperBound) {
    struct Case {
        double seconds;
        const char* bucket;
    };
    // NaN compares false with every bound, yet it must still get a bucket, the open last one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c :
         {Case{0, "0~5"}, Case{5, "0~5"}, Case{5.01, "5~6"}, Case{6, "5~6"}, Case{9.5, "9~10"}, Case{10, "9~10"},
          Case{10.5, "10~15"}, Case{15, "10~15"}, Case{20, "15~20"}, Case{20.01, ">20"}, Case{nan, ">20"}})
        EXPECT_EQ(DataAnalytics::LoadingTimeBucket(c.seconds), c.bucket) << c.seconds;
}

class GuideAnalytics : public CoreTest {
protected:
    GuideAnalytics() {
        save = Add<SaveManager>();
        // The settings are loaded before DataAnalytics is added, so guide reports start from a
        // loaded m_setting.
        save->LoadSetting();
        analytics = Add<DataAnalytics>();
    }
    SaveManager* save = nullptr;
    DataAnalytics* analytics = nullptr;
};

TEST_F(GuideAnalytics, StepsAndPassesAreSentOnceInAscendingOrderAndSavedAfterAQuietSpell) {
    // Guide n keeps its highest step at index n - 1, and the list grows to n + 1 entries: guide 1
    // with step 4 gives {4, 0}.
    analytics->GuideExcute(1, 4);
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{4, 0})) << "one entry more than the guide needs";
    analytics->GuideExcute(3, 9);
    // Step 7 is below the saved 9 and the next call repeats 9, so neither is sent; 10 is higher
    // and goes out.
    analytics->GuideExcute(3, 7);
    analytics->GuideExcute(3, 9);
    analytics->GuideExcute(3, 10);
    // Guide ids start at 1, so guide 0 has no entry in the list and is ignored.
    analytics->GuideExcute(0, 1);
    analytics->GuidePass(5);
    // Passes keep one highest id for all guides: after 5, both 2 and a second 5 are dropped.
    analytics->GuidePass(2);
    analytics->GuidePass(5);
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"GuideStep:01_004", "GuideStep:03_009", "GuideStep:03_010", "GuidePass:05"}));
    EXPECT_EQ(save->m_setting.GidSave, 5);
    // Written two seconds after the last report.
    auto seconds = [&](double s) {
        for (double t = 0; t < s; t += 0.05) Tick(0.05);
    };
    // 1.8 s stays short of the two seconds and the next 0.4 s passes them, which leaves room for
    // the 0.05 s frames and their rounding.
    seconds(1.8);
    EXPECT_TRUE(analytics->m_has_save);
    seconds(0.4);
    EXPECT_FALSE(analytics->m_has_save);
    save->m_setting = SettingSave();
    save->LoadSetting();
    EXPECT_EQ(save->m_setting.GidSave, 5);
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{4, 0, 10, 0}));
}

// Design events as the service receives them.
std::vector<std::string> DesignEvents(const SdkTrace& trace) {
    const std::string call = "GameAnalytics.NewDesignEvent(";
    std::vector<std::string> sent;
    for (const std::string& line : trace.Lines())
        if (line.rfind(call, 0) == 0) sent.push_back(line.substr(call.size(), line.size() - call.size() - 1));
    return sent;
}

TEST_F(GuideAnalytics, EachReportSendsItsIdsToTheServiceInOrder) {
    struct Case {
        const char* what;
        std::function<void()> report;
        std::vector<std::string> ids;
    };
    // Ranges here include their lower bound, unlike the loading buckets: 179 s is 0~3m but 180 s
    // is 3~6m, and 400 s lies between 360 and 540, so 6~9m. Medals go by hundreds, 1234 giving
    // 1200~1300. The second argument of OnBattlePveEnd appears in neither id.
    const std::vector<Case> cases = {
        {"new account's creation",
         [&] {
             analytics->LoadingPass(9, 1.1f);
             analytics->NewAccoutStatistic(LoadingStage::LoginAccount, "1.1f");
         },
         {"Loading:09_1.10", "newAccountLoginAccount:1.1f"}},
        // The computed steps, as the version check and the log-in reply make them.
        {"version check code 0",
         [&] {
             // The same step is written two ways: LoadingPass prints 3.00, while StepText drops
             // the trailing zeros and gives 3.
             const float step = 3.0f + 0 / 10.0f;
             analytics->LoadingPass(8, step);
             analytics->NewAccoutStatistic(LoadingStage::CheckVersion, LoginManager::StepText(step));
         },
         {"Loading:08_3.00", "newAccountCheckVersion:3"}},
        {"log-in of account type 1",
         [&] {
             // 6.0f + 0.1f is not exactly 6.1 in binary, so StepText has to round to get the short
             // 6.1.
             const float step = 6.0f + 1 / 10.0f;
             analytics->LoadingPass(9, step);
             analytics->NewAccoutStatistic(LoadingStage::LoginAccount, LoginManager::StepText(step));
         },
         {"Loading:09_6.10", "newAccountLoginAccount:6.1"}},
        {"guide step", [&] { analytics->GuideExcute(5, 12); }, {"GuideStep:05_012"}},
        {"medals", [&] { analytics->OnMatchStart(1234); }, {"MatchStart:1200~1300"}},
        {"no medals", [&] { analytics->OnMatchStart(99); }, {"MatchStart:0~100"}},
        {"search failed", [&] { analytics->OnMatchEnd(0); }, {"MatchEnd:Result_failed", "MatchEnd:Time_0~10s"}},
        {"search cancelled", [&] { analytics->OnMatchEnd(2); }, {"MatchEnd:Result_cancel", "MatchEnd:Time_0~10s"}},
        {"battle 400 s",
         [&] { analytics->OnBattlePveEnd(1, 3, 400, 1); },
         {"BattleEnd:Type_1:Result_1", "BattleEnd:Type_1:Time_6~9m"}},
        {"battle 179 s",
         [&] { analytics->OnBattlePveEnd(2, 0, 179, 2); },
         {"BattleEnd:Type_2:Result_2", "BattleEnd:Type_2:Time_0~3m"}},
        {"battle 180 s",
         [&] { analytics->OnBattlePveEnd(1, 0, 180, 1); },
         {"BattleEnd:Type_1:Result_1", "BattleEnd:Type_1:Time_3~6m"}},
        {"pay point",
         [&] { analytics->KelpraPayPoint(600, "2001", "A7"); },
         {"KpPayPoint:Price:600ProductId:2001OrderNum:A7"}},
        {"pay point with cents",
         [&] { analytics->KelpraPayPoint(6.5f, "2002", "B1"); },
         {"KpPayPoint:Price:6.5ProductId:2002OrderNum:B1"}},
        {"ads 0 and 6", [&] { analytics->AdsStatistic(0), analytics->AdsStatistic(6); }, {}},
        {"ads 1 to 5",
         [&] {
             // Only ids 1 to 5 have an event name; the case before shows that 0 and 6 send
             // nothing.
             for (int id = 1; id <= 5; ++id) analytics->AdsStatistic(id);
         },
         {"Ads:AdsShouldShow", "Ads:AdsActualShow", "Ads:AdsClick", "Ads:AdsShowSuccess", "Ads:AdsShowFail"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The medals cases start a match, so the start time and the clock are both zeroed for each
        // case; a search end then lasts 0 s and reports 0~10s.
        analytics->m_time_match_start = 0;
        GameTime::SetGameSystemTime(0);
        // A new trace for each case keeps the calls of earlier cases out of the comparison.
        SdkTrace trace;
        analytics->events.clear();
        c.report();
        EXPECT_EQ(DesignEvents(trace), c.ids);
        EXPECT_EQ(analytics->events, c.ids);
    }
}

TEST_F(GuideAnalytics, AMatchIsTimedFromItsSearchOnTheGameClock) {
    SdkTrace trace;
    GameTime::SetGameSystemTime(1000);
    analytics->OnMatchStart(1234);
    // 1037 - 1000 = 37 seconds of search, which falls in 30~40s.
    GameTime::SetGameSystemTime(1037);
    analytics->OnMatchEnd(1);
    EXPECT_EQ(DesignEvents(trace),
              (std::vector<std::string>{"MatchStart:1200~1300", "MatchEnd:Result_success", "MatchEnd:Time_30~40s"}));
}

TEST_F(GuideAnalytics, ANewAccountBecomesTheCustomUserAndAGooglePurchaseKeepsItsReceiptOutOfTheTrace) {
    testsupport::SecrecyCheck secrecy({"receipt-secret", "signature-secret"});
    SdkTrace trace;
    analytics->OnNewAccount("1001");
    analytics->OnPurchaseSuccessGoogle("USD", 99, "crystal", "2001", "shop", "receipt-secret", "signature-secret");
    // The iOS report is expected to add no line: the trace ends with the Google Play event, whose
    // receipt and signature show as ***.
    analytics->OnPurchaseSuccessIOS("USD", 99, "crystal", "2001", "shop", "receipt-secret");
    EXPECT_EQ(trace.Lines(), (std::vector<std::string>{
                                 "GameAnalytics.SetCustomId(user1001)",
                                 "DataAnalytics.OnNewAccount(1001)",
                                 "GameAnalytics.NewBusinessEventGooglePlay(USD, 99, crystal, 2001, shop, ***, ***)",
                             }));
    secrecy.AddLines(trace.Lines(), "SdkTrace");
    EXPECT_EQ(secrecy.Leaks(persistent.Path()), std::vector<std::string>{});
}

TEST_F(GuideAnalytics, TheChannelValueNamesTheLocalChannelApart) {
    // Lan has a fixed label of its own, while the Android channel below is reported under its
    // enumerator's name.
    Setting::ChannelType = ChannelType::Lan;
    EXPECT_EQ(DataAnalytics::ChannelValue(), "自营");
    Setting::ChannelType = ChannelType::Kelpra_Android;
    EXPECT_EQ(DataAnalytics::ChannelValue(), "Kelpra_Android");
    EXPECT_TRUE(DataAnalytics::Analytics());
}

// A burst of steps, each within 2 s of the one before, writes the settings once, 2 s after the last.
TEST_F(GuideAnalytics, ABurstOfStepsIsWrittenOnceTwoSecondsAfterTheLast) {
    const std::string file = persistent.File(SaveManager::PerServerFileName("Saved", save->m_device.ServerId));
    auto seconds = [&](double s) {
        for (double t = 0; t < s; t += 0.05) Tick(0.05);
    };
    auto written = [&] { return engine::Files::Exists(file); };
    // Removes any file written earlier, so that its existence later proves a new write.
    engine::Files::Delete(file);
    for (int32_t step = 1; step <= 3; ++step) {
        analytics->GuideExcute(4, step);
        // Each step restarts the two-second wait. Without that, the write would fall 0.5 s into
        // the second round and the check below would fail.
        seconds(1.5);
        EXPECT_FALSE(written()) << "step " << step << ": still within 2 s of the last report";
    }
    // 1.5 s have passed since the third step, so 0.7 s more makes 2.2 s.
    seconds(0.7);
    ASSERT_TRUE(written());
    EXPECT_FALSE(analytics->m_has_save);
    save->m_setting = SettingSave();
    save->LoadSetting();
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{0, 0, 0, 3, 0}));
    // Nothing new: no second write.
    engine::Files::Delete(file);
    // Longer than the two-second wait, so a write still pending would show up here.
    seconds(3);
    EXPECT_FALSE(written());
}

TEST_F(GuideAnalytics, AQuitWithUnsavedGuideReportsWritesTheSettingsAtOnce) {
    analytics->GuideExcute(2, 3);
    ASSERT_TRUE(analytics->m_has_save);
    // No Tick has run since the report, so the write can only come from the quit.
    eng->NotifyQuit();
    EXPECT_FALSE(analytics->m_has_save);
    save->m_setting = SettingSave();
    save->LoadSetting();
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{0, 3, 0}));
}

}  // namespace
