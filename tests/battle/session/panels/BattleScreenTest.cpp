// The battle screen over real sides loaded by the loading panel (the battle-screen kit): what its
// opening opens, the option button and the back key, the encyclopedia tips of terrain and enemies,
// move points and the invasion's continue, a second battle after a close, the tips' ageing and
// more-info button, and the debug overlay.
#include <algorithm>
#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/run/BattleRun.h"
#include "battle/sim/battle/BattleUpdate.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/SpawnManager.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/BattleStepper.h"
#include "battle/view/hud/BattlePauseSpeed.h"
#include "battle/view/render/UnitViewComponent.h"
#include "core/Debuger.h"
#include "core/UILocalize.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/GUI.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Selectable.h"
#include "tests/battle/session/panels/PanelTestNames.h"

namespace {

using testsupport::BattleScreenKit;

using sessionpanels::Shown;

// Returns null for an index past the end, for an argument of another type and for a stored null
// alike. The pointer form of any_cast is what keeps a wrong type from throwing.
Battle* SideIn(const UIObjects& objs, size_t i) {
    const auto* side = i < objs.size() ? std::any_cast<Battle*>(&objs[i]) : nullptr;
    return side ? *side : nullptr;
}

// The sample robot match (both sides a replay or not), or the first sample campaign side.
std::pair<std::shared_ptr<BattleInfo>, std::shared_ptr<BattleInfo>> Sides(BattleScreenKit& kit, bool pvp, bool replay) {
    // A campaign battle has no opponent, so the second pointer is null. For PvP the two sides are
    // set up from the same sample pair by index, and both get the replay flag, since it belongs to
    // the battle as a whole.
    if (!pvp) {
        auto own = kit.Setup("campaign-1011");
        own->IsReplay = replay;
        return {own, nullptr};
    }
    auto own = kit.Setup("pvp-robot-pair", 0);
    auto robot = kit.Setup("pvp-robot-pair", 1);
    own->IsReplay = robot->IsReplay = replay;
    return {own, robot};
}

// Covers who has to catch up with recorded frames: a resumed battle or a replay opens the loading
// panel, a fresh battle does not. It also checks which page of the screen belongs to each kind.
TEST(BattleScreen, OnlyAResumedBattleOrAReplayOpensTheReplayLoadingWithTheSideAndItsStepper) {
    struct Case {
        const char* what;
        bool pvp;
        bool replay;
        int32_t lastFrame;
        bool opens;
        bool test;
    };
    // A last frame of -1 stands for none recorded. A campaign replay opens the loading even then,
    // while a PvP replay needs a frame beyond 0: with 30 it opens, with -1 it does not.
    const Case cases[] = {
        {"a fresh campaign battle", false, false, -1, false, false},
        {"a fresh developer test battle", false, false, -1, false, true},
        {"a resumed campaign battle", false, false, 90, true, false},
        {"a campaign replay", false, true, -1, true, false},
        {"a PvP replay whose log reaches beyond frame 0", true, true, 30, true, false},
        {"a PvP replay without a recorded frame", true, true, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new kit for each case keeps its record of opened panels apart from the case before.
        BattleScreenKit kit;
        auto [own, opponent] = Sides(kit, c.pvp, c.replay);
        own->IsReplay = c.replay;
        // The record must be complete before the load, because the screen decides while opening
        // whether the replay loading is needed.
        own->LastFrameID(c.lastFrame);
        own->IsTest = c.test;
        ASSERT_TRUE(kit.Load(own, opponent));
        const auto opens = BattleScreenKit::OpensOf(UIPanel::BattleReplayLoad);
        // This must stop the case on a mismatch, since the lines below index into the first open.
        ASSERT_EQ(opens.size(), c.opens ? 1u : 0u);
        BattleController& screen = kit.Screen();
        if (c.opens) {
            EXPECT_EQ(SideIn(opens[0], 0), &kit.Own());
            const auto* stepper = std::any_cast<BattleUpdate*>(&opens[0][1]);
            ASSERT_NE(stepper, nullptr);
            // The panel must get the stepper of this very run, so the address is compared. Another
            // stepper would advance something other than the battle on screen.
            EXPECT_EQ(*stepper, &kit.Scene().Run->Stepper());
        }
        // The page of the battle's kind, and the replay card of a campaign replay.
        EXPECT_EQ(Shown(screen.BattlePve->gameObject()), !c.pvp && !c.replay && !c.test);
        EXPECT_EQ(Shown(screen.BattleReplayPve->gameObject()), !c.pvp && c.replay);
        EXPECT_EQ(Shown(screen.BattleReplayPvp->gameObject()), c.pvp && c.replay);
        EXPECT_FALSE(Shown(screen.BattleDungen->gameObject()));
        EXPECT_EQ(Shown(screen.BattleTest->gameObject()), c.test);
        // The replay card holds the side's record for a campaign replay and nothing in the other
        // cases.
        EXPECT_EQ(screen.VideoReport->info, !c.pvp && c.replay ? own.get() : nullptr);
        EXPECT_EQ(screen.opponentBattle != nullptr, c.pvp);
    }
}

TEST(BattleScreen, AnArgumentThatIsNotABattleSideIsNoneAndTheScreenClosesItself) {
    BattleScreenKit kit;
    base::LogCapture log;
    // One string is passed where two battle sides belong. The screen must treat it as no side, log
    // that and close, instead of failing on the cast.
    kit.panels.Open(UIPanel::Battle, {std::string("not a side")});
    EXPECT_FALSE(UIManager::IsOpened(UIPanel::Battle));
    EXPECT_EQ(kit.Screen().battle, nullptr);
    const auto& lines = log.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& l) {
        return l.text.find("without its own battle side") != std::string::npos;
    }));
}

