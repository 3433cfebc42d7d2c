// The battle input on a loaded sample battle: its machine, the cards' states and their refused
// drags, picking by rays against unit colliders, the double tap, and the screen's function panels
// and commands, whose only way into the battle is the input log.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/run/BattleRun.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/view/BattleScreenKit.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/RtsCamera.h"
#include "config/Config.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Touch.h"
#include "engine/Transform.h"

namespace {

using testsupport::BattleScreenKit;

// Drives a loaded sample battle through simulated touches, card choices and screen buttons, then
// checks the input's state, the recorded inputs and the battle's state hash. InputKit loads the
// battle, aims the camera and offers touch, collider and log helpers; a test must load it before
// using the others. Touches pass through the engine's touch queue and are handled when a frame is
// stepped, while button handlers are called directly. Many tests pause the battle first, so that a
// changed hash or frame number can be put down to the command under test. The last test feeds a
// recorded log into a second run and expects the same state.
const engine::Vector2 kTouchPoint{400, 300};

// Holds one loaded battle with the input found in its scene. The input pointer is borrowed from
// the scene, and is null until Load succeeds.
struct InputKit {
    BattleScreenKit kit;
    BattleInput* input = nullptr;

    // Returns false when the battle, the input, its state machine or its camera is missing, so
    // tests assert on the result before going on.
    bool Load(bool replay = false) {
        auto info = kit.Setup("campaign-1011");
        // Must be set before the load, because the input picks its starting state from it.
        info->IsReplay = replay;
        if (!kit.Load(info)) return false;
        input = kit.Scene().RootGo->GetComponent<BattleInput>();
        if (!input || !input->Fsm() || !input->gameCamera) return false;
        // High over the map looking down, so that every tap meets the ground plane.
        input->gameCamera->transform()->SetPosition(engine::Vector3(10, 40, 10));
        input->gameCamera->transform()->SetEulerAngles(engine::Vector3(90, 0, 0));
        return true;
    }
    Battle& Own() { return kit.Own(); }
    void Frame(int32_t n = 1) { kit.panels.Step(n); }
    // The finger goes down in one frame and up in the next, so the input sees the press and the
    // release separately.
    void Touch(engine::Vector2 at = kTouchPoint) {
        engine::Touches::Down(at);
        Frame();
        engine::Touches::Up(at);
        Frame();
    }
    // Press and release both fall before a single frame, unlike Touch, which gives each its own.
    void Tap(engine::Vector2 at = kTouchPoint) {
        engine::Touches::Down(at);
        engine::Touches::Up(at);
        Frame();
    }
    // A unit's collider on a layer, on the ray through the point at that distance.
    engine::GameObject* Put(const char* layer, Unit* unit, float distance, engine::Vector2 at = kTouchPoint) {
        // Built from the camera's own ray, so the collider lies under the given screen point
        // whatever the distance. Units put at different distances on one point are stacked behind
        // each other.
        const engine::Ray ray = input->gameCamera->ScreenPointToRay(engine::Vector3(at.x, at.y, 0));
        engine::GameObject* go = engine::GameObject::Create(std::string("collider-") + layer);
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        go->transform()->SetPosition(ray.GetPoint(distance));
        go->AddComponent<engine::BoxCollider>();
        // The unit is only pointed to, not owned. It may be null, which the picking test uses for
        // the main hero.
        go->AddComponent<BattleUnitCollider>()->unit = unit;
        colliders.push_back(go);
        return go;
    }
    // The tower is built against the battle's units but belongs to the caller. Tests declare it
    // after the kit, so it is destroyed while the battle still exists.
    std::unique_ptr<Tower> SampleTower(int32_t id = 10101) {
        const table::TowerDefine* row = kit.config->GetTowerByid(id);
        EXPECT_NE(row, nullptr);
        return std::make_unique<Tower>(Own().Units(), *row, true, false, 1);
    }
    // Joins the inputs already filed under a frame with those still waiting in CurInput, the
    // waiting ones last. That lets back() give the newest input whether or not a step has filed it
    // yet.
    std::vector<BattleRecord::Input> Recorded() {
        std::vector<BattleRecord::Input> all;
        const BattleRecord& record = *Own().BattleInfo->BattleRecord;
        for (const auto& [frame, inputs] : record.Inputs) all.insert(all.end(), inputs.begin(), inputs.end());
        if (record.CurInput) all.insert(all.end(), record.CurInput->begin(), record.CurInput->end());
        return all;
    }
    // Runs before the kit member is torn down, so the colliders go while the scene is still there.
    ~InputKit() {
        for (engine::GameObject* go : colliders) engine::Object::DestroyImmediate(go);
    }
    std::vector<engine::GameObject*> colliders;
};

TEST(BattleInput, AReplayStartsInReplayAndEveryOtherBattleInNormalWithTheSkillAndItemDragsRated) {
    for (const bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        InputKit k;
        ASSERT_TRUE(k.Load(replay));
        EXPECT_EQ(k.input->CurrentState(), replay ? InputState::Replay : InputState::Normal);
        ASSERT_NE(k.Own().InputHandler.lock(), nullptr);
        // The battle's weak handler and the input itself are both asked, and must agree that a
        // replay is never idle.
        EXPECT_EQ(k.Own().InputHandler.lock()->IsIdle(), !replay);
        EXPECT_EQ(k.input->IsIdle(), !replay);
        EXPECT_EQ(k.input->CanControl(), !replay);
        // A second rate for a rated state is refused: both drags have theirs.
        for (InputState rated : {InputState::DragSkill, InputState::DragProp})
            EXPECT_ANY_THROW(k.input->Fsm()->Configure(
                std::vector<StateMachine::UpdateRate>{{static_cast<int32_t>(rated), Fix64::One, Fix64::Zero}}));
    }
}

TEST(BattleInput, CardsEnterTheirStatesAndARefusedDragReturnsToNormalOrKeepsTheCard) {
    // The chosen state is expected right after the choice, and afterTouch once a finger has gone
    // down and up on the ground.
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
        {"door icon", [](BattleInput& in) { in.ChangeState(InputState::SelectDoorIcon); }, InputState::SelectDoorIcon,
         InputState::SelectDoorIcon},
        // A card without a known definition has no ghost: nothing changes.
        {"unknown tower card", [](BattleInput& in) { in.SelectTowerIcon(999999); }, InputState::Normal,
         InputState::Normal},
        {"unknown god-tower card", [](BattleInput& in) { in.SelectGodTowerIcon(999999); }, InputState::Normal,
         InputState::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputKit k;
        ASSERT_TRUE(k.Load());
        const uint64_t hash = k.Own().StateHash();
        c.choose(*k.input);
        EXPECT_EQ(k.input->CurrentState(), c.chosen);
        // Idle means Normal here: a card that was refused leaves the input idle, a chosen one does
        // not.
        EXPECT_EQ(k.input->IsIdle(), c.chosen == InputState::Normal);
        k.Own().Pause(true);
        // Pausing itself changes the synced state, so the reference hash is taken after it. The
        // touch must then leave both the hash and the input log alone.
        const uint64_t paused = k.Own().StateHash();
        k.Touch();
        EXPECT_EQ(k.input->CurrentState(), c.afterTouch);
        EXPECT_TRUE(k.Recorded().empty());
        EXPECT_EQ(k.Own().StateHash(), paused);
        (void)hash;
    }
}

TEST(BattleInput, ATowerCardOrSkillChosenTwiceRunsItsExitAndEntryAgain) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    std::vector<int32_t> changes;
    // Records each state the machine enters, including a state entered again from itself.
    auto sub = k.input->Fsm()->OnStateChanged.Subscribe([&](int32_t s) { changes.push_back(s); });
    k.input->SelectTowerIcon(10101);
    k.input->SelectTowerIcon(10101);
    k.input->SelectSkill(nullptr);
    k.input->SelectSkill(nullptr);
    // The god-tower card and the item are guarded changes: a second choice changes nothing.
    k.input->SelectProp(3);
    k.input->SelectProp(3);
    const auto v = [](InputState s) { return static_cast<int32_t>(s); };
    // Six choices give five entries: the tower card and the skill appear twice each, the item
    // once.
    EXPECT_EQ(changes, (std::vector<int32_t>{v(InputState::SelectTowerIcon), v(InputState::SelectTowerIcon),
                                             v(InputState::SelectSkillIcon), v(InputState::SelectSkillIcon),
                                             v(InputState::SelectProp)}));
}

