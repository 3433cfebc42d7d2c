// The battle input on a loaded sample battle: its machine, the cards' states and their refused
// drags, picking by rays against unit colliders, the double tap, and the screen's function panels
// and commands, whose only way into the battle is the input log.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "battle/run/BattleRun.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/battle/BuildManager.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/InputHashCheck.h"
#include "battle/view/InputKit.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "core/ui/TouchWidgets.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/SpawnPool.h"
#include "engine/Touch.h"
#include "engine/Transform.h"
#include "support/ui/TipsLine.h"

namespace {

using testsupport::BattleScreenKit;

using testsupport::InputKit;
using testsupport::kTouchPoint;

// A fresh InputKit is loaded for each mode, because the starting state is chosen during the load
// and depends on the flag passed to Load. With replay false the expected row is Normal, idle and
// controllable; with replay true it is Replay and neither idle nor controllable.
TEST(BattleInput, AReplayStartsInReplayAndEveryOtherBattleInNormalWithTheSkillAndItemDragsRated) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        InputKit k;
        ASSERT_TRUE(k.Load(replay));
        EXPECT_EQ(k.input->CurrentState(), replay ? InputState::Replay : InputState::Normal);
        // The battle's handler is reached through lock(), so the null check must be a fatal
        // assert: the next lines dereference the same pointer. The handler and k.input are then
        // asked separately and must agree on idleness.
        ASSERT_NE(k.Own().InputHandler.lock(), nullptr);
        EXPECT_EQ(k.Own().InputHandler.lock()->IsIdle(), !replay);
        EXPECT_EQ(k.input->IsIdle(), !replay);
        EXPECT_EQ(k.input->CanControl(), !replay);
        // A second rate for a rated state is refused: both drags have theirs.
        for (InputState rated : {InputState::DragSkill, InputState::DragProp})
            EXPECT_ANY_THROW(k.input->Fsm()->Configure(
                std::vector<StateMachine::UpdateRate>{{static_cast<int32_t>(rated), Fix64::One, Fix64::Zero}}));
    }
}

// Each row records two expected states: the one right after the choice and the one after a single
// touch with the battle paused. The item row names SelectProp twice because a refused touch leaves
// the item in hand, while the tower card goes from SelectTowerIcon back to Normal.
TEST(BattleInput, CardsEnterTheirStatesAndARefusedDragReturnsToNormalOrKeepsTheCard) {
    struct Case {
        const char* name;
        std::function<void(BattleInput&)> choose;
        InputState chosen;
        InputState afterTouch;
    };
    const std::vector<Case> cases{
        {"tower card", [](BattleInput& in) { in.SelectTowerIcon(10101); }, InputState::SelectTowerIcon,
         InputState::Normal},
        {"skill", [](BattleInput& in) { in.SelectSkill(nullptr); }, InputState::SelectSkillIcon, InputState::Normal},
        {"dungeon card", [](BattleInput& in) { in.SelectDungenCard(std::any(7)); }, InputState::SelectDungenCard,
         InputState::Normal},
        {"item", [](BattleInput& in) { in.SelectProp(3); }, InputState::SelectProp, InputState::SelectProp},
        // Played by hand, the door drag starts; its lift ends on the door's confirm.
        {"door icon", [](BattleInput& in) { in.ChangeState(InputState::SelectDoorIcon); }, InputState::SelectDoorIcon,
         InputState::SelectDoor},
        // A card without a known definition has no ghost: nothing changes.
        {"unknown tower card", [](BattleInput& in) { in.SelectTowerIcon(999999); }, InputState::Normal,
         InputState::Normal},
        {"unknown god-tower card", [](BattleInput& in) { in.SelectGodTowerIcon(999999); }, InputState::Normal,
         InputState::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets its own loaded battle, so a card left in hand by one row, such as the
        // item, cannot influence the next.
        InputKit k;
        ASSERT_TRUE(k.Load());
        const uint64_t hash = k.Own().StateHash();
        c.choose(*k.input);
        EXPECT_EQ(k.input->CurrentState(), c.chosen);
        // Being idle is tied to Normal alone here. For the two unknown cards the chosen state is
        // Normal, so this also checks that a rejected card does not leave the input busy.
        EXPECT_EQ(k.input->IsIdle(), c.chosen == InputState::Normal);
        k.Own().Pause(true);
        // The reference hash is taken after pausing, since the pause itself is part of the hashed
        // state. With the battle paused during the touch, a difference found below would come from
        // the touch handling and not from a logic frame.
        const uint64_t paused = k.Own().StateHash();
        k.Touch();
        EXPECT_EQ(k.input->CurrentState(), c.afterTouch);
        EXPECT_TRUE(k.Recorded().empty());
        EXPECT_EQ(k.Own().StateHash(), paused);
        (void)hash;
    }
}

// The state machine's change events serve as the evidence: a state that is entered again raises a
// second event, while a guarded change raises none. Six choices therefore give five entries, two
// for the tower card, two for the skill and one for the item.
TEST(BattleInput, ATowerCardOrSkillChosenTwiceRunsItsExitAndEntryAgain) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    std::vector<int32_t> changes;
    // The lambda writes to changes by reference. The vector is declared before the subscription
    // handle and so is destroyed after it; keep that order when adding locals.
    auto sub = k.input->Fsm()->OnStateChanged.Subscribe([&](int32_t s) { changes.push_back(s); });
    k.input->SelectTowerIcon(10101);
    k.input->SelectTowerIcon(10101);
    k.input->SelectSkill(nullptr);
    k.input->SelectSkill(nullptr);
    // The god-tower card and the item are guarded changes: a second choice changes nothing.
    k.input->SelectProp(3);
    k.input->SelectProp(3);
    // The event carries the state as a plain int32_t, so the expected enum values are cast the
    // same way before the vectors are compared.
    const auto v = [](InputState s) { return static_cast<int32_t>(s); };
    EXPECT_EQ(changes, (std::vector<int32_t>{v(InputState::SelectTowerIcon), v(InputState::SelectTowerIcon),
                                             v(InputState::SelectSkillIcon), v(InputState::SelectSkillIcon),
                                             v(InputState::SelectProp)}));
}

// The test adds colliders one at a time on the same touch point and asks for the pick after each.
// The number given to Put acts as depth along the ray, a larger one being farther away, so the
// expected unit is often not the nearest one.
TEST(BattleInput, PickingPrefersAMonsterOverATowerSkipsSummonsAndUnitsOutOfPlayAndStopsAtAHeroOutOfPlay) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    // The units stay owned by this scope, because Put is handed raw pointers. They must live until
    // the last pick below.
    auto tower = k.SampleTower();
    auto summon = k.SampleTower();
    summon->Tags.AddTags({static_cast<int32_t>(table::Tag::Summon)});
    const table::MonsterDefine& row = k.kit.config->Monster.front();
    Monster monster(k.Own().Units(), row, "", Fix64::Zero, Fix64::Zero);

    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), nullptr);
    // The summon at 20 is the nearest collider throughout. Alone it gives no pick, and with the
    // real tower at 30 behind it the tower is returned, so a summon is passed over without
    // blocking what lies behind.
    k.Put("Tower", summon.get(), 20);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), nullptr);
    k.Put("Tower", tower.get(), 30);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), tower.get());
    // Behind the tower, and still first.
    k.Put("Monster", &monster, 40);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), &monster);
    // The tag takes the monster out of play, and the pick falls through to the tower at 30. This
    // differs from the hero below, whose same tag ends the pick altogether.
    monster.Tags.AddTags({static_cast<int32_t>(table::Tag::OutOfHand)});
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), tower.get());
    // A hero collider without a unit is the side's main hero.
    k.Put("Hero", nullptr, 50);
    // The hero collider at 50 is the farthest of all and still wins over the tower at 30. The
    // monster is out of play at this moment, so the line says nothing about hero against monster.
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), k.Own().Hero);
    // A hero out of play under the finger gives no pick, though a tower and a monster are there too.
    monster.Tags.RemoveTags({static_cast<int32_t>(table::Tag::OutOfHand)});
    // The monster was put back in play just before, so two valid candidates remain on the ray. A
    // null result thus shows that the hero ends the search instead of being skipped.
    k.Own().Hero->Tags.AddTags({static_cast<int32_t>(table::Tag::OutOfHand)});
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), nullptr);
    // Elsewhere nothing is under the finger.
    EXPECT_EQ(k.input->GetTouchUnit({10, 10}), nullptr);
}

// Selection is followed on both sides, in the input's state and in the screen's curUnit and panel.
// The second tap lands on a point without colliders, which shows that deselecting needs no unit
// under the finger, and the empty record shows that neither tap reached the battle as an input.
TEST(BattleInput, ATapSelectsATowerWithItsPanelAndTheNextTapAnywhereDeselects) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    k.input->RealTime = [] { return 600.0; };  // past the double-tap window: no cycling here
    auto tower = k.SampleTower();
    k.Put("Tower", tower.get(), 30);
    k.Tap();
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
    EXPECT_FALSE(k.input->IsIdle());
    EXPECT_EQ(k.kit.Screen().curUnit, tower.get());
    EXPECT_TRUE(k.kit.Screen().FunctionTower->activeSelf());
    k.Tap({10, 10});
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(k.kit.Screen().FunctionTower->activeSelf());
    EXPECT_TRUE(k.Recorded().empty());
}

