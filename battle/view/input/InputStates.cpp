/*
 * Turns touches on the battlefield into selections, info pages and drags, one state at a time.
 * Each state subscribes its gestures on entry, asks battleInput which unit lies under the finger,
 * and moves on through fsm->ChangeState with the unit, card or gesture as arguments. A card state
 * hands its card to a drag state and falls back on a refusal as its constructor flags say. What a
 * selection shows on the battle screen is undone by that state's own exit, so leaving by any route
 * cleans up. The screen may be absent, so calls to it are guarded, while battleInput is used
 * directly and must be set by OnInit before a state is entered.
 */
#include "battle/view/input/InputStates.h"

#include <string>

#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleLog.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/map/MapInfo.h"
#include "battle/sim/units/GodTower.h"
#include "battle/sim/units/Hero.h"
#include "battle/sim/units/Monster.h"
#include "battle/sim/units/Tower.h"
#include "battle/skills/PropController.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/DragDoorState.h"
#include "battle/view/input/DragHeroState.h"
#include "battle/view/input/DragMonsterState.h"
#include "battle/view/input/DragPropState.h"
#include "battle/view/input/DragSkillState.h"
#include "core/AudioManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "modes/dungeon/DragDungenCardState.h"

namespace {

// any_cast matches the stored type exactly and follows no inheritance: a Tower* put into the
// arguments is found by FirstAs<Tower>, while the same tower stored as a Unit* gives null. Callers
// must therefore pass the pointer under the very type the target state asks for.
template <class T>
T* FirstAs(const StateArgs& args) {
    if (args.empty()) return nullptr;
    if (const auto* p = std::any_cast<T*>(&args[0])) return *p;
    return nullptr;
}

// Folds the two null cases, no battle and no Map, into one null, so a caller has a single test to
// make.
const ::Map* LogicalMap(const Battle* battle) { return battle && battle->Map ? battle->Map->Logical() : nullptr; }

void ClickSound() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Door_Click");
}

// The side's item of the chosen kind, none outside PvP or for a kind it does not hold.
const PropItemData* ChosenItem(const Battle* battle, int32_t propId) {
    const auto* items = battle ? dynamic_cast<const PropController*>(battle->PropController.get()) : nullptr;
    if (!items) return nullptr;
    for (const auto& item : items->PropItemList)
        if (item && item->PropID == propId) return item.get();
    return nullptr;
}

}  // namespace

// ---- base ------------------------------------------------------------------------------------

void BaseInputState::OnInit(const StateArgs& args) {
    // The controller is optional: with fewer than two arguments, or a second one of another type,
    // battleInput keeps the value it had.
    battle = FirstAs<Battle>(args);
    if (args.size() > 1)
        if (const auto* input = std::any_cast<BattleInput*>(&args[1])) battleInput = *input;
}

// Asked anew on every use and not stored, because the controller can be bound to another screen,
// or to none, while a state is current.
BattleController* BaseInputState::battleController() const {
    return battleInput ? battleInput->battleController : nullptr;
}

// The handler captures this, so the subscription is kept in the state's own list and must be
// dropped before the state goes away.
void BaseInputState::SubscribeTouchStart() {
    m_subscriptions.push_back(
        engine::Gestures::On_TouchStart().Subscribe([this](const engine::Gesture& g) { OnTouchStart(g); }));
}

void BaseInputState::SubscribeTap() {
    // A state entered while a finger lifts (the tutorial hands the lift over a UI element to the
    // Normal state as a tap) does not take that same lift's tap as its own: the tower it selected
    // would be let go at once.
    const int64_t entered = engine::Time::frameCount();
    // The entry frame is captured by value, so each entry compares with its own. Entered in frame
    // 100, a tap in frame 100 is ignored and one in frame 101 is handled. Tap() calls OnSimpleTap
    // directly and so is not held back by this test.
    m_subscriptions.push_back(engine::Gestures::On_SimpleTap().Subscribe([this, entered](const engine::Gesture& g) {
        if (engine::Time::frameCount() != entered) OnSimpleTap(g);
    }));
}

void BaseInputState::Unsubscribe() { m_subscriptions.clear(); }

// Compares by pointer with the side's own Hero, so another hero fails here, as does a null unit
// from a touch on bare ground. The hero's Prop must also be present and Moveable.
bool BaseInputState::CanDragHero(const Unit* unit) const {
    if (!battle || !battle->Hero || unit != battle->Hero || !battle->Hero->Prop || !battle->Hero->Prop->Moveable)
        return false;
    const ::Map* map = LogicalMap(battle);
    // A missing map or mapInfo counts as a map that does not replace heroes, so the drag stays
    // allowed.
    return !(map && map->mapInfo && map->mapInfo->IsReplaceHero(battle->Config()));
}

