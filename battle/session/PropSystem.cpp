/*
 * Derives two id lists and an upgrade mark from the item table and the loaded player's item map.
 * UpdateProps sorts the table's rows into the lists, records a new item and ends in
 * UpdatePropTips; UpgradeProp pays, asks for the worker job and ends there too, so the mark is
 * worked out again after the payment. Without a configuration or a loaded player the lists and the
 * map stay as they are.
 */
#include "battle/session/PropSystem.h"

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "config/Config.h"
#include "core/ResManager.h"
#include "player/Accessors.h"
#include "player/ItemSystem.h"
#include "player/PlayerSystem.h"
#include "player/WorkerSysten.h"

namespace {

using accessors::LoadedPlayer;

bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

void PropSystem::Awake() {
    ManagerComponent::Awake();
    if (PlayerSystem* players = PlayerSystem::Instance)
        players->m_on_player_loaded.Add([this] { OnPlayerLoad(); }, Life());
}

void PropSystem::UpdateProps(int32_t propId) {
    const auto& config = ResManager::Config;
    PlayerModel* player = LoadedPlayer();
    if (!config || !player) return;
    for (const table::PropDefine& row : config->Prop) {
        // An id moves from locked to owned here; the Contains checks keep it single however often
        // this runs.
        if (player->m_prop_info.contains(row.Id)) {
            if (!Contains(PropUnLockList, row.Id)) PropUnLockList.push_back(row.Id);
            std::erase(PropLockList, row.Id);
        } else if (!Contains(PropLockList, row.Id)) {
            PropLockList.push_back(row.Id);
        }
    }
    // An item already owned keeps its record, so a repeated piece does not set its level back to
    // 1.
    if (propId != 0 && !player->m_prop_info.contains(propId)) {
        if (!config->GetPropById(propId))
            base::LogWarning("PropSystem: battle item " + std::to_string(propId) + " has no item row, listed nowhere");
        player->m_prop_info[propId] = PropItemInfo(propId, 1);
    }
    UpdatePropTips();
}

void PropSystem::UpdatePropTips() {
    IsPropUpgrade = false;
    const auto& config = ResManager::Config;
    const PlayerModel* player = LoadedPlayer();
    if (!config || !player) return;
    WorkerSysten* workers = WorkerSysten::Instance;
    const ItemSystem* items = ItemSystem::Instance;
    for (const table::PropDefine& row : config->Prop) {
        auto owned = player->m_prop_info.find(row.Id);
        if (owned == player->m_prop_info.end()) continue;
        // An item the worker manager reports as being worked on does not set the mark, whatever
        // its stock.
        if (workers && workers->GetWorkingProp(row.Id)) continue;
        const int32_t level = owned->second.Level;
        if (row.IsMaxLevel(level)) continue;
        // Stock equal to the cost is enough: 20 pieces against a cost of 20 set the mark. Without
        // an item manager the stock counts as 0.
        if ((items ? items->GetItemCount(row.ItemId) : 0) >= row.GetCostPiece(level)) {
            IsPropUpgrade = true;
            return;
        }
    }
}

void PropSystem::UpgradeProp(int32_t prop_id) {
    const auto& config = ResManager::Config;
    const PropItemInfo* owned = GetPropById(prop_id);
    const table::PropDefine* row = config ? config->GetPropById(prop_id) : nullptr;
    if (!owned || !row) {
        base::LogWarning("PropSystem: no upgrade of battle item " + std::to_string(prop_id) +
                         ", not owned or without an item row");
        return;
    }
    const int32_t level = owned->Level;
    if (ItemSystem::Instance) ItemSystem::Instance->UseItem(row->ItemId, row->GetCostPiece(level), false);
    if (WorkerSysten::Instance)
        (void)WorkerSysten::Instance->StartWorkByProp(prop_id, row->GetCostTime(level), row->GetCostWorker(level));
    EventPropChange.Raise();
    UpdatePropTips();
}

const PropItemInfo* PropSystem::GetPropById(int32_t prop_id) const {
    const PlayerModel* player = LoadedPlayer();
    if (prop_id == 0 || !player) return nullptr;
    auto owned = player->m_prop_info.find(prop_id);
    // Points at the record inside the player's map, not at a copy.
    return owned == player->m_prop_info.end() ? nullptr : &owned->second;
}
