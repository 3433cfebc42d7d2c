/*
 * Moves the door one cell at a time under the finger and leaves the input holding the cell chosen
 * for it, or none. TryEnter finds the card's marker and relay and may refuse; OnEnter then routes
 * both the global gestures and the relay's events into Move and Finish. Move keeps DoorGridInfo up
 * to date, and OnExit reads it to decide whether the confirm button works. OnExit also drops every
 * callback OnEnter installed, since they capture this state.
 */
#include "battle/view/input/DragDoorState.h"

#include <algorithm>
#include <optional>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/DoorBattleDrag.h"
#include "core/XUtility.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"

namespace {

// A null cell is accepted because callers pass DoorGridInfo as it is, and that is null while no
// allowed cell is chosen.
void ShowBrushes(const MapGridInfo* cell, bool visible) {
    if (!cell) return;
    for (const auto& brush : cell->BrushObjInfoList)
        if (brush && brush->obj) brush->obj->SetActive(visible);
}

}  // namespace

// Resolves marker and relay from whatever is known: the first argument, then the other component
// on the same object, then the screen's door card. any_cast matches the exact pointer type, so at
// most one of the two casts succeeds. Both members are cleared first so that nothing from an
// earlier drag is carried over.
bool DragDoorState::TryEnter(const StateArgs& args) {
    doorBattleDrag = nullptr;
    battleDrag = nullptr;
    if (!args.empty()) {
        if (const auto* marker = std::any_cast<DoorBattleDrag*>(&args[0])) doorBattleDrag = *marker;
        if (const auto* relay = std::any_cast<BattleDrag*>(&args[0])) battleDrag = *relay;
    }
    BattleController* screen = battleController();
    engine::GameObject* card = screen && screen->Door ? screen->Door->gameObject() : nullptr;
    if (!doorBattleDrag && battleDrag) doorBattleDrag = battleDrag->GetComponent<DoorBattleDrag>();
    if (!doorBattleDrag && card) doorBattleDrag = card->GetComponent<DoorBattleDrag>();
    if (!battleDrag && doorBattleDrag) battleDrag = doorBattleDrag->GetComponent<BattleDrag>();
    // Refusing before the HUD is hidden means a rejected drag leaves the screen as it was.
    if (!battleInput->CanControl()) return false;
    if (screen) screen->SetUINodeVisible(false);
    return true;
}

void DragDoorState::OnEnter(const StateArgs& args) {
    m_handlers.push_back(engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture&) { Finish(); }));
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    battleInput->SwipeEnable(false);
    if (BattleController* screen = battleController()) {
        if (screen->FunctionDoor) screen->FunctionDoor->SetActive(false);
        // Alpha 0 hides the card while its object stays active, unlike the two objects around it.
        if (screen->Door)
            if (auto* fade = screen->Door->GetComponent<engine::CanvasGroup>()) fade->alpha = 0;
        if (screen->FollowDoorGo) screen->FollowDoorGo->SetActive(false);
    }
    if (battleInput->Door) battleInput->Door->SetActive(true);
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { Move(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData&) { Finish(); };
    }
    // The starting gesture is applied at once, so the door takes a cell before the first move
    // event arrives.
    if (args.size() > 1)
        if (const auto* g = std::any_cast<engine::Gesture>(&args[1])) Move(g->position);
}

void DragDoorState::OnExit() {
    m_handlers.clear();
    battleInput->SwipeEnable(true);
    if (battleDrag) {
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
    // Taken down with the battle, the screen and the marker may be gone already.
    if (battleInput->Releasing()) return;
    BattleController* screen = battleController();
    if (screen && screen->FunctionDoor) screen->FunctionDoor->SetActive(true);
    if (battleInput->invalidMove) battleInput->invalidMove->SetActive(false);
    // DoorGridInfo is whatever the last Move on the ground left. If no move reached the ground,
    // the choice made before this drag still counts.
    const bool placeable = battleInput->DoorGridInfo && battleInput->DoorGridInfo->CanSetDoor;
    if (screen && screen->DoorConfirm) {
        XUtility::SetGray(screen->DoorConfirm->gameObject()->GetComponent<engine::Image>(), !placeable);
        screen->DoorConfirm->SetInteractable(placeable);
    }
}

void DragDoorState::Move(engine::Vector2 screen) {
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    if (!map || !map->mapInfo) return;
    const std::optional<engine::Vector3> point = battleInput->TryScreenToWorldPoint(screen);
    if (!point) return;
    // The cell the door leaves gets its decorations back.
    ShowBrushes(battleInput->DoorGridInfo, true);
    const MapInfo& info = *map->mapInfo;
    BattleGrid c = BattleFunc::GetGridPos(Fix64(point->x), Fix64(point->z));
    // Outside the map the door stays on the nearest edge cell.
    c.x = std::clamp(c.x, info.MapLeft, std::max(info.MapLeft, info.MapRight - 1));
    // The upper edges are exclusive: with MapDown 0 and MapUp 10, a y of 12 becomes 9. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires.
    c.y = std::clamp(c.y, info.MapDown, std::max(info.MapDown, info.MapUp - 1));
    if (engine::GameObject* door = battleInput->Door)
        door->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(c.x), 0, static_cast<float>(c.y)));
    const MapGridInfo* cell = map->GetGridInfo(c);
    const bool placeable = cell && cell->CanSetDoor;
    // This call may spawn the marker on first use, so it must come before invalidMove is
    // positioned.
    battleInput->SetForbidEffectVisible(!placeable);
    if (!placeable && battleInput->invalidMove)
        battleInput->invalidMove->transform()->SetLocalPosition(
            engine::Vector3(static_cast<float>(c.x), 0.1f, static_cast<float>(c.y)));
    // Storing null for a refused cell makes the next restore do nothing and makes OnExit grey the
    // confirm. When the finger stays on one cell, its decorations are shown and hidden again
    // within the same call.
    battleInput->DoorGridInfo = placeable ? cell : nullptr;
    // The door stands alone on its cell.
    ShowBrushes(battleInput->DoorGridInfo, false);
}

void DragDoorState::Finish() {
    // The lift and the relay's end of drag may both come: the first one ends the drag.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragDoor)) return;
    // SelectDoor follows even when no cell was accepted; the disabled confirm is what stops such a
    // choice.
    fsm->ChangeState(InputState::SelectDoor);
}
