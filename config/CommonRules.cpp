/*
 * Answers game-rule questions from the values of a CommonDefine row and the caller's numbers:
 * prices, limits, unlocks, battle timing and interface switches. The functions keep no state
 * between calls, so callers pass in current counters and store the results themselves. List
 * lookups mostly go through At, which turns a missing entry into nullopt, so callers must tell "no
 * such entry" from a value of 0. Battle timing and rates use Fix64, while scores and some rewards
 * use float and are brought back to int through FloatToInt32.
 */
#include "config/CommonRules.h"

#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Log.h"

namespace table {
namespace {

// The 64-bit index lets callers subtract from an int32 without overflow. Negative indexes must be
// refused before the cast to size_t, which would turn them into huge ones.
std::optional<int32_t> At(const std::vector<int32_t>& list, int64_t index) {
    if (index < 0 || index >= static_cast<int64_t>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

int32_t AtOr0(const std::vector<int32_t>& list, size_t index) { return index < list.size() ? list[index] : 0; }

// Float to int as the rules need it: out-of-range results saturate instead of being undefined.
int32_t FloatToInt32(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The largest int32 has no exact float, so the test is against 2^31 with >=. The lower limit,
    // -2^31, is exact and fits, so it is tested with a strict <.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

bool Contains(const std::vector<int32_t>& list, int32_t v) {
    for (int32_t e : list)
        if (e == v) return true;
    return false;
}

// The bound is taken as a whole number in the same unit as the rate, not divided by 100: with a
// bound of -50, a rate of -70 becomes -50 and -30 stays.
Fix64 AtLeast(Fix64 rate, int32_t bound) {
    const Fix64 b(bound);
    return rate < b ? b : rate;
}

// Chapter of the museum: a level below 100 counts as chapter 1.
int32_t MuseumChapter(int32_t lastReachedLevel) {
    const int32_t chapter = lastReachedLevel / 100;
    return chapter < 1 ? 1 : chapter;
}

// The interval test comes first to keep the modulo from dividing by zero; an interval of 0 or less
// never matches. Second 0 matches every positive interval.
bool IsMultiple(int32_t interval, int64_t seconds) { return interval > 0 && seconds % interval == 0; }

}  // namespace

// ---- battle

std::vector<std::string> CommonRules::BattleEffects(const CommonDefine& c, bool dungeon) {
    // Works on a copy, so adding the dungeon effects does not grow the configuration row. Names
    // present in both lists appear twice.
    std::vector<std::string> names = c.Effect;
    if (dungeon) names.insert(names.end(), c.DungeonSkillEffect.begin(), c.DungeonSkillEffect.end());
    return names;
}

std::pair<int32_t, int32_t> CommonRules::SpawnRandomGridRange(const CommonDefine& c) {
    return {AtOr0(c.SpawnMonsterRandomGrid, 0), AtOr0(c.SpawnMonsterRandomGrid, 1)};
}

Fix64 CommonRules::PvpSpawnTime(const CommonDefine& c) { return Fix64(c.PvpStartTime); }

// The wave's share is a percentage added to a fixed base: base 10, total 40 and a PassWaveTimeCA
// of 50 give 10 + 40 * 50 / 100 = 30.
Fix64 CommonRules::WaveReferenceTime(const CommonDefine& c, Fix64 waveTotalTime) {
    return Fix64(c.PassWaveBasicTime) + waveTotalTime * Fix64(c.PassWaveTimeCA) / Fix64(100);
}

// Gold is scaled by how the saved time compares with the reference: 10 seconds saved at 3 gold per
// second against a reference of 30 gives 1.
Fix64 CommonRules::EarlyCallGold(Fix64 secondsSaved, Fix64 goldPerSecond, Fix64 referenceTime) {
    return secondsSaved * goldPerSecond / referenceTime;
}

Fix64 CommonRules::WaveWarningTime(const CommonDefine& c, Fix64 waveTotalTime, Fix64 interval) {
    // The warning comes a percentage of the interval before the end: total 30, interval 10 and 50
    // percent give 25. A lead longer than the wave would give a negative time, hence the floor at
    // zero.
    const Fix64 pre = waveTotalTime - interval * Fix64(c.PassWaveTimeCB) / Fix64(100);
    return pre < Fix64::Zero ? Fix64::Zero : pre;
}

Fix64 CommonRules::PvpWaveDelay(const CommonDefine& c, Fix64 delay) {
    return delay * Fix64(c.PassWaveTimePvpC) / Fix64(100);
}

// The percentage is added to one, so a reduction has to be stored as a negative number: -70 with a
// base speed of 10 gives a minimum of 3.
Fix64 CommonRules::MinMoveSpeed(const CommonDefine& c, Fix64 baseSpeed) {
    return baseSpeed * (Fix64::One + Fix64(c.MaxReduceMoveSpeed) / Fix64(100));
}

// Only the lower end is limited here and in the two buff time clamps below; higher rates pass
// unchanged.
Fix64 CommonRules::ClampNormalAttackCDRate(const CommonDefine& c, Fix64 rate) {
    return AtLeast(rate, c.MaxReduceAttackSpeed);
}
Fix64 CommonRules::ClampBuffTimeRate(const CommonDefine& c, Fix64 rate) { return AtLeast(rate, c.MaxReduceBuffRate); }
Fix64 CommonRules::ClampDebuffTimeRate(const CommonDefine& c, Fix64 rate) {
    return AtLeast(rate, c.MaxReduceDeBuffRate);
}

std::optional<CommonRules::UfoTiming> CommonRules::Ufo(const CommonDefine& c) {
    // A list that is too short counts as not configured, and entries after the third are ignored.
    if (c.Ufo.size() < 3) return std::nullopt;
    return UfoTiming{c.Ufo[0], c.Ufo[1], c.Ufo[2]};
}

std::optional<std::pair<int32_t, int32_t>> CommonRules::MushroomBuff(const CommonDefine& c) {
    if (c.Mushroom.size() < 2) return std::nullopt;
    return std::pair{c.Mushroom[0], c.Mushroom[1]};
}

int32_t CommonRules::BattleBasicScore(const CommonDefine& c, float time, float allKillScore) {
    const float timePart = c.BattleScoreConfigTimeC * time;
    const float killPart = c.BattleScoreConfigAllKillC * allKillScore;
    // Rounds up once, after adding: parts of 1.4 and 1.4 give 3, where rounding each would give 4.
    return FloatToInt32(std::ceil(timePart + killPart));
}

int32_t CommonRules::GodTowerExp(const CommonDefine& c, int32_t heroExp) {
    const float ratio = static_cast<float>(c.GodTowerExpRatio) / 100.0f;
    // Fractions are dropped: 15 experience at a ratio of 50 is 7.5 and gives 7.
    return FloatToInt32(std::floor(static_cast<float>(heroExp) * ratio));
}

// ---- energy and purchases

bool CommonRules::RegeneratesEnergy(const CommonDefine& c, int32_t energy) { return energy < c.PowerMax; }

int32_t CommonRules::MuseumCardsForEnergy(const CommonDefine& c, int32_t energySpent) {
    // Multiplies as unsigned so that an overflow wraps around instead of being undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(energySpent) * static_cast<uint32_t>(c.UsePowerExp));
}

std::optional<int32_t> CommonRules::ModeEnergyCost(const CommonDefine& c, BattleType mode) {
    switch (mode) {
        case BattleType::EndlessLadder: return c.EndLessUsePower;
        case BattleType::Dungen: return c.DungenUsePower;
        case BattleType::Pvp: return c.PVPUsePower;
        case BattleType::ClimbingTower: return c.ClimbingTowerUsePower;
        // Other modes have no energy cost defined here, which is not the same as a cost of 0.
        default: return std::nullopt;
    }
}

std::optional<int32_t> CommonRules::EnergyPurchasePrice(const CommonDefine& c, int32_t purchasesLeft) {
    if (purchasesLeft < 1) return std::nullopt;
    // The list is ordered from first purchase to last, so the index counts back from its end: with
    // 5 prices, 5 purchases left reads index 0 and 1 left reads index 4. More purchases left than
    // prices gives a negative index and so nothing.
    return At(c.CrystalGetPowerUseCrystal, static_cast<int64_t>(c.CrystalGetPowerUseCrystal.size()) - purchasesLeft);
}

// The two lists run in parallel, indexed from 0 by the purchases already made. An offer needs an
// entry in both, so the shorter list ends the sales.
std::optional<CommonRules::SilverOffer> CommonRules::SilverPurchase(const CommonDefine& c, int32_t purchasesMade) {
    auto silver = At(c.CrystalGetSilver, purchasesMade);
    auto price = At(c.CrystalGetSilverUseCrystal, purchasesMade);
    if (!silver || !price) return std::nullopt;
    return SilverOffer{*price, *silver};
}

std::optional<int32_t> CommonRules::BattlePassCrystals(const CommonDefine& c, int32_t points) {
    const int64_t per = c.BattlePassCrystalPayIntegral;
    if (per <= 0) return std::nullopt;
    const int64_t p = points;
    // Ceiling of the exact quotient (floor division plus one when there is a remainder).
    int64_t q = p / per;
    // With 10 points per crystal, 25 points cost 3 crystals and 20 cost 2. Negative points need no
    // step up, because integer division already truncates them toward zero.
    if (p % per != 0 && p > 0) ++q;
    return static_cast<int32_t>(q);
}

// ---- campaign and modes

std::optional<int32_t> CommonRules::ChapterUnlockStars(const CommonDefine& c, int32_t chapter) {
    // Chapters count from 1 and the list from 0, so chapter 0 or below finds nothing.
    return At(c.UnlockCapterStar, static_cast<int64_t>(chapter) - 1);
}

std::optional<int32_t> CommonRules::ChapterUnlockMuseumLevel(const CommonDefine& c, int32_t chapter) {
    return At(c.UnlockCapterMuseum, static_cast<int64_t>(chapter) - 1);
}

bool CommonRules::IsChapterOpen(const CommonDefine& c, int32_t chapter) { return chapter <= c.PveOpenChapter; }

// Difficulties 2 to 4 use entries 0 to 2. Any other difficulty, or one without an entry, is
// reported as not locked, and reaching the needed level exactly unlocks.
bool CommonRules::IsDifficultyLocked(const CommonDefine& c, int32_t difficult, int32_t lastPassedLevel) {
    if (difficult < 2 || difficult > 4) return false;
    auto need = At(c.PVEUnlock, difficult - 2);
    return need && lastPassedLevel < *need;
}

int32_t CommonRules::RepeatRewardAmount(const CommonDefine& c, int32_t amount, bool fullHp) {
    if (!fullHp) return amount;
    // The bonus applies to the whole amount and is then rounded down: 7 at a rate of 1.5 gives 10.
    return FloatToInt32(std::floor(static_cast<float>(amount) * c.PveFullHpRewardRate));
}

bool CommonRules::OpensRush(const CommonDefine& c, int32_t passedCheckPointId) {
    // An exact match, so passing a later check point does not count.
    return passedCheckPointId == c.PVEOpenRush;
}

bool CommonRules::HidesAutoPlay(const CommonDefine& c, int32_t difficult, bool passed) {
    return c.PVEEasyOpenAI == 1 && difficult == 1 && !passed;
}

bool CommonRules::EndlessLadderOpen(const CommonDefine& c, int32_t stars) { return stars >= c.EndLessLadderOpenStar; }

// Tops attempts up instead of resetting them: with a maximum of 3, 1 remaining becomes 3, but 5
// remaining stays 5.
int32_t CommonRules::DungeonAttemptsAfterDayChange(const CommonDefine& c, int32_t remaining) {
    return remaining < c.DungenMaxCount ? c.DungenMaxCount : remaining;
}

int32_t CommonRules::ClimbingAttemptsAfterDayChange(const CommonDefine& c, int32_t remaining) {
    return remaining < c.ClimbingTowerMaxCount ? c.ClimbingTowerMaxCount : remaining;
}

std::optional<std::pair<int32_t, int32_t>> CommonRules::InvadeRebornPrice(const CommonDefine& c) {
    if (c.InvadeRebornCost.size() < 2) return std::nullopt;
    return std::pair{c.InvadeRebornCost[0], c.InvadeRebornCost[1]};
}

// A count below the limit makes the price negative and gives nothing; a count equal to the limit
// gives a price of 0.
std::optional<int64_t> CommonRules::InvadeRemoveLimitPrice(int64_t ratio, int64_t invasionCount, int64_t limitCount) {
    // Wide enough for any table value; a product past 64 bits is refused like a negative one.
    const __int128 price = static_cast<__int128>(ratio) * (static_cast<__int128>(invasionCount) - limitCount);
    if (price < 0 || price > std::numeric_limits<int64_t>::max()) return std::nullopt;
    return static_cast<int64_t>(price);
}

std::optional<int64_t> CommonRules::InvadeRemoveLimitPrice(const CommonDefine& c, int64_t invasionCount,
                                                           int64_t limitCount) {
    // The ratio as first argument selects the overload above, so this does not call itself.
    return InvadeRemoveLimitPrice(c.InvadeRemoveLimitCostRatio, invasionCount, limitCount);
}

std::optional<int32_t> CommonRules::InvadeDifficulty(const CommonDefine& c, int32_t invasionCount) {
    return At(c.InvadeDifficultValue, static_cast<int64_t>(invasionCount) - 1);
}

// ---- PvP

bool CommonRules::PvpOpen(const CommonDefine& c, int32_t stars) { return stars >= c.PvpOpenNeedStar; }

// Reaching the cap already sets the flag, and the count shown stops there: with a cap of 10, 9
// battles give 9 and false, while 10 or 12 give 10 and true.
CommonRules::DailyPvpCount CommonRules::PvpDailyCount(const CommonDefine& c, int32_t battlesToday) {
    const int32_t cap = c.PvpDailyRewardTime;
    return battlesToday >= cap ? DailyPvpCount{cap, true} : DailyPvpCount{battlesToday, false};
}

int32_t CommonRules::SplashTreasureRefreshes(const CommonDefine& c, int32_t refreshesUsed) {
    // The extra one is part of the result: with a maximum of 3, none used gives 4 and 3 used gives
    // 1. The subtraction is done in 64 bits.
    return static_cast<int32_t>(static_cast<int64_t>(c.PvpSplashTresasureMaxCount) - refreshesUsed + 1);
}

// Indexes below the base count are the ordinary grooves: with a base count of 4, index 3 is
// ordinary and index 4 is a card groove.
bool CommonRules::IsMonthlyCardGroove(const CommonDefine& c, int32_t grooveIndex) {
    return grooveIndex >= c.PvpChestBaseCount;
}

std::string CommonRules::LoadingTipKey(int32_t number) { return base::Format("Battle_Load_Tips{0}", number); }

// ---- invitation

bool CommonRules::CanEnterInvitationCode(const CommonDefine& c, int32_t stars) {
    return stars <= c.BindFirendLimitStar;
}
bool CommonRules::SeesOwnInvitationCode(const CommonDefine& c, int32_t stars) {
    return stars >= c.BindFriendViewAppearStar;
}
bool CommonRules::FriendCountsForStars(const CommonDefine& c, int32_t friendStars) {
    return friendStars >= c.BindFriendStarNum;
}
bool CommonRules::FriendCountsForHeroes(const CommonDefine& c, int32_t friendHeroes) {
    return friendHeroes >= c.BindFriendOwnHeroNumber;
}

std::vector<std::pair<int32_t, int32_t>> CommonRules::InvitationRewards(const CommonDefine& c) {
    std::vector<std::pair<int32_t, int32_t>> out;
    // The list is flat, two numbers to a reward. Testing i + 1 drops an unpaired last number and,
    // unlike size() - 1, cannot wrap around on an empty list.
    for (size_t i = 0; i + 1 < c.BindFriendReward.size(); i += 2)
        out.emplace_back(c.BindFriendReward[i], c.BindFriendReward[i + 1]);
    return out;
}

// ---- tasks

std::optional<int32_t> CommonRules::DailyChestPoints(const CommonDefine& c, int32_t chest) {
    // Only chests 0 to 2 exist, even if the list is longer; At refuses negative ones.
    if (chest > 2) return std::nullopt;
    return At(c.DailyTaskReward, chest);
}

bool CommonRules::DailyTaskViewOpen(const CommonDefine& c, int32_t stars) { return stars >= c.DailyTaskViewOpenStar; }

// ---- museum

std::optional<std::string> CommonRules::MuseumMap(const CommonDefine& c, int32_t lastReachedLevel) {
    const auto& maps = c.UnlockCapterMuseumMap;
    // The empty case has to leave first, because back() below needs at least one element.
    if (maps.empty()) return std::nullopt;
    const size_t chapter = static_cast<size_t>(MuseumChapter(lastReachedLevel));
    // MuseumChapter never returns less than 1, so chapter - 1 cannot wrap. A level of 350 is
    // chapter 3; with only two maps it falls back to the last one.
    if (chapter > maps.size()) {
        base::LogWarning("fail to find museum map");
        return maps.back();
    }
    return maps[chapter - 1];
}

// Same chapter rule and fallback as MuseumMap, but without logging.
std::optional<int32_t> CommonRules::MuseumTourists(const CommonDefine& c, int32_t lastReachedLevel) {
    const auto& work = c.UnlockCapterMuseumWork;
    if (work.empty()) return std::nullopt;
    const size_t chapter = static_cast<size_t>(MuseumChapter(lastReachedLevel));
    return chapter > work.size() ? work.back() : work[chapter - 1];
}

int32_t CommonRules::MuseumExpForSilver(const CommonDefine& c, int32_t silver) {
    // Also keeps the division below from dividing by zero. Silver short of a full unit earns
    // nothing: 25 silver at 10 per point gives 2.
    if (c.MuseumSilverExp <= 0 || silver <= 0) return 0;
    return silver / c.MuseumSilverExp;
}

// Dropped and picked-up amounts are each held against the same daily limit, and reaching it with
// either one stops new drops.
bool CommonRules::CanDropSilver(const CommonDefine& c, int32_t droppedToday, int32_t pickedToday) {
    return droppedToday < c.MuseumDropSilverDay && pickedToday < c.MuseumDropSilverDay;
}
bool CommonRules::CanDropProp(const CommonDefine& c, int32_t droppedToday, int32_t pickedToday) {
    return droppedToday < c.MuseumDropPropsDay && pickedToday < c.MuseumDropPropsDay;
}
// Looks only at what was picked up, so silver already lying there can still be collected after the
// drop limit is reached.
bool CommonRules::CanPickUpSilver(const CommonDefine& c, int32_t pickedToday) {
    return pickedToday < c.MuseumDropSilverDay;
}
bool CommonRules::CanPickUpProp(const CommonDefine& c, int32_t pickedToday) {
    return pickedToday < c.MuseumDropPropsDay;
}

bool CommonRules::IsSilverDropTime(const CommonDefine& c, int64_t secondsSinceStart) {
    return IsMultiple(c.MuseumDropSilverTime, secondsSinceStart);
}
bool CommonRules::IsPropDropTime(const CommonDefine& c, int64_t secondsSinceStart) {
    return IsMultiple(c.MuseumDropPropsTime, secondsSinceStart);
}
// The comparison is inclusive: a draw equal to the configured odds succeeds.
bool CommonRules::PropDropSucceeds(const CommonDefine& c, int32_t draw) { return draw <= c.MuseumDropPropsOdd; }

// ---- heroes and towers

int32_t CommonRules::HeroExchangesLeft(const CommonDefine& c, int32_t exchangesUsed) {
    // Subtracts in 64 bits, then stops at 0, since the used count can exceed a limit that was
    // lowered in the table.
    const int64_t left = static_cast<int64_t>(c.UniversalPieceGodsNumber) - exchangesUsed;
    return left < 0 ? 0 : static_cast<int32_t>(left);
}
bool CommonRules::HasHeroPiecesForExchange(const CommonDefine& c, int32_t pieces) {
    return pieces >= c.UniversalPieceGodsPiece;
}
int32_t CommonRules::TowerExchangesLeft(const CommonDefine& c, int32_t exchangesUsed) {
    const int64_t left = static_cast<int64_t>(c.UniversalPieceTowerNumber) - exchangesUsed;
    return left < 0 ? 0 : static_cast<int32_t>(left);
}
bool CommonRules::TowerCanExchangePieces(const CommonDefine& c, int32_t techLevel) {
    return techLevel >= c.UniversalPieceTowerLevel;
}

// ---- client, channel and advertising switches

std::optional<CommonRules::FpsCheck> CommonRules::QualityCheck(const CommonDefine& c) {
    if (c.CheckFps.size() < 3) return std::nullopt;
    return FpsCheck{c.CheckFps[0], c.CheckFps[1], c.CheckFps[2]};
}

bool CommonRules::ShouldLowerQuality(const FpsCheck& check, int32_t lowChecks, int32_t checks) {
    if (checks <= 0) return false;
    // low / checks > percent / 100, compared exactly.
    return static_cast<int64_t>(lowChecks) * 100 > static_cast<int64_t>(check.percent) * checks;
}

bool CommonRules::ShowsLanguageButton(const CommonDefine& c) {
    // Hidden only for a list holding the single entry 0; an empty list still shows the button.
    return !(c.Languages.size() == 1 && c.Languages[0] == 0);
}

bool CommonRules::ShowsRatingButton(const CommonDefine& c) { return c.OpenScore == 1; }

std::optional<bool> CommonRules::AdControllerAtEntry(const CommonDefine& c) {
    if (c.ADOpen == 1) return true;
    if (c.ADOpen == 0) return false;
    // Any value other than 0 or 1 gives no answer, so the caller has to handle a third case.
    return std::nullopt;
}

bool CommonRules::AdRewardImmediately(const CommonDefine& c) { return c.ADGetRewardImmediately == 1; }

const char* CommonRules::AdRewardButtonLabel(const CommonDefine& c) {
    return AdRewardImmediately(c) ? "UI_Crystal_Get1" : "Common_AD_Button";
}

bool CommonRules::ReportsAdUpgrade(const CommonDefine& c, int32_t adCount) { return adCount < c.ADTimesLimit; }

bool CommonRules::ShowsFeedbackButton(const CommonDefine& c, int32_t subChannel) {
    // The configured list names the sub-channels that get the button, so an empty list hides it
    // everywhere.
    return Contains(c.OpenCSChannelIds, subChannel);
}
bool CommonRules::ShowsLogoutButton(const CommonDefine& c, int32_t subChannel) {
    return Contains(c.NeedLogoutButtonChannelIds, subChannel);
}
bool CommonRules::RestartsOnAccountSwitch(const CommonDefine& c, int32_t subChannel) {
    return Contains(c.NotCallLogoutChannelIds, subChannel);
}

// Channels share an address in pairs, and any other channel has none. The text is returned as a
// copy, independent of the row.
std::optional<std::string> CommonRules::ChannelFormAddress(const CommonDefine& c, int32_t channel) {
    if (channel == 8 || channel == 9) return c.PostJP;
    if (channel == 10 || channel == 11) return c.PostTavro;
    return std::nullopt;
}

}  // namespace table
