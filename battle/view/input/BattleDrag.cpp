/*
 * Turns the UI drag events of one HUD widget into a state change of the side's input machine. The
 * begin event finds the input bound to the same battle and asks for the drag state that fits what
 * the widget carries; whether the state accepted is not looked at here. Later events run through
 * two callbacks, which do nothing while empty, and look the input up again before they run.
 */
#include "battle/view/input/BattleDrag.h"

#include "battle/sim/core/BattleLog.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleCards.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/input/DoorBattleDrag.h"
#include "engine/GameObject.h"

BattleInput* BattleDrag::Input() const {
    if (!battle) return nullptr;
    BattleScene* scene = BattleScene::Latest().get();
    if (!scene || !scene->RootGo) return nullptr;
    // The root may hold more than one input, so the match is by battle. One whose machine is not
    // built yet is passed over, which lets OnBeginDrag use Fsm() unchecked.
    for (BattleInput* input : scene->RootGo->GetComponents<BattleInput>())
        if (input && input->battle == battle && input->Fsm()) return input;
    return nullptr;
}

void BattleDrag::OnBeginDrag(engine::PointerEventData&) {
    BattleInput* input = Input();
    if (!input) return;
    if (auto* tower = GetComponent<BattleTowerIcon>()) {
        input->Fsm()->ChangeState(InputState::DragTower, {tower});
    } else if (activeSkill) {
        input->Fsm()->ChangeState(InputState::DragSkill, {GetComponent<BattleSkillIcon>()});
    } else if (PropData) {
        input->Fsm()->ChangeState(InputState::DragProp, {PropData, this});
    } else if (auto* monster = GetComponent<BattleTestMonsterIcon>()) {
        input->Fsm()->ChangeState(InputState::DragMonster, {monster});
    } else if (auto* god = GetComponent<BattleGodTowerIcon>()) {
        input->Fsm()->ChangeState(InputState::DragGodTower, {god});
    } else if (auto* door = GetComponent<DoorBattleDrag>()) {
        input->Fsm()->ChangeState(InputState::DragDoor, {door});
    } else if (DungenCard.has_value()) {
        // Written before the change, so that a refused card drag shows in the log too.
        BattleLog::Log("inputdungen OnBginDrag");
        input->Fsm()->ChangeState(InputState::DragDungenCard, {DungenCard});
    }
}

// A handler may end the drag state, whose exit clears the handlers: each runs from a copy.
void BattleDrag::OnDrag(engine::PointerEventData& e) {
    // Asking Input() again drops the move when the battle's input or scene went away during the
    // drag.
    if (!OnDragEvent || !Input()) return;
    const std::function<void(engine::PointerEventData&)> handler = OnDragEvent;
    handler(e);
}

void BattleDrag::OnEndDrag(engine::PointerEventData& e) {
    if (!OnEndDragEvent || !Input()) return;
    const std::function<void(engine::PointerEventData&)> handler = OnEndDragEvent;
    handler(e);
}
