// The HUD pages and the hub on a battle screen over real sides: which page serves which battle,
// the hub's start values and running texts, the door card of a map that demands a door, the
// wave plate of climbing battles, the PvP page's emoji, spawn timer and item flights, the replay
// time, the auto-play switch, and the PvP item bar.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/ai/DefenseAI.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/setup/BattleProperty.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Hero.h"
#include "battle/skills/PropController.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/hud/BattleCommonUI.h"
#include "battle/view/hud/BattleModePage.h"
#include "battle/view/hud/BattlePvpPlayer.h"
#include "battle/view/hud/PropBattle.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputState.h"
#include "engine/Time.h"
#include "pvp/PvpSystem.h"
#include "support/ui/TipsLine.h"
#include "tests/battle/view/hud/HudShown.h"

namespace {

using table::BattleType;
using testsupport::BattleScreenKit;

using hudtest::Shown;

// Both sides come from the same sample pair, index 0 being the own side and 1 the opponent. The
// result of the load is handed back, so callers must assert it before they touch the screen.
bool LoadPvp(BattleScreenKit& kit, bool replay) {
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto robot = kit.Setup("pvp-robot-pair", 1);
    // The flag is set on both sides and before the load, because the choice between the live and
    // the replay page is made while loading.
    own->IsReplay = robot->IsReplay = replay;
    return kit.Load(own, robot);
}

TEST(BattleHud, EachBattleKindShowsItsPageAndTheHubKeepsItsCounters) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    EXPECT_TRUE(Shown(screen.BattlePve.get()));
    EXPECT_FALSE(Shown(screen.BattlePvp.get()));
    EXPECT_FALSE(Shown(screen.BattleReplayPve.get()));
    EXPECT_FALSE(Shown(screen.BattleReplayPvp.get()));
    BattleCommonUI& hub = *screen.BattleCommonUI;
    // The hub holds no widgets of its own here. It points at those of the page being shown, so the
    // addresses are compared and not just the texts.
    EXPECT_EQ(hub.GoldText.get(), screen.BattlePve->GoldText.get());
    EXPECT_EQ(hub.BattlePauseSpeed.get(), screen.BattlePve->BattlePauseSpeed.get());
    // The campaign page brings no item bar, so code that goes through the hub must expect null
    // here. On a PvP battle the same pointer is the page's bar.
    EXPECT_EQ(hub.PropBattle.get(), nullptr);
    Battle& own = kit.Own();

    // The start values: gold as its exact decimal, then whole gold from the first change.
    own.Gold(Fix64::FromRaw(6144 + 4096 * 10));
    // A raw value of 4096 is 1, so 6144 + 40960 is 1.5 + 10 = 11.5. InitRes writes that fraction
    // out as it stands.
    hub.InitRes();
    EXPECT_EQ(hub.GoldText->text(), "11.5");
    // Setting the same amount again still reaches the hub's change handler, which drops the
    // fraction: 11.5 now reads 11.
    own.Gold(Fix64::FromRaw(6144 + 4096 * 10));
    EXPECT_EQ(hub.GoldText->text(), "11");
    int32_t life = 7;
    // The event is raised directly, without setting the battle's stored life, so the text has to
    // come from the two arguments.
    own.BattleEvent->DispatchLifeChanged(life, 20);
    EXPECT_EQ(hub.LifeText->text(), "7/20");

    // 0.5 move points: the tip is hidden by the start values and shown at the first change.
    own.Hero->Prop->movePoint = 5;
    // Move points are kept in tenths, so a stored 5 reads as 0.5. InitRes has to hide the tip even
    // at this low value.
    hub.InitRes();
    EXPECT_EQ(hub.MovePointText->text(), "0.5");
    EXPECT_FALSE(Shown(hub.TipsNoMP.get()));
    own.BattleEvent->DispatchMovePointChanged(5, 5);
    EXPECT_TRUE(Shown(hub.TipsNoMP.get()));
    // The first argument is 5 in both calls, so the second one alone decides: 5 shows the tip and
    // 1 hides it.
    own.BattleEvent->DispatchMovePointChanged(5, 1);
    EXPECT_FALSE(Shown(hub.TipsNoMP.get()));
}

