// The hero manager on a loaded player: unlocks and stars by pieces, levels by experience and exp
// books, the museum's hold on levels, red points, skins received, worn and bought, and the piece
// exchanges, with the hero screens as recording views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/meta/items.h"
#include "support/DailyPoints.h"
#include "tests/player/RewardsFixture.h"

namespace {

using namespace rewardstest;

// Every test loads a player first, then drives it through the item or hero manager. Results are
// read from three sides: the model through Hero and Count, the requests through SentOf, and the
// screens through views.calls and the recorded pop-ups. A test that needs its own tables sets them
// before loading.
class HeroSystemTest : public RewardsFixture {
protected:
    // Matches the whole recorded text, wherever it stands in the list. It tells nothing of order
    // or repeats, so tests that depend on those compare views.calls as a whole.
    bool Saw(const std::string& call) const {
        return std::find(views.calls.begin(), views.calls.end(), call) != views.calls.end();
    }
};

TEST_F(HeroSystemTest, PiecesUnlockAHeroAndRaiseItsStars) {
    LoadPlayer();
    int unlocks = 0, levels = 0;
    heroes->on_hero_change.Add([&] { ++unlocks; });
    heroes->on_hero_level_change.Add([&] { ++levels; });

    // Nine pieces stay in the stack without effect. The next one makes ten, which is the star-1
    // cost, and all ten are taken by the unlock.
    items->AddItem(kSagePieces, 9, true);
    EXPECT_EQ(heroes->GetHero(kSage), nullptr) << "one piece short of the star-1 cost";
    items->AddItem(kSagePieces, 1, true);
    ASSERT_NE(heroes->GetHero(kSage), nullptr);
    EXPECT_EQ(Hero(kSage).m_star, 1);
    EXPECT_EQ(Hero(kSage).m_level, 1);
    EXPECT_EQ(Count(kSagePieces), 0);
    EXPECT_EQ(unlocks, 1);
    // Unlocking also raises the level event once, though the hero only starts at level 1.
    EXPECT_EQ(levels, 1);
    EXPECT_TRUE(Saw("OpenNextHero 0"));
    EXPECT_EQ(WaitingStatues(), std::vector<int64_t>{10003}) << "the hero's copper statue waits";
    EXPECT_TRUE(Queued().empty()) << "an unlock by pieces queues no pop-up";

    // The star-1 and star-2 costs at once: star 2 and one wake pop-up.
    items->AddItem(kStormPieces, 30, true);
    EXPECT_EQ(Hero(kStorm).m_star, 2);
    EXPECT_EQ(Count(kStormPieces), 0);
    // The step through star 1 leaves no entry of its own; only the star raised beyond the unlock
    // is shown.
    EXPECT_EQ(Queued(), std::vector<UIPanel>{UIPanel::ShowHeroWake});
    EXPECT_TRUE(heroes->HeroRedTipsDic.at(kStorm));

    // At its last star a hero keeps no pieces: every one received becomes common pieces.
    items->AddItem(kSagePieces, 20 + 12, false);
    // Of the 32 pieces 20 pay for star 2. The other 12 arrive with no star left to buy and give 2
    // of item 17.
    EXPECT_EQ(Hero(kSage).m_star, 2);
    EXPECT_EQ(Count(kSagePieces), 0);
    EXPECT_EQ(Count(17), 2);
}

TEST_F(HeroSystemTest, AHeroWithoutTheWakeRowARuleReadsGoesNoFurther) {
    ResManager::Config = tabletest::Prepared([](table::ConfigTables& t) {
        // Starts from empty tables, so the item, the hero and the single wake row below are the
        // only rows the rules can find.
        t = {};
        auto& pieces = t.Item.emplace_back();
        pieces.id = kSagePieces;
        pieces.item_type = 3;
        pieces.param_int = kSage;
        pieces.StackCount = 9999;
        t.Hero.emplace_back().id = kSage;
        t.Hero.back().LevelMax = 5;
        auto& wake = t.HeroWake.emplace_back();  // star 2 only
        wake.id = 1;
        wake.HeroId = kSage;
        wake.Star = 2;
        wake.CostItemId = kSagePieces;
        wake.CostItemCount = 5;
    });
    LoadPlayer();
    base::LogCapture log;
    // 50 pieces are ten times the star-2 cost, so a shortage cannot be what stops the unlock. The
    // missing star-1 row does, and the pieces must stay in the stack.
    items->AddItem(kSagePieces, 50, false);
    EXPECT_EQ(heroes->GetHero(kSage), nullptr);
    EXPECT_EQ(Count(kSagePieces), 50);
    EXPECT_TRUE(log.Contains("hero 1003 has no wake row of star 1"));
}

TEST_F(HeroSystemTest, ExperienceRaisesLevelsOneEventEach) {
    LoadPlayer();
    int levels = 0;
    heroes->on_hero_level_change.Add([&] { ++levels; });
    // Levels 1 to 4 take 300 together, which leaves 10. One call crosses three levels, and
    // listeners hear of each one.
    heroes->AddExp(kRanger, 310, false);
    EXPECT_EQ(Hero(kRanger).m_level, 4);
    EXPECT_EQ(Hero(kRanger).m_exp, 10);
    EXPECT_EQ(levels, 3);

    // Reaching LevelMax (5): a remainder below the need read there stays, one that covers it goes.
    struct Case {
        int32_t exp, left;
    };
    // With the 10 already held, the first 90 complete the 100 that level 4 needs. What is left is
    // then compared with the need read at level 5, also 100: 99 is below it and stays, 100 covers
    // it and becomes 0.
    for (const Case& c : {Case{90 + 99, 99}, {90 + 100, 0}}) {
        // Level and experience are set again for each case, because the case before ends at level
        // 5.
        Hero(kRanger).m_level = 4;
        Hero(kRanger).m_exp = 10;
        heroes->AddExp(kRanger, c.exp, false);
        EXPECT_EQ(Hero(kRanger).m_level, 5);
        EXPECT_EQ(Hero(kRanger).m_exp, c.left) << c.exp;
    }
    // At LevelMax any experience leaves the level and zeroes the experience.
    levels = 0;
    heroes->AddExp(kRanger, 1000, false);
    EXPECT_EQ(Hero(kRanger).m_level, 5);
    EXPECT_EQ(Hero(kRanger).m_exp, 0);
    EXPECT_EQ(levels, 0);
}

TEST_F(HeroSystemTest, HeroExperienceGoesToTheDefaultLineUpsMainHero) {
    LoadPlayer();
    testsupport::GiveBattlePass(*BattlePassSystem::Instance);
    // The loaded line-up still has its hero here, so this call covers an amount of zero. The next
    // one covers a line-up without heroes, where 500 experience is lost. The checks after it hold
    // for both.
    heroes->AddHeroExpByItem(0, true);
    players->m_player->m_card_set[CardSetType::Default] = std::make_shared<CardSetModel>(CardSetModel(1, {}, {101}));
    heroes->AddHeroExpByItem(500, true);
    EXPECT_EQ(Hero(kRanger).m_level, 1);
    EXPECT_EQ(Hero(kRanger).m_exp, 0);
    EXPECT_TRUE(SentOf(SprotoType::UpdateDailyTask::Tag).empty());
    EXPECT_TRUE(TraceOf("TaskSystem.").empty());

    // Two levels: the level-up pop-up, the markers of the stage-2 feature (level 3), the counters.
    players->m_player->m_card_set[CardSetType::Default] =
        std::make_shared<CardSetModel>(CardSetModel(1, {kRanger}, {101}));
    heroes->AddHeroExpByItem(200, true);
    EXPECT_EQ(Hero(kRanger).m_level, 3);
    ASSERT_EQ(Popup(UIPanel::ShowHeroUp)->opens.size(), 1u);
    const UIObjects& up = Popup(UIPanel::ShowHeroUp)->opens[0];
    EXPECT_EQ(Arg<int32_t>(up, 0), kRanger);
    EXPECT_EQ(Arg<int32_t>(up, 1), 1);
    EXPECT_EQ(Arg<int32_t>(up, 2), 3);
    // The whole list is compared, so this also fixes the order of the markers and shows that
    // nothing else was touched. The last entry carries the hero and the stage reached.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"NewFeatureTips on", "HeroListNew on", "FeatureRedPoint 1001 2"}));
    EXPECT_TRUE(heroes->HeroRedTipsDic.at(kRanger));
    // The daily counter moves by the levels gained, 2, and not by the single call.
    EXPECT_EQ(SentOf(SprotoType::UpdateDailyTask::Tag), std::vector<std::string>{testsupport::DailyPoint(14, 2)});
    EXPECT_TRUE(TraceOf("TaskSystem.").empty());
    EXPECT_EQ(testsupport::PassPoints(*BattlePassSystem::Instance), std::vector<std::string>{"daily 14: 2"});

    // No feature crossed: the new-skin markers follow the skin view's pending tips.
    views.calls.clear();
    // Level 3 to 4 crosses no stage, and with no tips pending both markers must be switched off.
    views.pendingSkinTips = false;
    heroes->AddHeroExpByItem(100, true);
    EXPECT_EQ(views.calls, (std::vector<std::string>{"NewSkinTips off", "HeroListNew off"}));
}

TEST_F(HeroSystemTest, TheAssistantHeroIsANewModelAtEveryCall) {
    LoadPlayer();
    std::shared_ptr<HeroModel> first = heroes->GetHero(99);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_level, 1);
    EXPECT_EQ(first->m_star, 1);
    EXPECT_EQ(first->m_skinId, 10011);
    // The first model is still held by its pointer, so its address cannot be reused, and a
    // different pointer proves a new object. Changes made to one such model are therefore not seen
    // by the next call.
    EXPECT_NE(heroes->GetHero(99), first);
    EXPECT_FALSE(players->m_player->m_heroes.contains(99));
    EXPECT_EQ(heroes->GetHero(kStorm), nullptr);
    EXPECT_EQ(heroes->HeroCount(), 1);
}

