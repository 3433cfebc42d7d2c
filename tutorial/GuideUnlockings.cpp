// Feature buttons locked until a campaign level is passed, and hint objects shown between the
// ends of two guides.
#include <string>
#include <utility>

#include "base/OrderedMap.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideRules.h"

namespace {

bool LevelPassed(int32_t level) { return PveSystem::Instance && PveSystem::Instance->IsPassPve(level, 1); }

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

using accessors::TipsRed;

}  // namespace

void GuideManager::LoadUnloking(std::vector<GuideUnlocking> unlockings) {
    m_unlockings = std::move(unlockings);
    for (const GuideUnlocking& unlocking : m_unlockings) {
        if (unlocking.unlock_t != static_cast<int32_t>(GuideUnlockingType::PassPve)) continue;
        engine::GameObject* real = GetObj(unlocking.b_unlock);
        engine::GameObject* lock = GetObj(unlocking.b_lock);
        if (LevelPassed(unlocking.unlock_p)) {
            SetActive(real, true);
            SetActive(lock, false);
            continue;
        }
        SetActive(real, false);
        if (!lock) continue;
        lock->SetActive(true);
        if (auto* button = lock->GetComponent<engine::Button>())
            button->onClick.AddListener([key = unlocking.tips] { TipsRed(key); });
    }
}

void GuideManager::OnPveChanged(int32_t) {
    for (const GuideUnlocking& unlocking : m_unlockings) {
        if (unlocking.unlock_t != static_cast<int32_t>(GuideUnlockingType::PassPve) || !LevelPassed(unlocking.unlock_p))
            continue;
        SetActive(GetObj(unlocking.b_unlock), true);
        SetActive(GetObj(unlocking.b_lock), false);
    }
}

void GuideManager::OnGuideFinish() {
    base::OrderedMap<engine::GameObject*, bool> shown;
    for (const GuideTiping& tip : m_tipings) {
        if (tip.tips_t != static_cast<int32_t>(GuideTipsType::FinishGuide)) continue;
        const std::optional<tutorial::HintWindow> window = tutorial::ReadHintWindow(tip.tips_p);
        if (!window) continue;
        engine::GameObject* go = GetObj(window->path);
        if (!go) continue;
        if (Executed(window->after) && !Executed(window->before))
            shown[go] = true;
        else if (shown.count(go) == 0)
            shown[go] = false;
    }
    for (const auto& [go, show] : shown) go->SetActive(show);
}

void GuideManager::LoadTiping(std::vector<GuideTiping> tipings) {
    m_tipings = std::move(tipings);
    OnGuideFinish();
}
