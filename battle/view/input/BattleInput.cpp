/*
 * Connects touch gestures and HUD card choices to the state machine of one battle side, and steers
 * the camera. Init drops what an earlier battle left, prepares the door and the samples, then
 * builds the machine and subscribes to taps. Card choices store what was chosen in a member before
 * asking for the state, so that its entry can read it. Swipes, pinches and twists go to the camera
 * while it may be controlled. Taps are queued and judged in LateUpdate, where a repeated tap picks
 * another of the stacked units.
 */
#include "battle/view/input/BattleInput.h"

#include <algorithm>
#include <cmath>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/UnitSkills.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Tower.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/BattleScene.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/MapView.h"
#include "battle/view/render/RtsCamera.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/gen/TableEnums.h"
#include "core/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace {

constexpr float kRayLength = 1000;
// Deliberately 500 seconds, not half a second: a second tap near the first cycles the stacked
// units however long the player waited.
constexpr double kDoubleTapWindow = 500.0;
// Measured in world units on the ground plane, not in screen pixels, so zooming the camera changes
// how far apart two taps may be on the screen.
constexpr float kDoubleTapDistance = 2.5f;

// A null unit counts as having no tag.
bool HasTag(const Unit* unit, table::Tag tag) { return unit && unit->Tags.HasTag(static_cast<int32_t>(tag)); }

// The ray may hit a child of the model, so the collider is looked for up the parent chain. Null
// means that the hit names no unit, which GetTouchUnit treats differently per layer.
Unit* UnitOf(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    if (!go) return nullptr;
    auto* collider = go->GetComponentInParent<BattleUnitCollider>();
    return collider ? collider->unit : nullptr;
}

bool RoadSignHit(const engine::RaycastHit& hit) {
    engine::GameObject* go = hit.gameObject();
    auto* collider = go ? go->GetComponentInParent<BattleUnitCollider>() : nullptr;
    return collider && collider->roadSign;
}

}  // namespace

// A value missing from the state table gives an empty name.
std::string_view InputStateName(InputState state) {
    for (const StateEnumValue& v : StateEnumTraits<InputState>::Values)
        if (v.value == static_cast<int32_t>(state)) return v.name;
    return {};
}

BattleInput::~BattleInput() { Release(); }

// Runs from Init, OnDestroy and the destructor, so it must stand being repeated: a second run
// finds no machine and empty lists.
void BattleInput::Release() {
    // The battle may have gone first: its slot expires with this object, never written here.
    m_idleView.reset();
    // Disposing of the machine can run the current state's exit, which reads this flag through
    // Releasing(). The machine is therefore disposed of while the flag is up and while m_fsm still
    // points to it.
    m_releasing = true;
    if (m_fsm) m_fsm->Dispose();
    m_releasing = false;
    m_fsm.reset();
    m_swipeHandlers.clear();
    m_tapHandler.Reset();
}

// Names that already have a number keep it, so repeated calls change nothing. With 8 to 31 all
// free, Ground gets 8, Hero 9, Tower 10 and Monster 11.
void BattleInput::DefineLayers() {
    for (const char* name : {"Ground", "Hero", "Tower", "Monster"}) {
        if (engine::LayerMask::NameToLayer(name) >= 0) continue;
        for (int32_t layer = 8; layer < 32; ++layer)
            if (engine::LayerMask::LayerToName(layer).empty()) {
                engine::LayerMask::Define(layer, name);
                break;
            }
    }
}