TEST(BattleInput, PickingPrefersAMonsterOverATowerAndSkipsSummonsAndUnitsOutOfPlay) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    auto tower = k.SampleTower();
    auto summon = k.SampleTower();
    // The tag alone sets this tower apart from the other, since both are built from the same row.
    summon->Tags.AddTags({static_cast<int32_t>(table::Tag::Summon)});
    const table::MonsterDefine& row = k.kit.config->Monster.front();
    Monster monster(k.Own().Units(), row, "", Fix64::Zero, Fix64::Zero);

    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), nullptr);
    k.Put("Tower", summon.get(), 20);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), nullptr);
    // The summon at distance 20 lies in front of this tower at 30, so picking has to look past the
    // nearest hit instead of stopping there.
    k.Put("Tower", tower.get(), 30);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), tower.get());
    // Behind the tower, and still first.
    k.Put("Monster", &monster, 40);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), &monster);
    // The monster's collider stays where it is; the tag takes it out of the choice and the tower
    // behind it in rank comes back.
    monster.Tags.AddTags({static_cast<int32_t>(table::Tag::OutOfHand)});
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), tower.get());
    // A hero collider without a unit is the side's main hero.
    k.Put("Hero", nullptr, 50);
    EXPECT_EQ(k.input->GetTouchUnit(kTouchPoint), k.Own().Hero);
    // Elsewhere nothing is under the finger.
    EXPECT_EQ(k.input->GetTouchUnit({10, 10}), nullptr);
}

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
    // Nothing lies under this point, and the tap still closes the panel and clears the selection.
    k.Tap({10, 10});
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);
    EXPECT_FALSE(k.kit.Screen().FunctionTower->activeSelf());
    EXPECT_TRUE(k.Recorded().empty());
}

