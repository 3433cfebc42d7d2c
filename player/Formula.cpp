/*
 * Computes crystal costs, battle scores and per-kind rates from the arguments alone, keeping no
 * state between calls. Float results that become integers pass through Ceil and ToInt, while
 * integer products are formed in 64 bits and cut back by Held. The campaign and endless scores
 * both build on BattleBasicScore, and DungeonsScore is the endless score unchanged.
 */
#include "player/Formula.h"

#include <cmath>
#include <string>

#include "base/Log.h"

namespace {

constexpr int32_t kCrystal = 1;
constexpr int32_t kGemStone = 5;
constexpr int32_t kIronIngot = 6;
constexpr int32_t kCoin = 8;

// A float result as a whole number inside the 32-bit range; NaN (0 / 0 waves) gives 0.
int32_t ToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2147483648 is 2^31, which a float holds exactly while INT32_MAX it cannot, so the upper test
    // uses >= against it. The lower test is strict because -2^31 itself still fits.
    if (value >= 2147483648.0f) return INT32_MAX;
    if (value < -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t Ceil(float value) { return ToInt(std::ceil(value)); }

int32_t Held(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

int32_t Formula::TimeCostCrystal(int32_t timeSecond, int32_t code) {
    (void)code;
    const float t = static_cast<float>(timeSecond);
    float crystals = 0;
    // Each band adds the full cost of the bands before it: 39600 seconds at 0.75 / 180 make the
    // 165, 43200 at 0.5 / 180 the 120. For example, 7200 seconds give 3600 * 0.75 / 180 + 20 = 35.
    if (timeSecond <= 3600) {
        crystals = t / 180.0f;
    } else if (timeSecond <= 43200) {
        crystals = (t - 3600.0f) * 0.75f / 180.0f + 20.0f;
    } else if (timeSecond <= 86400) {
        crystals = (t - 43200.0f) * 0.5f / 180.0f + 165.0f + 20.0f;
    } else {
        crystals = (t - 86400.0f) * 0.25f / 180.0f + 120.0f + 165.0f + 20.0f;
    }
    return Ceil(crystals);
}

std::optional<ItemModel> Formula::GemStoneCostCrystal(int32_t gemStoneNumber) {
    return ExchangeCrystal(kGemStone, gemStoneNumber);
}

std::optional<ItemModel> Formula::ExchangeCrystal(int32_t id, int32_t count) {
    if (id == kIronIngot) return ItemModel(kCrystal, count);
    if (id == kGemStone) {
        // 100 stones cost 1 crystal; 200 give 2 ^ 0.95, about 1.93, so 2. A negative count makes
        // pow return NaN, which Ceil turns into 0.
        const float price = std::pow(static_cast<float>(count) / 100.0f, 0.95f);
        return ItemModel(kCrystal, Ceil(price));
    }
    base::LogError("Unexpect id");
    return std::nullopt;
}

// The first rename, count 0, is free; count 1 already costs the full 60.
ItemModel Formula::RenameCost(int32_t count) { return ItemModel(kCrystal, count < 2 ? Held(int64_t{60} * count) : 60); }

int32_t Formula::BattleBasicScore(float Time, float AllKillScore) { return Ceil(Time + Time + AllKillScore * 0.1f); }

float Formula::BattleGoldScore(float CostGoldNum, float GetGoldNum) {
    if (GetGoldNum == 0 || GetGoldNum - CostGoldNum < 0) return 0;
    return (GetGoldNum - CostGoldNum) / GetGoldNum * 0.25f;
}

int32_t Formula::PveCampaignScore(int32_t PlayerLevel, int32_t PveLevel, int32_t Wave, int32_t AllWave, float Time,
                                  float AllKillScore, int32_t StarNum, float CostGoldNum, float GetGoldNum) {
    float g = 1;
    // The BattleGoldScore bonus plus 1: spending 50 of 200 gold gives 0.75 * 0.25 + 1 = 1.1875.
    if (!(GetGoldNum == 0 || GetGoldNum - CostGoldNum < 0)) g = (GetGoldNum - CostGoldNum) / GetGoldNum * 0.25f + 1;
    const float b = static_cast<float>(BattleBasicScore(Time, AllKillScore));
    // A battle without waves has no quotient; it counts as none reached. INT32_MIN / -1 is held.
    const int64_t quotient = AllWave == 0 ? 0 : int64_t{Wave} / AllWave;
    const float w = static_cast<float>(quotient + 1);
    const float gap = static_cast<float>(int64_t{PlayerLevel} - PveLevel);
    // Only the battle part is scaled by the level gap, the star part is not. A player at level 10
    // in a level 8 stage has a gap of 2 and a factor of 0.9; a player below the stage level gets a
    // factor above 1.
    return Ceil(static_cast<float>(StarNum) * 2000.0f + (1.0f - 0.05f * gap) * (g * b * w));
}

int32_t Formula::PveEndlessScore(int32_t Wave, int32_t AllWave, float Time, float AllKillScore) {
    // Unlike the campaign's whole quotient this one keeps its fraction: wave 5 of 10 scales the
    // basic score by 1.5. A division by 0 waves is caught later, when ToInt holds the infinity or
    // NaN.
    const float reached = static_cast<float>(Wave) / static_cast<float>(AllWave);
    return Ceil((reached + 1.0f) * static_cast<float>(BattleBasicScore(Time, AllKillScore)));
}

int32_t Formula::DungeonsScore(int32_t Wave, int32_t AllWave, float Time, float AllKillScore) {
    return PveEndlessScore(Wave, AllWave, Time, AllKillScore);
}

ItemModel Formula::SplashTreasureSlot(int32_t Count, int32_t match_level) {
    const float price = static_cast<float>(Count) * 20.0f * (static_cast<float>(match_level) * 2.5f + 1.0f);
    return ItemModel(kCrystal, Ceil(price));
}

ItemModel Formula::BuyTreasureSlot(int32_t Index) {
    int32_t price = 0;
    if (Index == 5) price = 200;
    if (Index == 6) price = 500;
    return ItemModel(kCrystal, price);
}

ItemModel Formula::worker_price(int32_t buyed_count) {
    return ItemModel(kCrystal, Held(int64_t{200} * buyed_count + 200));
}

ItemModel Formula::GetStardust(int32_t genre) {
    switch (genre) {
        case 1:
        case 2:
        case 3: return ItemModel(kCoin, 1);
        case 4:
        case 6: return ItemModel(kCoin, 20);
        case 5: return ItemModel(kCoin, 4);
        default: break;
    }
    base::LogError("genre error " + std::to_string(genre));
    return ItemModel(0, 0);
}

int32_t Formula::DailyoGemUpperLimit(int32_t star) { return Held(int64_t{star} * 100 + 20000); }

int32_t Formula::calc_refresh_black_market(int32_t refresh_count) { return refresh_count <= 6 ? 30 : 0; }

int32_t Formula::calc_refresh_purple_market(int32_t refresh_count) { return refresh_count <= 6 ? 30 : 0; }