// May be called again for another battle. With a null battle it stops after the release: there is
// no machine, and the card entry points then return without doing anything.
void BattleInput::Init(Battle* own) {
    Release();
    // The release dropped the swipe handlers the enabling subscribed: the camera gets them back.
    if (isActiveAndEnabled()) SwipeEnable(true);
    DefineLayers();
    battle = own;
    if (!battle) return;
    if (BattleScene* scene = BattleScene::Latest().get()) {
        gameCamera = scene->GameCamera;
        mapView = scene->OwnView;
        rtsCamera = gameCamera ? gameCamera->GetComponent<RtsCamera>() : nullptr;
    }
    // The middle of the allowed range is the angle On_TouchUp springs back to: limits of 20 and 60
    // give 40.
    if (rtsCamera) cameraRotate = (rtsCamera->MinRotaion + rtsCamera->MaxRotation) * 0.5f;
    lastTapTime = -1;
    lastTapUnit = nullptr;
    lastTapPos = engine::Vector3();
    // These three need the battle bound above, and the machine is built after them because
    // entering its first state may already use what they prepare.
    SetUpDoor();
    InitSampleTower();
    InitBuildEffect();

    const StateArgs args{battle, this};
    const bool replay = battle->BattleInfo && battle->BattleInfo->IsReplay;
    m_fsm =
        StateMachine::CreateWithInitState(replay ? InputState::Replay : InputState::Normal, args, InputStateRegistry());
    // Raw 4096 against frames of 273: every 16th frame; the phase carries from one drag to the next.
    m_fsm->Configure(std::vector<StateMachine::UpdateRate>{
        {static_cast<int32_t>(InputState::DragSkill), Fix64::FromRaw(4096), Fix64::Zero},
        {static_cast<int32_t>(InputState::DragProp), Fix64::FromRaw(4096), Fix64::Zero}});
    // After the first state's handlers: a tap in the first Normal reaches the routine already
    // seen by that state.
    m_tapHandler = engine::Gestures::On_SimpleTap().Subscribe([this](const engine::Gesture& g) { On_SimpleTap(g); });
    m_idleView = std::make_shared<IdleView>(*this);
    battle->InputHandler = m_idleView;
}

// Without a machine the answer is Normal too, which is why IsIdle also checks that the machine
// exists.
InputState BattleInput::CurrentState() const {
    return m_fsm ? static_cast<InputState>(m_fsm->CurrentState()) : InputState::Normal;
}

bool BattleInput::ChangeState(InputState state) { return m_fsm && m_fsm->ChangeState(state); }

// The subscriptions are kept as a stack of sets, three handlers to a set. Two sets at once would
// send each swipe to the camera twice, and dropping one leaves the other working; with none left,
// a further drop does nothing.
void BattleInput::SwipeEnable(bool enable) {
    if (!enable) {
        if (!m_swipeHandlers.empty()) m_swipeHandlers.pop_back();
        return;
    }
    std::vector<engine::Subscription> handlers;
    handlers.push_back(engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { On_Swipe(g); }));
    handlers.push_back(
        engine::Gestures::On_SwipeStart().Subscribe([this](const engine::Gesture& g) { On_SwipeStart(g); }));
    handlers.push_back(engine::Gestures::On_SwipeEnd().Subscribe([this](const engine::Gesture& g) { On_SwipeEnd(g); }));
    m_swipeHandlers.push_back(std::move(handlers));
}

// Without a battle or its info the answer is true: control is denied for automatic play alone.
bool BattleInput::CanControl() const { return !(battle && battle->BattleInfo && battle->BattleInfo->IsAutoPlay()); }

// The id and the unit change together or not at all, so a failed lookup leaves the former sample
// chosen.
bool BattleInput::SetCurSampleTower(int32_t id) {
    const auto found = unitSampleMap.find(id);
    if (found == unitSampleMap.end() || !found->second) {
        BattleLog::LogError("no sample unit for the card " + std::to_string(id));
        return false;
    }
    CurSampleId = id;
    CurSampleUnit = found->second;
    return true;
}

void BattleInput::SelectTowerIcon(int32_t towerId, std::any icon) {
    if (!m_fsm || !SetCurSampleTower(towerId)) return;
    m_fsm->ForceChangeState(InputState::SelectTowerIcon, {std::move(icon)});
}

// Unlike the tower card this is a guarded change: the state may refuse, and the sample set just
// before stays chosen even then.
void BattleInput::SelectGodTowerIcon(int32_t godTowerId, std::any icon) {
    if (!m_fsm || !SetCurSampleTower(godTowerId)) return;
    m_fsm->ChangeState(InputState::SelectGodTowerIcon, {std::move(icon)});
}