// The clock is a local variable read through RealTime, so the time between taps is exactly what
// the test adds to it. The two towers share one screen point at depths 30 and 31, which makes a
// plain pick stop at one of them and leaves the other to the cycling.
TEST(BattleInput, ADoubleTapCyclesStackedTowersOnlyWithinTheWindowAndNearTheRememberedPoint) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    double now = 10;
    k.input->RealTime = [&] { return now; };
    auto a = k.SampleTower();
    auto b = k.SampleTower();
    k.Put("Tower", a.get(), 30);
    k.Put("Tower", b.get(), 31);
    // The first Normal subscribed before the routine, which sees the tap already selected; the
    // first counted tap only remembers its ground point.
    k.Tap();
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
    EXPECT_EQ(k.input->lastTapUnit, nullptr);
    // The second deselects, then at the frame's end picks one of the two; later taps alternate.
    std::vector<Unit*> picked;
    // Each pass moves the clock by one second, well inside the window, and taps the same point.
    // The state must be SelectTower after every tap, so the deselect and the new pick both finish
    // before Tap returns.
    for (int i = 0; i < 4; ++i) {
        now += 1;
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
        picked.push_back(k.input->lastTapUnit);
    }
    EXPECT_NE(picked[0], nullptr);
    // With two towers in the stack, differing from the previous pick is the same as alternating.
    // The check does not fix which tower comes first.
    for (size_t i = 1; i < picked.size(); ++i) EXPECT_NE(picked[i], picked[i - 1]);

    // The offset is measured on the ground, not on the screen. The two rows sit on either side of
    // the distance limit: 2.4 still cycles, 2.6 no longer does.
    struct Case {
        float offset;
        bool cycles;
    };
    for (const Case c : {Case{2.4f, true}, Case{2.6f, false}}) {
        SCOPED_TRACE(c.offset);
        // The tap's ground point is computed with the same camera ray and plane intersection that
        // the input offers, so shifting it along x gives a remembered point at a known distance
        // from the coming tap.
        const engine::Vector3 ground = k.input->GetIntersectionPoint(
            k.input->gameCamera->ScreenPointToRay(engine::Vector3(kTouchPoint.x, kTouchPoint.y, 0)));
        // Instead of tapping elsewhere, the test moves the remembered point. The finger stays on
        // both colliders, so distance is the sole reason for the second row not to cycle.
        k.input->lastTapPos = ground + engine::Vector3(c.offset, 0, 0);
        Unit* before = k.input->lastTapUnit;
        now += 1;
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), c.cycles ? InputState::SelectTower : InputState::Normal);
        // The comparison works both ways: a tap that cycles must change the remembered unit, and
        // one that is too far away must leave it alone.
        EXPECT_EQ(k.input->lastTapUnit != before, c.cycles);
        // A tap beyond the distance is not ignored: its own ground point replaces the shifted one.
        // The small tolerance covers float error in the intersection.
        if (!c.cycles) {
            EXPECT_LT((k.input->lastTapPos - ground).magnitude(), 0.01f);
        }
        // Up to two taps are spent getting back to a selection, each made only while the state is
        // Normal, so that the next row starts from a selected tower when possible.
        if (k.input->CurrentState() == InputState::Normal) k.Tap();  // select again for the next case
        if (k.input->CurrentState() == InputState::Normal) k.Tap();
    }
    // Beyond 500 s a tap only re-arms the timer.
    k.input->ChangeState(InputState::Normal);
    k.Tap();
    // 501 lies just past the 500 second limit. The unit remembered before the tap must survive it,
    // while lastTapTime jumps to the new time, so the next tap is measured from here.
    now += 501;
    Unit* before = k.input->lastTapUnit;
    k.Tap();
    EXPECT_EQ(k.input->lastTapUnit, before);
    EXPECT_DOUBLE_EQ(k.input->lastTapTime, now);
}

// In SelectUnit the choice goes to the test panel's selectedUnit and the state is kept for further
// choices. The hero and the tower stand at different screen points, so the first tap can only meet
// the hero: it leaves selectedUnit null and shows a tip saying heroes cannot be selected, and the
// second tap then succeeds without entering the state again.
TEST(BattleInput, TheTestStateRefusesAHeroWithARedTip) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    auto tower = k.SampleTower();
    ASSERT_TRUE(k.input->ChangeState(InputState::SelectUnit));
    k.Put("Hero", k.Own().Hero, 30, {200, 200});
    k.Put("Tower", tower.get(), 30);
    k.Tap({200, 200});
    EXPECT_EQ(testsupport::RootRedTips(), (std::vector<std::string>{"不能选择英雄"}));
    EXPECT_EQ(k.kit.Screen().BattleTest->selectedUnit, nullptr);
    k.Tap();
    EXPECT_EQ(k.kit.Screen().BattleTest->selectedUnit, tower.get());
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectUnit);
}

// The same swipe is played twice, first with the camera locked and then free, so CanControlCamera
// is what separates the two outcomes. A recording effect sink stands in for the battle's own,
// which lets the test see whether a stop of the shake was asked for.
TEST(BattleInput, TheLockedCameraIgnoresSwipesButStillSpringsBackOnLiftAndAFreeOneStopsTheShake) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    RtsCamera& camera = *k.input->rtsCamera;
    auto fx = std::make_shared<BattleFxRecorder>();
    // The battle's own effect object is kept so that it can be put back on the last line of the
    // test.
    const std::shared_ptr<IBattleFx> shown = k.Own().Fx;
    k.Own().Fx = fx;
    const float middle = k.input->cameraRotate;
    // The finger moves in five steps of 40 to the right, 200 in all, with a frame after each so
    // the drag is seen as gradual. The lift gets no frame here: callers run it themselves, which
    // lets them look at the camera before the lift is handled.
    auto swipe = [&] {
        engine::Touches::Down(kTouchPoint);
        k.Frame();
        for (int i = 1; i <= 5; ++i) {
            engine::Touches::Move(kTouchPoint + engine::Vector2(40.0f * i, 0));
            k.Frame();
        }
        engine::Touches::Up(kTouchPoint + engine::Vector2(200, 0));
    };
    k.input->CanControlCamera = false;
    // The rotation is pushed 20 away from its resting value first. Without that offset the spring
    // back checked further down would have nothing to undo.
    camera.Rotation = middle + 20;
    const engine::Vector3 look = camera.LookAt;
    swipe();
    EXPECT_EQ(camera.LookAt.x, look.x);
    EXPECT_TRUE(fx->Lines.empty());
    // This step handles the lift left pending by the swipe and gives the rotation time to return
    // to the middle, although the camera is still locked.
    k.kit.panels.StepSeconds(1.0);
    EXPECT_NEAR(camera.Rotation, middle, 0.01f);

    // Free: the ground follows the finger (right on screen, so the point moves to -x) within
    // the margin, and each camera gesture stops a running shake first.
    k.input->CanControlCamera = true;
    // The lift is again still pending after the swipe, so the point may be outside its bounds
    // here. The single frame after these checks handles the lift and returns x to its starting
    // value.
    swipe();
    EXPECT_LT(camera.LookAt.x, look.x);
    EXPECT_NE(std::find(fx->Lines.begin(), fx->Lines.end(), "stopshake"), fx->Lines.end());
    k.Frame();
    EXPECT_EQ(camera.LookAt.x, look.x) << "the lift brings the point back inside the bounds";
    k.Own().Fx = shown;
}

// The expected texts fit cost times ratio divided by 1000, with one decimal at most. 125 and 50
// give 6.25, which rounds to 6.2, while 135 and 50 give 6.75, which rounds to 6.8: both halves go
// to the even digit. 120 and 50 give exactly 6, shown without a decimal.
TEST(BattleInput, TheFunctionPanelsShowWholeNumberPricesAndTheGodTowerSellValueRoundsHalvesToEven) {
    struct Case {
        int32_t cost, ratio;
        const char* text;
    };
    for (const Case c : {Case{125, 50, "6.2"}, Case{120, 50, "6"}, Case{135, 50, "6.8"}, Case{100, 40, "4"}})
        EXPECT_EQ(BattleController::GodTowerSellText(c.cost, c.ratio), c.text) << c.cost;

    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    auto tower = k.SampleTower();
    // The tower is handed to the screen directly, without a tap, so this part depends on the
    // panel's own rules and not on picking or input states.
    screen.SelectTower(tower.get());
    EXPECT_TRUE(screen.SellButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen.SellText->text().empty());
    // Nothing shows in a replay.
    k.Own().BattleInfo->IsReplay = true;
    // The refresh applies the changed flag to the tower that is already selected. Both buttons
    // must disappear without a new selection.
    screen.RefreshTowerFunc();
    EXPECT_FALSE(screen.SellButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen.UpgradeButton->gameObject()->activeSelf());
    k.Own().BattleInfo->IsReplay = false;
}

