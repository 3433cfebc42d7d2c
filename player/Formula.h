#pragma once
// The balance formulas written in code, each under the name and with the arguments of the
// configuration script's function it mirrors (ConfigFormulas.h calls the script). The running
// client follows the script; these are the reference forms, kept beside it so that the script's
// author has the intended numbers at hand. Prices are item stacks of the item paid with (crystals
// unless said otherwise). Steps marked "float" compute in single precision as the script's first
// author did; every float result turned into a whole number is held inside the 32-bit range
// (NaN gives 0), so a degenerate argument never converts out of range.
#include <cstdint>
#include <optional>

#include "core/ItemModel.h"

class Formula {
public:
    // Daily refreshes of the black and the purple-coin market.
    static constexpr int32_t total_refresh_count = 6;
    static constexpr int32_t total_purple_refresh_count = 6;

    // Crystals for skipping `timeSecond` seconds, piecewise linear in float and rounded up: 20 at one
    // hour, 185 at twelve, 305 at a day. `code` is not used.
    static int32_t TimeCostCrystal(int32_t timeSecond, int32_t code);
    // ExchangeCrystal(GemStone, count).
    static std::optional<ItemModel> GemStoneCostCrystal(int32_t gemStoneNumber);
    // Iron ingots cost one crystal each; gem stones (count / 100) ^ 0.95 in float, rounded up; any
    // other id has no price (logged).
    static std::optional<ItemModel> ExchangeCrystal(int32_t id, int32_t count);
    // 60 crystals per rename below two renames, 60 from then on.
    static ItemModel RenameCost(int32_t count);

    // ceil(Time + Time + AllKillScore * 0.1), float.
    static int32_t BattleBasicScore(float Time, float AllKillScore);
    // (Get - Cost) / Get * 0.25; 0 when nothing was got or more was spent than got.
    static float BattleGoldScore(float CostGoldNum, float GetGoldNum);
    // Stars count 2000 each; the basic score is scaled by the gold bonus, the waves reached (whole
    // quotient plus one) and the level gap. No waves at all counts as a quotient of 0.
    static int32_t PveCampaignScore(int32_t PlayerLevel, int32_t PveLevel, int32_t Wave, int32_t AllWave, float Time,
                                    float AllKillScore, int32_t StarNum, float CostGoldNum, float GetGoldNum);
    // ceil((Wave / AllWave + 1) * BattleBasicScore), float.
    static int32_t PveEndlessScore(int32_t Wave, int32_t AllWave, float Time, float AllKillScore);
    static int32_t DungeonsScore(int32_t Wave, int32_t AllWave, float Time, float AllKillScore);

    // ceil(Count * 20 * (match_level * 2.5 + 1)) crystals, float.
    static ItemModel SplashTreasureSlot(int32_t Count, int32_t match_level);
    // 200 crystals for the fifth chest groove, 500 for the sixth, nothing for the others.
    static ItemModel BuyTreasureSlot(int32_t Index);
    // 200 crystals, 200 more for every worker bought.
    static ItemModel worker_price(int32_t buyed_count);
    // Purple coins given per surplus piece by kind: 1 for 1 to 3, 20 for 4 and 6, 4 for 5; any
    // other kind gives item 0, amount 0 (logged).
    static ItemModel GetStardust(int32_t genre);
    static int32_t DailyoGemUpperLimit(int32_t star);
    // 30 crystals up to the sixth refresh of the day, free from the seventh.
    static int32_t calc_refresh_black_market(int32_t refresh_count);
    static int32_t calc_refresh_purple_market(int32_t refresh_count);
};
