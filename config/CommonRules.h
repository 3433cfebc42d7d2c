#pragma once
// The rules by which the client applies the constants of the common row (table Common, one row,
// read through Config::GetCommon). Each rule is a pure function of the row and the caller's
// state, so every consumer (battle, energy, modes, museum, shops, settings) applies it the same
// way.
//
//   const table::CommonDefine& c = *config.GetCommon();
//   if (table::CommonRules::RegeneratesEnergy(c, energy)) ...
//   Fix64 slowest = table::CommonRules::MinMoveSpeed(c, panelMoveSpeed);
//
// Constants that a consumer uses as they stand (an id, a count shown as it is, a number of
// seconds) are read from the row directly; their meaning is noted here once:
//   Effect, DungeonSkillEffect, DungeonUnit  effect and unit names preloaded per battle (BattleEffects)
//   SandBugMoveMinDist   road distance in path cells gating the sand bug's move skill
//   AutoPowerTime, AutoPower  seconds between energy regeneration steps, energy per step
//   CrystalGetPower, ADGetPower  energy of one crystal purchase, of one confirmed advertisement
//   PveRepeatItemType    item id of the reward every campaign battle pays (amount: Reward_repeat)
//   PvpReadyTime         seconds of the PvP ready countdown
//   MuseumDropTTL        seconds a museum drop stays
//   ADReduceTime         written to the debug log when an advertisement shortens an upgrade
//   UniversalPieceGodsNumber, UniversalPieceTowerNumber  exchanges allowed (HeroExchangesLeft ...)
// Columns that the row carries and no client rule reads (server-side settings) are left as read.
//
// Lists that a rule indexes past their end give no answer (std::nullopt) instead of failing: the
// callers show nothing or refuse the action.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Fix64.h"
#include "config/gen/TableRecords.h"

namespace table {

class CommonRules {
public:
    // ---- battle
    // Effect names loaded into the effect pool when a battle loads; a dungeon battle adds
    // DungeonSkillEffect.
    static std::vector<std::string> BattleEffects(const CommonDefine& c, bool dungeon);
    // [0], [1] of SpawnMonsterRandomGrid: the range of the seeded draw of how many road cells ahead
    // a monster of road kind 3 aims (a missing bound is 0).
    static std::pair<int32_t, int32_t> SpawnRandomGridRange(const CommonDefine& c);
    // The wave spawner's PvP spawn time: PvpStartTime seconds.
    static Fix64 PvpSpawnTime(const CommonDefine& c);
    // Reference time of a wave: PassWaveBasicTime + total time x PassWaveTimeCA / 100 (Fix64).
    static Fix64 WaveReferenceTime(const CommonDefine& c, Fix64 waveTotalTime);
    // Gold for calling the next wave early: seconds saved x gold per second / reference time.
    static Fix64 EarlyCallGold(Fix64 secondsSaved, Fix64 goldPerSecond, Fix64 referenceTime);
    // When the next-wave warning comes: total time - interval x PassWaveTimeCB / 100, not below 0.
    static Fix64 WaveWarningTime(const CommonDefine& c, Fix64 waveTotalTime, Fix64 interval);
    // PvP scales the delay before the next wave by PassWaveTimePvpC / 100.
    static Fix64 PvpWaveDelay(const CommonDefine& c, Fix64 delay);
    // A monster's move speed never falls below base x (1 + MaxReduceMoveSpeed / 100).
    static Fix64 MinMoveSpeed(const CommonDefine& c, Fix64 baseSpeed);
    // Lower bounds of a unit's rates from buffs: the larger of the rate and the constant (a whole
    // Fix64); equal values give the rate itself.
    static Fix64 ClampNormalAttackCDRate(const CommonDefine& c, Fix64 rate);
    static Fix64 ClampBuffTimeRate(const CommonDefine& c, Fix64 rate);
    static Fix64 ClampDebuffTimeRate(const CommonDefine& c, Fix64 rate);
    // UFO map event: [0], [1] the range of the seeded draw, [2] subtracted from the draw and the
    // event's delay to time the UFO effect.
    struct UfoTiming {
        int32_t drawMin = 0;
        int32_t drawMax = 0;
        int32_t lead = 0;
    };
    static std::optional<UfoTiming> Ufo(const CommonDefine& c);
    // Big-mushroom map event: [0] the buff id it applies, [1] the buff's duration in seconds.
    static std::optional<std::pair<int32_t, int32_t>> MushroomBuff(const CommonDefine& c);
    // Basic score: ceiling(BattleScoreConfigTimeC x time + BattleScoreConfigAllKillC x all-kill
    // score), in single precision.
    static int32_t BattleBasicScore(const CommonDefine& c, float time, float allKillScore);
    // Experience of each further hero: floor(hero experience x (GodTowerExpRatio / 100)), single
    // precision.
    static int32_t GodTowerExp(const CommonDefine& c, int32_t heroExp);