void BaseInputState::HideInfoPage() {
    if (BattleController* screen = battleController()) screen->HideBattleInfoPage();
}

// ---- Normal ----------------------------------------------------------------------------------

void NormalState::OnEnter(const StateArgs& args) {
    (void)args;
    SubscribeTouchStart();
    SubscribeTap();
    HideInfoPage();
}

void NormalState::OnExit() { Unsubscribe(); }

// The drag starts on the touch itself, before it is known whether the finger will move. A touch on
// anything else changes nothing and is left to the tap.
void NormalState::OnTouchStart(const engine::Gesture& g) {
    if (CanDragHero(battleInput->GetTouchUnit(g.position))) fsm->ChangeState(InputState::DragHero);
}

// Decides by the unit's dynamic type. Towers, god towers and heroes leave Normal, whereas a
// monster only opens its info page and the state stays, so the next tap is handled here again and
// one on empty ground closes the page.
void NormalState::OnSimpleTap(const engine::Gesture& g) {
    Unit* unit = battleInput->GetTouchUnit(g.position);
    BattleController* screen = battleController();
    if (auto* tower = dynamic_cast<Tower*>(unit)) {
        BattleLog::Log("inputstate " + std::to_string(fsm->CurrentState()));
        // The state changes before the screen is told, so the tower's functions are opened with
        // SelectTower already current. The closing HideInfoPage removes an enemy page that an
        // earlier tap on a monster may have left open.
        fsm->ChangeState(InputState::SelectTower, {tower});
        if (screen) screen->SelectTower(tower);
        HideInfoPage();
    } else if (auto* god = dynamic_cast<GodTower*>(unit)) {
        fsm->ChangeState(InputState::SelectGodTower, {god});
        if (screen) screen->SelectGodTower(god);
        HideInfoPage();
    } else if (auto* monster = dynamic_cast<Monster*>(unit)) {
        if (screen) screen->ShowEnemyInfo(monster);
    } else if (auto* hero = dynamic_cast<::Hero*>(unit)) {
        // SelectHero opens the hero's functions in its own entry, so no call to the screen follows
        // here, unlike the two tower cases.
        fsm->ChangeState(InputState::SelectHero, {hero});
    } else {
        HideInfoPage();
    }
}

// ---- Replay ----------------------------------------------------------------------------------

void ReplayState::OnEnter(const StateArgs& args) {
    (void)args;
    SubscribeTap();
    // Forgets the unit of an earlier visit; otherwise the first tap would be taken as the closing
    // one.
    selectUnit = nullptr;
}

void ReplayState::OnExit() { Unsubscribe(); }

// Works as a toggle without changing state. Tap tower A and it is selected; tap tower B and A is
// only closed; a third tap is needed to select B. A tap that finds no unit leaves selectUnit null,
// so the tap after it tries to select again.
void ReplayState::OnSimpleTap(const engine::Gesture& g) {
    BattleController* screen = battleController();
    if (selectUnit) {
        HideInfoPage();
        if (screen) {
            if (dynamic_cast<Tower*>(selectUnit)) {
                screen->HideTowerFunc();
                BattleController::HideRange(selectUnit);
            }
            if (auto* hero = dynamic_cast<::Hero*>(selectUnit)) screen->SetHeroFuncVisible(hero, false);
            if (dynamic_cast<GodTower*>(selectUnit)) {
                screen->HideGodTowerFunc();
                BattleController::HideRange(selectUnit);
            }
            screen->SetUINodeVisible(true);
        }
        // Cleared even when no screen is bound, so the toggle keeps its rhythm without one.
        selectUnit = nullptr;
        return;
    }
    selectUnit = battleInput->GetTouchUnit(g.position);
    if (!screen) return;
    if (auto* hero = dynamic_cast<::Hero*>(selectUnit)) {
        screen->SetHeroFuncVisible(hero, true);
    } else if (auto* tower = dynamic_cast<Tower*>(selectUnit)) {
        screen->SelectTower(tower);
    } else if (auto* monster = dynamic_cast<Monster*>(selectUnit)) {
        screen->ShowEnemyInfo(monster);
    } else if (auto* god = dynamic_cast<GodTower*>(selectUnit)) {
        screen->SelectGodTower(god);
    }
}

// ---- HUD cards -------------------------------------------------------------------------------

void SelectCardState::OnEnter(const StateArgs& args) {
    // With no argument the card is an empty any, which is still passed on as the drag's first
    // argument.
    card = args.empty() ? std::any() : args[0];
    SubscribeTouchStart();
    // With swiping left on, the finger that should carry the card would also count as a swipe.
    // OnExit turns it back on, so the two calls must stay paired.
    battleInput->SwipeEnable(false);
    OnCardEntered();
}

