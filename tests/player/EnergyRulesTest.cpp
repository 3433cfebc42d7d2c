// Energy: regeneration, the server's count, the advertisement.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "player/EnergyRules.h"

namespace {

using namespace player;

TEST(EnergyRules, RegenerationCountsDownFromTheLastRegeneration) {
    table::CommonDefine common;
    common.PowerMax = 100;
    common.AutoPowerTime = 300;
    common.AutoPower = 1;
    EnergyRegen regen;
    // At the cap nothing happens, not even the start of the countdown.
    EXPECT_EQ(regen.Tick(100, 1000, 1100, 0.5, common), 0);
    EXPECT_FALSE(regen.Started());
    // First frame below the cap: countdown = regen_time + AutoPowerTime - clock.
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 0.5, common), 0);
    EXPECT_DOUBLE_EQ(regen.Countdown(), 200);
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 199.0, common), 0);
    EXPECT_EQ(regen.Tick(99, 1000, 1100, 1.0, common), 1);
    EXPECT_DOUBLE_EQ(regen.Countdown(), 300);

    // regen_time more than AutoPowerTime in the past: one regeneration on the next frame, the next
    // one AutoPowerTime later.
    EnergyRegen late;
    EXPECT_EQ(late.Tick(10, 0, 1000, 0.016, common), 0);
    EXPECT_LE(late.Countdown(), 0);
    EXPECT_EQ(late.Tick(10, 0, 1000, 0.016, common), 1);
    EXPECT_EQ(late.Tick(11, 0, 1000, 299.0, common), 0);
    EXPECT_EQ(late.Tick(11, 0, 1000, 1.0, common), 1);
}

TEST(EnergyRules, ServerEnergyWinsAndDisagreementIsLogged) {
    base::LogCapture log;
    EXPECT_EQ(ReconcileEnergy(50, 50), 50);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReconcileEnergy(51, 48), 48);
    EXPECT_TRUE(log.Contains("服务器体力和客户端不一致用服务器下放体力，客户端:51服务器：48"));
}

TEST(EnergyRules, AdvertisementOnlyAfterItsStart) {
    EXPECT_FALSE(EnergyAdOffered(1000, 1000));
    EXPECT_TRUE(EnergyAdOffered(1000, 1001));
    base::LogCapture log;
    EXPECT_FALSE(TryWatchEnergyAd(1000, 900));
    EXPECT_TRUE(log.Contains("time error1000time:900"));
    EXPECT_TRUE(TryWatchEnergyAd(1000, 1001));
}

}  // namespace
