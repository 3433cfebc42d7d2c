/*
 * Appends guides, unlockings and hint objects to the config's lists, checking for duplicates among
 * guide ids alone.
 */
#include "tutorial/model/GuideConfig.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"

GuideModel* GuideConfig::NewGuide(int32_t id) {
    // Only `guide_ids` is searched, so it has to grow together with `guides`; a guide appended
    // without its id would escape this check.
    if (std::find(guide_ids.begin(), guide_ids.end(), id) != guide_ids.end()) {
        base::LogError("已经存在的引导id:" + std::to_string(id));
        return nullptr;
    }
    guides.emplace_back(id, names);
    guide_ids.push_back(id);
    g = &guides.back();
    return g;
}

void GuideConfig::NewUnlocking(GuideUnlockingType type, int32_t value, std::string realButton, std::string lockButton,
                               std::string tipKey) {
    unlockings.emplace_back(type, value, std::move(realButton), std::move(lockButton), std::move(tipKey));
}

void GuideConfig::NewTips(GuideTipsType type, std::span<const GuideValue> values) {
    tipings.emplace_back(type, values);
}
