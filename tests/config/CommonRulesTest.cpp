// The rules by which the client applies the constants of the common row.
#include "config/CommonRules.h"

#include <gtest/gtest.h>

#include "base/Log.h"
#include "tests/base/Fix64Raw.h"

using table::CommonDefine;
using table::CommonRules;

namespace {

using fixtest::Raw;
// One whole unit is raw 4096, the scale used by the raw numbers in these tests.
Fix64 Whole(int32_t v) { return Fix64(v); }

}  // namespace

TEST(CommonRules, BattleTimesAndClamps) {
    CommonDefine c;
    c.PvpStartTime = 12;
    c.PassWaveBasicTime = 20;
    c.PassWaveTimeCA = 0;
    EXPECT_EQ(CommonRules::PvpSpawnTime(c), Whole(12));
    // Calling the next wave 150 frames (raw 40950) early at 5 gold a second: raw 10237, about 2.5.
    const Fix64 reference = CommonRules::WaveReferenceTime(c, Whole(90));
    EXPECT_EQ(reference, Whole(20));
    // 40950 × 5 / 20 is 10237.5, and the half is dropped.
    EXPECT_EQ(CommonRules::EarlyCallGold(Raw(40950), Whole(5), reference).RawValue(), 10237);
    c.PassWaveTimeCA = 50;
    // PassWaveTimeCA is a percentage of the given time on top of the basic time: 20 + 50 % of 30 =
    // 35.
    EXPECT_EQ(CommonRules::WaveReferenceTime(c, Whole(30)), Whole(35));
    // Half of raw 4097 is 2048.5 and is cut to 2048.
    EXPECT_EQ(CommonRules::WaveReferenceTime(c, Raw(4097)).RawValue(), 20 * 4096 + 2048);

    struct Warning {
        int32_t cb;
        int32_t total, interval;
        Fix64 want;
    };
    // The interval's share is taken off the total: 30 - 50 % of 20 = 20. At 150 % the result is
    // exactly 0, and at 200 % it would be -10 and is held at 0.
    for (const Warning& w : {Warning{50, 30, 20, Whole(20)}, Warning{0, 30, 20, Whole(30)},
                             Warning{200, 30, 20, Fix64::Zero}, Warning{150, 30, 20, Fix64::Zero}}) {
        c.PassWaveTimeCB = w.cb;
        EXPECT_EQ(CommonRules::WaveWarningTime(c, Whole(w.total), Whole(w.interval)), w.want) << w.cb;
    }
    c.PassWaveTimePvpC = 80;
    // 80 % of 10.
    EXPECT_EQ(CommonRules::PvpWaveDelay(c, Whole(10)), Whole(8));

    struct Speed {
        int32_t maxReduce;
        int64_t baseRaw, wantRaw;
    };
    // -80 keeps 20 %: 1 + (-80 / 100) is raw 820 (the quotient truncates to raw -3276).
    for (const Speed& s : {Speed{-80, 4096, 820}, Speed{-70, 4096, 1229}, Speed{0, 8192, 8192}, Speed{-100, 4096, 0}}) {
        c.MaxReduceMoveSpeed = s.maxReduce;
        EXPECT_EQ(CommonRules::MinMoveSpeed(c, Raw(s.baseRaw)).RawValue(), s.wantRaw) << s.maxReduce;
    }

    c.MaxReduceBuffRate = -50;
    c.MaxReduceDeBuffRate = -30;
    c.MaxReduceAttackSpeed = -60;
    // The three limits are negative floors: -70 is raised to -50, while -20 lies above the floor
    // and passes.
    EXPECT_EQ(CommonRules::ClampBuffTimeRate(c, Whole(-70)), Whole(-50));
    EXPECT_EQ(CommonRules::ClampBuffTimeRate(c, Whole(-20)), Whole(-20));
    EXPECT_EQ(CommonRules::ClampDebuffTimeRate(c, Whole(-31)), Whole(-30));
    // One raw step above the floor must come through unchanged, so the clamp does not round to
    // whole numbers.
    EXPECT_EQ(CommonRules::ClampDebuffTimeRate(c, Raw(-30 * 4096 + 1)), Raw(-30 * 4096 + 1));
    EXPECT_EQ(CommonRules::ClampNormalAttackCDRate(c, Whole(-90)), Whole(-60));
    // There is no upper limit here: a positive rate passes as it is.
    EXPECT_EQ(CommonRules::ClampNormalAttackCDRate(c, Whole(15)), Whole(15));
}