// The battle stays paused for the whole test, so the frame counter can move only through steps
// that a command forces. Each command is judged by three readings: the recorded inputs, the frame
// and the state hash.
TEST(BattleInput, CommandsActOnlyThroughTheInputLogAndRefusalsRecordNothing) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    k.Own().Pause(true);
    const int32_t frame = k.Own().Frame();
    const uint64_t hash = k.Own().StateHash();

    // No tower selected: the sell and upgrade commands log and record nothing, nor step.
    screen.curUnit = nullptr;
    screen.OnClickBuildSell();
    screen.OnClickUpgrade();
    screen.OnClickGodTowerSell();
    EXPECT_TRUE(k.Recorded().empty());
    EXPECT_EQ(k.Own().StateHash(), hash);

    // A move confirmed with nothing planned records nothing but still steps.
    screen.OnClickMoveConfirm();
    EXPECT_TRUE(k.Recorded().empty());
    // The forced step advances the counter by two frames, so the expected value is frame + 2 and
    // not frame + 1.
    EXPECT_EQ(k.Own().Frame(), frame + 2);

    // A planned route is recorded from the view's copy in walking order.
    k.input->PlannedRoute = {{3, 4}, {3, 5}};
    const uint64_t planned = k.Own().StateHash();
    EXPECT_EQ(planned, k.Own().StateHash());
    screen.OnClickMoveConfirm();
    ASSERT_FALSE(k.Recorded().empty());
    EXPECT_EQ(k.Recorded().back().type, InputType::MoveHero);
    // Cells are flattened as x, y pairs in the order walked: {3, 4} and {3, 5} become 3, 4, 3, 5.
    // The order matters because the battle receives nothing but this flat list.
    EXPECT_EQ(k.Recorded().back().args, (std::vector<int32_t>{3, 4, 3, 5}));
    // The confirm also clears the plan and leaves the selection, so pressing it again would find
    // nothing planned.
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);

    // A cancelled route leaves the battle as it was.
    k.input->PlannedRoute = {{1, 1}};
    // The hash is read after the route is set, so the comparison covers the cancel alone.
    const uint64_t beforeCancel = k.Own().StateHash();
    screen.OnClickMoveCancel();
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(k.Own().StateHash(), beforeCancel);

    // The door confirm records without a step.
    engine::GameObject* door = engine::GameObject::Create("door");
    door->transform()->SetLocalPosition(engine::Vector3(5.5f, 0, 7.5f));
    k.input->Door = door;
    // Its placing marker goes back to the effect pool.
    engine::GameObject* marker = engine::GameObject::Create("arrange");
    engine::SpawnPool& effects = *k.kit.Scene().EffectPool;
    // The marker is spawned as a child of the door, which is where the confirm has to find it.
    // IsSpawned turning false afterwards tells a return to the pool from a mere hiding along with
    // the door.
    engine::Transform* arrange = effects.Spawn(marker, door->transform());
    ASSERT_NE(arrange, nullptr);
    // The frame and the record's length are read right before the confirm. Afterwards the record
    // must be longer by exactly one and the frame unchanged, unlike the move confirm, which forces
    // a step.
    const int32_t doorFrame = k.Own().Frame();
    const size_t count = k.Recorded().size();
    screen.OnClickDoorConfirm();
    ASSERT_EQ(k.Recorded().size(), count + 1);
    EXPECT_EQ(k.Recorded().back().type, InputType::PlaceDoor);
    EXPECT_EQ(k.Own().Frame(), doorFrame);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(effects.IsSpawned(arrange));
    engine::Object::DestroyImmediate(marker);

    // A cancel brings the cell's brush objects back and hides the door, recording nothing.
    struct Shown : IMapSceneObject {
        // The flag starts false, so finding it true after the cancel proves that the cancel called
        // SetActive(true).
        bool active = false;
        void SetActive(bool a) override { active = a; }
    } grass;
    MapGridInfo cell;
    auto brush = std::make_shared<BrushInfo>();
    brush->obj = &grass;
    // The list deliberately holds a null entry next to the real brush, so the cancel has to step
    // over empty slots while it restores the others.
    cell.BrushObjInfoList = {brush, nullptr};
    k.input->DoorGridInfo = &cell;
    door->SetActive(true);
    const size_t before = k.Recorded().size();
    screen.OnClickDoorCancel();
    EXPECT_TRUE(grass.active);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_EQ(k.Recorded().size(), before);
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    // Both pointers are cleared before their targets go: the cell is a local that dies before the
    // kit, and the door is destroyed on the next line.
    k.input->DoorGridInfo = nullptr;
    k.input->Door = nullptr;
    engine::Object::DestroyImmediate(door);
}

}  // namespace

namespace {

// The preview is asked while the battle is paused and the hash is compared over all skills
// together. If choosing a target drew from the battle's own random generator, merely aiming a
// skill would move the battle away from its replay.
TEST(BattleInput, ASkillPreviewDrawsFromItsOwnGeneratorAndLeavesTheBattleAsItWas) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Hero* hero = k.Own().Hero;
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(hero->ActiveSkills.empty());
    k.Own().Pause(true);
    const uint64_t hash = k.Own().StateHash();
    for (ActiveSkillBase* skill : hero->ActiveSkills) {
        // The aiming point is the hero's position on the ground plane, built from x and z; the
        // height y is left out.
        const auto first = k.input->FindTarget(*skill, FixVector2(hero->Prop->Pos().x, hero->Prop->Pos().z));
        // Seeded alike each time: the same answer twice.
        EXPECT_EQ(k.input->FindTarget(*skill, FixVector2(hero->Prop->Pos().x, hero->Prop->Pos().z)), first);
    }
    EXPECT_EQ(k.Own().StateHash(), hash);
}

}  // namespace

namespace {

// The first direction the planner accepts from the route's end, or -1.
int32_t PlanSomeStep(BattleInput& input) {
    // Directions are tried in the order 0 to 3 and a result of 1 means accepted. The accepted step
    // is already part of the plan when this returns, so callers must not plan the returned
    // direction again.
    for (int32_t dir = 0; dir < 4; ++dir)
        if (input.PlanRouteStep(dir) == 1) return dir;
    // No direction was accepted and the plan is as it was. Callers turn this into a failure by
    // asserting a result of at least 0.
    return -1;
}

// Three endings of the same plan are compared: stepping back, cancelling and confirming. The
// battle is paused and its hash, the hero's move points and the road's length are taken once at
// the start, so after the first two endings everything must equal those values, and after the
// third the points and the road must differ.
TEST(BattleInput, AHeroRouteIsPlannedOffTheBattleAndOnlyItsConfirmedMoveReachesIt) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    own.Pause(true);
    const ::Map& map = *own.Map->Logical();
    const uint64_t hash = own.StateHash();
    const int32_t points = own.Hero->Prop->MovePoint();
    const size_t pathLength = map.Path.size();

    const int32_t first = PlanSomeStep(*k.input);
    ASSERT_GE(first, 0) << "no walkable cell beside the hero";
    ASSERT_EQ(k.input->PlannedRoute.size(), 1u);
    // The points left after the planned cell are tracked by the input. They fall here while the
    // hero's own MovePoint, checked below, keeps its value.
    EXPECT_LT(k.input->PlannedMovePoints(), points);
    EXPECT_TRUE(k.input->HasPlannedMove());
    // The battle's road and points are untouched while planning.
    EXPECT_EQ(own.StateHash(), hash);
    EXPECT_EQ(own.Hero->Prop->MovePoint(), points);
    EXPECT_EQ(map.Path.size(), pathLength);
    // Stepping back onto the road's end gives the cell up.
    EXPECT_EQ(k.input->PlanRouteStep((first + 2) % 4), 1);
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(k.input->PlannedMovePoints(), points);

    // Planned then cancelled: both as they were.
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    k.kit.Screen().CancelMove();
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(own.StateHash(), hash);
    EXPECT_EQ(own.Hero->Prop->MovePoint(), points);

    // Planned then confirmed: the recorded move walks the route in the forced step.
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    // The cell is copied before the confirm, because the confirm empties PlannedRoute.
    const BattleGrid cell = k.input->PlannedRoute.front();
    k.kit.Screen().OnClickMoveConfirm();
    const auto recorded = k.Recorded();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().type, InputType::MoveHero);
    EXPECT_EQ(recorded.back().args, (std::vector<int32_t>{cell.x, cell.y}));
    EXPECT_LT(own.Hero->Prop->MovePoint(), points);
    // One cell was planned, so the road grows by exactly one. map is a reference to the live map,
    // which is why it shows the new length without being fetched again.
    EXPECT_EQ(map.Path.size(), pathLength + 1);
}

}  // namespace

namespace {

// The live run goes through the screen's commands, and then a second battle is fed nothing but the
// resulting input log. Ending at the same frame with the same hash shows that the log alone
// carries everything the commands did.
TEST(BattleInput, AScriptedRunsInputsReplayThroughABattleRunToTheSameState) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    BattleController& screen = k.kit.Screen();
    k.Frame(5);
    // Refused commands, a planned and confirmed move, a paused confirm with nothing planned.
    screen.curUnit = nullptr;
    screen.OnClickUpgrade();
    screen.OnClickBuildSell();
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    screen.OnClickMoveConfirm();
    k.Frame(20);
    own.Pause(true);
    // A confirm with nothing planned still forces a step, here during a pause. It belongs in the
    // script because such a step moves the frame counter without leaving an input in the log.
    screen.OnClickMoveConfirm();
    own.Pause(false);
    k.Frame(20);
    own.Pause(true);
    // The log is taken by value, so the replay gets its own copy. CurInput must be empty at this
    // point, otherwise an input could be missing from the copy.
    const BattleRecord::InputLog log = own.BattleInfo->BattleRecord->Inputs;
    ASSERT_FALSE(own.BattleInfo->BattleRecord->CurInput.has_value());
    ASSERT_FALSE(log.empty());
    // The log maps frames to lists of inputs. Finding a hero move in it keeps the comparison
    // meaningful, since a log without one would not exercise the planned route.
    bool moved = false;
    for (const auto& [f, inputs] : log)
        for (const auto& input : inputs) moved = moved || input.type == InputType::MoveHero;
    EXPECT_TRUE(moved);
    const int32_t frame = own.Frame();
    // The order matters: the frame is read while paused, then the pause is lifted and the hash
    // taken with no frame run in between.
    own.Pause(false);  // the pause is synced state; the replay runs unpaused
    const uint64_t hash = own.StateHash();