TEST(BattleHud, ADoorMapShowsOnlyTheDoorCardUntilTheDoorIsPlacedAndAResumedLogWithItsDoorShowsThePage) {
    for (bool resumed : {false, true}) {
        SCOPED_TRACE(resumed ? "a log holding its door" : "a new battle");
        BattleScreenKit kit;
        auto info = kit.Setup("campaign-1031");
        info->IsTest = false;
        // The inputs are keyed by frame, so this puts the door at cell 3, 3 into frame 0 of the
        // log. It must be there before the load, which decides between the door card and the page.
        if (resumed) info->BattleRecord->Inputs[0].push_back({InputType::PlaceDoor, {3, 3}});
        ASSERT_TRUE(kit.Load(info));
        BattleController& screen = kit.Screen();
        EXPECT_EQ(Shown(screen.Door.get()), !resumed);
        EXPECT_EQ(Shown(screen.FollowDoorGo.get()), !resumed);
        EXPECT_EQ(Shown(screen.BattlePve.get()), resumed);
        // The steps below need the door card and its toggle, which the resumed battle does not
        // show.
        if (resumed) continue;
        // The pause panel resumes the battle though the page (and its pause controls) is hidden.
        screen.OptionButton->Press();
        EXPECT_TRUE(kit.Own().Pause());
        screen.BattlePause->ButtonResume->Press();
        EXPECT_FALSE(kit.Own().Pause());
        // The card's toggle enters the door selection.
        screen.Door->SetIsOn(true);
        // The input object is checked before it is dereferenced. An ASSERT leaves the test here,
        // while an EXPECT would go on into a null pointer.
        ASSERT_NE(screen.battleInput, nullptr);
        EXPECT_EQ(screen.battleInput->CurrentState(), InputState::SelectDoorIcon);
    }
}