    // ---- energy and purchases
    // Energy regenerates only while below PowerMax (so never when PowerMax is 0).
    static bool RegeneratesEnergy(const CommonDefine& c, int32_t energy);
    // Museum experience cards (item 7) gained for energy spent: energy x UsePowerExp.
    static int32_t MuseumCardsForEnergy(const CommonDefine& c, int32_t energySpent);
    // Energy cost of a battle of the endless ladder, the dungeon, PvP or the climbing tower;
    // nothing for other modes. A cost of 0 hides the cost text (ShowsEnergyCost).
    static std::optional<int32_t> ModeEnergyCost(const CommonDefine& c, BattleType mode);
    static bool ShowsEnergyCost(int32_t cost) { return cost != 0; }
    // Crystal price of the next energy purchase with `purchasesLeft` left: element
    // count - purchasesLeft of CrystalGetPowerUseCrystal; none when no purchase is left or the
    // number is larger than the list.
    static std::optional<int32_t> EnergyPurchasePrice(const CommonDefine& c, int32_t purchasesLeft);
    // Silver purchase after `purchasesMade` of them today: {crystal price, silver (item 5)}, or
    // none once purchasesMade reaches the count of CrystalGetSilver ("UI_CoinPay_Empty").
    struct SilverOffer {
        int32_t crystals = 0;
        int32_t silver = 0;
    };
    static std::optional<SilverOffer> SilverPurchase(const CommonDefine& c, int32_t purchasesMade);
    static constexpr const char* kSilverPurchaseEmpty = "UI_CoinPay_Empty";
    // Crystals for battle-pass points: ceiling(points / BattlePassCrystalPayIntegral); none when
    // the constant is not positive.
    static std::optional<int32_t> BattlePassCrystals(const CommonDefine& c, int32_t points);

