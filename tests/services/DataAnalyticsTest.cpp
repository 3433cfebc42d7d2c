#include <gtest/gtest.h>

#include <limits>

#include "services/DataAnalytics.h"

namespace {

TEST(DataAnalytics, LoadingTimeBucketsIncludeTheirUpperBound) {
    struct Case {
        double seconds;
        const char* bucket;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {Case{0, "0~5"}, Case{5, "0~5"}, Case{5.01, "5~6"}, Case{6, "5~6"}, Case{9.5, "9~10"},
                         Case{10, "9~10"}, Case{10.5, "10~15"}, Case{15, "10~15"}, Case{20, "15~20"},
                         Case{20.01, ">20"}, Case{nan, ">20"}})
        EXPECT_EQ(DataAnalytics::LoadingTimeBucket(c.seconds), c.bucket) << c.seconds;
}

}  // namespace