TEST(CommonRules, BattleListsScoresAndExperience) {
    CommonDefine c;
    // Empty lists are valid input. The grid range falls back to 0 and 0, while the other two give
    // no value at all.
    EXPECT_EQ(CommonRules::SpawnRandomGridRange(c), (std::pair<int32_t, int32_t>{0, 0}));
    EXPECT_FALSE(CommonRules::Ufo(c));
    EXPECT_FALSE(CommonRules::MushroomBuff(c));
    c.SpawnMonsterRandomGrid = {2, 5};
    // The order of the list matters: the second entry is read as drawMax and the third as lead.
    c.Ufo = {10, 20, 3};
    c.Mushroom = {7001, 8};
    c.Effect = {"Hit", "Boom"};
    c.DungeonSkillEffect = {"CardFx"};
    EXPECT_EQ(CommonRules::SpawnRandomGridRange(c), (std::pair<int32_t, int32_t>{2, 5}));
    ASSERT_TRUE(CommonRules::Ufo(c));
    EXPECT_EQ(CommonRules::Ufo(c)->drawMax, 20);
    EXPECT_EQ(CommonRules::Ufo(c)->lead, 3);
    EXPECT_EQ(CommonRules::MushroomBuff(c), (std::pair<int32_t, int32_t>{7001, 8}));
    EXPECT_EQ(CommonRules::BattleEffects(c, false), (std::vector<std::string>{"Hit", "Boom"}));
    // With the flag set, the dungeon effects are added behind the ordinary ones, whose positions
    // stay the same.
    EXPECT_EQ(CommonRules::BattleEffects(c, true), (std::vector<std::string>{"Hit", "Boom", "CardFx"}));

    c.BattleScoreConfigTimeC = 0.5f;
    c.BattleScoreConfigAllKillC = 2.0f;
    struct Score {
        float time, kill;
        int32_t want;
    };
    // The score is time × 0.5 + kills × 2, rounded up: 5.1 + 6 = 11.1 becomes 12, exactly 11 stays
    // 11, and -1.5 becomes -1.
    for (const Score& s : {Score{10.2f, 3, 12}, Score{10, 3, 11}, Score{0, 0, 0}, Score{-3, 0, -1}})
        EXPECT_EQ(CommonRules::BattleBasicScore(c, s.time, s.kill), s.want) << s.time << " " << s.kill;
    c.BattleScoreConfigTimeC = 1e30f;
    EXPECT_EQ(CommonRules::BattleBasicScore(c, 1, 0), INT32_MAX);  // saturates instead of overflowing

    struct Exp {
        int32_t ratio, heroExp, want;
    };
    // The percentage is cut, not rounded: 50 % of 25 is 12.5 and gives 12, the same as for 24.
    for (const Exp& e : {Exp{50, 25, 12}, Exp{50, 24, 12}, Exp{100, 7, 7}, Exp{0, 90, 0}, Exp{33, 100, 33}}) {
        c.GodTowerExpRatio = e.ratio;
        EXPECT_EQ(CommonRules::GodTowerExp(c, e.heroExp), e.want) << e.ratio << " " << e.heroExp;
    }
}

