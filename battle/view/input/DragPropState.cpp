/*
 * Aims a battle item at the ground and records its use when the finger lifts. TryEnter picks the
 * item and refuses one that can't be used now, OnEnter ties the gestures and the button's drag
 * events to the same two handlers, and OnExit unties them. A move turns the screen point into a
 * ground point, keeps it in DragPos and passes the units found by Preview to Outline. The release
 * relies on PropData and m_ownRegion from TryEnter, so OnEnter must follow a successful TryEnter.
 */
#include "battle/view/input/DragPropState.h"

#include <optional>
#include <utility>

#include "battle/convert/BattleConvert.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/SRandom.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRecord.h"
#include "battle/sim/setup/BattleViewSlots.h"
#include "battle/skills/PropController.h"
#include "battle/view/hud/PropBattle.h"
#include "battle/view/input/BattleCancelRegion.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRange.h"
#include "battle/view/input/BattleRegion.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

int32_t Raw32(Fix64 v) { return BattleConvert::Cut32(v.RawValue()); }

// An item without a PropDefine counts as side None, so TryEnter shows the opponent's half for it
// and Preview searches with None.
table::PropSide SideOf(const PropItemData& item) {
    return item.PropDefine ? item.PropDefine->PropSide : table::PropSide::None;
}

}  // namespace

// ---- entering --------------------------------------------------------------------------------

bool DragPropState::TryEnter(const StateArgs& args) {
    // From the item button's relay: [slot, relay]; from the chosen item's touch: [item button].
    PropData = nullptr;
    battleDrag = nullptr;
    if (!args.empty()) {
        // any_cast matches the stored type exactly, so a pointer to const and a pointer to
        // non-const each need their own cast; with one missing, that kind of argument would leave
        // PropData null and the entry would be refused.
        if (const auto* slot = std::any_cast<const PropItemData*>(&args[0])) PropData = *slot;
        if (const auto* slot = std::any_cast<PropItemData*>(&args[0])) PropData = *slot;
        if (const auto* cell = std::any_cast<PropItem*>(&args[0]); cell && *cell) {
            PropData = (*cell)->PropData;
            battleDrag = (*cell)->BattleDrag.get();
        }
    }
    if (args.size() > 1)
        if (const auto* relay = std::any_cast<BattleDrag*>(&args[1])) battleDrag = *relay;
    // Both refusals come before CurrentPropId, the info panel and the region are touched, so a
    // failed entry has none of these to undo.
    if (!PropData || PropData->IsEmpty() || !battle) return false;
    // 1.
    if (!PropData->IsCDReady() || !battleInput->CanControl()) return false;
    // 2.
    battleInput->CurrentPropId = PropData->PropID;
    if (BattleController* screen = battleController()) screen->ShowPropInfo(PropData);
    // Kept in a member because the release has to hide the same half that is shown here.
    m_ownRegion = SideOf(*PropData) == table::PropSide::Enemy;
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(m_ownRegion, true);
    return true;
}

void DragPropState::OnEnter(const StateArgs& args) {
    (void)args;
    // 1.
    m_handlers.push_back(
        engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture& g) { OnEndDragProp(g.position); }));
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    if (!PropData->IsCDReady()) return;
    // 2.
    targets.clear();
    battleInput->SwipeEnable(false);
    m_swipeOff = true;
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { Move(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData& e) { OnEndDragProp(e.position); };
    }
    // 3.
    IsFullRange = PropData->TargetArgs.RangeType == table::TargetRangeType::FullRange;
    BattleController* screen = battleController();
    if (screen) screen->SetUINodeVisible(false);
    // 4.
    if (IsFullRange) {
        Outline(Preview(DragPos));
    } else {
        engine::SpawnPool* effects = engine::PoolManager::Get("Effect");
        // A release just deactivates the marker, so Range may still point at the one from the last
        // drag. It goes back to the pool before the pointer is overwritten; IsSpawned skips a
        // marker the pool no longer counts as spawned.
        if (Range && effects && effects->IsSpawned(Range->transform())) effects->Despawn(Range->transform());
        Range = BattleRange::CreateRange(battleInput->transform(), PropData->TargetArgs);
        if (Range) Range->gameObject()->SetActive(true);
    }
    // 5.
    if (screen) screen->SetCancelPropRegionVisible(true);
}

void DragPropState::OnExit() {
    m_handlers.clear();
    // OnEnter can return before it turns swiping off, so the flag keeps this from re-enabling what
    // this state did not disable.
    if (m_swipeOff) battleInput->SwipeEnable(true);
    m_swipeOff = false;
    if (battleDrag) {
        // The callbacks capture this state; left in place, a later drag on the same button would
        // still call into it.
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
}

// ---- moving ----------------------------------------------------------------------------------

std::vector<Unit*> DragPropState::Preview(FixVector2 p) const {
    PropItemData copy = *PropData;
    // Each preview starts from the same seed, so random choices don't change between refreshes
    // merely because a shared generator has advanced.
    SRandom preview(0);
    return copy.FindTarget(p, SideOf(copy), copy.TargetArgs, copy.TargetArgs, &preview);
}

void DragPropState::Outline(std::vector<Unit*> next) {
    // The effect refresh compares the old list with the new one, so targets may be replaced only
    // after it.
    battleInput->RefreshAttachSelectEffect(&targets, &next);
    targets = std::move(next);
}

void DragPropState::Move(engine::Vector2 screen) {
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragProp)) return;
    // A finger off the ground leaves the aim where the last move put it.
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    if (p) MoveTo(FixVector2(Fix64(p->x), Fix64(p->z)));
}

void DragPropState::OnUpdate() {
    if (PropData) MoveTo(DragPos);
}

void DragPropState::MoveTo(FixVector2 p) {
    DragPos = p;
    if (IsFullRange || !PropData) return;
    if (Range)
        Range->transform()->SetPosition(
            engine::Vector3(static_cast<float>(p.x), BattleRange::RangeY, static_cast<float>(p.y)));
    Outline(Preview(p));
}

// ---- the release -----------------------------------------------------------------------------

void DragPropState::OnEndDragProp(engine::Vector2 screen) {
    // The release changes the state: the other release handler of the same lift finds it gone.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragProp) || !PropData) return;
    BattleController* controller = battleController();
    // 1.
    if (controller) {
        controller->SetFullRangeVisible(false);
        controller->SetCancelPropRegionVisible(false);
        controller->EndDragProp();
    }
    if (Range) Range->gameObject()->SetActive(false);
    // 2.
    const std::optional<engine::Vector3> p = battleInput->TryScreenToWorldPoint(screen);
    const bool cancelled = controller && controller->CancelItemRegion && controller->CancelItemRegion->InRegion(screen);
    // Statistics and record share this condition, so a cancelled drop or one that misses the
    // ground counts in neither.
    if (!cancelled && p && battle->BattleInfo && battle->BattleInfo->BattleRecord) {
        if (battle->StatBattleEnd) battle->StatBattleEnd->AddProp(PropData->PropID, PropData->Level);
        battle->BattleInfo->BattleRecord->Record(InputType::UseItem,
                                                 {PropData->ID, Raw32(Fix64(p->x)), Raw32(Fix64(p->z))});
    }
    // 3.
    battleInput->RefreshAttachSelectEffect(&targets, nullptr);
    targets.clear();
    fsm->ChangeState(InputState::Normal);
    if (controller) {
        controller->HideBattleInfoPage();
        controller->SetUINodeVisible(true);
    }
    battle->ForceUpdate();
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(m_ownRegion, false);
}