TEST_F(HeroSystemTest, TheMuseumLevelHoldsHeroLevelsBack) {
    LoadPlayer();  // museum level 3; levels need 0, 0, 4, 6
    struct Case {
        int32_t level;
        bool locked;
        int32_t need;
    };
    // The need is looked up by the current level: level 3 needs museum level 4, and 3 is too low.
    // Levels 0 and 5 lie outside the list and are not locked. The output starts at -1 to show that
    // it is written, as 0, even when nothing is locked.
    for (const Case& c : {Case{2, false, 0}, {3, true, 4}, {4, true, 6}, {5, false, 0}, {0, false, 0}}) {
        int32_t need = -1;
        EXPECT_EQ(heroes->IsHeroExpLockedByStar(kRanger, c.level, need), c.locked) << c.level;
        EXPECT_EQ(need, c.need) << c.level;
    }
    int32_t need = -1;
    EXPECT_FALSE(heroes->IsHeroExpLockedByStar(kRanger, need)) << "the owned hero's level 1";
    EXPECT_EQ(need, 0);
}

TEST_F(HeroSystemTest, ExpBooksFeedAHeroOrAreRefused) {
    LoadPlayer({{kExpBook, 2}, {kCoin, 5}});
    struct Case {
        int32_t item, count, level;
        const char* why;
    };
    // Each case breaks one condition only: 3 books with 2 held, a held item that is no exp book,
    // and a hero already at LevelMax. The last is told to the player by a red tip, checked after
    // the loop.
    for (const Case& c : {Case{kExpBook, 3, 1, "道具不足"}, {kCoin, 1, 1, "道具错误"}, {kExpBook, 1, 5, ""}}) {
        base::LogCapture log;
        Hero(kRanger).m_level = c.level;
        EXPECT_FALSE(heroes->UseExpBook(Hero(kRanger), c.item, c.count)) << c.item;
        if (*c.why) {
            EXPECT_TRUE(log.Contains(c.why));
        }
    }
    EXPECT_EQ(RedTips(), std::vector<std::string>{"UH_Exp_Level_Max"});
    EXPECT_EQ(Count(kExpBook), 2);
    EXPECT_TRUE(sink.sent.empty());

    Hero(kRanger).m_level = 1;
    EXPECT_TRUE(heroes->UseExpBook(Hero(kRanger), kExpBook, 2));
    EXPECT_EQ(Count(kExpBook), 0);
    // Levels 1 to 5 take 400, so the hero stops at the maximum although more was given.
    EXPECT_EQ(Hero(kRanger).m_level, 5) << "1000 experience";
    EXPECT_EQ(SentOf(113), std::vector<std::string>{"{item_id:1101;count:2;hero_id:1001;}"});
    // This counter follows the books used, 2, not the four levels gained.
    EXPECT_EQ(SentOf(SprotoType::UpdateDailyTask::Tag), std::vector<std::string>{testsupport::DailyPoint(20, 2)});
    EXPECT_TRUE(TraceOf("TaskSystem.").empty());
}

