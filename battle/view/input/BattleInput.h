#pragma once
// The battle's touch input on the battle root: the input state machine of one battle side, the
// camera gestures it forwards, ground projection and picking units under a finger, the entry
// points of the HUD's cards and the double-tap routine that cycles through stacked units.
//
// Nothing here changes the battle: actions reach it only as inputs the screen's buttons and the
// drags record. Picking reads the colliders of unit models on the layers "Hero", "Tower" and
// "Monster" (a BattleUnitCollider names the unit) and the ground on "Ground".
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/BattleGrid.h"
#include "base/FixVector2.h"
#include "base/OrderedMap.h"
#include "battle/sim/core/StateMachine.h"
#include "battle/sim/setup/InputHandlerView.h"
#include "battle/view/input/InputState.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Gestures.h"
#include "engine/Tween.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class ActiveSkillBase;
class Battle;
class BattleController;
class BattleRegion;
class MapGridInfo;
class MapView;
class RtsCamera;
class Unit;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace table {
struct ActiveSkillDefine;
struct GridsDefine;
}  // namespace table

// On a unit model's collider object: the unit a ray hitting it picks.
class BattleUnitCollider final : public engine::MonoBehaviour {
public:
    BattleUnitCollider() = default;
    BattleUnitCollider(const BattleUnitCollider&) = default;
    Unit* unit = nullptr;
    // Set on the hero's road sign at the end of a planned route.
    bool roadSign = false;
};

class BattleInput : public engine::MonoBehaviour {
public:
    BattleInput() = default;
    BattleInput(const BattleInput&) = delete;
    ~BattleInput() override;

    // Names the picking layers ("Ground", "Hero", "Tower", "Monster") on free numbers once.
    static void DefineLayers();
    // Binds the side and builds the machine, entered at Replay in a replay, else at Normal.
    void Init(Battle* own);

    StateMachine* Fsm() const { return m_fsm.get(); }
    InputState CurrentState() const;
    // Guarded change with no arguments; false when the target refused.
    bool ChangeState(InputState state);
    // Each call adds or drops one subscription of the three swipe handlers; callers pair them.
    void SwipeEnable(bool enable);
    // False while the side replays its stored inputs (a replay, a resumed battle catching up).
    bool CanControl() const;

    // ---- the HUD cards; a card without a known definition leaves the state as it is ----
    // Forced: a second choice of a card runs the state's exit and entry again.
    void SelectTowerIcon(int32_t towerId, std::any icon = {});
    void SelectGodTowerIcon(int32_t godTowerId, std::any icon = {});
    // Forced, as the tower card.
    void SelectSkill(ActiveSkillBase* skill, std::any icon = {});
    void SelectProp(int32_t propId, std::any item = {});
    void SelectDungenCard(std::any card);
    // False (logged) for an id the definition tables lack: no ghost can stand for it.
    bool SetCurSampleTower(int32_t id);

    // ---- picking ----
    Unit* GetTouchUnit(engine::Vector2 screen);
    // The ground point under a screen point; a miss logs and answers the origin, as callers that
    // only place effects expect. TryScreenToWorldPoint tells a miss apart, for drag releases.
    engine::Vector3 ScreenToWorldPoint(engine::Vector2 screen);
    std::optional<engine::Vector3> TryScreenToWorldPoint(engine::Vector2 screen) const;
    FixVector2 ScreenToWorldPos(engine::Vector2 screen);
    engine::Vector3 GetIntersectionPoint(const engine::Ray& ray) const;
    // Picks one of the towers, god towers and heroes under the point other than the last one
    // picked (never the battle's generator) and selects it.
    void ChooseRandomUnit(engine::Vector2 screen);

    // The units a skill would hit if cast at the point, for the drag preview: its own generator
    // seeded 0, so that a preview never draws from the battle's.
    std::vector<Unit*> FindTarget(ActiveSkillBase& skill, FixVector2 point) const;

    // ---- drag placement: the ghost of the dragged card, snapped to the grid ----
    // One hidden sample per tower and god-tower definition the side can build (its line-up, the
    // towers its hero's skills and, in the card dungeon, its skill cards build), by definition id.
    // Samples never join the side's unit lists; their buffs are the preview's alone.
    void InitSampleTower();
    // The tower ids the BuildTower actions of a skill row build at that level.
    std::vector<int32_t> GetSkillSampleTower(const table::ActiveSkillDefine& skill, int32_t level) const;
    // The build marker "arrange" of the pool "Effect": gow1/gow2 (small, buildable or not),
    // gow3/gow4 (large), moveprompt1/moveprompt2; none when the pool lacks it.
    void InitBuildEffect();
    void SetBuildEffect(bool valid, bool big, int32_t x, int32_t y);
    void HideBuildEffect();
    void SetForbidEffectVisible(bool visible);
    // A finger move: the ghost at the ground point under it; a point off the ground leaves the
    // ghost where it was.
    void DragUnit(engine::Vector2 screen);
    // Snaps the ghost (2 x 2 or one cell), checks the cell and shows the preview.
    void SetUnitDraggedPosition(FixVector2 p);
    // The card dungeon's check: a card on a built tower of its type upgrades it.
    bool CheckBuildPoint(const table::GridsDefine& grids, int32_t towerType, int32_t x, int32_t y, bool onRoad);
    // The release: records the build on a legal cell outside the cancel region. A release off
    // the ground records nothing, as over the cancel region.
    void EndDragUnit(engine::Vector2 screen);
    void SetSpriteTowerDraggedPosition(FixVector2 p);
    void SetSpriteTowerDraggedPositionOnPath(FixVector2 p);
    // The halves of a two-sided field on the battle root; none in a one-sided battle.
    BattleRegion* Region() const;

