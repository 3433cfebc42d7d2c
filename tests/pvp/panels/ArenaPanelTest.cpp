// The arena panel, the matching wait, the grade-up pop-up and the arena hub on the panel kit among
// the real managers (the sample tables, player and configuration script in real Lua, the PvP and
// PvE managers): the grade board and its medal range, the weekly reward row, the groove row and
// its priced refresh and purchase, the energy line, the match (found, refused, the tutorial's
// local one), the cancel, the pop-up's items and the hub's ladder lock.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/GameTime.h"
#include "core/LuaManager.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/Setting.h"
#include "core/UILocalize.h"
#include "core/ui/panels/Dialogs.h"
#include "engine/Object.h"
#include "engine/Paths.h"
#include "engine/Web.h"
#include "modes/PveSystem.h"
#include "protocol/battle/pvp_match.h"
#include "protocol/player/mode_state.h"
#include "pvp/PvpSystem.h"
#include "pvp/panels/ArenaFixture.h"
#include "pvp/panels/ArenaPopups.h"
#include "pvp/panels/PvpController.h"
#include "pvp/panels/PvpPrepareController.h"
#include "pvp/panels/TreasureBoxStatus.h"
#include "screens/heroes/HeroScreensFixture.h"
#include "support/TempFolder.h"
#include "tests/pvp/PvpTestNames.h"
#include "tutorial/GuideManager.h"

namespace {

namespace S = SprotoType;
using pvptest::kCrystal;
// The item whose held amount pays for a match.
constexpr int32_t kEnergy = 9;

using ArenaPanelTest = arenatest::ArenaFixture;

// Checks the edges of the ranges: 399 still belongs to the first grade and 400 starts the second,
// while the last grade has no upper end.
TEST_F(ArenaPanelTest, TheGradeBoardShowsTheMedalRangeOfTheGradeTheMedalsReach) {
    struct Case {
        int32_t medals;
        const char* range;
        const char* picture;
    };
    for (const Case& c : {Case{0, "0~399", "Icon_Arena_1"}, Case{399, "0~399", "Icon_Arena_1"},
                          Case{400, "400~999", "Icon_Arena_2"}, Case{1500, "1000+", "Icon_Arena_3"}}) {
        SCOPED_TRACE(c.medals);
        Player().m_medal = c.medals;
        Open();
        EXPECT_EQ(kit.TextOf(P("Window/Board/Range")), c.range);
        EXPECT_EQ(kit.TextOf(P("Window/Header/Medal")), std::to_string(c.medals));
        EXPECT_EQ(kit.Find(P("Window/Board/Picture"))->GetComponent<engine::Image>()->spriteName(), c.picture);
        // Closed so the next row's Open draws the board again with the new medals.
        UIManager::Close(UIPanel::Pvp);
    }
}

// With no arena rows no grade matches any medal count, so the board has to leave its texts empty
// and not read a row.
TEST_F(ArenaPanelTest, AGradeOfNoneShowsNoGradeAndOpensWithoutFault) {
    Tables().Arena.clear();
    Open();
    EXPECT_EQ(kit.TextOf(P("Window/Board/Range")), "");
    EXPECT_EQ(kit.TextOf(P("Window/Board/Name")), "");
}

// The list holds item id and count in turn, and icons are kept between draws. Two pairs make two
// icons, one pair then hides the second, and three pairs need a longer row.
TEST_F(ArenaPanelTest, TheWeeklyRewardRowReadsPairsKeepsSurplusIconsHiddenAndRebuildsForMore) {
    auto& rows = Tables().Arena;
    rows[0].WeekReward = {1, 50, 9, 5, 7};  // odd: the 7 is ignored
    rows[1].WeekReward = {1, 100};
    rows[2].WeekReward = {1, 150, 9, 6, 5, 3};
    Player().m_medal = 0;
    Open();  // the first grade's row
    ASSERT_EQ(arena->RewardList.size(), 2u);
    // A copy of the pointers, so the next check proves the same icons were kept and not rebuilt in
    // equal number.
    std::vector<ItemIcon*> first = arena->RewardList;
    arena->UpdateRewardShow(rows[1]);
    EXPECT_EQ(arena->RewardList, first) << "fewer pairs reuse the icons";
    EXPECT_TRUE(first[0]->gameObject()->activeSelf());
    EXPECT_FALSE(first[1]->gameObject()->activeSelf());
    arena->UpdateRewardShow(rows[2]);
    EXPECT_EQ(arena->RewardList.size(), 3u);
    for (ItemIcon* icon : arena->RewardList) EXPECT_TRUE(icon->gameObject()->activeSelf());
}

// Grooves 3 and 4 are locked and not shown; the other two appear from the highest number down. The
// purchase goes for the lowest locked groove, 3, whose price the script gives as 200.
TEST_F(ArenaPanelTest, GroovesOpenOrTakenShowHighestFirstAndAPurchaseIsPricedForTheNextOne) {
    Grooves({0, 1, 2, 2});
    Open();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"2 AlreadyGet", "1 Empty"}));
    EXPECT_FALSE(kit.IsActive(P("Window/ButtonAddSlot"))) << "kept: every rebuild hides it";
    EXPECT_FALSE(kit.IsActive(P("Window/ButtonRefresh")));
    SetHeld(kCrystal, 500);
    arena->OnClickUnlock();
    kit.Step();
    EXPECT_TRUE(kit.IsActive(P("BuyView")));
    EXPECT_EQ(kit.TextOf(P("BuyView/Number")), "200") << "BuyTreasureSlot(3) of the sample script";
    ASSERT_TRUE(kit.Click(P("BuyView/ButtonOk")));
    EXPECT_FALSE(kit.IsActive(P("BuyView")));
    ASSERT_EQ(Count(220), 1u);
    EXPECT_NE(Sent(220)[0].find("index:3;"), std::string::npos) << Sent(220)[0];
    // Paid when the request is sent, before any reply: 500 - 200 = 300. Groove 3 stays locked
    // until the server answers, so the next attempt below asks for the same groove at the same
    // price.
    EXPECT_EQ(Held(kCrystal), 300);
    // Too few crystals: the crystal dialog, nothing sent or spent.
    SetHeld(kCrystal, 10);
    arena->OnClickUnlock();
    ASSERT_TRUE(kit.Click(P("BuyView/ButtonOk")));
    EXPECT_EQ(Panel<WinTwoButtonController>()->args.info, "Common_Need_Crystal");
    EXPECT_EQ(Count(220), 1u);
    EXPECT_EQ(Held(kCrystal), 10);
}

