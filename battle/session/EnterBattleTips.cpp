#include "battle/session/EnterBattleTips.h"

#include <string>

#include "core/ResManager.h"
#include "engine/Debug.h"

const table::TipsDefine* EnterBattleTips::GetTips() const {
    const auto& config = ResManager::Config;
    if (!config || config->EnterBattleTips.empty()) {
        engine::Debug::LogError("EnterBattleTips: no battle-entry tips in the configuration");
        return nullptr;
    }
    return config->EnterBattleTips.front();
}

const table::TipsDefine* EnterBattleTips::GetTips(int32_t type) const {
    if (const auto& config = ResManager::Config) {
        for (const table::TipsDefine& row : config->Tips)
            if (row.Type == type) return &row;
    }
    engine::Debug::LogError("EnterBattleTips: no tips row of type " + std::to_string(type));
    return nullptr;
}