    // ---- campaign and modes
    // Stars and museum level that unlock a chapter (element chapter - 1).
    static std::optional<int32_t> ChapterUnlockStars(const CommonDefine& c, int32_t chapter);
    static std::optional<int32_t> ChapterUnlockMuseumLevel(const CommonDefine& c, int32_t chapter);
    // Chapters above PveOpenChapter show "Common_Coming_Soon" and do not count toward the stars.
    static bool IsChapterOpen(const CommonDefine& c, int32_t chapter);
    static constexpr const char* kChapterComingSoon = "Common_Coming_Soon";
    // Difficulties 2 to 4: locked while the last passed level is below element difficulty - 2 of
    // PVEUnlock. Other difficulties, and a difficulty the list has no element for, are not locked.
    static bool IsDifficultyLocked(const CommonDefine& c, int32_t difficult, int32_t lastPassedLevel);
    // The repeat reward's amount: floor(amount x PveFullHpRewardRate) when the battle ended with
    // the hero's full life, else the amount.
    static int32_t RepeatRewardAmount(const CommonDefine& c, int32_t amount, bool fullHp);
    static bool OpensRush(const CommonDefine& c, int32_t passedCheckPointId);
    // PVEEasyOpenAI 1 hides the auto-play button on a not yet passed difficulty-1 check point.
    static bool HidesAutoPlay(const CommonDefine& c, int32_t difficult, bool passed);
    static bool EndlessLadderOpen(const CommonDefine& c, int32_t stars);  // else "UI_EndlessUnlock"
    // At the day change the remaining attempts are raised to at least the daily count.
    static int32_t DungeonAttemptsAfterDayChange(const CommonDefine& c, int32_t remaining);
    static int32_t ClimbingAttemptsAfterDayChange(const CommonDefine& c, int32_t remaining);
    // Revival in an invasion battle: {item id, count} from InvadeRebornCost.
    static std::optional<std::pair<int32_t, int32_t>> InvadeRebornPrice(const CommonDefine& c);
    // Price of removing one more of an invasion's limits: ratio x (invasion count - limits still in
    // force), so each removal makes the next dearer. None when that is below 0 (a removal is
    // never paid as a gain) or past 64 bits: the removal is refused.
    static std::optional<int64_t> InvadeRemoveLimitPrice(int64_t ratio, int64_t invasionCount, int64_t limitCount);
    // The same with the common row's InvadeRemoveLimitCostRatio.
    static std::optional<int64_t> InvadeRemoveLimitPrice(const CommonDefine& c, int64_t invasionCount,
                                                         int64_t limitCount);
    // Difficulty merged into the invasion map: element invasion count - 1.
    static std::optional<int32_t> InvadeDifficulty(const CommonDefine& c, int32_t invasionCount);

    // ---- PvP
    static bool PvpOpen(const CommonDefine& c, int32_t stars);  // else "Pvp_Title_lock"
    // The day's PvP battles that gave experience as the result screen shows them: capped at
    // PvpDailyRewardTime, red (with "PVP_Tip_Exp_limit") at the cap.
    struct DailyPvpCount {
        int32_t shown = 0;
        bool atCap = false;
    };
    static DailyPvpCount PvpDailyCount(const CommonDefine& c, int32_t battlesToday);
    // What the "SplashTreasureSlot" formula receives: PvpSplashTresasureMaxCount - used + 1.
    static int32_t SplashTreasureRefreshes(const CommonDefine& c, int32_t refreshesUsed);
    // Chest grooves 0 .. PvpChestBaseCount - 1 are the base ones; a monthly card opens the rest.
    static bool IsMonthlyCardGroove(const CommonDefine& c, int32_t grooveIndex);
    // Key of loading tip `number` (1 to TipsNum, drawn by the caller): "Battle_Load_Tips{0}".
    static std::string LoadingTipKey(int32_t number);

    // ---- invitation
    // An invitation code can be entered while the stars are at most BindFirendLimitStar.
    static bool CanEnterInvitationCode(const CommonDefine& c, int32_t stars);
    static bool SeesOwnInvitationCode(const CommonDefine& c, int32_t stars);
    static bool FriendCountsForStars(const CommonDefine& c, int32_t friendStars);
    static bool FriendCountsForHeroes(const CommonDefine& c, int32_t friendHeroes);
    // BindFriendReward as {item id, count} pairs (an odd last element has no count and is dropped).
    static std::vector<std::pair<int32_t, int32_t>> InvitationRewards(const CommonDefine& c);

    // ---- tasks
    // Daily-task points needed for daily chest 0, 1 or 2.
    static std::optional<int32_t> DailyChestPoints(const CommonDefine& c, int32_t chest);
    static bool DailyTaskViewOpen(const CommonDefine& c, int32_t stars);