TEST(BattleInput, ADoubleTapCyclesStackedTowersOnlyWithinTheWindowAndNearTheRememberedPoint) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    // The test moves this clock by hand, so the time between taps does not depend on how fast the
    // test runs.
    double now = 10;
    k.input->RealTime = [&] { return now; };
    auto a = k.SampleTower();
    auto b = k.SampleTower();
    k.Put("Tower", a.get(), 30);
    // One unit of distance behind the first on the same ray, so both towers are under the finger
    // and can be cycled.
    k.Put("Tower", b.get(), 31);
    // The first Normal subscribed before the routine, which sees the tap already selected; the
    // first counted tap only remembers its ground point.
    k.Tap();
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
    EXPECT_EQ(k.input->lastTapUnit, nullptr);
    // The second deselects, then at the frame's end picks one of the two; later taps alternate.
    std::vector<Unit*> picked;
    for (int i = 0; i < 4; ++i) {
        // One second between taps stays well inside the window.
        now += 1;
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), InputState::SelectTower);
        picked.push_back(k.input->lastTapUnit);
    }
    EXPECT_NE(picked[0], nullptr);
    // With two towers in the stack, cycling means that no pick repeats the one before it.
    for (size_t i = 1; i < picked.size(); ++i) EXPECT_NE(picked[i], picked[i - 1]);

    struct Case {
        float offset;
        bool cycles;
    };
    // The two offsets bracket the allowed distance: 2.4 from the remembered point still cycles and
    // 2.6 does not.
    for (const Case c : {Case{2.4f, true}, Case{2.6f, false}}) {
        SCOPED_TRACE(c.offset);
        // This is the ground point that a tap at kTouchPoint remembers, worked out the same way
        // from the camera's ray.
        const engine::Vector3 ground = k.input->GetIntersectionPoint(
            k.input->gameCamera->ScreenPointToRay(engine::Vector3(kTouchPoint.x, kTouchPoint.y, 0)));
        // Shifts the remembered point instead of the finger, so the tap still lands on the same
        // two towers and only the distance differs.
        k.input->lastTapPos = ground + engine::Vector3(c.offset, 0, 0);
        Unit* before = k.input->lastTapUnit;
        now += 1;
        k.Tap();
        EXPECT_EQ(k.input->CurrentState(), c.cycles ? InputState::SelectTower : InputState::Normal);
        EXPECT_EQ(k.input->lastTapUnit != before, c.cycles);
        if (!c.cycles) {
            // A tap that is too far off becomes the new remembered point, so the next one is
            // measured from here.
            EXPECT_LT((k.input->lastTapPos - ground).magnitude(), 0.01f);
        }
        if (k.input->CurrentState() == InputState::Normal) k.Tap();  // select again for the next case
        if (k.input->CurrentState() == InputState::Normal) k.Tap();
    }
    // Beyond 500 s a tap only re-arms the timer.
    k.input->ChangeState(InputState::Normal);
    k.Tap();
    // One second past the limit. The finger has not moved, so time alone prevents the cycling.
    now += 501;
    Unit* before = k.input->lastTapUnit;
    k.Tap();
    EXPECT_EQ(k.input->lastTapUnit, before);
    EXPECT_DOUBLE_EQ(k.input->lastTapTime, now);
}

