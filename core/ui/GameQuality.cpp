/*
 * Samples the frame rate over windows of frames and steps the quality down when a window holds too
 * many slow ones. Begin sets the starting level and clears the counters that the per-frame checks
 * work on, so it has to come first; End compares the level reached with the saved one. Both ways
 * of changing the level go through one helper, which finds the switcher through the UI manager.
 */
#include "core/ui/GameQuality.h"

#include "base/Log.h"
#include "config/CommonRules.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/ui/ListWidgets.h"
#include "core/ui/UIManager.h"
#include "core/ui/UIPools.h"
#include "engine/FindObjects.h"
#include "engine/SpawnPool.h"
#include "engine/Time.h"

namespace {

Quality SavedQuality() {
    return SaveManager::Instance ? static_cast<Quality>(SaveManager::Instance->m_device.QualityLevel) : Quality::None;
}

// The settings screen's controller switches the resolution.
void SwitchResolution(Quality level) {
    UIController* settings = UIManager::Instance ? UIManager::Instance->GetUI(UIPanel::Setting) : nullptr;
    // A dynamic_cast of null gives null, so a missing manager, a missing screen and a screen that
    // is no switcher all end in the same warning.
    auto* switcher = dynamic_cast<ResolutionSwitcher*>(settings);
    if (!switcher) {
        base::LogWarning("GameQuality: no resolution switch to change the quality");
        return;
    }
    switcher->SwitchResolution(static_cast<int32_t>(level));
}

}  // namespace

void GameQuality::Begin() {
    timeScale = 1;
    // The one counter the debug switch put on the root object.
    std::vector<Fps*> counters = engine::FindObjectsOfType<Fps>(true);
    fps = counters.empty() ? nullptr : counters.front();
    quality = SavedQuality();
    checkTimes = 0;
    lowTimes = 0;
}

void GameQuality::End() {
    const Quality saved = SavedQuality();
    if (saved != quality) SwitchResolution(saved);
}

void GameQuality::Update() {
    CheckSpeed();
    CheckFps();
}

void GameQuality::CheckSpeed() {
    const float scale = engine::Time::timeScale();
    // The limits are touched only when the scale changes; as Begin resets timeScale to 1, a battle
    // starting at another scale sets them at its first check.
    if (scale == timeScale) return;
    timeScale = scale;
    engine::SpawnPool* pool = engine::PoolManager::Get(EffectSpawn::kPoolName);
    if (!pool) return;
    for (engine::PrefabPool* pp : pool->prefabPools()) pp->limitAmount = scale >= 4 ? 0 : EffectSpawn::kSettings.limit;
}

void GameQuality::CheckFps() {
    // There is no step below VeryLow, so sampling stops.
    if (quality == Quality::VeryLow) return;
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    if (!common) return;
    const std::optional<table::CommonRules::FpsCheck> check = table::CommonRules::QualityCheck(*common);
    if (!check) return;
    ++checkTimes;
    // With checks at 100, frames 1 to 99 are sampled and the 100th decides and restarts the count,
    // so lowTimes is at most 99.
    if (checkTimes < check->checks) {
        if (Fps* counter = fps.Get(); counter && counter->value < static_cast<float>(check->floor)) ++lowTimes;
        return;
    }
    // The window's last frame is not sampled.
    if (table::CommonRules::ShouldLowerQuality(*check, lowTimes, checkTimes)) Lower();
    checkTimes = 0;
    lowTimes = 0;
}

void GameQuality::Lower() {
    switch (quality) {
        case Quality::High: quality = Quality::Medium; break;
        case Quality::Medium: quality = Quality::Low; break;
        // Low lands here, and so does None, the level SavedQuality gives without a save manager.
        default: quality = Quality::VeryLow; break;
    }
    SwitchResolution(quality);
}
