// The manager's life cycle and the releases of waiting steps that the screens call.
#include "tutorial/GuideManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "battle/session/BattleSystem.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "engine/Gestures.h"
#include "engine/ui/EventSystem.h"
#include "modes/PveSystem.h"
#include "tutorial/GuideBattleView.h"

void GuideManager::Awake() { ManagerComponent::Awake(); }

void GuideManager::Start() {
    // The event system must take each touch before the touch-up forwarding, which hides the
    // masks: the other way round, a tap begun and ended within one frame would also reach the
    // awaited control as an ordinary click, once the masks are gone. Engine services take input
    // in the order they were made.
    engine::EventSystem::current();
    m_touchUp = engine::Gestures::On_UIElementTouchUp().Subscribe([this](const engine::Gesture& g) { On_TouchUp(g); });
    // The campaign and battle managers come after this one in the creation order; all of them
    // exist by the first frame.
    if (PveSystem::Instance)
        m_pveChanged = PveSystem::Instance->on_pve_changed.Subscribe([this](int32_t level) { OnPveChanged(level); });
    if (BattleSystem::Instance)
        m_pveStart = BattleSystem::Instance->on_pve_start.Subscribe([this](int32_t level) { OnPveStart(level); });
    // The battle session is looked up at the step, not now: a client without one (tools, some
    // tests) logs the step and passes it over. A hook set before the first frame stays.
    if (!StartGuideRobotPvp)
        StartGuideRobotPvp = [] { return BattleSystem::Instance && BattleSystem::Instance->StartGuideRobotPvp(); };
}

void GuideManager::OnDestroy() {
    m_pveChanged.Reset();
    m_pveStart.Reset();
    m_passPveChange.Reset();
    m_touchUp.Reset();
    EndClickWait();
    RemoveBranchListeners();
    if (UIManager::Instance && UIManager::Instance->guideListener() == this)
        UIManager::Instance->SetGuideListener(nullptr);
    ManagerComponent::OnDestroy();
}

GuideBattleView* GuideManager::BattleView() {
    GuideBattleView* view = Instance ? Instance->m_battleView.get() : nullptr;
    return view && view->HoldsBattle() ? view : nullptr;
}

GuideMuseumView* GuideManager::MuseumView() { return Instance ? Instance->m_museumView.get() : nullptr; }

bool GuideManager::Executed(int32_t guideId) const {
    return std::find(excuted.begin(), excuted.end(), guideId) != excuted.end();
}

void GuideManager::SetAction(GuideAction action, std::function<void()> callback) {
    engine::Debug::Log("SetAction : " + tutorial::GuideEnumText<GuideAction>(static_cast<int32_t>(action)));
    m_actions[action] = std::move(callback);
}

void GuideManager::InvokeAction(GuideAction action) {
    engine::Debug::Log("InvokeAction : " + tutorial::GuideEnumText<GuideAction>(static_cast<int32_t>(action)));
    auto it = m_actions.find(action);
    if (it == m_actions.end() || !it->second) return;
    // Taken out first: the action may store the next one under the same key.
    std::function<void()> callback = std::move(it->second);
    m_actions.erase(it);
    callback();
}

bool GuideManager::CanClickPve(int32_t level) {
    OnClickPve(level);
    if (click_pve_only != 0) {
        if (level != click_pve_only) return false;
        click_pve_only = 0;
        waiting = false;
        return true;
    }
    if (click_pve != 0 && click_pve == level) {
        click_pve = 0;
        waiting = false;
    }
    return true;
}

void GuideManager::OnPveStart(int32_t level) {
    if (m_start_pve == 0 || m_start_pve != level) return;
    waiting = false;
    m_start_pve = 0;
}

void GuideManager::OnMuseumPickup() {
    engine::Debug::Log("OnMuseumPickup");
    if (m_museum_pickup_count == 0) {
        engine::Debug::Log("null");
        return;
    }
    ++m_museum_pickup_current;
    engine::Debug::Log(std::to_string(m_museum_pickup_current) + "/" + std::to_string(m_museum_pickup_count));
    if (m_museum_pickup_current >= m_museum_pickup_count) {
        waiting = false;
        m_museum_pickup_count = 0;
        m_museum_pickup_current = 0;
    }
}

void GuideManager::OnStatueClick(int32_t statueId) {
    // 0 is no wait: a statue numbered 0 releases nothing.
    if (m_click_statue == 0 || statueId != m_click_statue) return;
    waiting = false;
    m_click_statue = 0;
}

void GuideManager::OnClickBattleStart(int32_t checkPointId) {
    if (excute_id == 0) MatchTriggers(GuideTrigger::ClickBattleStart, checkPointId);
    if (m_pve_battle_start == 0 || m_pve_battle_start != checkPointId) return;
    waiting = false;
    m_pve_battle_start = 0;
}
