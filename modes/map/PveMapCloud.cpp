/*
 * Keeps a fog record for each configured chapter from 2 on and places the single fog object
 * accordingly. Load rebuilds the records from the config and the player's progress. After that
 * GetCanUnlockCloud names a chapter that is due, UnlockBigLevel marks it and MoveCloud glides the
 * fog there; these steps do not call one another, so the caller has to run them.
 */
#include "modes/map/PveMapCloud.h"

#include <algorithm>
#include <vector>

#include "base/Format.h"
#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "modes/PveSystem.h"

namespace {

// Without a config the answer is 0, which leaves chapters from 1 up locked.
int32_t OpenChapters() {
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    return common ? common->PveOpenChapter : 0;
}

}  // namespace

bool PveMapCloud::CheckUnlocked(int32_t bigLevel) const {
    const PveSystem* pve = PveSystem::Instance;
    // With 203 as the last reached level, 203 / 100 = 2: chapter 2 is unlocked if it is within the
    // open limit, chapter 3 is not.
    return bigLevel <= OpenChapters() && pve && pve->LastReachLevel() / 100 >= bigLevel;
}

void PveMapCloud::Load(engine::GameObject& root) {
    engine::Transform* foggy = root.transform()->Find("Foggy");
    cloudTr = foggy ? foggy->gameObject() : nullptr;
    if (foggy)
        foggy->gameObject()->SetActive(true);
    else
        base::LogWarning("the campaign map has no \"Foggy\": its fog is not drawn");
    engine::Transform* centers = root.transform()->Find("Center");
    const table::Config* config = ResManager::Config.get();
    const table::CommonDefine* common = config ? config->GetCommon() : nullptr;
    std::vector<int32_t> chapters;
    if (config)
        for (const auto& [chapter, levels] : config->_chapterLevelDict) chapters.push_back(chapter);
    // Ascending order matters: each unlocked chapter moves the fog in the loop below, so it ends
    // at the highest one.
    std::sort(chapters.begin(), chapters.end());
    CloudsDict.clear();
    for (int32_t chapter : chapters) {
        if (chapter <= 1) continue;
        CloudInfo info;
        info.BigLevel = chapter;
        // A chapter past the star list needs no stars rather than reading beyond it.
        const size_t star = static_cast<size_t>(chapter - 1);
        // The star list is zero-based by chapter, so chapter 2 reads index 1.
        if (common && star < common->UnlockCapterStar.size())
            info.NeedStar = common->UnlockCapterStar[star];
        else
            base::LogWarning(base::Format("chapter {0} has no entry in UnlockCapterStar: it needs no stars", chapter));
        engine::Transform* center = centers ? centers->Find("FogCenter" + std::to_string(chapter)) : nullptr;
        if (!center) base::LogWarning(base::Format("the campaign map has no fog centre for chapter {0}", chapter));
        // Without a fog centre the place falls back to the default vector.
        info.UnlockPositon = center ? center->position() : engine::Vector3{};
        info.Unlocked = CheckUnlocked(chapter);
        if (info.Unlocked && foggy) foggy->SetPosition(info.UnlockPositon);
        CloudsDict[chapter] = info;
    }
}

std::optional<int32_t> PveMapCloud::GetCanUnlockCloud() const {
    const PveSystem* pve = PveSystem::Instance;
    const table::Config* config = ResManager::Config.get();
    if (!pve || !config) return std::nullopt;
    const table::CheckPointDefine* reached = config->GetBaseCheckPointDefine(pve->LastReachLevel());
    if (!reached) return std::nullopt;
    const int32_t open = OpenChapters();
    for (const auto& [chapter, info] : CloudsDict) {
        if (info.Unlocked || chapter > open) continue;
        // Matches only while the last reached level is the chapter's first. If chapter 2 starts at
        // 201, reaching 201 offers it, but at 202 it is no longer offered.
        if (table::Config::GetFirstLevel(chapter) == reached->Level) return chapter;
    }
    return std::nullopt;
}

void PveMapCloud::UnlockBigLevel(int32_t bigLevel) {
    auto it = CloudsDict.find(bigLevel);
    if (it == CloudsDict.end()) {
        base::LogWarning(base::Format("chapter {0} has no fog record: nothing to unlock", bigLevel));
        return;
    }
    // Changes the record alone; the fog stays where it is until MoveCloud.
    it.value().Unlocked = true;
}

// Does not test Unlocked, and returns as soon as the tween has started.
void PveMapCloud::MoveCloud(int32_t bigLevel, float duration) {
    auto it = CloudsDict.find(bigLevel);
    engine::GameObject* fog = cloudTr.Get();
    if (it == CloudsDict.end() || !fog) return;
    engine::Tweens::Move(fog->transform(), it->second.UnlockPositon, duration);
}

// A chapter without a record gives false. Chapter 1 has none, which is why IsUnlocked answers for
// numbers below 2 itself.
bool PveMapCloud::IsUnlockedByChapterId(int32_t bigLevel) const {
    auto it = CloudsDict.find(bigLevel);
    return it != CloudsDict.end() && it->second.Unlocked;
}