    // ---- museum
    // The museum map of the chapter reached (last reached level / 100, a level below 100 counting
    // as chapter 1): entry chapter - 1 of UnlockCapterMuseumMap, the last entry (with the warning
    // "fail to find museum map") when the list is shorter; none for an empty list.
    static std::optional<std::string> MuseumMap(const CommonDefine& c, int32_t lastReachedLevel);
    // Tourists of that map: entry chapter - 1 of UnlockCapterMuseumWork, clamped to the last.
    static std::optional<int32_t> MuseumTourists(const CommonDefine& c, int32_t lastReachedLevel);
    // Museum experience for collected silver: floor(silver / MuseumSilverExp); none at 0.
    static int32_t MuseumExpForSilver(const CommonDefine& c, int32_t silver);
    // Daily caps of tourist drops: a drop needs the day's dropped and picked-up counts below the
    // cap; a pick-up needs the picked-up count below it.
    static bool CanDropSilver(const CommonDefine& c, int32_t droppedToday, int32_t pickedToday);
    static bool CanDropProp(const CommonDefine& c, int32_t droppedToday, int32_t pickedToday);
    static bool CanPickUpSilver(const CommonDefine& c, int32_t pickedToday);
    static bool CanPickUpProp(const CommonDefine& c, int32_t pickedToday);
    // Drops happen only at whole multiples of the drop time since the tourists started (never
    // when the time is not positive).
    static bool IsSilverDropTime(const CommonDefine& c, int64_t secondsSinceStart);
    static bool IsPropDropTime(const CommonDefine& c, int64_t secondsSinceStart);
    // A prop drops when the draw from 1 to 100 does not exceed MuseumDropPropsOdd.
    static bool PropDropSucceeds(const CommonDefine& c, int32_t draw);

    // ---- heroes and towers
    static int32_t HeroExchangesLeft(const CommonDefine& c, int32_t exchangesUsed);
    // Enough hero pieces for one exchange (else "UI_GodsMustOneStar").
    static bool HasHeroPiecesForExchange(const CommonDefine& c, int32_t pieces);
    static int32_t TowerExchangesLeft(const CommonDefine& c, int32_t exchangesUsed);  // 0: "UI_ExchangeFrequencyZero"
    static bool TowerCanExchangePieces(const CommonDefine& c, int32_t techLevel);

    // ---- client, channel and advertising switches
    // CheckFps: [0] frame-rate floor, [1] checks per cycle, [2] percent of low checks above which
    // the quality drops a step.
    struct FpsCheck {
        int32_t floor = 0;
        int32_t checks = 0;
        int32_t percent = 0;
    };
    static std::optional<FpsCheck> QualityCheck(const CommonDefine& c);
    // lowChecks / checks (an exact fraction) above percent / 100.
    static bool ShouldLowerQuality(const FpsCheck& check, int32_t lowChecks, int32_t checks);
    // The language button is hidden only when Languages is the single value 0.
    static bool ShowsLanguageButton(const CommonDefine& c);
    static bool ShowsRatingButton(const CommonDefine& c);
    // At game entry: true adds the advertising controller, false removes it, none keeps it.
    static std::optional<bool> AdControllerAtEntry(const CommonDefine& c);
    // ADGetRewardImmediately 1: the reward button asks for its energy at once ("UI_Crystal_Get1");
    // otherwise it plays an advertisement first ("Common_AD_Button").
    static bool AdRewardImmediately(const CommonDefine& c);
    static const char* AdRewardButtonLabel(const CommonDefine& c);
    // While the advertisement count is below ADTimesLimit, finishing an upgrade with an
    // advertisement reports an analytics event.
    static bool ReportsAdUpgrade(const CommonDefine& c, int32_t adCount);
    // Aggregator sub-channel switches.
    static bool ShowsFeedbackButton(const CommonDefine& c, int32_t subChannel);
    static bool ShowsLogoutButton(const CommonDefine& c, int32_t subChannel);
    static bool RestartsOnAccountSwitch(const CommonDefine& c, int32_t subChannel);
    // Address of the channel form: PostJP on channels 8 and 9, PostTavro on 10 and 11.
    static std::optional<std::string> ChannelFormAddress(const CommonDefine& c, int32_t channel);
};

}  // namespace table