void BattleInput::SelectSkill(ActiveSkillBase* skill, std::any icon) {
    if (!m_fsm) return;
    CurrentSkill = skill;
    m_fsm->ForceChangeState(InputState::SelectSkillIcon, {std::move(icon)});
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Door_Click");
}

void BattleInput::SelectProp(int32_t propId, std::any item) {
    if (!m_fsm) return;
    CurrentPropId = propId;
    m_fsm->ChangeState(InputState::SelectProp, {std::move(item)});
}

void BattleInput::SelectDungenCard(std::any card) {
    if (!m_fsm) return;
    // Copied, because the next line moves the card into the state's arguments.
    CurrentHandCard = card;
    m_fsm->ChangeState(InputState::SelectDungenCard, {std::move(card)});
}

// Runs on each Init and needs the battle set. The door is looked up on all maps, but hiding it and
// giving it a prompt happens only where the hero's door has yet to be placed.
void BattleInput::SetUpDoor() {
    Door = nullptr;
    BattleScene* scene = BattleScene::Latest().get();
    engine::GameObject* mapGo = scene && scene->BattleGo ? scene->BattleGo : nullptr;
    if (engine::Transform* door = mapGo ? mapGo->transform()->FindDeep("door") : nullptr) Door = door->gameObject();
    const ::Map* map = battle->Map ? battle->Map->Logical() : nullptr;
    const bool placeDoor = map && map->mapInfo && map->mapInfo->IsPlaceDoor(battle->Config());
    // A resumed battle that already placed its door keeps it where the log put it.
    if (!placeDoor || !battle->BattleInfo || !battle->BattleInfo->BattleRecord ||
        battle->BattleInfo->BattleRecord->HasPlaceDoor())
        return;
    // The hero stays out of sight until its door stands (the door input shows it again), and the
    // door shows only while the player drags it.
    if (auto* heroView = battle->Hero ? UnitViewComponent::Of(battle->Hero->View) : nullptr)
        heroView->gameObject()->SetActive(false);
    if (Door) Door->SetActive(false);
    // The first cell of the path has its brush objects hidden as well.
    if (!map->Path.empty())
        if (const MapGridInfo* first = map->mapInfo->GetCell(map->Path.front().x, map->Path.front().y))
            for (const auto& brush : first->BrushObjInfoList)
                if (brush && brush->obj) brush->obj->SetActive(false);
    // The door's move prompt; the door confirm despawns it by its name.
    engine::SpawnPool* effects = scene ? scene->EffectPool : nullptr;
    // A prompt left under the door by an earlier Init is reused, so a second one never piles up.
    if (!Door || !effects || Door->transform()->Find("arrange")) return;
    engine::Transform* arrange = effects->Spawn("arrange", Door->transform());
    if (!arrange) {
        BattleLog::LogError("the effect pool has no \"arrange\": the door has no move prompt");
        return;
    }
    for (int32_t i = 0; i < arrange->childCount(); ++i) {
        // Of the prompt's children, only "moveprompt1" is left showing.
        engine::Transform* child = arrange->GetChild(i);
        child->gameObject()->SetActive(child->name() == "moveprompt1");
    }
    arrange->SetLocalPosition(engine::Vector3());
    // The lookup above and the despawn go by this exact name, so it is set here whatever name the
    // spawned object came with.
    arrange->gameObject()->SetName("arrange");
}

std::vector<Unit*> BattleInput::FindTarget(ActiveSkillBase& skill, FixVector2 point) const {
    if (!battle) return {};
    // A new generator for each call repeats the same draws, so random choices do not jump about
    // while the finger rests on one point.
    SRandom preview(0);
    return BattleFunc::FindTarget(battle->Units(), skill.unit, skill.TargetArgs, skill.Level, &skill.Targets, true,
                                  point, &preview);
}