TEST(BattleInput, TheTestStateRefusesAHeroWithARedTip) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    std::vector<std::pair<std::string, bool>> tips;
    // Catches the tips instead of showing them, together with the flag that asks for red.
    k.input->ShowTip = [&](const std::string& text, bool red) { tips.emplace_back(text, red); };
    auto tower = k.SampleTower();
    ASSERT_TRUE(k.input->ChangeState(InputState::SelectUnit));
    // The hero and the tower stand under different screen points, so each of the two taps meets
    // just one of them.
    k.Put("Hero", k.Own().Hero, 30, {200, 200});
    k.Put("Tower", tower.get(), 30);
    k.Tap({200, 200});
    // Checked before the second tap, so the single tip belongs to the hero.
    EXPECT_EQ(tips, (std::vector<std::pair<std::string, bool>>{{"不能选择英雄", true}}));
    k.Tap();
    EXPECT_EQ(k.kit.Screen().BattleTest->selectedUnit, tower.get());
    // Choosing a unit does not leave this state, so another can be picked straight away.
    EXPECT_EQ(k.input->CurrentState(), InputState::SelectUnit);
}

TEST(BattleInput, TheLockedCameraIgnoresTwistsButStillSpringsBackOnLift) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    RtsCamera& camera = *k.input->rtsCamera;
    const float middle = k.input->cameraRotate;
    k.input->CanControlCamera = false;
    // Starts 20 degrees off the middle, so that there is something to spring back from once the
    // finger lifts.
    camera.Rotation = middle + 20;
    const engine::Vector3 look = camera.LookAt;
    engine::Touches::Down(kTouchPoint);
    k.Frame();
    // Five moves of 40 pixels drag the finger 200 to the right, the point where it is lifted
    // below.
    for (int i = 1; i <= 5; ++i) {
        engine::Touches::Move(kTouchPoint + engine::Vector2(40.0f * i, 0));
        k.Frame();
    }
    EXPECT_EQ(camera.LookAt.x, look.x);
    engine::Touches::Up(kTouchPoint + engine::Vector2(200, 0));
    // One second of frames gives the rotation time to settle; the tolerance of 0.01 allows for an
    // approach that does not land exactly.
    k.kit.panels.StepSeconds(1.0);
    EXPECT_NEAR(camera.Rotation, middle, 0.01f);
}

TEST(BattleInput, TheFunctionPanelsShowWholeNumberPricesAndTheGodTowerSellValueRoundsHalvesToEven) {
    struct Case {
        int32_t cost, ratio;
        const char* text;
    };
    // The expected texts fit cost times ratio divided by 1000, with one decimal. 125 * 50 gives
    // 6.25, which goes to the even 6.2, while 135 * 50 gives 6.75 and goes up to 6.8. Rounding
    // halves up would turn the first into 6.3. Whole results carry no decimal: 120 * 50 shows as
    // 6.
    for (const Case c : {Case{125, 50, "6.2"}, Case{120, 50, "6"}, Case{135, 50, "6.8"}, Case{100, 40, "4"}})
        EXPECT_EQ(BattleController::GodTowerSellText(c.cost, c.ratio), c.text) << c.cost;

    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    auto tower = k.SampleTower();
    screen.SelectTower(tower.get());
    EXPECT_TRUE(screen.SellButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen.SellText->text().empty());
    // Nothing shows in a replay.
    k.Own().BattleInfo->IsReplay = true;
    // The flag is flipped on a battle already running, so the panel must be refreshed to take it
    // up.
    screen.RefreshTowerFunc();
    EXPECT_FALSE(screen.SellButton->gameObject()->activeSelf());
    EXPECT_FALSE(screen.UpgradeButton->gameObject()->activeSelf());
    k.Own().BattleInfo->IsReplay = false;
}

