/*
 * Carries a preview model under the finger and spawns the real monster where the icon is released.
 * OnEnter reads the monster and model from the icon, hooks its relay and takes a preview from the
 * unit pool; Move only shifts that preview. Release gives the preview back, asks the battle for
 * the monster and returns to Normal. The preview is optional, so the drag works the same without
 * it.
 */
#include "battle/view/input/DragMonsterState.h"

#include <string>

#include "battle/sim/battle/Battle.h"
#include "battle/sim/setup/BattleRuleSlots.h"
#include "battle/view/BattleScene.h"
#include "battle/view/hud/BattleTest.h"
#include "battle/view/input/BattleDrag.h"
#include "battle/view/input/BattleInput.h"
#include "config/Config.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Transform.h"

namespace {

// Looked up on each use instead of being kept, and null when there is no scene.
engine::SpawnPool* UnitPool() {
    BattleScene* scene = BattleScene::Latest().get();
    return scene ? scene->UnitPool : nullptr;
}

}  // namespace

void DragMonsterState::OnEnter(const StateArgs& args) {
    battleInput->SwipeEnable(false);
    battleTestMonsterIcon = nullptr;
    if (!args.empty())
        if (const auto* icon = std::any_cast<BattleTestMonsterIcon*>(&args[0])) battleTestMonsterIcon = *icon;
    monsterID = battleTestMonsterIcon ? battleTestMonsterIcon->MonsterID : 0;
    modelIndex = battleTestMonsterIcon ? battleTestMonsterIcon->ModelIndex : 0;
    battleDrag = battleTestMonsterIcon ? battleTestMonsterIcon->GetComponent<BattleDrag>() : nullptr;
    if (battleDrag) {
        battleDrag->OnDragEvent = [this](engine::PointerEventData& e) { Move(e.position); };
        battleDrag->OnEndDragEvent = [this](engine::PointerEventData& e) { Release(e.position); };
    }
    monster = nullptr;
    const table::MonsterDefine* row = battle ? battle->Config().GetMonsterByid(monsterID) : nullptr;
    engine::SpawnPool* pool = UnitPool();
    // With an unknown monster, a model index outside the row's list or no pool, the drag goes on
    // without a preview.
    if (!row || modelIndex < 0 || static_cast<size_t>(modelIndex) >= row->Model.size() || !pool) return;
    const std::string& model = row->Model[static_cast<size_t>(modelIndex)];
    if (!pool->HasPrefab(model)) return;
    if (engine::Transform* t = pool->Spawn(model)) {
        monster = t->gameObject();
        monster->SetActive(true);
    }
}

void DragMonsterState::OnExit() {
    if (battleDrag) {
        battleDrag->OnDragEvent = nullptr;
        battleDrag->OnEndDragEvent = nullptr;
    }
    battleInput->SwipeEnable(true);
    // While the input is being released the pool is left alone and the pointer is simply dropped.
    if (!battleInput->Releasing()) ReturnPreview();
    monster = nullptr;
}

// May be called twice in one drag, by Release and then by OnExit: clearing the pointer makes the
// second call do nothing. The IsSpawned check keeps a model the pool has already taken back from
// being despawned again.
void DragMonsterState::ReturnPreview() {
    engine::SpawnPool* pool = UnitPool();
    if (monster && pool && pool->IsSpawned(monster->transform())) pool->Despawn(monster->transform());
    monster = nullptr;
}

void DragMonsterState::Move(engine::Vector2 screen) {
    const FixVector2 p = battleInput->ScreenToWorldPos(screen);
    // The preview floats 0.2 above the ground and follows the exact point, without snapping to
    // cells.
    if (monster)
        monster->transform()->SetLocalPosition(engine::Vector3(static_cast<float>(p.x), 0.2f, static_cast<float>(p.y)));
}

void DragMonsterState::Release(engine::Vector2 screen) {
    // An end of drag that arrives after the state has been left spawns nothing.
    if (fsm->CurrentState() != static_cast<int32_t>(InputState::DragMonster)) return;
    ReturnPreview();
    // The ground point's floats, each truncated from the float times 4096 (a point off the
    // ground is the origin).
    const FixVector2 p = battleInput->ScreenToWorldPos(screen);
    if (battle && battle->Actions)
        battle->Actions->SpawnMonster(monsterID, p, Fix64::Zero, Fix64::One, Fix64::One, false, nullptr);
    fsm->ChangeState(InputState::Normal);
}