TEST(CommonRules, EnergyAndPurchases) {
    CommonDefine c;
    EXPECT_FALSE(CommonRules::RegeneratesEnergy(c, 0));  // no PowerMax: never regenerates
    c.PowerMax = 60;
    EXPECT_TRUE(CommonRules::RegeneratesEnergy(c, 59));
    // A full store does not refill; the limit itself counts as full.
    EXPECT_FALSE(CommonRules::RegeneratesEnergy(c, 60));
    c.UsePowerExp = 3;
    // 6 energy at 3 each.
    EXPECT_EQ(CommonRules::MuseumCardsForEnergy(c, 6), 18);

    c.EndLessUsePower = 4;
    c.DungenUsePower = 0;
    c.PVPUsePower = 2;
    c.ClimbingTowerUsePower = 5;
    EXPECT_EQ(CommonRules::ModeEnergyCost(c, table::BattleType::EndlessLadder), 4);
    // A cost of 0 is still an answer, unlike Pve further down, which has no cost entry here.
    // ShowsEnergyCost then keeps the 0 off the screen.
    EXPECT_EQ(CommonRules::ModeEnergyCost(c, table::BattleType::Dungen), 0);
    EXPECT_EQ(CommonRules::ModeEnergyCost(c, table::BattleType::Pvp), 2);
    EXPECT_EQ(CommonRules::ModeEnergyCost(c, table::BattleType::ClimbingTower), 5);
    EXPECT_FALSE(CommonRules::ModeEnergyCost(c, table::BattleType::Pve));
    EXPECT_FALSE(CommonRules::ShowsEnergyCost(0));
    EXPECT_TRUE(CommonRules::ShowsEnergyCost(2));

    c.CrystalGetPowerUseCrystal = {10, 20, 40};
    struct Price {
        int32_t left;
        std::optional<int32_t> want;
    };
    // The price index is the list's length minus the purchases left: with 3 left it is 0 and costs
    // 10, with 1 left it is 2 and costs 40. With none left, or a count outside the list, there is
    // no price.
    for (const Price& p : {Price{3, 10}, Price{2, 20}, Price{1, 40}, Price{0, std::nullopt}, Price{4, std::nullopt},
                           Price{-1, std::nullopt}})
        EXPECT_EQ(CommonRules::EnergyPurchasePrice(c, p.left), p.want) << p.left;

    c.CrystalGetSilver = {100, 200};
    c.CrystalGetSilverUseCrystal = {10, 20};
    ASSERT_TRUE(CommonRules::SilverPurchase(c, 1));
    // The index counts from zero, so 1 is the second offer, and both lists are read at the same
    // place.
    EXPECT_EQ(CommonRules::SilverPurchase(c, 1)->crystals, 20);
    EXPECT_EQ(CommonRules::SilverPurchase(c, 1)->silver, 200);
    EXPECT_FALSE(CommonRules::SilverPurchase(c, 2));
    c.CrystalGetSilverUseCrystal = {10};
    EXPECT_FALSE(CommonRules::SilverPurchase(c, 1));  // a price list shorter than the offers
    EXPECT_STREQ(CommonRules::kSilverPurchaseEmpty, "UI_CoinPay_Empty");

    EXPECT_FALSE(CommonRules::BattlePassCrystals(c, 100));  // no rate: nothing can be bought
    c.BattlePassCrystalPayIntegral = 100;
    struct Pass {
        int32_t points, crystals;
    };
    // Each started hundred costs a crystal: 250 points need 3, a single point needs 1, and no
    // points cost nothing.
    for (const Pass& p : {Pass{250, 3}, Pass{200, 2}, Pass{1, 1}, Pass{0, 0}})
        EXPECT_EQ(CommonRules::BattlePassCrystals(c, p.points), p.crystals) << p.points;
}