static const ::Map* LogicalMapOf(const Battle* battle) {
    return battle && battle->Map ? battle->Map->Logical() : nullptr;
}

bool BattleInput::HasPlannedMove() const {
    const ::Map* map = LogicalMapOf(battle);
    return !PlannedRoute.empty() || (map && map->HasTempMove());
}

// Worked out anew from the hero's points on each call, so removing a cell from the route gives its
// cost back by itself. With 50 points and three cells costing 10 each, 20 are left; without a hero
// the count starts at 0.
int32_t BattleInput::PlannedMovePoints() const {
    const ::Map* map = LogicalMapOf(battle);
    int32_t points = battle && battle->Hero && battle->Hero->Prop ? battle->Hero->Prop->MovePoint() : 0;
    if (map)
        for (const BattleGrid& g : PlannedRoute) points -= map->GetCostMovePoint(g.x, g.y);
    return points;
}

int32_t BattleInput::PlanRouteStep(int32_t dir) {
    const ::Map* map = LogicalMapOf(battle);
    if (!map || map->Path.empty()) return -1;
    // The step is judged from the end of the combined path: the map's cells up to and including
    // the valid end, then the planned ones. A valid end index of 4 and two planned cells make
    // seven, and the second planned cell is where the step starts.
    std::vector<BattleGrid> path(map->Path.begin(), map->Path.begin() + map->ValidEndIndex() + 1);
    path.insert(path.end(), PlannedRoute.begin(), PlannedRoute.end());
    bool goback = false;
    const int32_t r = map->IsValidMoveOn(
        path, [this] { return PlannedMovePoints(); }, static_cast<Dir>(dir), goback);
    // Any other code goes back to the caller with the route and its drawing untouched.
    if (r != 1) return r;
    if (goback) {
        // Only planned cells are taken back here; those up to the valid end belong to the map.
        if (!PlannedRoute.empty()) PlannedRoute.pop_back();
    } else {
        PlannedRoute.push_back(BattleFunc::GoTo(path.back(), static_cast<Dir>(dir)));
    }
    if (mapView) mapView->RefreshPath();
    return 1;
}

// ---- picking ---------------------------------------------------------------------------------

Unit* BattleInput::GetTouchUnit(engine::Vector2 screen) {
    // Layers are tried by rank, not by distance: a hero wins over a monster, and a monster over a
    // tower, even when the tower is nearer to the camera.
    if (!gameCamera) return nullptr;
    const engine::Ray ray = gameCamera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray, hit, kRayLength, engine::LayerMask::GetMask({"Hero"}))) {
        Unit* unit = UnitOf(hit);
        // A hit on the Hero layer whose collider names no unit stands for the side's main hero.
        if (!unit && battle) unit = battle->Hero;
        // A hero out of play under the finger hides what is behind it: nothing is picked.
        if (unit && HasTag(unit, table::Tag::OutOfHand)) return nullptr;
        if (unit) {
            const bool mainHero = battle && unit == battle->Hero;
            // While a route is planned, the main hero can be picked by its road sign alone. A
            // touch on its body shows the tip and the search goes on to the other layers.
            if (!HasPlannedMove() || !mainHero) return unit;
            if (RoadSignHit(hit)) return unit;
            BattleController::Tip("Battle_Walk_Hero", false);
        }
    }
    Unit* towerCandidate = nullptr;
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(ray, kRayLength, engine::LayerMask::GetMask({"Tower"}))) {
        Unit* unit = UnitOf(h);
        // Summoned units are skipped here but not among the monsters below. The tower found is
        // only kept in reserve until the monsters have been checked.
        if (unit && !HasTag(unit, table::Tag::Summon) && !HasTag(unit, table::Tag::OutOfHand)) {
            towerCandidate = unit;
            break;
        }
    }
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(ray, kRayLength, engine::LayerMask::GetMask({"Monster"}))) {
        Unit* unit = UnitOf(h);
        if (unit && !HasTag(unit, table::Tag::OutOfHand)) return unit;
    }
    return towerCandidate;
}