// Changes in the manager reach the open panel through the view it registered on opening. Groove 3
// appears when it is opened locally and groove 4 when the purchase reply brings it, with no call
// on the panel by the test.
TEST_F(ArenaPanelTest, TheManagersGrooveChangesRedrawTheOpenPanelsRowUntilThePanelIsGone) {
    Grooves({0, 1, 2, 2});
    Open();
    ASSERT_EQ(pvp->ArenaView(), arena);
    // The museum's chest facility opens the first locked groove, no request.
    pvp->AddOneSlot();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"3 Empty", "2 AlreadyGet", "1 Empty"}));
    S::PvpBuySlot::response bought;
    auto groove = std::make_shared<S::player::PvpChestGroove>();
    groove->idx(4);
    groove->status(1);
    bought.pvp_chest_groove({groove});
    pvp->SCGetPvpBuySlot(bought);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"4 AlreadyGet", "3 Empty", "2 AlreadyGet", "1 Empty"}));
    // Destroying the panel has to clear its registration, or the AddOneSlot call below would draw
    // through a dangling pointer.
    engine::Object::DestroyImmediate(arena->gameObject());
    EXPECT_EQ(pvp->ArenaView(), nullptr);
    pvp->AddOneSlot();  // nothing left to redraw
}

// Opening the list a second time refreshes the cards made the first time. Building them again
// would leave six where the table has three rows.
TEST_F(ArenaPanelTest, TheGradeListHasACardPerArenaRowMadeOnceAndRefreshedAfter) {
    Open();
    ASSERT_TRUE(kit.Click(P("Window/Board/ButtonChapter")));
    EXPECT_TRUE(kit.IsActive(P("ArenaView")));
    EXPECT_EQ(GradeCards(), (std::vector<std::string>{"0~399", "400~999", "1000+"}));
    ASSERT_EQ(arena->ArenaInfoList.size(), 3u);
    EXPECT_EQ(arena->ArenaInfoList[1]->ArenaId, 2);
    ASSERT_TRUE(kit.Click(P("ArenaView/ButtonClose")));
    ASSERT_TRUE(kit.Click(P("Window/Board/ButtonChapter")));
    EXPECT_EQ(GradeCards().size(), 3u) << "the cards are made once";
}