TEST(CommonRules, CampaignAndModes) {
    CommonDefine c;
    c.UnlockCapterStar = {0, 30, 75};
    c.UnlockCapterMuseum = {1, 5};
    c.PveOpenChapter = 2;
    // Chapters count from one, so chapter 3 reads the third entry. Chapter 0 and a chapter past
    // the end have no value.
    EXPECT_EQ(CommonRules::ChapterUnlockStars(c, 3), 75);
    EXPECT_FALSE(CommonRules::ChapterUnlockStars(c, 4));
    EXPECT_FALSE(CommonRules::ChapterUnlockStars(c, 0));
    EXPECT_EQ(CommonRules::ChapterUnlockMuseumLevel(c, 2), 5);
    EXPECT_TRUE(CommonRules::IsChapterOpen(c, 2));
    EXPECT_FALSE(CommonRules::IsChapterOpen(c, 3));

    c.PVEUnlock = {105, 210, 330};
    struct Lock {
        int32_t difficult, lastPassed;
        bool locked;
    };
    // The list begins with difficulty 2: 105 opens difficulty 2, 210 opens 3 and 330 opens 4.
    // Difficulty 1 needs nothing, and passing exactly the named number is enough.
    for (const Lock& l : {Lock{1, 0, false}, Lock{2, 104, true}, Lock{2, 105, false}, Lock{3, 209, true},
                          Lock{4, 329, true}, Lock{4, 330, false}, Lock{5, 0, false}})
        EXPECT_EQ(CommonRules::IsDifficultyLocked(c, l.difficult, l.lastPassed), l.locked)
            << l.difficult << " " << l.lastPassed;
    c.PVEUnlock = {105};
    EXPECT_FALSE(CommonRules::IsDifficultyLocked(c, 3, 0));  // no entry for the difficulty

    c.PveFullHpRewardRate = 1.5f;
    // 7 × 1.5 = 10.5 is cut to 10. Without the flag the rate is not applied.
    EXPECT_EQ(CommonRules::RepeatRewardAmount(c, 7, true), 10);
    EXPECT_EQ(CommonRules::RepeatRewardAmount(c, 7, false), 7);
    c.PVEOpenRush = 1030;
    EXPECT_TRUE(CommonRules::OpensRush(c, 1030));
    EXPECT_FALSE(CommonRules::OpensRush(c, 1029));
    EXPECT_FALSE(CommonRules::HidesAutoPlay(c, 1, false));
    c.PVEEasyOpenAI = 1;
    // Three things must come together: the switch is on, the difficulty is 1 and the last argument
    // is false. Changing either argument shows the button again.
    EXPECT_TRUE(CommonRules::HidesAutoPlay(c, 1, false));
    EXPECT_FALSE(CommonRules::HidesAutoPlay(c, 1, true));
    EXPECT_FALSE(CommonRules::HidesAutoPlay(c, 2, false));
    c.EndLessLadderOpenStar = 40;
    EXPECT_TRUE(CommonRules::EndlessLadderOpen(c, 40));
    EXPECT_FALSE(CommonRules::EndlessLadderOpen(c, 39));

    c.DungenMaxCount = 3;
    c.ClimbingTowerMaxCount = 5;
    EXPECT_EQ(CommonRules::DungeonAttemptsAfterDayChange(c, 1), 3);
    // The day change fills the attempts up to the daily number but takes none away: 1 becomes 3,
    // while 4 stays 4.
    EXPECT_EQ(CommonRules::DungeonAttemptsAfterDayChange(c, 4), 4);
    EXPECT_EQ(CommonRules::ClimbingAttemptsAfterDayChange(c, 0), 5);

    EXPECT_FALSE(CommonRules::InvadeRebornPrice(c));
    c.InvadeRebornCost = {1, 50};
    EXPECT_EQ(CommonRules::InvadeRebornPrice(c), (std::pair<int32_t, int32_t>{1, 50}));
    c.InvadeRemoveLimitCostRatio = 5;
    // (4 - 1) × 5 = 15.
    EXPECT_EQ(CommonRules::InvadeRemoveLimitPrice(c, 4, 1), 15);
    EXPECT_EQ(CommonRules::InvadeRemoveLimitPrice(c, 1, 1), 0) << "as many limits as the count: free";
    EXPECT_FALSE(CommonRules::InvadeRemoveLimitPrice(c, 1, 3)) << "more limits than the count: refused";
    EXPECT_FALSE(CommonRules::InvadeRemoveLimitPrice(c, INT64_MAX, INT64_MIN)) << "past 64 bits: refused";
    c.InvadeDifficultValue = {100, 120};
    // Difficulties count from one here: 2 reads the second entry, and 0 is refused like a number
    // past the end.
    EXPECT_EQ(CommonRules::InvadeDifficulty(c, 2), 120);
    EXPECT_FALSE(CommonRules::InvadeDifficulty(c, 3));
    EXPECT_FALSE(CommonRules::InvadeDifficulty(c, 0));
}