    // ---- the blessing preview (battle/view/input/BlessingPreview.cpp) ----
    // Rebuilt from nothing at each call: a "blessing" link of the pool "Effect" from every tower
    // of the side whose aura would reach the unit, an outline on every tower the unit's auras
    // would reach; nothing for the ghost on a cell it cannot be built on. Only asks the auras.
    void ShowBlessing(Unit* unit);
    void HideBlessing();
    void ShowBeBlessed(Unit* unit);
    void ShowRecieveBlessing(Unit* unit);
    // One link at the receiver, turned to the giver, its part "scale" stretched along y to twice
    // their distance.
    void AddBless(Unit* giver, Unit* receiver);
    // Moves outlines from the old units to the new (either may be absent): the distinct units
    // only in the old lose theirs, then those only in the new gain one; units in both keep it.
    void RefreshAttachSelectEffect(const std::vector<Unit*>* before, const std::vector<Unit*>* after);
    std::vector<engine::Transform*> blessingList;
    // May hold a tower more than once (two auras reaching it).
    std::vector<Unit*> oldBlessingTargets;

    base::OrderedMap<int32_t, Unit*> unitSampleMap;
    // The samples whose normal attack is a ring: a stage cell previews it as a full circle.
    base::OrderedSet<int32_t> ringSamples;
    Unit* CurSampleUnit = nullptr;
    bool isLegalBuild = false;
    int32_t legalX = 0;
    int32_t legalY = 0;
    int32_t lastLegalX = -1;
    int32_t lastLegalY = -1;
    engine::GameObject* buildEffect = nullptr;
    engine::GameObject* gow1 = nullptr;
    engine::GameObject* gow2 = nullptr;
    engine::GameObject* gow3 = nullptr;
    engine::GameObject* gow4 = nullptr;
    engine::GameObject* moveprompt1 = nullptr;
    engine::GameObject* moveprompt2 = nullptr;
    engine::GameObject* invalidMove = nullptr;

    // Idle: in Normal (the automatic player of a shown side plans towers only then).
    bool IsIdle() const { return m_fsm && CurrentState() == InputState::Normal; }

    // ---- bound by Init and the screen ----
    Battle* battle = nullptr;
    BattleController* battleController = nullptr;
    RtsCamera* rtsCamera = nullptr;
    // The own side's map view, which draws the planned route.
    MapView* mapView = nullptr;
    engine::Camera* gameCamera = nullptr;
    float cameraRotate = 0;
    bool CanControlCamera = true;
    // Set while the input is taken down: the battle and its units may be gone already, so the
    // states' exits touch no unit then.
    bool Releasing() const { return m_releasing; }
    int32_t CurSampleId = 0;
    ActiveSkillBase* CurrentSkill = nullptr;
    int32_t CurrentPropId = 0;
    std::any CurrentHandCard;
    // The door model of the map (its child "door"), none without one.
    engine::GameObject* Door = nullptr;
    // The cell the door is being placed on, whose brush objects the door hides meanwhile (set by
    // the door drag); none before.
    const MapGridInfo* DoorGridInfo = nullptr;
    // The hero's route being planned, cells after the map's valid end in walking order. It is the
    // view's copy: the battle's road and move points change only when the confirm records it.
    std::vector<BattleGrid> PlannedRoute;
    // One step of the planned route by the map's rules for a planned move, over the copy: a cell
    // onward spends its move points on the copy, a step back onto the previous cell gives them
    // back. Answers the map's code (1 done; -1 off the map, -2 onto the road, -3 a blocking unit,
    // -4 not walkable, -5 too few move points).
    int32_t PlanRouteStep(int32_t dir);
    // The hero's move points left after the planned route.
    int32_t PlannedMovePoints() const;
    // Whether a route waits for the confirm or cancel: the copy's or the battle's own.
    bool HasPlannedMove() const;
    double lastTapTime = -1;
    engine::Vector3 lastTapPos;
    Unit* lastTapUnit = nullptr;
    // Read in place of the engine's real time by the double-tap window (tests set a clock).
    std::function<double()> RealTime;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void On_TouchUp(const engine::Gesture& g);
    void On_SwipeStart(const engine::Gesture& g);
    void On_Swipe(const engine::Gesture& g);
    void On_SwipeEnd(const engine::Gesture& g);
    void On_Pinch(const engine::Gesture& g);
    void On_Twist(const engine::Gesture& g);
    void On_SimpleTap(const engine::Gesture& g);
    void CheckTap(engine::Vector2 screen);
    bool CameraGesture();
    void Release();
    // The map's door; hidden while a door-placing map waits for its door.
    void SetUpDoor();

    std::unique_ptr<StateMachine> m_fsm;
    bool m_releasing = false;
    // What the battle's input slot holds: it answers for this input while it lives.
    class IdleView : public IInputHandlerView {
    public:
        explicit IdleView(const BattleInput& owner) : m_owner(&owner) {}
        bool IsIdle() const override { return m_owner->IsIdle(); }

    private:
        const BattleInput* m_owner;
    };
    std::shared_ptr<IdleView> m_idleView;
    std::vector<engine::Subscription> m_cameraHandlers;
    std::vector<std::vector<engine::Subscription>> m_swipeHandlers;
    engine::Subscription m_tapHandler;
    std::vector<engine::Vector2> m_pendingTaps;
    engine::Tween m_springBack;
};
