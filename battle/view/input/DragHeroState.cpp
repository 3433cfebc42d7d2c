/*
 * Turns finger positions into single steps of the hero's planned route. Each Move compares the
 * finger's cell with the end of the plan, picks one of four directions and hands it to
 * PlanRouteStep, whose result selects the feedback: road sign and sound, shortage tip, or forbid
 * marker. Since the plan's end is read anew on every event, a finger far ahead is caught up with
 * over several events. Finish passes the hero and the lift gesture on to SelectHero.
 */
#include "battle/view/input/DragHeroState.h"

#include <cstdlib>
#include <optional>

#include "base/FixVector2.h"
#include "battle/session/panels/BattleController.h"
#include "battle/sim/battle/Battle.h"
#include "battle/sim/core/BattleFunc.h"
#include "battle/sim/map/Map.h"
#include "battle/sim/units/Hero.h"
#include "battle/view/input/BattleInput.h"
#include "battle/view/render/MapView.h"
#include "core/AudioManager.h"
#include "core/GameTime.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace {

constexpr int64_t kShortageTipSeconds = 3;

}  // namespace

void DragHeroState::OnEnter(const StateArgs& args) {
    (void)args;
    m_handlers.push_back(
        engine::Gestures::On_Swipe().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_Drag().Subscribe([this](const engine::Gesture& g) { Move(g.position); }));
    m_handlers.push_back(engine::Gestures::On_TouchUp().Subscribe([this](const engine::Gesture& g) { Finish(g); }));
    battleInput->SwipeEnable(false);
    if (BattleController* screen = battleController()) screen->SetUINodeVisible(false);
}

void DragHeroState::OnExit() {
    m_handlers.clear();
    battleInput->SwipeEnable(true);
    // Taken down with the battle, the marker may be gone with its pool.
    if (!battleInput->Releasing()) battleInput->SetForbidEffectVisible(false);
}

void DragHeroState::Move(engine::Vector2 screen) {
    const ::Map* map = battle && battle->Map ? battle->Map->Logical() : nullptr;
    if (!map || map->Path.empty()) return;
    // A finger off the ground says nothing about where the route should go.
    const std::optional<engine::Vector3> point = battleInput->TryScreenToWorldPoint(screen);
    if (!point) return;
    const BattleGrid c = BattleFunc::GetGridPos(Fix64(point->x), Fix64(point->z));
    // The route's end as planned: the copy continues from the last confirmed cell.
    const BattleGrid e =
        battleInput->PlannedRoute.empty() ? map->GetPathEndPoint(true) : battleInput->PlannedRoute.back();
    // Needed for more than speed: with dx and dy both 0, the choice below would fall through to
    // direction 3.
    if (c == e) return;
    const int32_t dx = c.x - e.x;
    const int32_t dy = c.y - e.y;
    // Directions are 0 for +x, 1 for +y, 2 for -x and 3 for -y. From (3,3) to a finger at (6,5),
    // dx 3 beats dy 2 and gives 0; to (5,1) the distances tie, so y decides and gives 3.
    int32_t dir = 0;
    if (std::abs(dx) > std::abs(dy))
        dir = dx > 0 ? 0 : 2;
    else
        dir = dy > 0 ? 1 : 3;
    const int32_t r = battleInput->PlanRouteStep(dir);
    if (r == 1) {
        if (battleInput->mapView) battleInput->mapView->SetRoadSignVisible(true);
        battleInput->SetForbidEffectVisible(false);
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("Fight_Move");
        return;
    }
    // A shortage of points returns early and leaves the forbid marker as it was.
    if (r == -5) {
        const int64_t now = GameTime::GameSystemTime();
        // The time is stored only when a tip is shown, so silent refusals don't extend the wait:
        // after a tip at 100, events at 101 and 102 stay quiet and 103 shows it again. OnEnter
        // doesn't reset it, so the limit spans drags.
        if (now - time >= kShortageTipSeconds) {
            time = now;
            BattleController::Tip("Power_Insufficient", true);
        }
        return;
    }
    battleInput->SetForbidEffectVisible(true);
    // Read after the call above, which may have just spawned the marker. It goes next to the
    // route's end, not under the finger.
    if (engine::GameObject* marker = battleInput->invalidMove) {
        const BattleGrid target = BattleFunc::GoTo(e, static_cast<Dir>(dir));
        marker->transform()->SetPosition(
            engine::Vector3(static_cast<float>(target.x), 0, static_cast<float>(target.y)));
    }
}

void DragHeroState::Finish(const engine::Gesture& g) {
    // The lift's own tap reaches the selection next: it is told which lift brought it.
    fsm->ChangeState(InputState::SelectHero, {battle ? battle->Hero : nullptr, g});
}
