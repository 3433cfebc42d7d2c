/*
 * Chooses which tip row a loading screen shows. LoadAllTips fills the pool with pointers to the
 * configuration's rows, and the tech manager's event, subscribed in Awake, arms a pending tower
 * with a countdown. GetTips() spends that countdown first; otherwise it builds a fresh candidate
 * list from the owned towers and passed check points and draws one, so a change of ownership
 * counts from the next picking on.
 */
#include "battle/session/EnterBattleTips.h"

#include <algorithm>
#include <random>
#include <string>

#include "battle/sim/core/BattleLog.h"
#include "core/ResManager.h"
#include "core/ui/UIManager.h"
#include "engine/Debug.h"
#include "modes/PveSystem.h"
#include "player/TechSystem.h"

void EnterBattleTips::Awake() {
    ManagerComponent::Awake();
    random.seed = static_cast<int64_t>(std::random_device{}());
    if (TechSystem::Instance)
        m_new_tower = TechSystem::Instance->OnGetNewTower.Subscribe([this](int32_t type) { OnGetNewTower(type); });
}

void EnterBattleTips::OnDestroy() {
    // Clears the source only while it is still this object, so a source set by another owner
    // meanwhile stays in place.
    if (UIManager::Instance && UIManager::Instance->loadingTipsSource() == this)
        UIManager::Instance->SetLoadingTipsSource(nullptr);
    m_new_tower = {};
    ManagerComponent::OnDestroy();
}

void EnterBattleTips::LoadAllTips() {
    if (const auto& config = ResManager::Config)
        downloadedTips.insert(downloadedTips.end(), config->EnterBattleTips.begin(), config->EnterBattleTips.end());
}

// A tower obtained while another is pending replaces it and starts the count again at 2.
void EnterBattleTips::OnGetNewTower(int32_t towerType) {
    newTower = towerType;
    showNewTowerTimes = kNewTowerTimes;
}

const table::TipsDefine* EnterBattleTips::GetTips() {
    if (newTower > 0) {
        auto found = std::find_if(downloadedTips.begin(), downloadedTips.end(),
                                  [this](const table::TipsDefine* tip) { return tip->TowerType == newTower; });
        // Without a row for the new tower it stays pending, its count untouched, and the random
        // draw below serves this picking.
        if (found != downloadedTips.end()) {
            // Counts 2 to 1 on the first picking and 1 to 0 on the second, which clears the tower.
            if (--showNewTowerTimes <= 0) newTower = 0;
            return *found;
        }
    }
    // With owned types {3, 3, 5}, a tip for 3 enters the list twice and a tip for 5 once, so the
    // first is twice as likely.
    const std::vector<int32_t> own = GetOwnTower();
    const PveSystem* pve = PveSystem::Instance;
    std::vector<const table::TipsDefine*> candidates;
    for (const table::TipsDefine* tip : downloadedTips) {
        if (tip->TowerType >= 1) {
            // A type owned twice counts twice in the draw, as the owned list has it.
            const auto times = std::count(own.begin(), own.end(), tip->TowerType);
            for (std::ptrdiff_t i = 0; i < times; ++i) candidates.push_back(tip);
        } else if (pve && pve->IsPassedPve(tip->Pve)) {
            candidates.push_back(tip);
        }
    }
    if (candidates.empty()) {
        // Reads the configuration itself, not downloadedTips, so it also answers before
        // LoadAllTips has run.
        const auto& config = ResManager::Config;
        if (!config || config->EnterBattleTips.empty()) {
            engine::Debug::LogError("EnterBattleTips: no battle-entry tips in the configuration");
            return nullptr;
        }
        return config->EnterBattleTips.front();
    }
    const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
    const int32_t pick = std::clamp(random.RandInt(0, last), 0, last);
    return candidates[static_cast<size_t>(pick)];
}

const table::TipsDefine* EnterBattleTips::GetTips(int32_t type) {
    if (const auto& config = ResManager::Config) {
        for (const table::TipsDefine& row : config->Tips)
            if (row.Type == type) return &row;
    }
    engine::Debug::LogError("EnterBattleTips: no tips row of type " + std::to_string(type));
    return nullptr;
}

std::vector<int32_t> EnterBattleTips::GetOwnTower() const {
    std::vector<int32_t> own;
    const auto& config = ResManager::Config;
    const TechSystem* techs = TechSystem::Instance;
    if (!config || !techs) return own;
    for (const auto& [type, row] : config->_tech_towers)
        if (row && row->TechActionType == table::TechActionType::UpgradeTowerLevel &&
            techs->GetTechByType(row->TechType))
            own.push_back(row->TowerType);
    return own;
}

void EnterBattleTips::WriteBattleLog(std::string_view line, bool error) {
    if (error)
        BattleLog::LogError(line);
    else
        BattleLog::Log(line);
}
