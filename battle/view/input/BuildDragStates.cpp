/*
 * Runs the dragging of a tower or god tower card, from the checks at pickup to the release.
 * TryEnter reads the card from the state arguments, refuses it if a cost or limit check fails, has
 * battleInput make the ghost and ends with Accept, which prepares the view. OnEnter relies on the
 * icon TryEnter stored and connects the pointer input through Bind. Gestures and the card's relay
 * both lead to Move and Release, which pass the screen position to battleInput. OnExit undoes
 * Bind, so the two must stay paired.
 */
#include <string>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/setup/BattleInfo.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/sim/units/Unit.h"
#include "battle/skills/HandCard.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/BattleRegion.h"
#include "battle/view/input/InputStates.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/Config.h"
#include "engine/GameObject.h"
#include "modes/dungeon/BattleDungen.h"

namespace {

// The cast needs the exact pointer type: an argument holding anything else gives null, just as an
// empty list does.
template <class T>
T* CardOf(const StateArgs& args) {
    if (args.empty()) return nullptr;
    if (const auto* p = std::any_cast<T*>(&args[0])) return *p;
    return nullptr;
}

// The card may be held as a dungeon icon, a HandCard pointer or a const HandCard pointer. A cast
// from std::any does not convert between these, so each is tried in turn. An empty icon pointer
// gives null.
const HandCard* HandCardOf(const std::any& card) {
    if (const auto* p = std::any_cast<DungenCardIcon*>(&card)) return *p ? (*p)->HandCard : nullptr;
    if (const auto* p = std::any_cast<HandCard*>(&card)) return *p;
    if (const auto* p = std::any_cast<const HandCard*>(&card)) return *p;
    return nullptr;
}

}  // namespace

// ---- shared ----------------------------------------------------------------------------------

void BuildDragState::Bind(BattleDrag* relay) {
    // The handlers capture this state, so they must not outlive it; OnExit clears them. The relay
    // is optional: with null, the gestures alone drive the drag.
    m_handlers.push_back(
        engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture& g) { Release(g.position); }));
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    battleInput->SwipeEnable(false);
    battleDrag = relay;
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { Move(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData& e) { Release(e.position); };
    }
}

void BuildDragState::OnExit() {
    m_handlers.clear();
    battleInput->SwipeEnable(true);
    if (battleDrag) {
        // The card's relay can outlast the drag, and its callbacks point at this state; clearing
        // them stops later pointer events from reaching a finished drag.
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
}

void BuildDragState::Move(engine::Vector2 screen) { battleInput->DragUnit(screen); }

void BuildDragState::Release(engine::Vector2 screen) {
    // The release changes the state: the handlers go while this one still runs.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragTower) &&
        fsm->CurrentState() != static_cast<int32_t>(InputState::DragGodTower))
        return;
    battleInput->EndDragUnit(screen);
}

// Called by both TryEnter methods once the ghost exists, since the view and the blessing preview
// need it. A ghost without a view is not an error: only its activation is skipped.
void BuildDragState::Accept() {
    if (auto* view = battleInput->CurSampleUnit ? UnitViewComponent::Of(battleInput->CurSampleUnit->View) : nullptr)
        view->gameObject()->SetActive(true);
    if (BattleController* screen = battleController()) screen->SetUINodeVisible(false);
    // The opponent's half, where nothing of this side may be built; a battle without an opponent
    // has no halves.
    if (BattleRegion* region = battleInput->Region()) region->SetRegionVisible(false, true);
    battleInput->ShowBlessing(battleInput->CurSampleUnit);
}

// ---- tower -----------------------------------------------------------------------------------

bool DragTowerState::TryEnter(const StateArgs& args) {
    // The checks run before Accept, so a refused card leaves the panels, the region and the
    // blessing preview untouched.
    battleTowerIcon = CardOf<BattleTowerIcon>(args);
    if (!battleTowerIcon || !battleTowerIcon->TowerDefine || !battle || !battle->BuildManager) return false;
    const int32_t towerId = battleTowerIcon->TowerDefine->id;
    if (!battleInput->CanControl()) return false;
    // Reset ahead of the cost checks, so even a pickup refused there drops the values of an
    // earlier drag.
    battleInput->lastLegalX = -1;
    battleInput->lastLegalY = -1;
    bool enough = false;
    // In a dungeon battle the price comes from the hand card instead of the tower. Gold equal to
    // the cost is enough: 50 gold pays for a card of 50, while 49 does not. A missing hand card
    // counts as too little gold.
    if (battle->BattleInfo && battle->BattleInfo->BattleType == table::BattleType::Dungen) {
        const HandCard* card = HandCardOf(battleInput->CurrentHandCard);
        enough = card && battle->Gold() >= Fix64(card->GetCost());
    } else {
        enough = battle->BuildManager->HasEnoughGoldToBuild(towerId);
    }
    if (!enough) {
        BattleController::Tip("Battle_Need_Gold", true);
        return false;
    }
    // Mind the sense of this call: true lets the drag go on, and false refuses it because there
    // are too many towers of the type.
    if (!battle->BuildManager->IsTowerCountLimit(towerId)) {
        BattleLog::Log("this type tower is too much");
        return false;
    }
    // A card whose tower has no sample cannot show a ghost: refused (logged by the input).
    if (!battleInput->SetCurSampleTower(towerId)) return false;
    Accept();
    return true;
}

void DragTowerState::OnEnter(const StateArgs& args) {
    Bind(battleTowerIcon ? battleTowerIcon->battleDrag.get() : nullptr);
    curUnit = battleInput->CurSampleUnit;
    // The second argument is optional. When it holds a gesture, the ghost goes to the pointer at
    // once instead of waiting for the next move event; any other type is ignored.
    if (args.size() > 1)
        if (const auto* g = std::any_cast<engine::Gesture>(&args[1])) Move(g->position);
    if (BattleController* screen = battleController()) screen->SetCancelBuildRegionVisble(true);
}

void DragTowerState::OnExit() {
    BuildDragState::OnExit();
    // Takes back the cancel area that OnEnter showed.
    if (BattleController* screen = battleController()) screen->SetCancelBuildRegionVisble(false);
}

// ---- god tower -------------------------------------------------------------------------------

bool DragGodTowerState::TryEnter(const StateArgs& args) {
    // Follows the same order as the tower card, but the price is paid in move points instead of
    // gold.
    battleGodTowerIcon = CardOf<BattleGodTowerIcon>(args);
    if (!battleGodTowerIcon || !battleGodTowerIcon->GodTowerDefine || !battle || !battle->BuildManager) return false;
    const int32_t id = battleGodTowerIcon->GodTowerDefine->id;
    if (!battleInput->CanControl()) return false;
    battleInput->lastLegalX = -1;
    battleInput->lastLegalY = -1;
    if (!battle->BuildManager->HasEnoughMovePointToBuild(id)) {
        BattleController::Tip("Power_Insufficient", true);
        return false;
    }
    // Here true refuses the card, the reverse of the tower's count check.
    if (battle->BuildManager->HasGodTower(id)) {
        BattleController::Tip("Battle_OtherGod_Max", true);
        return false;
    }
    // Accept must wait for this to succeed, because it shows the ghost made here.
    if (!battleInput->SetCurSampleTower(id)) return false;
    Accept();
    return true;
}

void DragGodTowerState::OnEnter(const StateArgs& args) {
    (void)args;
    // The arguments are not used, so the ghost is first moved by the next pointer event. An icon
    // is optional here too: Bind accepts a null relay.
    Bind(battleGodTowerIcon ? battleGodTowerIcon->battleDrag.get() : nullptr);
}
