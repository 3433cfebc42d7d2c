// The balance formulas in code: the pieces of the time price meeting at their ends, the two
// exchange prices, the wave factor of the campaign score and the prices that stop at a count.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "base/Log.h"
#include "player/Formula.h"

namespace {

TEST(Formula, TimePriceIsContinuousAcrossItsPieces) {
    struct Case {
        int32_t seconds;
        int32_t crystals;
    };
    for (const Case& c : {Case{0, 0}, {1, 1}, {180, 1}, {181, 2}, {3600, 20}, {43200, 185}, {86400, 305}}) {
        EXPECT_EQ(Formula::TimeCostCrystal(c.seconds, 7), c.crystals) << c.seconds << " s";
    }
    // Past a day a quarter of the rate: 180 s more costs 0.25 crystals, rounded up.
    EXPECT_EQ(Formula::TimeCostCrystal(86400 + 180, 0), 306);
}

TEST(Formula, ExchangePricesByItem) {
    EXPECT_EQ(Formula::ExchangeCrystal(5, 100), ItemModel(1, 1));
    EXPECT_EQ(Formula::ExchangeCrystal(6, 7), ItemModel(1, 7));
    EXPECT_EQ(Formula::GemStoneCostCrystal(100), ItemModel(1, 1));
    // 1000 gem stones: 10 ^ 0.95 = 8.91, rounded up.
    EXPECT_EQ(Formula::GemStoneCostCrystal(1000), ItemModel(1, 9));
    base::LogCapture log;
    EXPECT_EQ(Formula::ExchangeCrystal(3, 1), std::nullopt);
    EXPECT_TRUE(log.Contains("Unexpect id"));
}

TEST(Formula, CampaignScoreCountsWholeWaveQuotients) {
    // Basic score ceil(10 + 10 + 50 * 0.1) = 25; no gold spent or got; equal levels.
    const auto score = [](int32_t wave, int32_t allWave) {
        return Formula::PveCampaignScore(5, 5, wave, allWave, 10, 50, 1, 0, 0);
    };
    EXPECT_EQ(score(7, 10), 2000 + 25 * 1);
    EXPECT_EQ(score(10, 10), 2000 + 25 * 2);
    // No waves at all counts as none reached rather than dividing by zero.
    EXPECT_EQ(score(3, 0), 2000 + 25);
    // Gold got 100, spent 60: g = 1.1; player 2 levels above the check point: 0.9.
    EXPECT_EQ(Formula::PveCampaignScore(7, 5, 10, 10, 10, 50, 0, 60, 100), 50);  // ceil(0.9 * 1.1 * 25 * 2)
    EXPECT_EQ(Formula::PveEndlessScore(5, 10, 10, 50), 38);                      // ceil(1.5 * 25)
    EXPECT_EQ(Formula::DungeonsScore(0, 0, 10, 50), 0) << "0 / 0 waves: NaN held at 0";
    EXPECT_FLOAT_EQ(Formula::BattleGoldScore(100, 60), 0);
}

TEST(Formula, PricesThatStopAtACount) {
    for (int32_t index : {0, 1, 4, 7}) EXPECT_EQ(Formula::BuyTreasureSlot(index).m_count, 0) << index;
    EXPECT_EQ(Formula::BuyTreasureSlot(5).m_count, 200);
    EXPECT_EQ(Formula::BuyTreasureSlot(6).m_count, 500);
    EXPECT_EQ(Formula::calc_refresh_black_market(6), 30);
    EXPECT_EQ(Formula::calc_refresh_black_market(7), 0);
    EXPECT_EQ(Formula::calc_refresh_purple_market(7), 0);
    EXPECT_EQ(Formula::RenameCost(0).m_count, 0);
    EXPECT_EQ(Formula::RenameCost(1).m_count, 60);
    EXPECT_EQ(Formula::RenameCost(9).m_count, 60);
    EXPECT_EQ(Formula::worker_price(2), ItemModel(1, 600));
    EXPECT_EQ(Formula::SplashTreasureSlot(1, 2), ItemModel(1, 120));
    EXPECT_EQ(Formula::DailyoGemUpperLimit(30), 23000);
    EXPECT_EQ(Formula::GetStardust(5), ItemModel(8, 4));
    EXPECT_EQ(Formula::GetStardust(6), ItemModel(8, 20));
    base::LogCapture log;
    EXPECT_EQ(Formula::GetStardust(9), ItemModel(0, 0));
    EXPECT_TRUE(log.Contains("genre error 9"));
}

}  // namespace
