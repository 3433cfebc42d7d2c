#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/CoreFixture.h"
#include "core/SaveManager.h"
#include "services/DataAnalytics.h"

namespace {

TEST(DataAnalytics, LoadingTimeBucketsIncludeTheirUpperBound) {
    struct Case {
        double seconds;
        const char* bucket;
    };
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
        save->LoadSetting();
        analytics = Add<DataAnalytics>();
    }
    SaveManager* save = nullptr;
    DataAnalytics* analytics = nullptr;
};

TEST_F(GuideAnalytics, StepsAndPassesAreSentOnceInAscendingOrderAndSavedAfterAQuietSpell) {
    analytics->GuideExcute(1, 4);
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{4, 0})) << "one entry more than the guide needs";
    analytics->GuideExcute(3, 9);
    analytics->GuideExcute(3, 7);
    analytics->GuideExcute(3, 9);
    analytics->GuideExcute(3, 10);
    analytics->GuideExcute(0, 1);
    analytics->GuidePass(5);
    analytics->GuidePass(2);
    analytics->GuidePass(5);
    EXPECT_EQ(analytics->events,
              (std::vector<std::string>{"GuideStep:01_004", "GuideStep:03_009", "GuideStep:03_010", "GuidePass:05"}));
    EXPECT_EQ(save->m_setting.GidSave, 5);
    // Written two seconds after the last report.
    auto seconds = [&](double s) {
        for (double t = 0; t < s; t += 0.05) Tick(0.05);
    };
    seconds(1.8);
    EXPECT_TRUE(analytics->m_has_save);
    seconds(0.4);
    EXPECT_FALSE(analytics->m_has_save);
    save->m_setting = SettingSave();
    save->LoadSetting();
    EXPECT_EQ(save->m_setting.GidSave, 5);
    EXPECT_EQ(save->m_setting.GstepSave, (std::vector<int32_t>{4, 0, 10, 0}));
}

}  // namespace