// Needs a collider on the Ground layer under the finger, unlike GetIntersectionPoint, which works
// beyond the edge of the map as well.
std::optional<engine::Vector3> BattleInput::TryScreenToWorldPoint(engine::Vector2 screen) const {
    if (!gameCamera) return std::nullopt;
    const engine::Ray ray = gameCamera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kRayLength, engine::LayerMask::GetMask({"Ground"}))) return std::nullopt;
    return hit.point;
}

engine::Vector3 BattleInput::ScreenToWorldPoint(engine::Vector2 screen) {
    if (auto point = TryScreenToWorldPoint(screen)) return *point;
    BattleLog::LogError("没有点到hitObj上");
    // The origin stands for a miss here; drag releases ask TryScreenToWorldPoint instead.
    return engine::Vector3();
}

FixVector2 BattleInput::ScreenToWorldPos(engine::Vector2 screen) {
    const engine::Vector3 p = ScreenToWorldPoint(screen);
    // World x and z become the map's x and y and the height is dropped: (3, 0.2, 7) gives (3, 7).
    return FixVector2(Fix64(p.x), Fix64(p.z));
}

// Uses the mathematical plane at height 0 and no colliders, so CheckTap can compare taps that miss
// the ground.
engine::Vector3 BattleInput::GetIntersectionPoint(const engine::Ray& ray) const {
    const engine::Plane ground(engine::Vector3(0, 1, 0), engine::Vector3());
    float distance = 0;
    if (!ground.Raycast(ray, distance)) BattleLog::LogError("error");
    return ray.GetPoint(distance);
}

void BattleInput::ChooseRandomUnit(engine::Vector2 screen) {
    if (!gameCamera) return;
    const engine::Ray ray = gameCamera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0));
    std::vector<Unit*> candidates;
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(ray, kRayLength, engine::LayerMask::GetMask({"Tower", "Hero"}))) {
        if (engine::GameObject* go = h.gameObject()) BattleLog::Log("tap " + go->name());
        Unit* unit = UnitOf(h);
        // Leaving out the last unit picked makes two stacked units take turns. If it is the only
        // one under the finger, the list stays empty and the selection does not change.
        if (!unit || HasTag(unit, table::Tag::Summon) || HasTag(unit, table::Tag::OutOfHand) || unit == lastTapUnit)
            continue;
        candidates.push_back(unit);
    }
    if (candidates.empty()) return;
    // The draw is used as an index and must stay below the size: three candidates allow 0, 1 or 2.
    Unit* chosen = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(candidates.size())))];
    lastTapUnit = chosen;
    // The panels of the former selection are hidden before the new unit is selected, as the calls
    // below may open their own.
    if (battleController) {
        battleController->SetHeroFuncVisible(battle ? battle->Hero : nullptr, false);
        battleController->HideBattleInfoPage();
    }
    if (auto* tower = dynamic_cast<Tower*>(chosen)) {
        m_fsm->ChangeState(InputState::SelectTower, {tower});
        if (battleController) battleController->SelectTower(tower);
    } else if (auto* god = dynamic_cast<GodTower*>(chosen)) {
        m_fsm->ChangeState(InputState::SelectGodTower, {god});
        if (battleController) battleController->SelectGodTower(god);
    } else if (auto* hero = dynamic_cast<::Hero*>(chosen)) {
        m_fsm->ChangeState(InputState::SelectHero, {hero});
    }
}

// ---- gestures --------------------------------------------------------------------------------

void BattleInput::OnEnable() {
    // These three stay subscribed for as long as the component is enabled, while the swipes are
    // kept apart so that they can be switched off alone.
    m_cameraHandlers.clear();
    SwipeEnable(true);
    m_cameraHandlers.push_back(
        engine::Gestures::On_Pinch().Subscribe([this](const engine::Gesture& g) { On_Pinch(g); }));
    m_cameraHandlers.push_back(
        engine::Gestures::On_Twist().Subscribe([this](const engine::Gesture& g) { On_Twist(g); }));
    m_cameraHandlers.push_back(
        engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture& g) { On_TouchUp(g); }));
}