TEST(CommonRules, PvpInvitationAndTasks) {
    CommonDefine c;
    c.PvpOpenNeedStar = 12;
    EXPECT_TRUE(CommonRules::PvpOpen(c, 12));
    EXPECT_FALSE(CommonRules::PvpOpen(c, 11));
    c.PvpDailyRewardTime = 5;
    struct Daily {
        int32_t today, shown;
        bool cap;
    };
    // The shown count stops at the limit of 5, so 7 is shown as 5. The cap is reported from the
    // limit itself onwards.
    for (const Daily& d : {Daily{3, 3, false}, Daily{5, 5, true}, Daily{7, 5, true}}) {
        auto r = CommonRules::PvpDailyCount(c, d.today);
        EXPECT_EQ(r.shown, d.shown) << d.today;
        EXPECT_EQ(r.atCap, d.cap) << d.today;
    }
    c.PvpSplashTresasureMaxCount = 3;
    EXPECT_EQ(CommonRules::SplashTreasureRefreshes(c, 1), 3);
    c.PvpChestBaseCount = 4;
    // The grooves count from zero, so 0 to 3 are the four basic ones and 4 is the first that
    // belongs to the card.
    EXPECT_FALSE(CommonRules::IsMonthlyCardGroove(c, 3));
    EXPECT_TRUE(CommonRules::IsMonthlyCardGroove(c, 4));
    EXPECT_EQ(CommonRules::LoadingTipKey(3), "Battle_Load_Tips3");

    c.BindFirendLimitStar = 30;
    c.BindFriendViewAppearStar = 9;
    c.BindFriendStarNum = 20;
    c.BindFriendOwnHeroNumber = 3;
    // This limit works from above, in contrast to the others in this group: up to 30 stars a code
    // may be entered, and from 31 on no longer.
    EXPECT_TRUE(CommonRules::CanEnterInvitationCode(c, 30));
    EXPECT_FALSE(CommonRules::CanEnterInvitationCode(c, 31));
    EXPECT_TRUE(CommonRules::SeesOwnInvitationCode(c, 9));
    EXPECT_FALSE(CommonRules::SeesOwnInvitationCode(c, 8));
    EXPECT_TRUE(CommonRules::FriendCountsForStars(c, 20));
    EXPECT_FALSE(CommonRules::FriendCountsForStars(c, 19));
    EXPECT_TRUE(CommonRules::FriendCountsForHeroes(c, 3));
    EXPECT_FALSE(CommonRules::FriendCountsForHeroes(c, 2));
    c.BindFriendReward = {1, 10, 2, 20, 3};
    // The list is read in pairs. The fifth number has no partner and is left out.
    EXPECT_EQ(CommonRules::InvitationRewards(c), (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {2, 20}}));

    c.DailyTaskReward = {10, 20, 30};
    // The chests count from zero, so 3 is already past the list of three.
    EXPECT_EQ(CommonRules::DailyChestPoints(c, 0), 10);
    EXPECT_EQ(CommonRules::DailyChestPoints(c, 2), 30);
    EXPECT_FALSE(CommonRules::DailyChestPoints(c, 3));
    c.DailyTaskViewOpenStar = 6;
    EXPECT_TRUE(CommonRules::DailyTaskViewOpen(c, 6));
    EXPECT_FALSE(CommonRules::DailyTaskViewOpen(c, 5));
}