TEST(BattleHud, OnlyAClimbingBattleWithoutCleanWavesShowsTheCampaignPagesWavePlate) {
    struct Case {
        const char* what;
        BattleType type;
        bool cleanWave;
        bool plate;
    };
    // The plate needs both conditions: the climbing kind and no clean waves. The first and the
    // last case each break one of them.
    const Case cases[] = {
        {"campaign", BattleType::Pve, false, false},
        {"climbing", BattleType::ClimbingTower, false, true},
        {"climbing with clean waves", BattleType::ClimbingTower, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh screen for each case keeps the battle kind and the wave flag of one case out of
        // the next.
        BattleScreenKit kit;
        ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
        BattleController& screen = kit.Screen();
        // The page as it would open on a battle of the kind.
        kit.Own().BattleInfo->BattleType = c.type;
        kit.Own().BattleProperty->CleanWave = c.cleanWave;
        // The load has already opened the page with the sample's own kind. Init has to run again
        // after the two fields change, or the plate would still show the state from the load.
        screen.BattlePve->Init(screen);
        EXPECT_EQ(Shown(screen.BattlePve->BattleWavePlate.get()), c.plate);
    }
}

TEST(BattleHud, TheReplayTimeReadsAsHoursMinutesAndSeconds) {
    // The figures fit 15 frames a second with the rest dropped: 976 / 15 = 65.07, so 65 seconds or
    // 00:01:05. Likewise 54989 / 15 gives 3665 seconds, or 01:01:05. A current frame past the last
    // one, as 20 after 10, stays at zero and does not go negative.
    EXPECT_EQ(BattleModePage::ReplayTimeLeft(976, 0), "00:01:05");
    EXPECT_EQ(BattleModePage::ReplayTimeLeft(10, 20), "00:00:00");
    EXPECT_EQ(BattleModePage::ReplayTimeLeft(54989, 0), "01:01:05");
    BattleScreenKit kit;
    auto info = kit.Setup("campaign-1011");
    info->IsReplay = true;
    // The last frame is set before the load and matches the first static case, so the page should
    // start near 00:01:05.
    info->LastFrameID(976);
    ASSERT_TRUE(kit.Load(info));
    kit.panels.Step();
    BattleReplayPve& page = *kit.Screen().BattleReplayPve;
    EXPECT_TRUE(Shown(&page));
    // Written before the frame's logic steps.
    EXPECT_EQ(page.ReplayTimeText->text().substr(0, 7), "00:01:0");
}

TEST(BattleHud, ThePvpPagesEmojiShowForThreeSecondsAndAPushOutsideTheListIsIgnored) {
    BattleScreenKit kit;
    // The system is added before the load so that the page finds it and can hook its emoji handler
    // into it.
    PvpSystem* pvp = kit.panels.root()->AddComponent<PvpSystem>();
    ASSERT_TRUE(LoadPvp(kit, false));
    BattlePvp& page = *kit.Screen().BattlePvp;
    ASSERT_TRUE(Shown(&page));
    // Messages sent during the load are dropped, so the last one in the list can only come from
    // the press.
    kit.panels.sink().sent.clear();
    page.OnClickOneEmoji(2);
    ASSERT_FALSE(kit.panels.sink().sent.empty());
    EXPECT_EQ(kit.panels.sink().sent.back().tag, 213);
    EXPECT_TRUE(Shown(page.Emoji.get()));
    kit.panels.StepSeconds(2);
    // Without a restart the emoji would vanish 3 seconds after the first press. The second press
    // comes at 2 seconds, so it is still shown at 4 and gone at 5.2, which is 3.2 seconds after
    // that press.
    page.OnClickOneEmoji(1);
    kit.panels.StepSeconds(2);
    EXPECT_TRUE(Shown(page.Emoji.get())) << "the second press restarted the time";
    kit.panels.StepSeconds(1.2);
    EXPECT_FALSE(Shown(page.Emoji.get()));

    // The handler is installed by the page. Calling an empty std::function would throw, so its
    // presence is asserted first.
    ASSERT_TRUE(pvp->OnEmojiNotify);
    // 99 lies past the end of the emoji list and -1 before its start, so both bounds are covered
    // before a valid index is tried.
    pvp->OnEmojiNotify(99);
    EXPECT_FALSE(Shown(page.OpponentEmoji.get()));
    pvp->OnEmojiNotify(-1);
    EXPECT_FALSE(Shown(page.OpponentEmoji.get()));
    pvp->OnEmojiNotify(0);
    EXPECT_TRUE(Shown(page.OpponentEmoji.get()));
    // The index counts from 0 and the picture names from 1, so notification 0 shows emoji_1.
    EXPECT_EQ(page.OpponentEmojiImage->spriteName(), "emoji_1");
}

TEST(BattleHud, ThePvpSpawnTimerOnceHiddenStaysHidden) {
    BattleScreenKit kit;
    ASSERT_TRUE(LoadPvp(kit, false));
    BattlePvp& page = *kit.Screen().BattlePvp;
    kit.panels.Step();
    ASSERT_TRUE(Shown(page.SpawnMonsterTime.get()));
    const int32_t left = kit.Own().SpawnManager->PvpSpawnCountTime();
    const std::string shown = page.SpawnMonsterTime->text();
    // The count is read after the step, while the text may have been written before the logic
    // moved on within that step. It may therefore be one second ahead of the count.
    EXPECT_TRUE(shown == std::to_string(left) || shown == std::to_string(left + 1)) << shown;
    // The higher time scale shortens the wait for the first spawn. The bound of 400 steps ends the
    // loop even if the count never drops below zero.
    engine::Time::SetTimeScale(8);
    for (int i = 0; i < 400 && kit.Own().SpawnManager->PvpSpawnCountTime() >= 0; ++i) kit.panels.Step();
    // One more step lets the page see the negative count, which may have been reached only after
    // its last refresh.
    kit.panels.Step();
    EXPECT_FALSE(Shown(page.SpawnMonsterTime.get()));
    // Further frames make sure that the refresh does not bring the hidden timer back.
    kit.panels.Step(3);
    EXPECT_FALSE(Shown(page.SpawnMonsterTime.get()));
}

TEST(BattleHud, APvpPlayersPortraitIdWithoutAnItemRowLeavesThePictureEmpty) {
    BattleScreenKit kit;
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto robot = kit.Setup("pvp-robot-pair", 1);
    // The player's data is filled in before the load, because the panel takes its texts and its
    // picture from it while the page opens.
    own->Playerinfo.name = "Ann";
    own->Playerinfo.medal = 120;
    own->Playerinfo.headId = 987654321;
    ASSERT_TRUE(kit.Load(own, robot));
    BattlePvpPlayer& panel = *kit.Screen().BattlePvp->BattlePvpPlayer;
    EXPECT_EQ(panel.Name->text(), "Ann");
    EXPECT_EQ(panel.Medal->text(), "120");
    // An id without a row must lead to an empty picture and not to a failed lookup. The name and
    // the medal beside it are still written.
    EXPECT_EQ(panel.HeadIcon->sprite(), nullptr);
    EXPECT_EQ(panel.HeadIcon->spriteName(), "");
}

TEST(BattleHud, AnOpponentsItemAimedAtTheOwnSideFliesWithKind4OnTheLiveAndTheReplayPage) {
    // The kind is 1, plus 2 when the first flag is false, plus 1 when the second is true. So false
    // and true give 1 + 2 + 1 = 4, the kind the event below has to produce.
    EXPECT_EQ(BattlePvpPlayer::FlyKind(true, false), 1);
    EXPECT_EQ(BattlePvpPlayer::FlyKind(true, true), 2);
    EXPECT_EQ(BattlePvpPlayer::FlyKind(false, false), 3);
    EXPECT_EQ(BattlePvpPlayer::FlyKind(false, true), 4);
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        BattleScreenKit kit;
        ASSERT_TRUE(LoadPvp(kit, replay));
        BattleController& screen = kit.Screen();
        Battle& opponent = *screen.opponentBattle;
        PropItemData item(opponent);
        item.PropID = 2000100;
        // The row is looked up and attached by hand, as this item is built directly and does not
        // come from a side's item bar.
        item.PropDefine = kit.config->GetPropById(item.PropID);
        ASSERT_NE(item.PropDefine, nullptr);
        // The sample row must not be one that acts on its user's own side, since such an item
        // would not fly with kind 4.
        ASSERT_NE(item.PropDefine->PropSide, table::PropSide::Self);
        // The event is raised on the opponent's battle, so the page has to listen to that side as
        // well as to its own.
        opponent.BattleEvent->DispatchUseItem(&item);
        // The two page types have no common pointer type for the conditional operator, so both
        // branches are cast to the base class.
        BattleModePage* page = replay ? static_cast<BattleModePage*>(screen.BattleReplayPvp.get())
                                      : static_cast<BattleModePage*>(screen.BattlePvp.get());
        EXPECT_EQ(page->lastFlyKind, 4);
        EXPECT_EQ(page->lastFlyItem, 2000100);
    }
}