// The rule under test is that a pause is allowed unless the match is PvP and not a replay, because
// a live opponent goes on playing. The pause panel itself opens in every case.
TEST(BattleScreen, TheOptionButtonPausesOutsideLivePvpAndTheBackKeyResumesThroughThePausePanel) {
    struct Case {
        const char* what;
        bool pvp;
        bool replay;
        bool pauses;
    };
    const Case cases[] = {
        {"a campaign battle", false, false, true},
        {"a live PvP match keeps running", true, false, false},
        {"a PvP replay", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleScreenKit kit;
        auto [own, opponent] = Sides(kit, c.pvp, c.replay);
        ASSERT_TRUE(kit.Load(own, opponent));
        BattleController& screen = kit.Screen();
        // The battle system must know the open screen.
        EXPECT_EQ(kit.battles->battleScreen(), &screen);
        EXPECT_TRUE(screen.BattleRunning());
        EXPECT_EQ(screen.IsPvp(), c.pvp);
        kit.panels.Step();
        screen.OptionButton->Press();
        EXPECT_EQ(kit.Own().Pause(), c.pauses);
        // The engine's clock stops together with the side, so things that age in scaled time stand
        // still as well.
        EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        EXPECT_TRUE(Shown(screen.BattlePause->gameObject()));
        // The encyclopedia's pause follows the same rule.
        kit.Own().Pause(false);
        // The pause was lifted just before, so a pause seen here comes from this call and not from
        // the option button. The flag records who paused, and in a live match it must stay false.
        screen.PauseByPokedex();
        EXPECT_EQ(kit.Own().Pause(), c.pauses);
        EXPECT_EQ(screen.pauseByPokedex, c.pauses);
        // Puts back the state the option button had left, which the back key is now expected to
        // undo.
        kit.Own().Pause(c.pauses);

        // The back key resumes through the pause panel, then opens it again.
        kit.panels.BackKey();
        EXPECT_FALSE(Shown(screen.BattlePause->gameObject()));
        EXPECT_FALSE(kit.Own().Pause());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        // With the pause panel closed, the back key acts like the option button and follows the
        // same rule about pausing.
        kit.panels.BackKey();
        EXPECT_TRUE(Shown(screen.BattlePause->gameObject()));
        EXPECT_EQ(kit.Own().Pause(), c.pauses);
    }
}

TEST(BattleScreen, EveryButtonThePausePanelShowsIsWithinAFingersReach) {
    // A campaign battle shows restart and exit, a live PvP match exit alone: each shown button must
    // take a press, not lie under another one.
    for (const bool pvp : {false, true}) {
        // The two kinds of battle show different sets of buttons, so both layouts are tried.
        SCOPED_TRACE(pvp ? "a live PvP match" : "a campaign battle");
        BattleScreenKit kit;
        auto [own, opponent] = Sides(kit, pvp, false);
        ASSERT_TRUE(kit.Load(own, opponent));
        BattleController& screen = kit.Screen();
        kit.panels.Step();
        screen.OptionButton->Press();
        kit.panels.Step();
        ASSERT_TRUE(Shown(screen.BattlePause->gameObject()));
        int shown = 0;
        // The buttons are collected from the open panel itself instead of being named, so one
        // added later is tested too.
        for (engine::Button* button :
             screen.BattlePause->gameObject()->GetComponentsInChildren<engine::Button>(false)) {
            ++shown;
            EXPECT_TRUE(kit.panels.Reaches(*button->gameObject())) << button->gameObject()->name();
        }
        // Without a minimum the loop would pass on a panel that shows no buttons. Resume, exit,
        // music and sound make four for a live match, and restart makes five for a campaign
        // battle.
        EXPECT_GE(shown, pvp ? 4 : 5) << "resume, exit, music and sound (and restart outside PvP)";
    }
}

// The offered list is the map's set of brushes in ascending order with 28, the door brush, added
// at the end. On map1000 nothing is added.
TEST(BattleScreen, TheDoorBrushIsOfferedWithTheMapsBrushesOnEveryMapButMap1000) {
    struct Case {
        std::set<int32_t> brushes;
        const char* map;
        std::vector<int32_t> offered;
    };
    // In the third case the map already has brush 28 and it is still added, so it appears twice:
    // the function does not remove duplicates.
    const Case cases[] = {
        {{1, 5}, "map1011.Text", {1, 5, 28}},
        {{1, 5}, "map1000.Text", {1, 5}},
        {{0, 28}, "map1011.Text", {0, 28, 28}},
        {{}, "map1000.Text", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BattleController::TerrainTipTypes(c.brushes, c.map), c.offered) << c.map;
}

TEST(BattleScreen, TheMapsTerrainIsMetAtTheOpeningAndWaveMonstersAtTheirWaveButNoMonsterOnMap1000) {
    for (const char* map : {"map1011.Text", "map1000.Text"}) {
        SCOPED_TRACE(map);
        // Map1000 is the one map that marks no monster as met, though its terrain still counts.
        const bool tipFree = std::string(map) == "map1000.Text";
        BattleScreenKit kit;
        // Both passes play the same map data. The second differs in file name alone, so any
        // difference in the result comes from the name.
        kit.CopyMap("map1011.Text", "map1000.Text");
        // A terrain entry of a brush the map has, and every entry not met yet.
        table::PokedexDefine door;
        // Type 2 marks a terrain entry and Typeid names its brush. On map1000 the door brush is
        // not added by rule, so meeting this entry there shows that 28 was found among the map's
        // own brushes.
        door.Id = 900;
        door.Type = 2;
        door.Typeid = 28;
        kit.config->Pokedex.push_back(door);
        // 0 means not met and 1 means met. Without starting every entry at 0, an entry already met
        // would bring no tip.
        for (const auto& row : kit.config->Pokedex) kit.players->PokedexDic[row.Id] = 0;
        auto info = kit.Setup("campaign-1011");
        info->MapID = map;
        ASSERT_TRUE(kit.Load(info));
        BattleController& screen = kit.Screen();
        const bool doorTip = std::any_of(screen.PokedexTipList.begin(), screen.PokedexTipList.end(),
                                         [](const PokedexTipInBattle* tip) { return tip->PokedexID == 900; });
        EXPECT_TRUE(doorTip);
        // The tip on the screen and the player's saved state are separate results of the same
        // meeting, and both must change.
        EXPECT_EQ(kit.players->PokedexDic.at(900), 1);

        // The first wave's monsters are met when it starts (called early, between two frames).
        Battle& own = kit.Own();
        kit.panels.Step(2, 0.25);
        own.SpawnManager->SpawnWave(0);
        ASSERT_EQ(own.SpawnManager->CurWave(), 0);
        std::vector<int32_t> expected;
        // Works out which entries the wave should mark. A wave lists monster ids, but an entry of
        // type 1 refers to the monster's TypeID, so each id goes through the monster table first.
        // Monsters of one type give the same entry twice, which does no harm to the check below.
        for (int32_t id : own.Map->Waves()[static_cast<size_t>(own.SpawnManager->CurWave())].MonsterID)
            if (const auto* monster = kit.config->GetMonsterByid(id, nullptr))
                for (const auto& row : kit.config->Pokedex)
                    if (row.Type == 1 && row.Typeid == monster->TypeID) expected.push_back(row.Id);
        // With no expected entries the next loop would check nothing.
        ASSERT_FALSE(expected.empty());
        for (int32_t entry : expected) EXPECT_EQ(kit.players->PokedexDic.at(entry), tipFree ? 0 : 1) << entry;
    }
}

TEST(BattleScreen, MovePointsShowInTenthsTheHudAnimatesOnlyOnAChangeAndALostInvasionOffersToContinueOutsideReplays) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    Battle& own = kit.Own();
    struct Points {
        int32_t after;
        const char* text;
        bool moveTip, noMoveTip;
    };
    // The points are tenths, and a whole number shows no decimal: 25 becomes 2.5, 30 becomes 3 and
    // 5 becomes 0.5. At 0 the tip for no points takes the place of the usual one, so exactly one
    // of the two is shown.
    for (const Points& p : {Points{25, "2.5", true, false}, Points{30, "3", true, false}, Points{5, "0.5", true, false},
                            Points{0, "0", false, true}}) {
        SCOPED_TRACE(p.text);
        own.BattleEvent->DispatchMovePointChanged(10, p.after);
        EXPECT_EQ(screen.MovePointFollowText->text(), p.text);
        EXPECT_EQ(Shown(screen.MovePointFollowTip.get()), p.moveTip);
        EXPECT_EQ(Shown(screen.NoMovePointFollowTip.get()), p.noMoveTip);
    }

    // The HUD's animation plays only when its visibility changes.
    auto* animation = screen.GetComponent<engine::Animation>();
    // The HUD is visible after the opening, so asking for visible again must not start the
    // animation.
    screen.SetUINodeVisible(true);
    EXPECT_FALSE(animation->isPlaying());
    screen.SetUINodeVisible(false);
    EXPECT_TRUE(animation->IsPlaying("BattleOut"));
    // The animation is stopped by hand so that the repeated call is tested from rest. If it were
    // still playing, the next check could not tell a new start from the old one.
    animation->Stop();
    screen.SetUINodeVisible(false);
    EXPECT_FALSE(animation->isPlaying());
    screen.SetUINodeVisible(true);
    EXPECT_TRUE(animation->IsPlaying("BattleIn"));

    // Three conditions have to meet for the offer: an invasion, no replay, and life at 0. Each of
    // the last three cases breaks just one of them.
    struct Life {
        const char* what;
        table::BattleType type;
        bool replay;
        int32_t life;
        bool opens;
    };
    const Life lives[] = {
        {"an invasion hero at life 0", table::BattleType::Invade, false, 0, true},
        {"an invasion replay", table::BattleType::Invade, true, 0, false},
        {"an invasion hero still alive", table::BattleType::Invade, false, 3, false},
        {"a campaign hero at life 0", table::BattleType::Pve, false, 0, false},
    };
    for (const Life& l : lives) {
        SCOPED_TRACE(l.what);
        // The recorder is shared and static, so an offer opened by the previous case would be
        // counted in this one.
        testsupport::OpenRecorder::opened.clear();
        // The running side's record is changed in place, so the screen has to read the type and
        // the replay flag when the life changes, not when it opens.
        own.BattleInfo->BattleType = l.type;
        own.BattleInfo->IsReplay = l.replay;
        int32_t life = l.life;
        own.BattleEvent->DispatchLifeChanged(life, 20);
        const auto opens = BattleScreenKit::OpensOf(UIPanel::BattleEndInvadeContinue);
        ASSERT_EQ(opens.size(), l.opens ? 1u : 0u);
        if (l.opens) {
            EXPECT_EQ(SideIn(opens[0], 0), &own);
        }
    }
    // Gives the side back the values it was loaded with.
    own.BattleInfo->BattleType = table::BattleType::Pve;
    own.BattleInfo->IsReplay = false;
}

TEST(BattleScreen, AfterACloseTheFirstBattlesEventsReachNothingAndASecondOpenServesTheNewBattle) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    // The first battle outlives its load here, as it would until its end tears it down.
    std::shared_ptr<BattleScene> first = BattleScene::Latest();
    // The scene is held above, so this reference stays valid after the second load has replaced
    // the latest scene.
    Battle& old = first->Run->Side(0);
    BattleController& screen = kit.Screen();
    old.BattleEvent->DispatchMovePointChanged(0, 20);
    EXPECT_EQ(screen.MovePointFollowText->text(), "2");
    kit.panels.Close(UIPanel::Battle);
    // If the closed screen were still subscribed, its text would turn to 7. It must keep the 2
    // from before the close.
    old.BattleEvent->DispatchMovePointChanged(0, 70);
    EXPECT_EQ(screen.MovePointFollowText->text(), "2");

    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1012")));
    // The same controller now serves another side. As the old battle is still alive, the two
    // addresses cannot coincide by reuse.
    ASSERT_NE(&kit.Own(), &old);
    EXPECT_EQ(screen.battle, &kit.Own());
    // The text is whatever the second opening shows, so it is remembered here instead of being
    // assumed.
    const std::string shown = screen.MovePointFollowText->text();
    old.BattleEvent->DispatchMovePointChanged(0, 90);
    int32_t life = 0;
    // Makes the old side meet the conditions of the invasion offer, so a subscription left over
    // from it would open the continue panel below.
    old.BattleInfo->BattleType = table::BattleType::Invade;
    old.BattleEvent->DispatchLifeChanged(life, 20);
    EXPECT_EQ(screen.MovePointFollowText->text(), shown);
    EXPECT_TRUE(BattleScreenKit::OpensOf(UIPanel::BattleEndInvadeContinue).empty());
    // The counterpart to the silence above: the new side's event does arrive, and 40 shows as 4.
    kit.Own().BattleEvent->DispatchMovePointChanged(0, 40);
    EXPECT_EQ(screen.MovePointFollowText->text(), "4");
    // One stepper drives the new side: it advances frame by frame with the engine.
    EXPECT_EQ(kit.Scene().RootGo->GetComponent<BattleStepper>()->Stepper(), &kit.Scene().Run->Stepper());
}

