// Energy: the server's count, the advertisement.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "player/EnergyRules.h"

namespace {

using namespace player;

TEST(EnergyRules, ServerEnergyWinsAndDisagreementIsLogged) {
    base::LogCapture log;
    EXPECT_EQ(ReconcileEnergy(50, 50), 50);
    EXPECT_TRUE(log.Lines().empty());
    // The client's count comes first and the server's second: 51 against 48 returns 48, and the
    // log line gives both in that order.
    EXPECT_EQ(ReconcileEnergy(51, 48), 48);
    EXPECT_TRUE(log.Contains("服务器体力和客户端不一致用服务器下放体力，客户端:51服务器：48"));
}

// The start itself is excluded: at 1000 nothing is offered, at 1001 it is. Trying too early is
// refused and logged.
TEST(EnergyRules, AdvertisementOnlyAfterItsStart) {
    EXPECT_FALSE(EnergyAdOffered(1000, 1000));
    EXPECT_TRUE(EnergyAdOffered(1000, 1001));
    base::LogCapture log;
    EXPECT_FALSE(TryWatchEnergyAd(1000, 900));
    EXPECT_TRUE(log.Contains("time error1000time:900"));
    EXPECT_TRUE(TryWatchEnergyAd(1000, 1001));
}

}  // namespace