void BattleInput::OnDisable() {
    m_cameraHandlers.clear();
    SwipeEnable(false);
}

void BattleInput::OnDestroy() { Release(); }

// Every forwarded camera gesture passes through here. True also promises that rtsCamera is set, so
// the callers use it unchecked; a refused gesture leaves a running shake alone.
bool BattleInput::CameraGesture() {
    if (!CanControlCamera || !rtsCamera) return false;
    // A finger on the map takes the camera over from a running shake.
    if (battle && battle->Fx) battle->Fx->StopShake();
    return true;
}

void BattleInput::On_SwipeStart(const engine::Gesture& g) {
    if (CameraGesture()) rtsCamera->On_SwipeStart(g);
}

void BattleInput::On_Swipe(const engine::Gesture& g) {
    if (CameraGesture()) rtsCamera->On_Swipe(g);
}

void BattleInput::On_SwipeEnd(const engine::Gesture& g) {
    if (CameraGesture()) rtsCamera->On_SwipeEnd(g);
}

void BattleInput::On_Pinch(const engine::Gesture& g) {
    if (CameraGesture()) rtsCamera->On_Pinch(g);
}

void BattleInput::On_Twist(const engine::Gesture& g) {
    if (CameraGesture()) rtsCamera->On_Twist(g);
}

void BattleInput::On_TouchUp(const engine::Gesture& g) {
    (void)g;
    if (!rtsCamera) return;
    // A twist always springs back to the middle when the finger lifts, locked camera or not.
    RtsCamera* camera = rtsCamera;
    // The former spring-back is ended first, or two tweens would write the rotation at once when
    // fingers lift shortly after each other.
    m_springBack.Kill();
    m_springBack = engine::Tweens::To([camera] { return camera->Rotation; },
                                      [camera](float r) { camera->Rotation = r; }, cameraRotate, 0.5f)
                       .SetUpdate(true);
}

void BattleInput::On_SimpleTap(const engine::Gesture& g) {
    const InputState state = CurrentState();
    BattleLog::Log("tap " + std::string(InputStateName(state)));
    // In any other state the tap is dropped. These are the states in which a unit is already
    // selected or the hero is being dragged, so a further tap can mean the next unit of the stack.
    if (state != InputState::SelectTower && state != InputState::DragHero && state != InputState::SelectHero &&
        state != InputState::SelectGodTower)
        return;
    // Decided once every tap handler has run this frame.
    m_pendingTaps.push_back(g.position);
}

// A tap has to pass the time check and then the distance check before it cycles. One that fails
// only becomes the new reference for the check it failed.
void BattleInput::CheckTap(engine::Vector2 screen) {
    if (HasPlannedMove() || !gameCamera) return;
    const double t = RealTime ? RealTime() : engine::Time::realtimeSinceStartup();
    // With the last time at 100, a tap at 601 is 501 seconds later and merely restarts the window,
    // while one at 130 goes on to the distance check.
    if (t - lastTapTime > kDoubleTapWindow) {
        lastTapTime = t;
        return;
    }
    const engine::Vector3 p =
        GetIntersectionPoint(gameCamera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0)));
    // A tap 3 units from the reference point moves the reference there; another within 2.5 of the
    // new point then picks a unit.
    if ((p - lastTapPos).magnitude() > kDoubleTapDistance) {
        lastTapPos = p;
        return;
    }
    // The time is renewed but the position is not, so a run of taps is measured from the same
    // reference point and cannot creep across the map.
    lastTapTime = t;
    ChooseRandomUnit(screen);
}

void BattleInput::Update() {
    if (m_fsm) m_fsm->Update();
}

void BattleInput::LateUpdate() {
    std::vector<engine::Vector2> taps;
    // The queue is emptied before the taps are judged, so a tap added meanwhile waits for the next
    // frame and the loop's list does not change under it.
    taps.swap(m_pendingTaps);
    for (engine::Vector2 screen : taps) CheckTap(screen);
}
