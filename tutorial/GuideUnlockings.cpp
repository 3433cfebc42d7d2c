// Feature buttons locked until a campaign level is passed, and hint objects shown between the
// ends of two guides.
#include <string>
#include <string_view>
#include <utility>

#include "base/OrderedMap.h"
#include "core/UILocalize.h"
#include "core/XUtility.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPanel.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "modes/PveSystem.h"
#include "player/Accessors.h"
#include "tutorial/GuideManager.h"
#include "tutorial/GuideRules.h"

namespace {

// Without a PveSystem no level counts as passed, so features stay locked.
bool LevelPassed(int32_t level) { return PveSystem::Instance && PveSystem::Instance->IsPassPve(level, 1); }

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

using accessors::TipsRed;

}  // namespace

namespace {

// "UIRoot/UIpanel/<panel>/..." names an object of that panel.
bool OnPanel(const std::string& path, std::string_view panel) {
    constexpr std::string_view kPanels = "UIRoot/UIpanel/";
    // For panel "Shop", "UIRoot/UIpanel/Shop/btn" passes, while "UIRoot/UIpanel/ShopBig/btn" fails
    // because a 'B' stands where the slash must be. The length test comes before that character is
    // read and also rules out the path of the panel itself.
    return path.starts_with(kPanels) && path.compare(kPanels.size(), panel.size(), panel) == 0 &&
           path.size() > kPanels.size() + panel.size() && path[kPanels.size() + panel.size()] == '/';
}

}  // namespace

// Shows either the real button or its lock, by whether the level is passed. Either object may be
// null. It runs again at each opening of the panel, so it must be harmless to repeat.
void GuideManager::ApplyUnloking(const GuideUnlocking& unlocking, engine::GameObject* real, engine::GameObject* lock) {
    if (LevelPassed(unlocking.unlock_p)) {
        SetActive(real, true);
        SetActive(lock, false);
        return;
    }
    SetActive(real, false);
    if (!lock) return;
    lock->SetActive(true);
    auto* button = lock->GetComponent<engine::Button>();
    if (!button) return;
    // A lock button is wired only once, or one tap would show the tip several times. If two
    // unlockings share a lock button, the first one wired supplies the tip.
    for (const engine::Ref<engine::Button>& wired : m_lock_buttons)
        if (wired.Get() == button) return;
    m_lock_buttons.emplace_back(button);
    // The tip's key is copied into the listener, because LoadUnloking may replace the list that
    // unlocking belongs to.
    button->onClick.AddListener([key = unlocking.tips] { TipsRed(key); }, Life());
}

void GuideManager::LoadUnloking(std::vector<GuideUnlocking> unlockings) {
    m_unlockings = std::move(unlockings);
    for (const GuideUnlocking& unlocking : m_unlockings)
        if (unlocking.unlock_t == static_cast<int32_t>(GuideUnlockingType::PassPve))
            ApplyUnloking(unlocking, GetObj(unlocking.b_unlock), GetObj(unlocking.b_lock));
}

void GuideManager::ApplyUnlockings(UIPanel panel) {
    const std::string_view name = UIPanelName(panel);
    for (const GuideUnlocking& unlocking : m_unlockings) {
        if (unlocking.unlock_t != static_cast<int32_t>(GuideUnlockingType::PassPve)) continue;
        // Either path is enough, since the real button and its lock need not lie on the same
        // panel.
        if (!OnPanel(unlocking.b_unlock, name) && !OnPanel(unlocking.b_lock, name)) continue;
        // Quiet lookups: a screen may lack either part.
        ApplyUnloking(unlocking, XUtility::FindObjectByPath(unlocking.b_unlock).object,
                      XUtility::FindObjectByPath(unlocking.b_lock).object);
    }
}

// Only opens features, never locks them: entries whose level is not passed are skipped. The
// argument is unused, as every entry asks for its level afresh.
void GuideManager::OnPveChanged(int32_t) {
    for (const GuideUnlocking& unlocking : m_unlockings) {
        if (unlocking.unlock_t != static_cast<int32_t>(GuideUnlockingType::PassPve) || !LevelPassed(unlocking.unlock_p))
            continue;
        SetActive(GetObj(unlocking.b_unlock), true);
        SetActive(GetObj(unlocking.b_lock), false);
    }
}

// Decides first and applies afterwards, because several hints may name the same object. One open
// window is enough to show it: true overwrites an earlier false, while false is stored only if the
// object has no entry yet. A window with after 3 and before 5 is open once guide 3 is executed and
// until guide 5 is.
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
    // Each object is switched once, with its final answer, so it does not flicker between the
    // hints that share it.
    for (const auto& [go, show] : shown) go->SetActive(show);
}

void GuideManager::LoadTiping(std::vector<GuideTiping> tipings) {
    m_tipings = std::move(tipings);
    // Applies the new hints at once, so progress made before loading shows without waiting for the
    // next guide to end.
    OnGuideFinish();
}