// The number of today's refresh follows from those left: with 3 left it is the first, priced 10 *
// 1 + 1 = 11, and with 1 left the third, priced 31.
TEST_F(ArenaPanelTest, TheRefreshAsksTheScriptForTodaysRefreshNumberAndPaysAfterSending) {
    Player().m_medal = 0;  // grade level 1
    SetHeld(kCrystal, 1000);
    Open();
    struct Case {
        int32_t left;
        int32_t price;  // SplashTreasureSlot(number, 1) = 10 * number + 1
    };
    for (const Case& c : {Case{3, 11}, Case{1, 31}}) {
        SCOPED_TRACE(c.left);
        Player().m_refresh_count = c.left;
        arena->OnClickRefresh();
        kit.Step();
        auto* dialog = Panel<WinTwoButtonController>();
        ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinTwoButton));
        EXPECT_EQ(dialog->args.type, 3);
        ASSERT_EQ(dialog->args.items.size(), 1u);
        EXPECT_EQ(dialog->args.items[0].m_count, c.price);
        // Taken once the dialog is open, so the check shows that OK alone sends the request and
        // takes the price.
        const int32_t before = Held(kCrystal);
        const size_t sent = Count(217);
        ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinTwoButton/Buttons/ButtonOK"));
        EXPECT_EQ(Count(217), sent + 1);
        EXPECT_EQ(Held(kCrystal), before - c.price);
    }
    // With none left the click gives the daily limit tip and no dialog. The tips are counted
    // beforehand, so an older one cannot satisfy the check.
    Player().m_refresh_count = 0;
    const size_t tips = RedTips().size();
    arena->OnClickRefresh();
    ASSERT_GT(RedTips().size(), tips);
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_EverydayLimit"));
}

// The price is the second value a script function returns. The first script returns just one value
// or raises an error, the second returns negative prices; in each case neither the refresh dialog
// nor the purchase view may open.
TEST_F(ArenaPanelTest, APriceTheScriptCannotGiveOrANegativeOneRefusesWithNothingSentOrSpent) {
    SetHeld(kCrystal, 1000);
    Player().m_refresh_count = 3;
    Open();
    for (const char* script : {"config = {} function config.SplashTreasureSlot(n, g) return 1 end\n"
                               "function config.BuyTreasureSlot(s) error('no') end\nreturn config",
                               "config = {} function config.SplashTreasureSlot(n, g) return 1, -5 end\n"
                               "function config.BuyTreasureSlot(s) return 1, -1 end\nreturn config"}) {
        // Replaces the pricing functions while the panel is open, so the clicks below must ask the
        // script anew.
        ASSERT_TRUE(LuaManager::Instance->RunConfigScript(script));
        arena->OnClickRefresh();
        arena->OnClickUnlock();
        kit.Step();
        EXPECT_FALSE(UIManager::IsOpened(UIPanel::WinTwoButton));
        EXPECT_FALSE(kit.IsActive(P("BuyView")));
    }
    EXPECT_EQ(Count(217), 0u);
    EXPECT_EQ(Count(220), 0u);
    EXPECT_EQ(Held(kCrystal), 1000);
}