    BattleRun::SideSetup side;
    // The second battle starts from a new setup of the same level, marked as a replay, with the
    // live run's map and log. Inputs come from the log alone, as this battle has no screen or
    // input attached.
    side.Info = k.kit.Setup("campaign-1011");
    side.Info->IsReplay = true;
    side.Map = k.kit.Scene().OwnMap;
    side.Inputs = log;
    auto replay = BattleRun::Make(*k.kit.config, std::move(side));
    ASSERT_TRUE(replay.Ok()) << replay.Error();
    while ((*replay)->Frame() < frame && !(*replay)->IsOver()) (*replay)->Step();
    // The stepping loop also ends when the battle is over, so the frame is checked separately. A
    // replay that finished early would fail here before its hash is considered.
    EXPECT_EQ((*replay)->Frame(), frame);
    EXPECT_EQ((*replay)->StateHash(), hash);
    // On a mismatch the two state dumps are compared up to the first differing character i, and
    // 400 characters around it are printed. The start is i - 200, or 0 when i is 200 or less,
    // since the unsigned subtraction would otherwise wrap around.
    if ((*replay)->StateHash() != hash) {
        std::string a = own.StateDump(), b = (*replay)->StateDump();
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        ADD_FAILURE() << "live: " << a.substr(i > 200 ? i - 200 : 0, 400)
                      << "\nreplay: " << b.substr(i > 200 ? i - 200 : 0, 400);
    }
}

}  // namespace

namespace {

// The sample rows upgrade to nothing: the test's own copy of the tables gives the first card an
// upgrade (before the load, so that the battle and any twin read the same tables).
constexpr int32_t kUpgradingCard = 10101;
constexpr int32_t kUpgradedCard = 20101;
// The row is changed in place in the kit's own tables, and rows with another id are left alone.
// The upgrade button and the upgrade command tested below depend on this change.
void GiveTheFirstCardAnUpgrade(testsupport::BattleScreenKit& kit) {
    for (table::TowerDefine& row : kit.config->Tower)
        if (row.id == kUpgradingCard) row.UpgradeTo = kUpgradedCard;
}

// A tower built as a drag's release would build it (an input on a cell the build rules take),
// stepped until it works.
Tower* BuildTower(InputKit& k) {
    // Towers must be empty and the battle unpaused when this is called. If a tower already stood
    // there, the stepping loop would not run and the old tower would be returned. The caller that
    // builds twice sells the first tower before asking for the second.
    Battle& own = k.Own();
    // The cast gives null when the battle uses another kind of build manager. This and the other
    // failures end in a null result, which callers must assert on.
    auto* builds = dynamic_cast<BuildManager*>(own.BuildManager.get());
    const table::TowerDefine* row = k.kit.config->GetTowerByid(kUpgradingCard);
    if (!builds || !row) return nullptr;
    const MapInfo& info = *k.kit.Scene().OwnMap;
    std::optional<BattleGrid> cell;
    // The search runs x by x over the inclusive bounds. Both loops also test that cell is still
    // empty, so they stop together at the first cell the build rules accept, and the result is the
    // same on every run.
    for (int32_t x = info.MinBounds.x; x <= info.MaxBounds.x && !cell; ++x)
        for (int32_t y = info.MinBounds.y; y <= info.MaxBounds.y && !cell; ++y)
            if (builds->CheckBuildPoint(builds->TowerFootprint(row->GridID), x, y, row->CanSetWalk))
                cell = BattleGrid(x, y);
    if (!cell) return nullptr;
    // Recording only queues the build. The tower comes into being when the battle runs the input,
    // in the steps that follow.
    own.BattleInfo->BattleRecord->Record(InputType::BuildingTower, {kUpgradingCard, cell->x, cell->y});
    // The loop is limited to 400 steps, so a build that the battle refuses ends in a null result
    // instead of a hang.
    for (int32_t i = 0; i < 400 && own.Towers.empty(); ++i) k.kit.panels.Step(1, 0.25);
    for (Unit* unit : own.Towers)
        if (auto* tower = dynamic_cast<Tower*>(unit)) return tower;
    return nullptr;
}

// Each action is wrapped in check.Run, which compares the battle with a twin that follows the
// input log. Anything the test changes by hand outside the log must be made in both battles, or
// the next comparison would report it.
TEST(BattleInput, AScriptedRunOfTheScreensCommandsChangesTheBattleOnlyThroughItsInputLog) {
    InputKit k;
    GiveTheFirstCardAnUpgrade(k.kit);
    ASSERT_TRUE(k.Load());
    // The check is created after the load, with the name of the setup the battle was loaded from.
    // The name is its means of building a matching twin, so the two must be changed together.
    testsupport::InputHashCheck check(k.kit, "campaign-1011");
    Battle& own = k.Own();
    BattleController& screen = k.kit.Screen();
    check.Run("frames", [&] { k.Frame(5); });
    own.Gold(Fix64(100000));  // a test's purse, mirrored in the twin
    // The same amount is given to the twin outside any Run. Without this line the purse itself
    // would count as a difference.
    check.Twin().Side().Gold(Fix64(100000));
    // A tower built by its input, selected and sold while paused, so that each forced step is
    // the only thing running the battle.
    Tower* tower = nullptr;
    check.Run("a tower built by its input", [&] { tower = BuildTower(k); });
    ASSERT_NE(tower, nullptr);
    own.Pause(true);
    // This enters the selected state through the state machine with the tower as its argument, and
    // the next call selects it on the screen. Both must leave the battle unchanged, as a selection
    // belongs to the view.
    check.Run("select", [&] { k.input->Fsm()->ChangeState(InputState::SelectTower, {tower}); });
    check.Run("select on the screen", [&] { screen.SelectTower(tower); });
    check.Run("sell", [&] { screen.OnClickBuildSell(); });
    own.Pause(false);

    // Another, upgraded. The sample tech caps the card's level: the test lets this tower (and
    // its twin) upgrade.
    check.Run("another tower", [&] { tower = BuildTower(k); });
    ASSERT_NE(tower, nullptr);
    own.Pause(true);
    // The equal count guards the front() call below: the twin must hold the same towers before its
    // first one can be taken for the counterpart.
    ASSERT_EQ(check.Twin().Side().Towers.size(), own.Towers.size());
    tower->Prop->CanUpgrade = true;
    dynamic_cast<Tower*>(check.Twin().Side().Towers.front())->Prop->CanUpgrade = true;
    check.Run("select it", [&] { screen.SelectTower(tower); });
    check.Run("upgrade", [&] { screen.OnClickUpgrade(); });
    check.Run("plan a step", [&] { ASSERT_GE(PlanSomeStep(*k.input), 0); });
    check.Run("cancel it", [&] { screen.OnClickMoveCancel(); });
    check.Run("plan again", [&] { ASSERT_GE(PlanSomeStep(*k.input), 0); });
    check.Run("confirm", [&] { screen.OnClickMoveConfirm(); });
    check.Run("confirm with nothing planned", [&] { screen.OnClickMoveConfirm(); });
    engine::GameObject* door = engine::GameObject::Create("door");
    door->transform()->SetLocalPosition(engine::Vector3(5.5f, 0, 7.5f));
    k.input->Door = door;
    check.Run("door", [&] { screen.OnClickDoorConfirm(); });
    k.input->Door = nullptr;
    engine::Object::DestroyImmediate(door);
    own.Pause(false);
    check.Run("frames after", [&] { k.Frame(30); });

    // An empty list of violations would also result from a check that never compared anything, so
    // a minimum number of comparisons is required as well.
    EXPECT_GT(check.Checked, 10);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
    // The commands must also have arrived in the log, not just left the hash alone. Types are
    // looked up without regard to their order or how often they occur.
    std::vector<InputType> types;
    for (const auto& input : k.Recorded()) types.push_back(input.type);
    for (InputType expected : {InputType::BuildingTower, InputType::UpgradeTower, InputType::SellTower,
                               InputType::MoveHero, InputType::PlaceDoor})
        EXPECT_NE(std::find(types.begin(), types.end(), expected), types.end()) << static_cast<int>(expected);
}

// This is the test of the checker itself. It first gives it a permitted change, an input in the
// log with a forced step, and then two changes of gold made beside the log, which must be
// reported.
TEST(BattleInput, TheHashCheckNamesACallbackThatChangesTheBattleBesideTheInputLog) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    testsupport::InputHashCheck check(k.kit, "campaign-1011");
    Battle& own = k.Own();
    own.Pause(true);
    check.Run("a recorded input with its forced step", [&] {
        // The id belongs to no tower built here, and what is sold does not matter. An input that
        // goes through the log is replayed by the twin, so no violation may follow.
        own.BattleInfo->BattleRecord->Record(InputType::SellTower, {999999});
        own.ForceUpdate();
    });
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
    check.Run("gold by hand", [&] { own.Gold(own.Gold() + Fix64(7)); });
    // Here a frame does run after the change, so the check for a change without a frame cannot
    // catch it. Comparing with the twin does, because the twin never received the 7 gold.
    check.Run("gold by hand, then a step", [&] {
        own.Gold(own.Gold() + Fix64(7));
        own.ForceUpdate();
    });
    // The count is asserted fatally because the lines after it index into the list.
    ASSERT_EQ(check.Violations.size(), 3u) << check.Report();
    EXPECT_EQ(check.Violations[0], "gold by hand changed side 0 without a logic frame");
    EXPECT_NE(check.Violations[1].find("differs from its twin"), std::string::npos) << check.Violations[1];
}