TEST(BattleScreen, EncyclopediaTipsAgeInScaledTimeAndTheirMoreInfoButtonPausesUntilTheScreenIsOnTopAgain) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    // Lists the entries of the tips still alive, in the order they were added.
    auto ids = [&] {
        std::vector<int32_t> list;
        for (const PokedexTipInBattle* tip : screen.PokedexTipList) list.push_back(tip->PokedexID);
        return list;
    };
    // A new tip takes its life time from the hidden model, so setting the model before each
    // AddTips gives the first tip one second and the second tip two.
    screen.TipModel->LifeTime = 1.0f;
    screen.AddTips(1);
    screen.TipModel->LifeTime = 2.0f;
    screen.AddTips(2);
    EXPECT_FALSE(Shown(screen.TipModel->gameObject()));
    ASSERT_EQ(ids(), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(Shown(screen.PokedexTipList[0]->gameObject()));

    // The game clock stands: no tip ages.
    engine::Time::SetTimeScale(0);
    // Eight frames of 0.25 s would be two seconds, enough to end both tips if they aged in real
    // time.
    kit.panels.Step(8, 0.25);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2}));
    engine::Time::SetTimeScale(1);
    // Three frames make 0.75 s and both tips remain. The fourth reaches 1.0 s and ends the first,
    // and four more reach 2.0 s and end the second.
    kit.panels.Step(3, 0.25);
    EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2}));
    kit.panels.Step(1, 0.25);
    EXPECT_EQ(ids(), (std::vector<int32_t>{2}));
    kit.panels.Step(4, 0.25);
    EXPECT_TRUE(ids().empty());

    // More info: paused, the encyclopedia on the entry, the tip ends; the screen on top again
    // resumes unless the pause button holds the pause.
    for (bool pauseButton : {false, true}) {
        SCOPED_TRACE(pauseButton ? "the pause button holds the pause" : "no other pause");
        testsupport::OpenRecorder::opened.clear();
        BattlePauseSpeed& speeds = *screen.BattleCommonUI->BattlePauseSpeed;
        // The second pass pauses through the button beforehand, so the battle is paused for two
        // reasons at once.
        if (pauseButton) speeds.PauseButton->Press();
        // Long enough that the tip cannot end by age during this pass; when it goes, the press was
        // the cause.
        screen.TipModel->LifeTime = 5.0f;
        screen.AddTips(3);
        screen.PokedexTipList.back()->MoreInfo->Press();
        EXPECT_TRUE(kit.Own().Pause());
        const auto opens = BattleScreenKit::OpensOf(UIPanel::Pokedex);
        ASSERT_EQ(opens.size(), 1u);
        // The encyclopedia gets the entry first and the kind of jump second.
        EXPECT_EQ(std::any_cast<int32_t>(opens[0][0]), 3);
        ASSERT_EQ(opens[0].size(), 2u);
        EXPECT_EQ(std::any_cast<int32_t>(opens[0][1]), 15) << "a monster's jump";
        kit.panels.Step();
        EXPECT_TRUE(ids().empty());
        kit.panels.Close(UIPanel::Pokedex);
        // Closing the encyclopedia brings the battle screen back on top, which clears its own
        // reason for pausing. The battle resumes only if the button is not holding it as well.
        EXPECT_FALSE(screen.pauseByPokedex);
        EXPECT_EQ(kit.Own().Pause(), pauseButton);
        // A second press releases the button, so the battle runs again at the end of either pass.
        if (pauseButton) speeds.PauseButton->Press();
        EXPECT_FALSE(kit.Own().Pause());
    }
}