// PVPUsePower decides both whether the cost line is shown and whether energy is asked for. With
// none held the match is refused by a tip and request 200 is not sent; at a cost of 0 the same
// empty stock is enough.
TEST_F(ArenaPanelTest, TheEnergyLineAndTheMatchNeedPvpUsePower) {
    SetHeld(kEnergy, 0);
    Open();
    EXPECT_TRUE(kit.IsActive(P("Window/ButtonFight/Cost")));
    ASSERT_TRUE(kit.Click(P("Window/ButtonFight")));
    EXPECT_EQ(RedTips().back(), Corvane::UILocalize::Get("UI_LiverNotEnough"));
    EXPECT_EQ(Count(200), 0u);
    UIManager::Close(UIPanel::Pvp);
    // Changed while the panel is closed, so the next Open reads the new cost.
    Tables().Common[0].PVPUsePower = 0;
    Open();
    EXPECT_FALSE(kit.IsActive(P("Window/ButtonFight/Cost")));
    ASSERT_TRUE(kit.Click(P("Window/ButtonFight")));
    EXPECT_EQ(Count(200), 1u);
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Matching));
}

// A refused match leaves the player in the arena, free to try again; a found one replaces both the
// arena and the wait with the prepare screen.
TEST_F(ArenaPanelTest, AFoundMatchOpensThePrepareAndARefusedOneTheFailureDialog) {
    SetHeld(kEnergy, 20);
    Open();
    ASSERT_TRUE(kit.Click(P("Window/ButtonFight")));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Matching));
    S::PvpMatch::response refused;
    // Any reply but 0 would do as a refusal here. The wait closes once the failure dialog is
    // confirmed, and the arena underneath stays open.
    refused.code(1);
    pvp->SCPvpMatch(refused);
    kit.Step();
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::WinOneButton));
    EXPECT_EQ(Panel<WinOneButtonController>()->args.message, Corvane::UILocalize::Get("Pvp_MatchFailure"));
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/WinOneButton/ButtonOK"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Matching));
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Pvp));
    ASSERT_TRUE(kit.Click(P("Window/ButtonFight")));
    S::PvpMatch::response found;
    found.code(0);
    // An empty battlefield is enough to move on to the prepare screen; the test looks only at
    // which panels are open.
    found.battlefield(std::make_shared<S::pvp::BattleField>());
    pvp->SCPvpMatch(found);
    kit.Step();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PvpPrepare));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pvp));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Matching));
}

// The tutorial's match asks the server for nothing: the client fills the battlefield itself after
// a wait. Cancelling closes the waiting panel and sends a cancel, yet the prepare screen still
// opens when the time is up.
TEST_F(ArenaPanelTest, TheTutorialMatchIsBuiltLocallyAndSurvivesACancelDuringItsWait) {
    guides->pvp_guide_id = 1;
    SetHeld(kEnergy, 20);
    Open();
    ASSERT_TRUE(kit.Click(P("Window/ButtonFight")));
    ASSERT_TRUE(UIManager::IsOpened(UIPanel::Matching));
    kit.BackKey();  // the back key cancels like the button
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Matching));
    EXPECT_EQ(Count(202), 1u);
    // Long enough to pass the local wait, which goes on although its panel is closed.
    kit.StepSeconds(4.1);
    EXPECT_EQ(Count(200), 0u) << "nothing is asked for the tutorial match";
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::PvpPrepare));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Pvp));
    ASSERT_TRUE(pvp->m_battle_field);
    EXPECT_EQ(pvp->m_battle_field->bf_id(), "0");
    EXPECT_EQ(pvp->m_battle_field->map_id(), "map1011.Text");
    const auto& users = pvp->m_battle_field->user_info();
    // The local match has two users keyed by id: the made-up opponent under 0 and the player under
    // the own id, with the player's current medals.
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users.at(0)->name(), Corvane::UILocalize::Get("Newbie_Name"));
    EXPECT_EQ(users.at(0)->head_portrait(), 14001);
    EXPECT_EQ(users.at(Player().m_player_id)->medal(), Player().m_medal);
    guides->pvp_guide_id = 0;
}

