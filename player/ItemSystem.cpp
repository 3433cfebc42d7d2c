#include "player/ItemSystem.h"

#include <string>

#include "base/Log.h"
#include "core/Common.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace {

PlayerModel* LoadedPlayer() { return PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr; }

}  // namespace

int32_t ItemSystem::GetItemCount(int32_t itemId) const {
    const PlayerModel* player = LoadedPlayer();
    if (!player) return 0;
    auto it = player->m_items.find(itemId);
    return it == player->m_items.end() ? 0 : it->second.m_count;
}

void ItemSystem::AddItem(int32_t itemId, int32_t count, bool showTip) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    auto it = player->m_items.find(itemId);
    if (it == player->m_items.end()) {
        player->m_items.insert({itemId, ItemModel(itemId, count)});
    } else {
        it.value().m_count += count;
    }
    base::LogInfo("item gain: id " + std::to_string(itemId) + " count " + std::to_string(count));
    onItemChanged.Raise(itemId);
    if (showTip) onItemTip.Raise(itemId, count);
}

void ItemSystem::UseItem(int32_t itemId, int32_t count, bool showTip) {
    (void)showTip;
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    auto it = player->m_items.find(itemId);
    const int32_t have = it == player->m_items.end() ? 0 : it->second.m_count;
    const int32_t left = have > count ? have - count : 0;
    player->m_items.insert_or_assign(itemId, ItemModel(itemId, left));
    base::LogInfo("item use: id " + std::to_string(itemId) + " count " + std::to_string(count));
    onItemChanged.Raise(itemId);
}

void ItemSystem::SetItemCount(int32_t itemId, int32_t count) {
    PlayerModel* player = LoadedPlayer();
    if (!player) return;
    player->m_items.insert_or_assign(itemId, ItemModel(itemId, count));
    onItemChanged.Raise(itemId);
}

int32_t ItemSystem::GetPiecesByTechType(int32_t techType) const {
    return GetItemCount(Common::GetTechPiecesItemId(techType));
}