TEST(CommonRules, Museum) {
    CommonDefine c;
    EXPECT_FALSE(CommonRules::MuseumMap(c, 250));
    EXPECT_FALSE(CommonRules::MuseumTourists(c, 250));
    c.UnlockCapterMuseumMap = {"Museum1.Text", "Museum2.Text"};
    c.UnlockCapterMuseumWork = {3, 5};
    // One case provokes a warning on purpose, so the echo is off for the loop. It is a global
    // setting and is switched on again afterwards.
    base::SetLogEcho(false);
    struct MapCase {
        int32_t level;
        const char* map;
        int32_t tourists;
        bool warns;
    };
    // The hundreds of the level pick the entry: 150 takes the first and 250 the second. 50 has no
    // hundreds and takes the first without a warning, while 712 is past the end and takes the last
    // with one.
    for (const MapCase& m : {MapCase{50, "Museum1.Text", 3, false}, MapCase{150, "Museum1.Text", 3, false},
                             MapCase{250, "Museum2.Text", 5, false}, MapCase{712, "Museum2.Text", 5, true}}) {
        // A capture for each case, so the warning of one level is not counted for another.
        base::LogCapture capture;
        EXPECT_EQ(CommonRules::MuseumMap(c, m.level), m.map) << m.level;
        EXPECT_EQ(CommonRules::MuseumTourists(c, m.level), m.tourists) << m.level;
        EXPECT_EQ(capture.Contains("fail to find museum map"), m.warns) << m.level;
    }
    base::SetLogEcho(true);

    EXPECT_EQ(CommonRules::MuseumExpForSilver(c, 25), 0);  // MuseumSilverExp 0: no experience
    c.MuseumSilverExp = 10;
    // One point for each full 10 silver: 25 gives 2, and 9 gives none.
    EXPECT_EQ(CommonRules::MuseumExpForSilver(c, 25), 2);
    EXPECT_EQ(CommonRules::MuseumExpForSilver(c, 9), 0);

    c.MuseumDropSilverDay = 3;
    c.MuseumDropPropsDay = 1;
    // Both counts have to stay below the daily 3. Either of them at the limit refuses the drop,
    // whatever the other is.
    EXPECT_TRUE(CommonRules::CanDropSilver(c, 2, 2));
    EXPECT_FALSE(CommonRules::CanDropSilver(c, 3, 0));
    EXPECT_FALSE(CommonRules::CanDropSilver(c, 0, 3));
    EXPECT_TRUE(CommonRules::CanPickUpSilver(c, 2));
    EXPECT_FALSE(CommonRules::CanPickUpSilver(c, 3));
    EXPECT_TRUE(CommonRules::CanDropProp(c, 0, 0));
    EXPECT_FALSE(CommonRules::CanDropProp(c, 1, 0));
    EXPECT_FALSE(CommonRules::CanPickUpProp(c, 1));

    EXPECT_FALSE(CommonRules::IsSilverDropTime(c, 0));  // no drop time: never
    c.MuseumDropSilverTime = 30;
    c.MuseumDropPropsTime = 45;
    // A drop falls due at multiples of its time: 60 fits 30 while 45 does not, and 90 fits the 45
    // of the props.
    EXPECT_TRUE(CommonRules::IsSilverDropTime(c, 60));
    EXPECT_FALSE(CommonRules::IsSilverDropTime(c, 45));
    EXPECT_TRUE(CommonRules::IsPropDropTime(c, 90));
    c.MuseumDropPropsOdd = 20;
    // The limit itself still succeeds.
    EXPECT_TRUE(CommonRules::PropDropSucceeds(c, 20));
    EXPECT_FALSE(CommonRules::PropDropSucceeds(c, 21));
}