// Both sides of the pair are loaded from the same named setup, with 0 and 1 choosing the side. The
// frame count is checked so that the absence of violations cannot come from a battle that never
// advanced.
TEST(BattleInput, TheHashCheckFollowsBothSidesOfAPair) {
    testsupport::BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("pvp-robot-pair", 0), kit.Setup("pvp-robot-pair", 1)));
    testsupport::InputHashCheck check(kit, "pvp-robot-pair");
    check.Run("frames", [&] { kit.panels.Step(40, 0.1); });
    EXPECT_GT(kit.Own().Frame(), 0);
    EXPECT_TRUE(check.Violations.empty()) << check.Report();
}

// The view keeps one name and one colour for each drawn cell, and the test compares their counts
// with the map's road and the input's plan. The battle is paused, so the road cannot change while
// the plan is drawn.
TEST(BattleInput, ThePlannedRouteIsDrawnGreenAfterTheRoadAndItsCancelDropsIt) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    ASSERT_NE(k.input->mapView, nullptr);
    MapView& view = *k.input->mapView;
    const ::Map& map = *k.Own().Map->Logical();
    const size_t road = map.Path.size();
    ASSERT_GT(road, 0u);
    EXPECT_EQ(view.PathNames.size(), road) << "drawn once loaded";
    EXPECT_EQ(view.PathColors.front(), MapView::kConfirmed);
    k.Own().Pause(true);
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    // The second accepted step can be the one that gives the first cell up again. That is why the
    // expected length below uses PlannedRoute.size() and not a fixed 2.
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    // The plan continues from the last confirmed cell and shows green.
    const size_t confirmed = static_cast<size_t>(map.ValidEndIndex()) + 1;
    ASSERT_EQ(view.PathNames.size(), confirmed + k.input->PlannedRoute.size());
    for (size_t i = 0; i < view.PathColors.size(); ++i)
        EXPECT_EQ(view.PathColors[i], i < confirmed ? MapView::kConfirmed : MapView::kPlanned) << i;
    k.kit.Screen().CancelMove();
    // After the cancel the whole road is back, including cells beyond the valid end.
    EXPECT_EQ(view.PathNames.size(), road);
    EXPECT_FALSE(view.RoadSignShown);
}

// No frame runs between setting the gold and reading the colour, so the recolouring has to happen
// as part of the gold change itself.
TEST(BattleInput, AGoldChangeRecoloursTheUpgradeCostWhileTheTowerPanelShows) {
    InputKit k;
    GiveTheFirstCardAnUpgrade(k.kit);
    ASSERT_TRUE(k.Load());
    Tower* tower = BuildTower(k);
    ASSERT_NE(tower, nullptr);
    k.Own().Pause(true);
    BattleController& screen = k.kit.Screen();
    screen.SelectTower(tower);
    ASSERT_TRUE(screen.UpgradeButton->gameObject()->activeSelf());
    // The price is read back from the label, which works because the panel shows it as a whole
    // number. The two amounts then lie on either side of the limit: with a price of 100, 99 gold
    // is red and exactly 100 is white.
    const int32_t cost = std::stoi(screen.UpgradeText->text());
    const engine::Color red(1, 0, 0, 1);
    k.Own().Gold(Fix64(cost - 1));
    EXPECT_EQ(screen.UpgradeText->color, red);
    k.Own().Gold(Fix64(cost));
    EXPECT_EQ(screen.UpgradeText->color, engine::Color::white());
    // Hidden, the panel is left alone.
    screen.HideTowerFunc();
    // With no gold a visible panel would turn the price red. The colour staying white shows that
    // the change was not applied to the hidden panel.
    k.Own().Gold(Fix64(0));
    EXPECT_EQ(screen.UpgradeText->color, engine::Color::white());
}

// Three regions go through the same steps, differing in the function that shows them and in their
// starting colour. The build region starts highlighted, the other two in the normal colour.
TEST(BattleInput, TheDragRegionsStartInTheirColoursAndPlayTheirEntry) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    struct Case {
        const char* name;
        BattleCancelRegion* region;
        // A pointer to the member function lets one loop body drive all three regions.
        void (BattleController::*show)(bool);
        bool highlighted;
    };
    const std::vector<Case> cases{
        {"skill", screen.CancelSkillRegion.get(), &BattleController::SetCancelSkillRegionVisible, false},
        {"item", screen.CancelItemRegion.get(), &BattleController::SetCancelPropRegionVisible, false},
        {"build", screen.CancelBuildRegion.get(), &BattleController::SetCancelBuildRegionVisble, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.region, nullptr);
        EXPECT_FALSE(c.region->gameObject()->activeSelf());
        (screen.*c.show)(true);
        EXPECT_TRUE(c.region->gameObject()->activeSelf());
        ASSERT_TRUE(c.region->Image);
        // Shown again after a pointer left it in the other colour.
        engine::PointerEventData pointer;
        // The pointer event leaves the region in the colour opposite to its starting one. Hiding
        // and showing it again must then reset the colour, or the check below fails.
        if (c.highlighted)
            c.region->OnPointerExit(pointer);
        else
            c.region->OnPointerEnter(pointer);
        (screen.*c.show)(false);
        (screen.*c.show)(true);
        EXPECT_EQ(c.region->Image->color, c.highlighted ? c.region->HighlightColor : c.region->NormalColor);
        // A region may carry either kind of animation component. If there is no Animator, the
        // other branch relies on an Animation being present and looks for its entry clip by name.
        if (auto* animator = c.region->GetComponent<engine::Animator>())
            EXPECT_EQ(animator->currentState(), "In");
        else
            EXPECT_TRUE(c.region->GetComponent<engine::Animation>()->IsPlaying("AreaCancelItemIn"));
        (screen.*c.show)(false);
        EXPECT_FALSE(c.region->gameObject()->activeSelf());
    }
    screen.SetFullRangeVisible(true);
    EXPECT_TRUE(screen.FullRange->activeSelf());
    screen.SetFullRangeVisible(false);
    EXPECT_FALSE(screen.FullRange->activeSelf());
    // The counter is compared with its value just before the call, so clears made earlier, for
    // example while loading, do not matter.
    const int32_t cleared = screen.BattleCommonUI->propTogglesCleared;
    screen.EndDragProp();
    EXPECT_EQ(screen.BattleCommonUI->propTogglesCleared, cleared + 1);
}

// The page keeps a subject and the thing shown separately. Asking for the hero while a tower is
// selected still switches the subject to Hero, but leaves shown null instead of presenting the
// tower as a hero.
TEST(BattleInput, TheInfoButtonsShowTheSelectedUnitOnlyWhenItIsOfTheirKind) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    BattleInfoPage& page = *screen.m_battle_info_page;
    auto tower = k.SampleTower();
    screen.curUnit = tower.get();
    screen.OnClickTowerInfo();
    EXPECT_TRUE(page.gameObject()->activeSelf());
    EXPECT_EQ(page.subject, BattleInfoPage::Subject::Tower);
    EXPECT_EQ(page.shown, tower.get());
    screen.OnClickHeroInfo();
    EXPECT_EQ(page.subject, BattleInfoPage::Subject::Hero);
    EXPECT_EQ(page.shown, nullptr);
    screen.curUnit = k.Own().Hero;
    screen.OnClickHeroInfo();
    EXPECT_EQ(page.shown, k.Own().Hero);
    screen.OnClickGodTowerInfo();
    EXPECT_EQ(page.subject, BattleInfoPage::Subject::GodTower);
    EXPECT_EQ(page.shown, nullptr);
    // A chosen skill shows its row and level.
    ASSERT_FALSE(k.Own().Hero->ActiveSkills.empty());
    ActiveSkillBase* skill = k.Own().Hero->ActiveSkills.front();
    k.input->SelectSkill(skill);
    EXPECT_EQ(page.subject, BattleInfoPage::Subject::HeroSkill);
    // shown is compared by address, with the skill's table row here and with units above.
    EXPECT_EQ(page.shown, skill->ActiveSkillDefine);
    EXPECT_EQ(page.level, skill->Level);
}