TEST(BattleHud, AutoPlayIsRefusedOutsideTheIdleInputAndSwitchesTheAutomaticPlayerOnAndOff) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    BattlePve& page = *screen.BattlePve;
    // The battle holds its automatic player through a more general type. The cast gives null for
    // another kind of player, which the next check catches.
    auto* ai = dynamic_cast<DefenseAI*>(kit.Own().DefenseAI.get());
    ASSERT_NE(ai, nullptr);
    ASSERT_NE(screen.battleInput, nullptr);
    // Both flags start out false, so a later true can only come from the press.
    ai->StartAI = false;
    ai->UsedAI = false;
    // Choosing a tower icon moves the input out of Normal, the state in which auto-play may start.
    // The next assert makes sure that it did.
    screen.battleInput->SelectTowerIcon(10101);
    ASSERT_NE(screen.battleInput->CurrentState(), InputState::Normal);
    // This handler belongs to the button shown while auto-play is off, so pressing it asks to
    // switch it on. Here it is refused: no flag changes, the buttons stay and one red tip appears.
    page.OnClickRobbitOFF();
    EXPECT_FALSE(ai->StartAI);
    EXPECT_FALSE(Shown(page.Button_RobbitON.get()));
    EXPECT_EQ(testsupport::RedTipsOf(*kit.tips), std::vector<std::string>{"AI_Open_Error"});

    screen.battleInput->ChangeState(InputState::Normal);
    page.OnClickRobbitOFF();
    EXPECT_TRUE(ai->StartAI);
    EXPECT_TRUE(ai->UsedAI);
    EXPECT_TRUE(Shown(page.Button_RobbitON.get()));
    EXPECT_FALSE(Shown(page.Button_RobbitOFF.get()));
    // Switching off swaps the two buttons back, so exactly one of them is visible at a time.
    page.OnClickRobbitON();
    EXPECT_TRUE(Shown(page.Button_RobbitOFF.get()));
    EXPECT_FALSE(Shown(page.Button_RobbitON.get()));
}