TEST(CommonRules, PiecesAndClientSwitches) {
    CommonDefine c;
    c.UniversalPieceGodsNumber = 2;
    c.UniversalPieceGodsPiece = 10;
    c.UniversalPieceTowerNumber = 1;
    c.UniversalPieceTowerLevel = 5;
    EXPECT_EQ(CommonRules::HeroExchangesLeft(c, 1), 1);
    // More exchanges made than allowed leaves 0, not a negative number.
    EXPECT_EQ(CommonRules::HeroExchangesLeft(c, 3), 0);
    EXPECT_TRUE(CommonRules::HasHeroPiecesForExchange(c, 10));
    EXPECT_FALSE(CommonRules::HasHeroPiecesForExchange(c, 9));
    EXPECT_EQ(CommonRules::TowerExchangesLeft(c, 1), 0);
    EXPECT_TRUE(CommonRules::TowerCanExchangePieces(c, 5));
    EXPECT_FALSE(CommonRules::TowerCanExchangePieces(c, 4));

    EXPECT_FALSE(CommonRules::QualityCheck(c));
    c.CheckFps = {25, 300, 30};
    auto check = CommonRules::QualityCheck(c);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->floor, 25);
    // The share must be above 30 %: 90 of 300 is exactly that and changes nothing, 91 is enough.
    // With no samples at all the quality stays, so nothing is divided by zero.
    EXPECT_FALSE(CommonRules::ShouldLowerQuality(*check, 90, 300));  // exactly 30 %
    EXPECT_TRUE(CommonRules::ShouldLowerQuality(*check, 91, 300));
    EXPECT_FALSE(CommonRules::ShouldLowerQuality(*check, 5, 0));

    struct Lang {
        std::vector<int32_t> languages;
        bool button;
    };
    // Only the list with the single entry 0 hides the button. An empty list shows it, and so does
    // 0 together with another language.
    for (const Lang& l : {Lang{{0}, false}, Lang{{1}, true}, Lang{{}, true}, Lang{{0, 1}, true}}) {
        c.Languages = l.languages;
        EXPECT_EQ(CommonRules::ShowsLanguageButton(c), l.button) << l.languages.size();
    }
    EXPECT_FALSE(CommonRules::ShowsRatingButton(c));
    c.OpenScore = 1;
    EXPECT_TRUE(CommonRules::ShowsRatingButton(c));

    struct Ad {
        int32_t open;
        std::optional<bool> want;
    };
    // 1 and 0 are clear answers; other numbers leave the question open, so the result is empty and
    // not false.
    for (const Ad& a : {Ad{1, true}, Ad{0, false}, Ad{2, std::nullopt}, Ad{-1, std::nullopt}}) {
        c.ADOpen = a.open;
        EXPECT_EQ(CommonRules::AdControllerAtEntry(c), a.want) << a.open;
    }
    EXPECT_STREQ(CommonRules::AdRewardButtonLabel(c), "Common_AD_Button");
    c.ADGetRewardImmediately = 1;
    EXPECT_TRUE(CommonRules::AdRewardImmediately(c));
    EXPECT_STREQ(CommonRules::AdRewardButtonLabel(c), "UI_Crystal_Get1");
    c.ADTimesLimit = 3;
    // Reported while the count is below the limit of 3, and no longer when it is reached.
    EXPECT_TRUE(CommonRules::ReportsAdUpgrade(c, 2));
    EXPECT_FALSE(CommonRules::ReportsAdUpgrade(c, 3));

    c.OpenCSChannelIds = {4, 7};
    c.NeedLogoutButtonChannelIds = {7};
    c.NotCallLogoutChannelIds = {9};
    // Each list is asked for its own button only: 4 shows feedback but no logout, and 9 appears in
    // neither of those two lists.
    EXPECT_TRUE(CommonRules::ShowsFeedbackButton(c, 4));
    EXPECT_FALSE(CommonRules::ShowsFeedbackButton(c, 9));
    EXPECT_TRUE(CommonRules::ShowsLogoutButton(c, 7));
    EXPECT_FALSE(CommonRules::ShowsLogoutButton(c, 4));
    // Channel 9 is on the list of those for which logout is not called, so it restarts. 7 is not
    // on it.
    EXPECT_TRUE(CommonRules::RestartsOnAccountSwitch(c, 9));
    EXPECT_FALSE(CommonRules::RestartsOnAccountSwitch(c, 7));

    c.PostJP = "https://jp.example/form";
    c.PostTavro = "https://tavro.example/form";
    struct Form {
        int32_t channel;
        std::optional<std::string> want;
    };
    // Channels 8 and 9 share one address, 10 and 11 the other. The neighbours 7 and 12 mark the
    // borders and have none.
    for (const Form& f : {Form{8, c.PostJP}, Form{9, c.PostJP}, Form{10, c.PostTavro}, Form{11, c.PostTavro},
                          Form{7, std::nullopt}, Form{12, std::nullopt}})
        EXPECT_EQ(CommonRules::ChannelFormAddress(c, f.channel), f.want) << f.channel;
}