// The upgrade is added to the tables so that a missing upgrade cannot be the reason for the hidden
// button. What differs from the other panel tests is the dungeon setup.
TEST(BattleInput, ADungeonTowerPanelHasNoUpgradeButThePagesButtonStandsInForIt) {
    testsupport::BattleScreenKit kit;
    GiveTheFirstCardAnUpgrade(kit);
    ASSERT_TRUE(kit.Load(kit.Setup("dungeon-2011")));
    BattleController& screen = kit.Screen();
    ASSERT_TRUE(screen.BattleDungen);
    const table::TowerDefine* row = kit.config->GetTowerByid(kUpgradingCard);
    ASSERT_NE(row, nullptr);
    Tower tower(kit.Own().Units(), *row, true, false, 1);
    for (const bool canUpgrade : {true, false}) {
        SCOPED_TRACE(canUpgrade);
        // The tower is selected again after each change of CanUpgrade so that the panel picks it
        // up. The page's button shows both times, and the lock covers it when upgrading is not
        // allowed.
        tower.Prop->CanUpgrade = canUpgrade;
        screen.SelectTower(&tower);
        EXPECT_FALSE(screen.UpgradeButton->gameObject()->activeSelf());
        EXPECT_TRUE(screen.BattleDungen->UpgradeTowerButton->gameObject()->activeSelf());
        EXPECT_EQ(screen.BattleDungen->UpgradeTowerLock->activeSelf(), !canUpgrade);
    }
}

TEST(BattleInput, AnOpponentsTowerShowsNeitherButtonAndAnOwnOneShowsThemAgain) {
    testsupport::BattleScreenKit kit;
    ASSERT_TRUE(kit.Load(kit.Setup("pvp-robot-pair", 0), kit.Setup("pvp-robot-pair", 1)));
    ASSERT_EQ(kit.Scene().Run->SideCount(), 2u);
    BattleController& screen = kit.Screen();
    Battle& opponent = kit.Scene().Run->Side(1);
    const table::TowerDefine* row = kit.config->GetTowerByid(10101);
    ASSERT_NE(row, nullptr);
    // Both towers use the same table row and arguments. They differ in the Units they belong to,
    // the opponent's or the own side's, and that alone must decide whether the buttons show.
    Tower theirs(opponent.Units(), *row, true, false, 1);
    Tower mine(kit.Own().Units(), *row, true, false, 1);
    screen.SelectTower(&theirs);
    EXPECT_FALSE(screen.SellButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen.UpgradeButton->gameObject()->activeSelf());
    screen.SelectTower(&mine);
    // For the own tower the sell button is the one checked. These tables are not altered, and the
    // sample row names no upgrade.
    EXPECT_TRUE(screen.SellButton->gameObject()->activeSelf());
}

}  // namespace

namespace {

// A unit's view with a range indicator and, for the hero, a road sign marker.
struct ShownUnit {
    // The unit's previous view is remembered on construction and put back by the destructor.
    // Because the unit is held by reference, it must outlive this object: declare the unit first.
    explicit ShownUnit(Unit& unit, bool roadSign = false) : unit(unit), before(unit.View) {
        engine::GameObject* model = engine::GameObject::Create("Model");
        view = model->AddComponent<UnitViewComponent>();
        view->unit = &unit;
        range = engine::GameObject::Create("Range");
        // The indicator starts hidden, so finding it active later shows that a selection switched
        // it on.
        range->SetActive(false);
        view->BattleRange = range;
        if (roadSign) {
            engine::GameObject* marker = engine::GameObject::Create("RoadSing");
            engine::GameObject::Create("signpost")->transform()->SetParent(marker->transform(), false);
            view->SetRoadSign(marker->transform());
        }
        unit.View = view;
    }
    // The old view goes back even when a test leaves early through a failed assert. Otherwise the
    // unit would keep the test's view.
    ~ShownUnit() { unit.View = before; }
    Unit& unit;
    UnitView* before;
    UnitViewComponent* view = nullptr;
    engine::GameObject* range = nullptr;
};

engine::Transform* FollowedBy(engine::GameObject* panel) {
    // A missing panel, a panel without the follow component and a component without a target all
    // give null, so a test comparing with a view's transform fails cleanly in each case.
    auto* follow = panel ? panel->GetComponent<UIFollowTarget>() : nullptr;
    return follow ? follow->Target.Get() : nullptr;
}

}  // namespace

TEST(BattleInput, ASelectionPointsItsPanelAtTheUnitAndShowsOnlyThatUnitsRange) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    const table::TowerDefine* row = k.kit.config->GetTowerByid(10101);
    ASSERT_NE(row, nullptr);
    Tower first(k.Own().Units(), *row, true, false, 1);
    Tower second(k.Own().Units(), *row, true, false, 1);
    // The views are declared after the towers and so are destroyed first, giving each unit its old
    // view back while it still exists.
    ShownUnit a(first), b(second), hero(*k.Own().Hero, true);

    screen.SelectTower(&first);
    EXPECT_EQ(FollowedBy(screen.FunctionTower.get()), a.view->transform());
    EXPECT_TRUE(a.range->activeSelf());
    screen.SelectTower(&second);
    EXPECT_FALSE(a.range->activeSelf()) << "the previous unit's range goes";
    EXPECT_TRUE(b.range->activeSelf());
    EXPECT_EQ(FollowedBy(screen.FunctionTower.get()), b.view->transform());

    // The own main hero's panel sits over its road sign marker.
    screen.SetHeroFuncVisible(k.Own().Hero, true);
    // Showing the hero's panel must also take away the range of the tower selected last, although
    // nobody deselected that tower.
    EXPECT_FALSE(b.range->activeSelf());
    EXPECT_TRUE(hero.range->activeSelf());
    EXPECT_EQ(FollowedBy(screen.FunctionHero.get()), hero.view->RoadRange());
    screen.SetHeroFuncVisible(k.Own().Hero, false);
    EXPECT_FALSE(hero.range->activeSelf());
}

namespace {

// Each row breaks a single condition: the first has plenty of gold but may not upgrade, the second
// may upgrade but has no gold. The tip shown thus tells which check refused.
TEST(BattleInput, TheUpgradeRefusalsShowTheirRedTipsOnTheTipsBarAndRecordNothing) {
    struct Case {
        const char* name;
        bool canUpgrade;
        int32_t gold;
        const char* tip;
    };
    for (const Case c : {Case{"below the tech level", false, 1000000, "Needs a higher tech level"},
                         Case{"too little gold", true, 0, "Not enough gold"}}) {
        SCOPED_TRACE(c.name);
        InputKit k;
        // The tip texts are registered before the load, under the keys the refusals look up. The
        // later comparison is made against these texts.
        k.kit.panels.SetTexts(
            {{"Battle_Need_Tech_Level", "Needs a higher tech level"}, {"Battle_Need_Gold", "Not enough gold"}});
        GiveTheFirstCardAnUpgrade(k.kit);
        ASSERT_TRUE(k.Load());
        k.Own().Pause(true);
        const table::TowerDefine* row = k.kit.config->GetTowerByid(kUpgradingCard);
        ASSERT_NE(row, nullptr);
        Tower tower(k.Own().Units(), *row, true, false, 1);
        tower.Prop->CanUpgrade = c.canUpgrade;
        k.Own().Gold(Fix64(c.gold));
        BattleController& screen = k.kit.Screen();
        screen.SelectTower(&tower);
        screen.OnClickUpgrade();
        EXPECT_EQ(testsupport::RootRedTips(), (std::vector<std::string>{c.tip}));
        EXPECT_TRUE(k.Recorded().empty());
        EXPECT_TRUE(screen.FunctionTower->activeSelf()) << "a refusal keeps the panel";
    }
}

TEST(BattleInput, APlannedRouteBlocksTheDoubleTapAndTheHeroAnswersOnlyOnItsRoadSign) {
    InputKit k;
    k.kit.panels.SetTexts({{"Battle_Walk_Hero", "Confirm or cancel the walk first"}});
    ASSERT_TRUE(k.Load());
    double now = 10;
    k.input->RealTime = [&] { return now; };
    auto a = k.SampleTower();
    auto b = k.SampleTower();
    k.Put("Tower", a.get(), 30);
    k.Put("Tower", b.get(), 31);
    // The first tap selects and remembers its point; with a route planned, the next tap near it
    // only deselects: the routine ends before it counts.
    k.Tap();
    ASSERT_EQ(k.input->CurrentState(), InputState::SelectTower);
    // The time stored by the first tap is the evidence later on: if the second tap had reached the
    // counting part, lastTapTime would have moved on to the new time.
    const double armed = k.input->lastTapTime;
    k.input->PlannedRoute = {{3, 4}};
    now += 1;
    k.Tap();
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_EQ(k.input->lastTapUnit, nullptr);
    EXPECT_EQ(k.input->lastTapTime, armed);

    // Off its road sign the main hero is passed over with the plain hint, and the tower behind
    // it is picked; on the sign it answers.
    const engine::Vector2 at{200, 200};
    auto behind = k.SampleTower();
    k.Put("Hero", k.Own().Hero, 20, at);
    k.Put("Tower", behind.get(), 30, at);
    EXPECT_EQ(k.input->GetTouchUnit(at), behind.get());
    EXPECT_EQ(testsupport::NormalTipsOf(*k.kit.tips), (std::vector<std::string>{"Confirm or cancel the walk first"}));
    EXPECT_TRUE(testsupport::RootRedTips().empty());
    // This second hero collider stands at 10, in front of the other two, and is marked as the road
    // sign. The hero is returned and the number of hints stays at one, so no hint is given on the
    // sign.
    k.Put("Hero", k.Own().Hero, 10, at)->GetComponent<BattleUnitCollider>()->roadSign = true;
    EXPECT_EQ(k.input->GetTouchUnit(at), k.Own().Hero);
    EXPECT_EQ(testsupport::NormalTipsOf(*k.kit.tips).size(), 1u);
    // Without a route the hero answers anywhere.
    k.input->PlannedRoute.clear();
    // back() is the collider added last, the road sign one. With its mark removed and no route
    // planned, the nearest hero collider counts like any other.
    k.colliders.back()->GetComponent<BattleUnitCollider>()->roadSign = false;
    EXPECT_EQ(k.input->GetTouchUnit(at), k.Own().Hero);
}

// The result depends on who hears of a tap first. On the first tap the Normal state acts before
// the routine, which then sees SelectTower. Entering Normal again subscribes it anew, behind the
// routine, so the next tap is still seen as Normal. The log lines show which order applied.
TEST(BattleInput, TheFirstNormalSeesASelectingTapAsTheSelectionAndAReenteredOneAsNormal) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    double now = 10;
    k.input->RealTime = [&] { return now; };
    auto tower = k.SampleTower();
    k.Put("Tower", tower.get(), 30);
    base::LogCapture log;
    k.Tap();
    EXPECT_TRUE(log.Contains("tap SelectTower"));
    EXPECT_FALSE(log.Contains("tap Normal"));
    k.Tap({10, 10});  // deselects: Normal entered again
    ASSERT_EQ(k.input->CurrentState(), InputState::Normal);
    // The capture still holds the lines of the first two taps. Without clearing it, the check for
    // the absence of SelectTower would find the earlier line.
    log.Clear();
    const engine::Vector3 remembered = k.input->lastTapPos;
    now += 1;
    k.Tap();
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
    EXPECT_TRUE(log.Contains("tap Normal"));
    EXPECT_FALSE(log.Contains("tap SelectTower"));
    // Seen as Normal, the tap never reached the routine's window.
    EXPECT_EQ(k.input->lastTapPos, remembered);
    EXPECT_EQ(k.input->lastTapUnit, nullptr);
}