TEST(BattleScreen, AnEncyclopediaTipShowsItsEntryByKindAndAnEntryWithoutARowLeavesItEmpty) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    BattleController& screen = kit.Screen();
    // The life time a tip has when nobody changes the model.
    EXPECT_EQ(screen.TipModel->LifeTime, 20.0f);
    struct Case {
        int32_t entry;
        std::string sprite;
        std::string title;  // a key, or empty for none
        int32_t jump;       // 0: nothing opens
    };
    // A monster entry has an icon, a title and jump 15. The box entry has no icon but does have a
    // title and jump 16. Entry 999 has no row, so both stay empty and its button opens nothing.
    const std::vector<Case> cases = {
        {1, "Icon_Monster_5001", "Pokedex_Title_Battle_NewMonster", 15},
        {27, "", "Pokedex_Title_Battle_NewBox", 16},
        {999, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        testsupport::OpenRecorder::opened.clear();
        screen.AddTips(c.entry);
        // New tips go to the end of the list, so this is the one just added.
        PokedexTipInBattle* tip = screen.PokedexTipList.back();
        EXPECT_EQ(tip->Icon->spriteName(), c.sprite);
        EXPECT_EQ(tip->Title->text(), c.title.empty() ? std::string() : Corvane::UILocalize::Get(c.title));
        tip->MoreInfo->Press();
        const auto opens = BattleScreenKit::OpensOf(UIPanel::Pokedex);
        ASSERT_EQ(opens.size(), c.jump ? 1u : 0u);
        if (c.jump) {
            EXPECT_EQ(std::any_cast<int32_t>(opens[0][1]), c.jump);
            kit.panels.Close(UIPanel::Pokedex);
        }
        // The press ends the tip even when no encyclopedia could be opened for it.
        EXPECT_EQ(tip->LifeTime, 0.0f);
        // Lifts a pause left by the press, so the next case starts with a running battle.
        kit.Own().Pause(false);
    }
}