TEST(BattleInput, CommandsActOnlyThroughTheInputLogAndRefusalsRecordNothing) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    BattleController& screen = k.kit.Screen();
    std::vector<std::string> tips;
    screen.ShowTip = [&](const std::string& text, bool) { tips.push_back(text); };
    k.Own().Pause(true);
    // Frame and hash are taken after the pause, so the refused commands below have to leave them
    // exactly as they are.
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
    // The confirm moves the frame number on by two although the battle is paused.
    EXPECT_EQ(k.Own().Frame(), frame + 2);

    // A planned route is recorded from the view's copy in walking order.
    k.input->PlannedRoute = {{3, 4}, {3, 5}};
    const uint64_t planned = k.Own().StateHash();
    EXPECT_EQ(planned, k.Own().StateHash());
    screen.OnClickMoveConfirm();
    // An assert, because back() on an empty list is undefined.
    ASSERT_FALSE(k.Recorded().empty());
    EXPECT_EQ(k.Recorded().back().type, InputType::MoveHero);
    // The cells are flattened into x, y pairs, so (3, 4) and (3, 5) become four numbers. Their
    // order is the order of walking.
    EXPECT_EQ(k.Recorded().back().args, (std::vector<int32_t>{3, 4, 3, 5}));
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(k.input->CurrentState(), InputState::Normal);

    // A cancelled route leaves the battle as it was.
    k.input->PlannedRoute = {{1, 1}};
    const uint64_t beforeCancel = k.Own().StateHash();
    screen.OnClickMoveCancel();
    EXPECT_TRUE(k.input->PlannedRoute.empty());
    EXPECT_EQ(k.Own().StateHash(), beforeCancel);

    // The door confirm records without a step.
    engine::GameObject* door = engine::GameObject::Create("door");
    door->transform()->SetLocalPosition(engine::Vector3(5.5f, 0, 7.5f));
    k.input->Door = door;
    const int32_t doorFrame = k.Own().Frame();
    // Earlier confirms have already left inputs in the log, so the door is checked as exactly one
    // more.
    const size_t count = k.Recorded().size();
    screen.OnClickDoorConfirm();
    ASSERT_EQ(k.Recorded().size(), count + 1);
    EXPECT_EQ(k.Recorded().back().type, InputType::PlaceDoor);
    // Unlike a move, the door's input waits for the next ordinary step.
    EXPECT_EQ(k.Own().Frame(), doorFrame);
    EXPECT_FALSE(door->activeSelf());
    // Cleared before the object is destroyed, so the input is not left pointing at a dead door.
    k.input->Door = nullptr;
    engine::Object::DestroyImmediate(door);
}

}  // namespace

namespace {

TEST(BattleInput, ASkillPreviewDrawsFromItsOwnGeneratorAndLeavesTheBattleAsItWas) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Hero* hero = k.Own().Hero;
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(hero->ActiveSkills.empty());
    k.Own().Pause(true);
    const uint64_t hash = k.Own().StateHash();
    for (ActiveSkillBase* skill : hero->ActiveSkills) {
        // The skill is aimed from the hero's own ground position, its x and z.
        const auto first = k.input->FindTarget(*skill, FixVector2(hero->Prop->Pos().x, hero->Prop->Pos().z));
        // Seeded alike each time: the same answer twice.
        EXPECT_EQ(k.input->FindTarget(*skill, FixVector2(hero->Prop->Pos().x, hero->Prop->Pos().z)), first);
    }
    // A preview is not an input and leaves no record. If it drew from the battle's generator, a
    // replay of the log would miss that draw and run differently.
    EXPECT_EQ(k.Own().StateHash(), hash);
}

}  // namespace

namespace {

// The first direction the planner accepts from the route's end, or -1.
int32_t PlanSomeStep(BattleInput& input) {
    // Tries the four directions in order and stops at the first accepted one, which leaves that
    // step in the planned route. A caller that gets -1 has planned nothing.
    for (int32_t dir = 0; dir < 4; ++dir)
        if (input.PlanRouteStep(dir) == 1) return dir;
    return -1;
}

TEST(BattleInput, AHeroRouteIsPlannedOffTheBattleAndOnlyItsConfirmedMoveReachesIt) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    own.Pause(true);
    // A reference to the battle's live map, so the path sizes read later show its present state
    // and not a copy.
    const ::Map& map = *own.Map->Logical();
    const uint64_t hash = own.StateHash();
    const int32_t points = own.Hero->Prop->MovePoint();
    const size_t pathLength = map.Path.size();