TEST(PropBattleBar, SlotsRechargeBarAndBansFollowTheSidesItemBar) {
    BattleScreenKit kit;
    ASSERT_TRUE(LoadPvp(kit, false));
    BattleController& screen = kit.Screen();
    PropBattle& bar = *screen.BattlePvp->PropBattle;
    ASSERT_EQ(screen.BattleCommonUI->PropBattle.get(), &bar);
    ASSERT_NE(bar.PropController, nullptr);
    ::PropController& items = *bar.PropController;
    Battle& own = kit.Own();
    // Cells are built over several frames, so the bar needs at least as many steps as there are
    // slots before the counts can agree.
    kit.panels.Step(5);
    EXPECT_EQ(bar.propItemCount, items.TotalSolt()) << "one cell a frame up to the slots";

    // The slot button: two slots of at most three record one purchase and hide the button.
    own.Gold(Fix64(100000));
    while (items.TotalSolt() < 2) items.PropItemList.push_back(std::make_unique<PropItemData>(own));
    // With two slots of three and no purchase made yet, one more slot is on offer and the button
    // has to show.
    items.MaxSlot = 3;
    items.CurrentSlotBuyNum = 0;
    kit.panels.Step(3);
    ASSERT_TRUE(Shown(bar.AddMoreItem.get()));
    bar.AddMoreItem->Press();
    EXPECT_FALSE(Shown(bar.AddMoreItem.get()));
    // A recorded input may still wait in the current frame's list or already be filed under its
    // frame. Both places are counted, so the result does not depend on when the press is filed.
    int32_t buys = 0;
    if (own.BattleInfo->BattleRecord->CurInput)
        for (const auto& input : *own.BattleInfo->BattleRecord->CurInput) buys += input.type == InputType::BuySlot;
    for (const auto& [frame, inputs] : own.BattleInfo->BattleRecord->Inputs)
        for (const auto& input : inputs) buys += input.type == InputType::BuySlot;
    EXPECT_EQ(buys, 1);
    while (items.TotalSolt() < 3) items.PropItemList.push_back(std::make_unique<PropItemData>(own));
    // The third slot was added by hand, as the press only records the purchase. The steps give the
    // bar time to build the cell and look at the button again.
    kit.panels.Step(3);
    EXPECT_FALSE(Shown(bar.AddMoreItem.get())) << "three slots of three";

    // An empty cell shows the bag.
    PropItem& first = *bar.PropItemList.front();
    ASSERT_NE(first.PropData, nullptr);
    // An item id of 0 marks the cell as empty. The cooldown is cleared with it so that nothing of
    // the former item remains.
    first.PropData->PropID = 0;
    first.PropData->CD = Fix64(0);
    first.Refresh();
    EXPECT_EQ(first.Icon->spriteName(), "bag");

    // A banned bar selects nothing.
    items.ForBiddenTime = Fix64(5);
    items.ForBiddenTimeCountDown = Fix64(5);
    // The cell gets a real item again, so the refusal below comes from the ban and not from an
    // empty cell.
    first.PropData->PropID = 2000100;
    first.Refresh();
    EXPECT_TRUE(Shown(first.IconForbiden.get()));
    first.Toggle->SetIsOn(true);
    EXPECT_NE(screen.battleInput->CurrentState(), InputState::SelectProp);
}