TEST_F(HeroSystemTest, SkinsAndSkinPiecesReceived) {
    LoadPlayer();
    int skinChanges = 0;
    heroes->Event_HeroSkinChange.Add([&] { ++skinChanges; });
    items->AddItem(kFrostSkinItem, 1, true);
    ASSERT_EQ(Popup(UIPanel::ShowNewHeroSkin)->opens.size(), 1u);
    EXPECT_EQ(Arg<int32_t>(Popup(UIPanel::ShowNewHeroSkin)->opens[0], 0), kFrostSkin);
    EXPECT_TRUE(Saw("SkinIcons 01"));

    // A second copy leaves one and gives ItemPieceNumber (30) x 20 stardust.
    items->AddItem(kFrostSkinItem, 1, true);
    EXPECT_EQ(Count(kFrostSkinItem), 1);
    EXPECT_EQ(Count(kStardust), 600);
    // The skin event fires for the duplicate as well, while the pop-up stays at one.
    EXPECT_EQ(skinChanges, 2);
    EXPECT_EQ(Popup(UIPanel::ShowNewHeroSkin)->opens.size(), 1u);

    // Pieces of a held skin are converted at once and shown in the exchange pop-up.
    items->SetItemCount(kStardust, 0);
    // 4 pieces x 20 make 80 stardust.
    items->AddItem(kFrostPieces, 4, true);
    EXPECT_EQ(Count(kFrostPieces), 0);
    EXPECT_EQ(Count(kStardust), 80);
    ASSERT_EQ(Popup(UIPanel::SkinExchange)->opens.size(), 1u);
    EXPECT_EQ(Arg<int32_t>(Popup(UIPanel::SkinExchange)->opens[0], 0), kFrostPieces);
    EXPECT_EQ(Arg<int32_t>(Popup(UIPanel::SkinExchange)->opens[0], 1), 80);

    // Enough pieces of a skin not held make it; the pieces beyond its 30 are converted first.
    items->SetItemCount(kFrostSkinItem, 0);
    items->SetItemCount(kStardust, 0);
    // 32 pieces are 2 over the 30 the skin needs. Those 2 give 40 stardust, and the rest are used
    // up by the skin.
    items->AddItem(kFrostPieces, 32, true);
    EXPECT_EQ(Count(kFrostSkinItem), 1);
    EXPECT_EQ(Count(kFrostPieces), 0);
    EXPECT_EQ(Count(kStardust), 40);
    const auto& opens = Popup(UIPanel::ShowNewHeroSkin)->opens;
    ASSERT_EQ(opens.size(), 3u) << "the skin's own first-copy pop-up, then the assembly's";
    EXPECT_EQ(opens[2].size(), 2u);
    EXPECT_EQ(Arg<int32_t>(opens[2], 1), 40);
}