void SelectCardState::OnExit() {
    Unsubscribe();
    battleInput->SwipeEnable(true);
}

void SelectCardState::OnTouchStart(const engine::Gesture& g) {
    if (g.isOverGui) return;
    StateArgs args{card};
    if (m_passGesture) args.emplace_back(g);
    // On success this state has already been left, so nothing more may be done. On a refusal the
    // flag decides: a prop card (false) stays in hand and the next touch tries again, while a
    // tower card (true) ends the screen's drag and goes back to Normal.
    if (fsm->ChangeState(m_drag, args) || !m_normalOnRefusal) return;
    if (BattleController* screen = battleController()) screen->EndDragUnitSkill();
    fsm->ChangeState(InputState::Normal);
}

void SelectTowerIconState::OnCardEntered() {
    HideInfoPage();
    ClickSound();
}

void SelectGodTowerIconState::OnCardEntered() {
    HideInfoPage();
    ClickSound();
}

void SelectSkillIconState::OnCardEntered() {
    // CurrentSkill is read at entry, so the HUD has to set it before changing to this state.
    if (BattleController* screen = battleController()) screen->ShowHeroSkillInfo(battleInput->CurrentSkill);
}

void SelectDungenCardState::OnCardEntered() { HideInfoPage(); }

void SelectDungenCardState::OnTouchStart(const engine::Gesture& g) {
    if (g.isOverGui) return;
    SelectCardState::OnTouchStart(g);
}

void SelectPropState::OnCardEntered() {
    // CurrentPropId must be set before entry. If the side holds no item of that kind, ShowPropInfo
    // is called with null.
    if (BattleController* screen = battleController())
        screen->ShowPropInfo(ChosenItem(battle, battleInput->CurrentPropId));
    ClickSound();
}

// ---- door ------------------------------------------------------------------------------------

void SelectDoorState::OnEnter(const StateArgs& args) {
    (void)args;
    SubscribeTouchStart();
    if (BattleController* screen = battleController()) screen->SetUINodeVisible(true);
}

void SelectDoorState::OnExit() { Unsubscribe(); }

void SelectDoorState::OnTouchStart(const engine::Gesture& g) {
    if (!battleInput->gameCamera) return;
    // The touch has only x and y, so the ray is built from the screen point with z 0 and passes
    // through the scene from the game camera.
    const engine::Ray ray = battleInput->gameCamera->ScreenPointToRay(engine::Vector3(g.position.x, g.position.y, 0));
    // All hits are gone through and not just the nearest, so a door standing behind another
    // collider is still found.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, 1000))
        if (engine::GameObject* go = hit.gameObject(); go && go->name() == "door")
            fsm->ChangeState(InputState::DragDoor, {std::any(), g});
}

// ---- selected units --------------------------------------------------------------------------

void SelectTowerState::OnEnter(const StateArgs& args) {
    curTower = FirstAs<Tower>(args);
    SubscribeTap();
    ClickSound();
    // The blessing shown here is taken down by OnExit, whichever way the selection ends.
    battleInput->ShowBlessing(curTower);
}

void SelectTowerState::OnExit() {
    Unsubscribe();
    battleInput->HideBlessing();
    if (BattleController* screen = battleController()) {
        screen->HideTowerFunc();
        // The range display belongs to the tower and not to the screen, and it is left alone while
        // the controller is releasing.
        if (!battleInput->Releasing()) BattleController::HideRange(curTower);
        screen->SetUINodeVisible(true);
    }
    HideInfoPage();
}

// The touched point does not matter. Going to Normal is enough, because OnExit does all the
// hiding.
void SelectTowerState::OnSimpleTap(const engine::Gesture& g) {
    (void)g;
    fsm->ChangeState(InputState::Normal);
}

void SelectGodTowerState::OnEnter(const StateArgs& args) {
    curGodTower = FirstAs<GodTower>(args);
    SubscribeTap();
    ClickSound();
    battleInput->ShowBlessing(curGodTower);
}

// Same undoing as for a plain tower, but with the god tower's own function panel.
void SelectGodTowerState::OnExit() {
    Unsubscribe();
    battleInput->HideBlessing();
    if (BattleController* screen = battleController()) {
        screen->HideGodTowerFunc();
        if (!battleInput->Releasing()) BattleController::HideRange(curGodTower);
        screen->SetUINodeVisible(true);
    }
    HideInfoPage();
}

void SelectGodTowerState::OnSimpleTap(const engine::Gesture& g) {
    (void)g;
    fsm->ChangeState(InputState::Normal);
}