TEST(BattleScreen, TheDebugLabelCountsTheSidesUnitsWhileDebuggingAnUnfinishedBattle) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    Battle& own = kit.Own();
    // The switch is static and shared with other tests, so its value is kept here and put back at
    // the end.
    const bool debug = Debuger::DebugOn;
    auto drawn = [] { return engine::GUI::Labels(); };
    Debuger::DebugOn = false;
    kit.panels.Step(1, 0.25);
    EXPECT_TRUE(drawn().empty());

    Debuger::DebugOn = true;
    own.SpawnManager->SpawnWave(0);
    // Forty frames of 0.25 s are ten seconds, which gives the wave time to bring its monsters onto
    // the map.
    kit.panels.Step(40, 0.25);
    // The expected text is built from the live counts after the last frame, in the order towers,
    // monsters, ground objects and then the stepper's delta time.
    const std::string expected =
        "塔:" + std::to_string(own.Towers.size()) + " 怪:" + std::to_string(own.Monsters.size()) +
        " 地:" + std::to_string(own.Dummys.size()) + " T:" + std::to_string(kit.Scene().Run->Stepper().BattleDeltaTime);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0], (engine::GUILabel{engine::Rect(300, 0, 120, 100), expected}));
    // Guards against a label that matches merely because both counts are zero.
    EXPECT_GT(own.Monsters.size() + own.Towers.size(), 0u);

    // Debugging is still switched on here, so the label can vanish only because the battle is
    // decided.
    own.BattleInfo->GameState = GameState::Win;
    kit.panels.Step(1, 0.25);
    EXPECT_TRUE(drawn().empty());
    Debuger::DebugOn = debug;
}

}  // namespace