// Two fingers start 200 apart and only the second one moves. The pinch widens the gap to 400; the
// twist lifts the second finger by 120, which turns the line between them by about 31 degrees.
// Each gesture is played locked and free on a fresh battle.
TEST(BattleInput, ALockedCameraIgnoresPinchesAndTwistsThatAFreeOneFollows) {
    struct Case {
        const char* name;
        engine::Vector2 second;  // where the second finger ends
    };
    const engine::Vector2 left{300, 300}, right{500, 300};
    for (const Case c : {Case{"pinch", {700, 300}}, Case{"twist", {500, 420}}}) {
        for (const bool locked : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (locked ? " locked" : " free"));
            InputKit k;
            ASSERT_TRUE(k.Load());
            RtsCamera& camera = *k.input->rtsCamera;
            // Past the loading's opening zoom, which the pinned limits held; then free limits.
            k.kit.panels.StepSeconds(3.0);
            // Smoothing is off and the limits are wide, so a free gesture shows in the camera at
            // once and is not held back by a limit. The starting distance and rotation are read
            // after these settings.
            camera.Smoothing = false;
            camera.MinDistance = 10;
            camera.MaxDistance = 80;
            camera.MinRotaion = -90;
            camera.MaxRotation = 90;
            k.input->CanControlCamera = !locked;
            const float distance = camera.Distance;
            const float rotation = camera.Rotation;
            engine::Touches::Down(left, 0);
            engine::Touches::Down(right, 1);
            k.Frame();
            for (int i = 1; i <= 5; ++i) {
                // The path is split into five equal parts with a frame after each. In the pinch
                // the finger passes 540, 580, 620 and 660 before it reaches 700.
                engine::Touches::Move(right + (c.second - right) * (static_cast<float>(i) / 5), 1);
                k.Frame();
            }
            // A change in either value counts as movement, because the twist also widens the gap a
            // little, from 200 to about 233.
            const bool moved = camera.Distance != distance || camera.Rotation != rotation;
            EXPECT_EQ(moved, !locked);
            engine::Touches::Up(c.second, 1);
            engine::Touches::Up(left, 0);
            k.Frame();
        }
    }
}

TEST(BattleInput, LeavingATowerOrGodTowerSelectionHidesItsPanelAndItsRange) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    k.input->RealTime = [] { return 600.0; };  // past the double-tap window: no cycling here
    BattleController& screen = k.kit.Screen();
    ASSERT_FALSE(k.kit.config->GodTower.empty());
    auto tower = k.SampleTower();
    GodTower god(k.Own().Units(), k.kit.config->GodTower.front(), true);
    struct Case {
        const char* name;
        Unit* unit;
        InputState selected;
        engine::GameObject* panel;
    };
    for (const Case c : {Case{"tower", tower.get(), InputState::SelectTower, screen.FunctionTower.get()},
                         Case{"god tower", &god, InputState::SelectGodTower, screen.FunctionGodTower.get()}}) {
        SCOPED_TRACE(c.name);
        ShownUnit shown(*c.unit);
        engine::GameObject* collider = k.Put("Tower", c.unit, 30);
        k.Tap();
        ASSERT_EQ(k.input->CurrentState(), c.selected);
        EXPECT_TRUE(c.panel->activeSelf());
        EXPECT_TRUE(shown.range->activeSelf());
        k.Tap({10, 10});
        EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
        EXPECT_FALSE(c.panel->activeSelf());
        EXPECT_FALSE(shown.range->activeSelf());
        EXPECT_TRUE(screen.ui_visible);
        // Both rows tap the same point. The first collider is switched off so that it cannot be
        // picked in place of the second unit.
        collider->SetActive(false);
    }
    EXPECT_TRUE(k.Recorded().empty());
}

// The state stays Replay all the time, so the selection cannot be read from CurrentState. It is
// kept in the replay state's selectUnit, which the test fetches by type and compares after each
// tap.
TEST(BattleInput, InAReplayAFirstTapSelectsAndTheNextDeselectsWhateverItHitsRecordingNothing) {
    InputKit k;
    ASSERT_TRUE(k.Load(true));
    BattleController& screen = k.kit.Screen();
    BattleInfoPage& page = *screen.m_battle_info_page;
    auto* replay = k.input->Fsm()->GetState<ReplayState>(static_cast<int32_t>(InputState::Replay));
    ASSERT_NE(replay, nullptr);
    auto tower = k.SampleTower();
    GodTower god(k.Own().Units(), k.kit.config->GodTower.front(), true);
    Monster monster(k.Own().Units(), k.kit.config->Monster.front(), "", Fix64::Zero, Fix64::Zero);
    struct Case {
        const char* name;
        Unit* unit;
        const char* layer;
        engine::GameObject* panel;  // none for the monster, whose info page shows
    };
    for (const Case c : {Case{"tower", tower.get(), "Tower", screen.FunctionTower.get()},
                         Case{"god tower", &god, "Tower", screen.FunctionGodTower.get()},
                         Case{"hero", k.Own().Hero, "Hero", screen.FunctionHero.get()},
                         Case{"monster", &monster, "Monster", nullptr}}) {
        SCOPED_TRACE(c.name);
        // The helper lives for one pass of the loop, so each unit gets its former view back before
        // the next one is tested.
        ShownUnit shown(*c.unit);
        engine::GameObject* collider = k.Put(c.layer, c.unit, 30);
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), InputState::Replay);
        EXPECT_EQ(replay->selectUnit, c.unit);
        if (c.panel) {
            EXPECT_TRUE(c.panel->activeSelf());
            EXPECT_TRUE(shown.range->activeSelf());
        } else {
            EXPECT_TRUE(page.gameObject()->activeSelf());
            EXPECT_EQ(page.subject, BattleInfoPage::Subject::Enemy);
        }
        if (c.unit == k.Own().Hero) {
            EXPECT_FALSE(screen.MoveConfirm->gameObject()->activeSelf()) << "no move in a replay";
        }
        // The second tap deselects wherever it lands, here on the same unit.
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), InputState::Replay);
        EXPECT_EQ(replay->selectUnit, nullptr);
        if (c.panel) {
            EXPECT_FALSE(c.panel->activeSelf());
        }
        // The range is checked for the monster as well, for which it merely has to be hidden after
        // the second tap.
        EXPECT_FALSE(shown.range->activeSelf());
        EXPECT_FALSE(page.gameObject()->activeSelf());
        EXPECT_TRUE(screen.ui_visible);
        collider->SetActive(false);
    }
    EXPECT_TRUE(k.Recorded().empty());
}

TEST(BattleInput, ATowerOrDungeonCardInHandHidesTheInfoPage) {
    for (const bool dungeonCard : {false, true}) {
        SCOPED_TRACE(dungeonCard ? "dungeon card" : "tower card");
        InputKit k;
        ASSERT_TRUE(k.Load());
        BattleController& screen = k.kit.Screen();
        auto tower = k.SampleTower();
        screen.curUnit = tower.get();
        screen.OnClickTowerInfo();
        // The page must be open before the card is taken, otherwise finding it hidden afterwards
        // would prove nothing.
        ASSERT_TRUE(screen.m_battle_info_page->gameObject()->activeSelf());
        if (dungeonCard)
            k.input->SelectDungenCard(std::any(7));
        else
            k.input->SelectTowerIcon(10101);
        EXPECT_FALSE(screen.m_battle_info_page->gameObject()->activeSelf());
    }
}