TEST_F(HeroSystemTest, ASkinWornIsMarkedAndItsEffectPlaysThreeSeconds) {
    LoadPlayer();
    // The request alone changes nothing on the hero; the skin is put on when the reply is handled.
    heroes->CS_ChangeHeroSkin(kFrostSkinItem, kRanger);
    EXPECT_EQ(SentOf(1500), std::vector<std::string>{"{skinid:10012;heroid:1001;}"});

    SprotoType::ChangeHeroSkin::response reply;
    reply.code(2);
    reply.skinid(kFrostSkinItem);
    reply.heroid(kRanger);
    heroes->SC_ChangeHeroSkin(reply);
    EXPECT_EQ(Hero(kRanger).m_skinId, 10011) << "a refusal changes nothing";
    EXPECT_TRUE(views.calls.empty());

    reply.code(0);
    heroes->SC_ChangeHeroSkin(reply);
    EXPECT_EQ(Hero(kRanger).m_skinId, kFrostSkinItem);
    EXPECT_EQ(heroes->GetHeroSkin(kRanger), kFrostSkinItem);
    // The effect is switched off before it is switched on, so a new skin starts it afresh.
    EXPECT_EQ(views.calls, (std::vector<std::string>{"Effect off", "Effect on", "SkinWorn 1001 10012"}));
    kit.StepSeconds(2.5);
    EXPECT_EQ(views.calls.size(), 3u);
    // 3.5 seconds have now passed in all, beyond the three the effect lasts.
    kit.StepSeconds(1);
    EXPECT_EQ(views.calls.back(), "Effect off");
}