namespace {

TEST(BattleScreen, TheHerosPanelAndMovePointTipFollowTheHerosRoadSignFromTheOpening) {
    BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("campaign-1011")));
    // Needs a side with a hero; the sample campaign battle provides one.
    Hero& hero = *kit.Own().Hero;
    // The sample set has no hero model here: a view with the road sign marker its spawn makes
    // beside the model, then the opening again as the loading gives it.
    UnitView* before = hero.View;
    engine::GameObject* model = engine::GameObject::Create("Model");
    // The view is joined to the hero in both directions, with its unit set here and the hero's
    // View set below. The marker has to be in place before the panel opens, as the opening takes
    // its follow targets from it.
    auto* view = model->AddComponent<UnitViewComponent>();
    view->unit = &hero;
    engine::GameObject* marker = engine::GameObject::Create("RoadSing");
    engine::GameObject::Create("signpost")->transform()->SetParent(marker->transform(), false);
    view->SetRoadSign(marker->transform());
    hero.View = view;
    // The empty opponent is cast to Battle* because the argument is stored by type: a bare nullptr
    // would be held as nullptr_t and not be recognised as a battle side.
    kit.panels.Open(UIPanel::Battle, {&kit.Own(), static_cast<Battle*>(nullptr)});
    BattleController& screen = kit.Screen();
    auto* follow = screen.FunctionHero->GetComponent<UIFollowTarget>();
    ASSERT_NE(follow, nullptr);
    // Both followers must point at the marker's own transform and not at the model or at the
    // signpost below it.
    EXPECT_EQ(follow->Target.Get(), marker->transform());
    EXPECT_EQ(screen.MovePointTipsFollow->Target.Get(), marker->transform());
    // The tip shows and hides with the sign it follows.
    for (bool visible : {true, false, true}) {
        // Going from shown to hidden and back proves that the tip follows each change and not just
        // the first.
        view->SetRoadSignVisible(visible);
        EXPECT_EQ(screen.MovePointTipsFollow->gameObject()->activeSelf(), visible) << visible;
    }
    // Takes the test's view off the hero again before the kit is torn down.
    hero.View = before;
}

}  // namespace