    const int32_t first = PlanSomeStep(*k.input);
    ASSERT_GE(first, 0) << "no walkable cell beside the hero";
    ASSERT_EQ(k.input->PlannedRoute.size(), 1u);
    // The planned step has a price, but it is taken from the planner's own count; the hero's
    // points stay as they were.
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
    // Copied before the confirm, which empties the planned route.
    const BattleGrid cell = k.input->PlannedRoute.front();
    k.kit.Screen().OnClickMoveConfirm();
    const auto recorded = k.Recorded();
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.back().type, InputType::MoveHero);
    EXPECT_EQ(recorded.back().args, (std::vector<int32_t>{cell.x, cell.y}));
    // Only now do the hero's own points drop and the road grow, by the one confirmed cell.
    EXPECT_LT(own.Hero->Prop->MovePoint(), points);
    EXPECT_EQ(map.Path.size(), pathLength + 1);
}

}  // namespace

namespace {

TEST(BattleInput, AScriptedRunsInputsReplayThroughABattleRunToTheSameState) {
    InputKit k;
    ASSERT_TRUE(k.Load());
    Battle& own = k.Own();
    BattleController& screen = k.kit.Screen();
    // Lets some frames pass first, so the move is filed under a later frame than the start and the
    // replay has to match its timing too.
    k.Frame(5);
    // Refused commands, a planned and confirmed move, a paused confirm with nothing planned.
    screen.curUnit = nullptr;
    screen.OnClickUpgrade();
    screen.OnClickBuildSell();
    ASSERT_GE(PlanSomeStep(*k.input), 0);
    screen.OnClickMoveConfirm();
    k.Frame(20);
    own.Pause(true);
    // This confirm records nothing but still advances the paused battle. The replay has no trace
    // of it and must reach the same state by counting frames alone.
    screen.OnClickMoveConfirm();
    own.Pause(false);
    k.Frame(20);
    own.Pause(true);
    const BattleRecord::InputLog log = own.BattleInfo->BattleRecord->Inputs;
    // An input still waiting here would be absent from the copied log, and the replay would miss
    // it.
    ASSERT_FALSE(own.BattleInfo->BattleRecord->CurInput.has_value());
    ASSERT_FALSE(log.empty());
    bool moved = false;
    for (const auto& [f, inputs] : log)
        for (const auto& input : inputs) moved = moved || input.type == InputType::MoveHero;
    // Makes sure the log holds a real move; a replay of nothing but idle frames would prove
    // little.
    EXPECT_TRUE(moved);
    const int32_t frame = own.Frame();
    own.Pause(false);  // the pause is synced state; the replay runs unpaused
    const uint64_t hash = own.StateHash();

    BattleRun::SideSetup side;
    // A fresh setup of the same sample, so the replay starts from its own battle info and takes
    // over just the log and the map.
    side.Info = k.kit.Setup("campaign-1011");
    side.Info->IsReplay = true;
    side.Map = k.kit.Scene().OwnMap;
    side.Inputs = log;
    auto replay = BattleRun::Make(*k.kit.config, std::move(side));
    ASSERT_TRUE(replay.Ok()) << replay.Error();
    while ((*replay)->Frame() < frame && !(*replay)->IsOver()) (*replay)->Step();
    // The loop also ends when the battle is over, so this confirms that the replay got as far as
    // the live run.
    EXPECT_EQ((*replay)->Frame(), frame);
    EXPECT_EQ((*replay)->StateHash(), hash);
    // Unequal hashes alone say nothing about the cause, so the two state dumps are searched for
    // the first place where they part.
    if ((*replay)->StateHash() != hash) {
        std::string a = own.StateDump(), b = (*replay)->StateDump();
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        // Prints up to 400 characters from 200 before the difference: with i at 1000 the excerpt
        // starts at 800. Near the start it begins at 0, since the unsigned subtraction would wrap
        // around.
        ADD_FAILURE() << "live: " << a.substr(i > 200 ? i - 200 : 0, 400)
                      << "\nreplay: " << b.substr(i > 200 ? i - 200 : 0, 400);
    }
}

}  // namespace