void SelectHeroState::OnEnter(const StateArgs& args) {
    hero = FirstAs<::Hero>(args);
    // Dropped first, so a lift kept from an earlier entry cannot swallow a tap of this one.
    m_lift.reset();
    // Normal passes only the hero, so m_lift stays empty and the first tap counts. A finished drag
    // adds its lift as the second argument.
    if (args.size() > 1)
        if (const auto* lift = std::any_cast<engine::Gesture>(&args[1])) m_lift = *lift;
    BattleController* screen = battleController();
    if (screen) screen->SetHeroFuncVisible(hero, true);
    SubscribeTouchStart();
    SubscribeTap();
    ClickSound();
    if (screen) screen->SetUINodeVisible(false);
}

void SelectHeroState::OnExit() {
    Unsubscribe();
    if (BattleController* screen = battleController()) {
        screen->SetHeroFuncVisible(hero, false);
        screen->SetUINodeVisible(true);
    }
    HideInfoPage();
}

// Forgetting the lift comes before any test, so even a touch beside the hero makes the following
// tap count as a new one.
void SelectHeroState::OnTouchStart(const engine::Gesture& g) {
    m_lift.reset();
    if (!dynamic_cast<::Hero*>(battleInput->GetTouchUnit(g.position))) return;
    if (CanDragHero(hero)) fsm->ChangeState(InputState::DragHero);
}

void SelectHeroState::OnSimpleTap(const engine::Gesture& g) {
    (void)g;
    // Every later tap starts with a touch, which forgets the lift.
    if (m_lift) {
        m_lift.reset();
        return;
    }
    // Only the side's main hero can have a move to cancel. For any other hero, a tap simply ends
    // the selection.
    if (!battle || hero != battle->Hero) {
        fsm->ChangeState(InputState::Normal);
        return;
    }
    // A planned route waits for the screen's confirm or cancel.
    if (battleInput->HasPlannedMove()) return;
    // With a screen the state is not changed here; the cancel is the screen's to carry out.
    // Without one, going straight to Normal is the only way out of the selection.
    if (BattleController* screen = battleController())
        screen->CancelMove();
    else
        fsm->ChangeState(InputState::Normal);
}

void SelectUnitState::OnEnter(const StateArgs& args) {
    (void)args;
    SubscribeTap();
}

void SelectUnitState::OnExit() { Unsubscribe(); }

// Heroes are turned away with a red tip and the state stays current, so the next tap can pick
// another unit.
void SelectUnitState::OnSimpleTap(const engine::Gesture& g) {
    Unit* unit = battleInput->GetTouchUnit(g.position);
    if (dynamic_cast<::Hero*>(unit)) {
        BattleController::Tip("不能选择英雄", true);
        return;
    }
    if (BattleController* screen = battleController()) screen->TestSelectUnit(unit);
}

// ---- drags ----------------------------------------------------------------------------------

// ---- registry --------------------------------------------------------------------------------

const StateRegistry& InputStateRegistry() {
    // Filled once, on the first call, and const from then on, so the returned reference stays good
    // for the rest of the run.
    static const StateRegistry registry = [] {
        StateRegistry r;
        // Each key is spelled exactly like its class. A renamed or added state needs its row
        // changed here too, since a name is the only link to the type.
        r.Register<DragTowerState>("DragTowerState");
        r.Register<SelectTowerIconState>("SelectTowerIconState");
        r.Register<SelectTowerState>("SelectTowerState");
        r.Register<DragHeroState>("DragHeroState");
        r.Register<SelectHeroState>("SelectHeroState");
        r.Register<SelectSkillIconState>("SelectSkillIconState");
        r.Register<DragSkillState>("DragSkillState");
        r.Register<SelectPropState>("SelectPropState");
        r.Register<DragPropState>("DragPropState");
        r.Register<SelectUnitState>("SelectUnitState");
        r.Register<DragMonsterState>("DragMonsterState");
        r.Register<DragDoorState>("DragDoorState");
        r.Register<SelectDoorIconState>("SelectDoorIconState");
        r.Register<SelectDoorState>("SelectDoorState");
        r.Register<DragGodTowerState>("DragGodTowerState");
        r.Register<SelectGodTowerIconState>("SelectGodTowerIconState");
        r.Register<SelectGodTowerState>("SelectGodTowerState");
        r.Register<DragDungenCardState>("DragDungenCardState");
        r.Register<SelectDungenCardState>("SelectDungenCardState");
        r.Register<ReplayState>("ReplayState");
        r.Register<NormalState>("NormalState");
        return r;
    }();
    return registry;
}
