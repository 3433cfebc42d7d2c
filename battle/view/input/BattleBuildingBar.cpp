/*
 * Runs the progress bar shown while a unit is being built. Init ties the bar to a unit's view and
 * restarts its clock, then Update passes the frame time to Refresh, which places the bar and
 * advances the fill. At the end the bar is despawned, detaches from the view and clears Head,
 * which keeps Refresh idle until the next Init.
 */
#include "battle/view/input/BattleBuildingBar.h"

#include "battle/sim/battle/Battle.h"
#include "battle/sim/units/Unit.h"
#include "battle/view/render/UnitViewComponent.h"
#include "config/gen/TableEnums.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

UnitViewComponent* ViewOf(const Unit* unit) { return unit ? UnitViewComponent::Of(unit->View) : nullptr; }

}  // namespace

void BattleBuildingBar::Init(engine::Camera* camera, Unit* builtUnit, int32_t buildSeconds, Battle* owner) {
    gameCarema = camera;
    unit = builtUnit;
    battle = owner;
    UnitViewComponent* view = ViewOf(builtUnit);
    Head = view ? view->GetAttachTr(table::AttachPos::Head) : nullptr;
    if (view) view->BuildingBar = gameObject();
    totalTime = static_cast<float>(buildSeconds);
    time = 0;
    if (img) img->SetFillAmount(0);
}

void BattleBuildingBar::Start() {
    if (engine::GameObject* root = engine::GameObject::Find("UIRoot")) canvas = root->GetComponent<engine::Canvas>();
}

void BattleBuildingBar::Update() { Refresh(engine::Time::deltaTime()); }

void BattleBuildingBar::Refresh(float dt) {
    if (!Head || !gameCarema) return;
    engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(gameCarema, Head->position());
    screen.y += 10;
    auto* rect = transform()->parent() ? dynamic_cast<engine::RectTransform*>(transform()->parent()) : nullptr;
    engine::Vector2 local;
    const engine::Camera* uiCamera = canvas ? canvas->worldCamera.Get() : nullptr;
    if (rect && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, uiCamera, local))
        transform()->SetLocalPosition(engine::Vector3(local.x, local.y, 0));
    // Checked after the positioning, so a paused bar still follows its unit while the clock stands
    // still.
    if (battle && battle->Pause()) return;
    time += dt;
    if (time >= totalTime) {
        if (engine::SpawnPool* pool = engine::PoolManager::Get("UI")) pool->Despawn(transform());
        if (img) img->SetFillAmount(1);
        // The view's link is cleared only if it still points at this bar, so a link to another bar
        // is left alone.
        if (UnitViewComponent* view = ViewOf(unit); view && view->BuildingBar.Get() == gameObject())
            view->BuildingBar = nullptr;
        Head = nullptr;
        return;
    }
    // With 1.5 of 6 seconds elapsed the fill is 0.25.
    if (img) img->SetFillAmount(totalTime > 0 ? time / totalTime : 1);
}