// The panel is checked with no step after the click and no reply given, so closing must not wait
// for the server.
TEST_F(ArenaPanelTest, TheMatchingCancelSendsACancelAndClosesAtOnce) {
    kit.Open(UIPanel::Matching);
    kit.Step();
    ASSERT_TRUE(kit.Click("UIRoot/UIpanel/Matching/Window/ButtonCancel"));
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Matching));
    EXPECT_EQ(Count(202), 1u);
}

// The items are credited when the pop-up closes, by the back key or by the button. Two openings
// with 30 crystals each add 60 in total.
TEST_F(ArenaPanelTest, TheGradeUpPopUpCreditsItsItemsOnceWhicheverWayItCloses) {
    const std::string root = "UIRoot/UIpanel/PvpGradeUp/Window/";
    Player().m_medal = 420;
    const int32_t before = Held(kCrystal);
    kit.Open(UIPanel::PvpGradeUp, {std::any(std::vector<ItemModel>{{kCrystal, 30}, {kEnergy, 2}})});
    kit.Step();
    EXPECT_TRUE(kit.IsActive(root + "RewardWords"));
    EXPECT_EQ(ActiveChildren(root + "Items"), 2);
    EXPECT_EQ(kit.TextOf(root + "Medal"), "420");
    kit.BackKey();
    kit.Step();
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::PvpGradeUp));
    EXPECT_EQ(Held(kCrystal), before + 30) << "the back key credits them as the button does";
    kit.Open(UIPanel::PvpGradeUp, {std::any(std::vector<ItemModel>{{kCrystal, 30}})});
    kit.Step();
    EXPECT_EQ(ActiveChildren(root + "Items"), 1);
    ASSERT_TRUE(kit.Click(root + "ButtonClose"));
    EXPECT_EQ(Held(kCrystal), before + 60);
    // The pop-up is already closed, so another back key must not credit the second set of items
    // again.
    kit.BackKey();
    kit.Step();
    EXPECT_EQ(Held(kCrystal), before + 60) << "once";
    // An empty list and an argument of another type are treated alike: no reward text, nothing
    // credited, and the pop-up still closes normally.
    for (const std::any& arg : {std::any(std::vector<ItemModel>{}), std::any(42)}) {
        kit.Open(UIPanel::PvpGradeUp, {arg});
        kit.Step();
        EXPECT_FALSE(kit.IsActive(root + "RewardWords"));
        ASSERT_TRUE(kit.Click(root + "ButtonClose"));
        EXPECT_EQ(Held(kCrystal), before + 60);
    }
}

// The ladder needs ten stars, that count included: at 9 the lock shows, at 10 it gives way to the
// closing time.
TEST_F(ArenaPanelTest, TheHubUnlocksTheLadderAtExactlyTheStarsItNeeds) {
    engine::UINode node(kit.Find("UIRoot/UIpanel"));
    engine::UINode hubNode = node.Child("Arena");
    ArenaController::Build(hubNode);
    auto* hub = hubNode.Get<ArenaController>();
    auto* pve = PveSystem::Instance;
    for (int32_t stars : {9, 10}) {
        SCOPED_TRACE(stars);
        // Starts each round from no stars, then adds one-star entries under separate keys, so the
        // total equals the loop's count.
        pve->PveStars.clear();
        for (int32_t i = 0; i < stars; ++i) pve->PveStars[1000 + i] = 1;
        hub->Open();
        kit.Step();
        EXPECT_EQ(hub->locked, stars < 10);
        EXPECT_EQ(kit.IsActive("UIRoot/UIpanel/Arena/Window/ButtonLadder/Lock"), stars < 10);
        EXPECT_EQ(kit.IsActive("UIRoot/UIpanel/Arena/Window/ButtonLadder/CloseTime"), stars >= 10);
    }
    // Leads from the hub straight to the arena panel, the one the other tests open directly.
    hub->JumpToPvp();
    kit.Step();
    EXPECT_TRUE(UIManager::IsOpened(UIPanel::Pvp));
}

}  // namespace