TEST_F(HeroSystemTest, ABoughtSkinIsCreditedAndPaidOnlyOnCodeZero) {
    LoadPlayer({{1, 1000}});
    heroes->CS_BuyHeroSkin(kFrostSkinItem);
    EXPECT_EQ(SentOf(1501), std::vector<std::string>{"{skinid:10012;}"});
    SprotoType::BuyHeroSkin::response reply;
    reply.skinid(kFrostSkinItem);
    reply.code(1);
    heroes->SC_BuyHeroSkin(reply);
    EXPECT_EQ(Count(kFrostSkinItem), 0);
    EXPECT_EQ(Count(1), 1000);
    EXPECT_EQ(views.calls, std::vector<std::string>{"GetButton on"});
    reply.code(0);
    heroes->SC_BuyHeroSkin(reply);
    EXPECT_EQ(Count(kFrostSkinItem), 1);
    // 680 is taken, and only now: neither the request nor the refused reply touched the balance.
    EXPECT_EQ(Count(1), 320);
    EXPECT_EQ(views.calls.back(), "GetButton off");
}

TEST_F(HeroSystemTest, PiecesExchangeWithCommonPiecesBothWays) {
    LoadPlayer({{kRangerPieces, 10}, {kGem, 100}});
    int exchanges = 0;
    heroes->onHeroPieceChanged.Add([&] { ++exchanges; });
    heroes->ExchangeHero2CommonPiece(kRangerPieces, 10, 0, std::nullopt);
    EXPECT_TRUE(sink.sent.empty()) << "no common pieces: nothing";

    // The caller gives both amounts and the price: 10 hero pieces go, 2 common pieces come, and 30
    // of the 100 gem stones are paid.
    heroes->ExchangeHero2CommonPiece(kRangerPieces, 10, 2, ItemModel(kGem, 30));
    EXPECT_EQ(Count(kRangerPieces), 0);
    EXPECT_EQ(Count(17), 2);
    EXPECT_EQ(Count(kGem), 70);
    EXPECT_EQ(players->m_player->playerData->personal()->exchange_hero_piece_num(), 1);
    heroes->ExchangeCommonPiece2Hero(kRangerPieces, 20, 2);
    EXPECT_EQ(Count(17), 0);
    EXPECT_EQ(Hero(kRanger).m_star, 2) << "the pieces raise a star";
    // One event for each exchange that took place; the call with zero common pieces raised none.
    EXPECT_EQ(exchanges, 2);
    // The request carries the direction and the common pieces, but not the 10 or 20 hero pieces.
    EXPECT_EQ(SentOf(1505),
              (std::vector<std::string>{"{exchange_to_common:True;hero_piece_id:201;common_piece_cnt:2;}",
                                        "{exchange_to_common:False;hero_piece_id:201;common_piece_cnt:2;}"}));
}

}  // namespace