TEST(PropBattleBar, TwoCutsOfAnArenaWithCd20AndReduceCdEach4GiveA90PixelBar) {
    BattleScreenKit kit;
    ASSERT_TRUE(LoadPvp(kit, false));
    PropBattle& bar = *kit.Screen().BattlePvp->PropBattle;
    ASSERT_NE(bar.PropController, nullptr);
    const table::ArenaDefine* grade = BattleFunc::GetGrade(*kit.config, 0);
    ASSERT_NE(grade, nullptr);
    // The config hands out its rows as const. The cast lets the test put round figures into the
    // very row the bar will read.
    auto& arena = const_cast<table::ArenaDefine&>(*grade);
    arena.CD = 20;
    arena.ReduceCDEach = 4;
    bar.PropController->TotalBuyCount = 2;
    // The bar recomputes its length on this event, so the cut count and the row have to be set
    // before it is raised.
    kit.Own().BattleEvent->DispatchAddPropTime();
    // Two cuts of 4 take 8 off 20 and leave 12, and 12 / 20 = 0.6. A length of 90 at that share
    // means a full bar of 150.
    EXPECT_FLOAT_EQ(bar.percent, 0.6f);
    EXPECT_FLOAT_EQ(bar.BarLength(), 90.0f);
}

}  // namespace

namespace {

TEST(BattleHud, TheScoreShowsOnlyInACampaignBattleOfAnEndlessCheckPoint) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    for (int32_t checkPoint : {1011, 1071}) {
        SCOPED_TRACE(checkPoint);
        // Only the check point row is exchanged; the loaded battle remains campaign-1011. Init
        // reads the row again, so the score follows 1071 and stays hidden for 1011.
        kit.battles->m_check_point_battle = kit.config->GetCheckPointByid(checkPoint);
        screen.BattlePve->Init(screen);
        EXPECT_EQ(Shown(screen.BattlePve->m_text_score.get()), checkPoint == 1071);
    }
}

TEST(BattleHud, AScriptedPvpRunOfPurchasesAndItemSelectionsReplaysToTheLiveHashes) {
    BattleScreenKit kit;
    ASSERT_TRUE(LoadPvp(kit, false));
    // The check is set up right after the load, before the first step, so the whole scripted run
    // passes through it.
    testsupport::InputHashCheck check(kit, "pvp-robot-pair");
    BattleController& screen = kit.Screen();
    PropBattle& bar = *screen.BattlePvp->PropBattle;
    // The purchases are recorded or refused by the gold the run has earned by then.
    check.Run("frames", [&] { kit.panels.Step(200); });
    // Frames run after each action, so that the purchases and the selection fall on different
    // frames and the logic can act on them.
    check.Run("buy a slot", [&] { bar.AddMoreItem->Press(); });
    check.Run("frames", [&] { kit.panels.Step(10); });
    check.Run("buy a recharge cut", [&] { bar.PropCdDownButton->Press(); });
    check.Run("frames", [&] { kit.panels.Step(30); });
    // The run may have no cell to select. That is allowed here, since the test compares hashes and
    // not the state of the bar.
    check.Run("select a cell", [&] {
        if (!bar.PropItemList.empty() && bar.PropItemList.front()->Toggle)
            bar.PropItemList.front()->Toggle->SetIsOn(true);
    });
    check.Run("frames", [&] { kit.panels.Step(30); });
    // Without this, a run in which no hash was compared would pass with an empty list of
    // violations.
    EXPECT_GT(check.Checked, 0);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

}  // namespace