// A drag needs three things together: the battle's own main hero, a hero that can move, and a map
// that does not replace heroes. Each refused row lacks exactly one of them. Selecting by a tap
// must work in all four rows.
TEST(BattleInput, TouchingAHeroDragsItOnlyForTheOwnMovableMainHeroOffHeroReplacingMaps) {
    struct Case {
        const char* name;
        const char* setup;
        bool mainHero;
        bool moveable;
        bool drags;
    };
    for (const Case c : {Case{"own movable main hero", "campaign-1011", true, true, true},
                         Case{"a main hero that cannot move", "campaign-1011", true, false, false},
                         Case{"another hero", "campaign-1011", false, true, false},
                         Case{"a hero-replacing map", "campaign-1041", true, true, false}}) {
        SCOPED_TRACE(c.name);
        InputKit k;
        ASSERT_TRUE(k.Load(false, c.setup));
        k.input->RealTime = [] { return 600.0; };
        Hero* main = k.Own().Hero;
        ASSERT_NE(main, nullptr);
        const ::Map& map = *k.Own().Map->Logical();
        // This confirms that the setups are of the kind the rows claim: of the two levels used,
        // campaign-1041 is the one that replaces heroes.
        ASSERT_EQ(map.mapInfo->IsReplaceHero(k.Own().Config()), std::string_view(c.setup) == "campaign-1041");
        std::unique_ptr<Hero> other;
        // The other hero is made from the same definition as the main one, so what sets it apart
        // is that it is not the object in the battle's Hero.
        if (!c.mainHero) other = std::make_unique<Hero>(k.Own().Units(), *main->Prop->HeroDefine);
        Hero* hero = c.mainHero ? main : other.get();
        hero->Prop->Moveable = c.moveable;
        k.Put("Hero", hero, 30);
        // Normal: the touch start drags, and the lift (a tap) selects the hero either way.
        engine::Touches::Down(kTouchPoint);
        k.Frame();
        EXPECT_EQ(k.input->CurrentState() == InputState::DragHero, c.drags);
        engine::Touches::Up(kTouchPoint);
        k.Frame();
        ASSERT_EQ(k.input->CurrentState(), InputState::SelectHero);
        EXPECT_TRUE(k.kit.Screen().FunctionHero->activeSelf());
        EXPECT_FALSE(k.kit.Screen().ui_visible);
        // Selected: a touch on a hero drags again under the same conditions.
        engine::Touches::Down(kTouchPoint);
        k.Frame();
        EXPECT_EQ(k.input->CurrentState() == InputState::DragHero, c.drags);
        // The touch is cancelled instead of lifted, so it ends without counting as a tap.
        engine::Touches::Cancel();
        k.Frame();
    }
}

// A tap on an empty point leaves the hero unless a route is waiting. The planned row keeps the
// state, the panel and the route, so a stray tap cannot throw the plan away.
TEST(BattleInput, ASelectedHeroIsLeftByATapUnlessItsPlannedRouteWaits) {
    struct Case {
        const char* name;
        bool mainHero;
        bool planned;
        InputState after;
    };
    for (const Case c : {Case{"main hero, nothing planned", true, false, InputState::Normal},
                         Case{"main hero, a route planned", true, true, InputState::SelectHero},
                         Case{"another hero", false, false, InputState::Normal}}) {
        SCOPED_TRACE(c.name);
        InputKit k;
        ASSERT_TRUE(k.Load());
        k.input->RealTime = [] { return 600.0; };
        BattleController& screen = k.kit.Screen();
        std::unique_ptr<Hero> other;
        if (!c.mainHero) other = std::make_unique<Hero>(k.Own().Units(), *k.Own().Hero->Prop->HeroDefine);
        Hero* hero = c.mainHero ? k.Own().Hero : other.get();
        k.Put("Hero", hero, 30);
        k.Tap();
        ASSERT_EQ(k.input->CurrentState(), InputState::SelectHero);
        EXPECT_TRUE(screen.FunctionHero->activeSelf());
        EXPECT_EQ(screen.MoveConfirm->gameObject()->activeSelf(), c.mainHero);
        // The route is set after the hero has been selected, so selecting happens under the same
        // conditions in every row.
        if (c.planned) k.input->PlannedRoute = {{3, 4}};
        k.Tap({10, 10});
        EXPECT_EQ(k.input->CurrentState(), c.after);
        EXPECT_EQ(screen.FunctionHero->activeSelf(), c.after == InputState::SelectHero);
        EXPECT_EQ(screen.ui_visible, c.after == InputState::Normal);
        EXPECT_EQ(k.input->PlannedRoute.empty(), !c.planned) << "only the buttons drop a waiting route";
        EXPECT_TRUE(k.Recorded().empty());
    }
}

TEST(BattleInput, ADoorMapWaitingForItsDoorHidesTheHeroTheDoorAndTheRoadsFirstBrushesAndShowsTheMovePrompt) {
    InputKit k;
    // Played by hand: the automatic player of a test battle would place the door itself.
    ASSERT_TRUE(k.Load(false, "campaign-1031", [](BattleInfo& info) { info.IsTest = false; }));
    Battle& own = k.Own();
    own.Pause(true);
    const ::Map& map = *own.Map->Logical();
    ASSERT_TRUE(map.mapInfo->IsPlaceDoor(own.Config()));
    ASSERT_FALSE(own.BattleInfo->BattleRecord->HasPlaceDoor());
    const std::vector<BattleGrid> doors = map.GetAllPlaceDoorPos();
    ASSERT_FALSE(doors.empty());

    // The sample art has no door model, brush objects or move prompt, and the road waits for the
    // door: the test gives the map a door, a road of one cell with a brush object and the effect
    // pool the prompt, then binds the input again as the loading does.
    engine::Transform* mapRoot = k.kit.Scene().BattleGo->transform();
    engine::Transform* found = mapRoot->FindDeep("door");
    // A door already present in the map is used, and one is made only if the search finds none.
    // Either way it ends up under the map's root, where the input can find it.
    engine::GameObject* door = found ? found->gameObject() : engine::GameObject::Create("door");
    if (!found) door->transform()->SetParent(mapRoot, false);
    door->SetActive(true);
    door->transform()->SetLocalPosition(
        engine::Vector3(static_cast<float>(doors.front().x), 0, static_cast<float>(doors.front().y)));
    struct Shown : IMapSceneObject {
        bool active = true;
        void SetActive(bool a) override { active = a; }
    } grass;
    ::Map& road = *own.Map->Logical();
    // The road is replaced by a single cell just for the binding below and restored right after
    // it, so the battle later runs with its real road.
    const std::vector<BattleGrid> before = road.Path;
    road.Path = {doors.back()};
    // The brush is attached to the cell the temporary road consists of, which makes it one of the
    // road's first brushes and therefore one that must be hidden.
    MapGridInfo* first = map.mapInfo->GetCell(doors.back().x, doors.back().y);
    ASSERT_NE(first, nullptr);
    auto brush = std::make_shared<BrushInfo>();
    brush->obj = &grass;
    first->BrushObjInfoList.push_back(brush);
    engine::GameObject* prompt = engine::GameObject::Create("arrange");
    for (const char* part : {"gow1", "gow2", "moveprompt1", "moveprompt2"})
        engine::GameObject::Create(part)->transform()->SetParent(prompt->transform(), false);
    prompt->SetActive(false);
    engine::SpawnPool& effects = *k.kit.Scene().EffectPool;
    effects.CreatePrefabPool(std::make_unique<engine::PrefabPool>(prompt));
    ShownUnit hero(*own.Hero);
    // Init is called again because the first binding took place before the door, the brush, the
    // prompt and the hero's view existed. All of them must be in place before this line.
    k.input->Init(&own);
    road.Path = before;

    EXPECT_FALSE(hero.view->gameObject()->activeSelf());
    EXPECT_FALSE(door->activeSelf());
    EXPECT_FALSE(grass.active);
    engine::Transform* arrange = door->transform()->Find("arrange");
    ASSERT_NE(arrange, nullptr);
    EXPECT_TRUE(effects.IsSpawned(arrange));
    EXPECT_EQ(arrange->localPosition(), engine::Vector3());
    // The prompt has four parts, all active when created. Collecting the names of those still
    // active shows that exactly one was left on.
    std::vector<std::string> shown;
    for (int32_t i = 0; i < arrange->childCount(); ++i)
        if (arrange->GetChild(i)->gameObject()->activeSelf()) shown.push_back(arrange->GetChild(i)->name());
    EXPECT_EQ(shown, (std::vector<std::string>{"moveprompt1"}));

    // The door confirmed: the prompt goes back to the pool, and the hero shows again two seconds
    // after the door stands.
    k.kit.Screen().OnClickDoorConfirm();
    EXPECT_FALSE(effects.IsSpawned(arrange));
    own.Pause(false);
    // Three seconds go past the two after which the hero returns, and the battle must be unpaused
    // first for the recorded door to be carried out.
    k.kit.panels.StepSeconds(3.0);
    EXPECT_TRUE(own.BattleInfo->BattleRecord->HasPlaceDoor());
    EXPECT_TRUE(hero.view->gameObject()->activeSelf());
    // The brush holds a pointer to grass, a local of this test, while the cell belongs to the map,
    // which lives longer. It is removed before grass goes out of scope.
    std::erase(first->BrushObjInfoList, brush);
}

}  // namespace
