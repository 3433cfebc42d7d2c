#pragma once
// What the managers and panels of every feature reach the same way: the loaded player, the tables,
// the tips line with its red and normal tips, the held count of an item, the museum's level, the
// device record's server and the send path. Each gives its absent case plainly (a null pointer, a
// false, a zero or nothing sent), so a caller checks the result instead of the manager's
// `Instance` it hides.
#include <cstdint>
#include <string_view>

#include "config/Config.h"
#include "core/ResManager.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"
#include "core/ui/Tips.h"
#include "core/ui/UIManager.h"
#include "engine/GameObject.h"
#include "museum/MuseumSystem.h"
#include "net/NetManager.h"
#include "net/login/AccountSystem.h"
#include "player/ItemSystem.h"
#include "player/PlayerModel.h"
#include "player/PlayerSystem.h"

namespace accessors {

// The player the player manager holds; nullptr without the manager or before the first load.
inline PlayerModel* LoadedPlayer() {
    PlayerSystem* players = PlayerSystem::Instance;
    return players ? players->m_player.get() : nullptr;
}

// The loaded player's id; 0 without a loaded player.
inline int64_t LoadedPlayerId() {
    const PlayerModel* player = LoadedPlayer();
    return player ? player->m_player_id : 0;
}

// The tables of the last successful load; nullptr before one.
inline const table::Config* Tables() { return ResManager::Config.get(); }

// The tips line's controller; nullptr without the panel manager, its tips object or the controller.
inline TipsController* Tips() {
    UIManager* ui = UIManager::Instance;
    return ui && ui->Tips ? ui->Tips->GetComponent<TipsController>() : nullptr;
}

// A red or a normal tip of a text as it stands; false, nothing shown, without the tips line.
inline bool TipsRedText(std::string_view text) {
    TipsController* tips = Tips();
    if (tips) tips->TipsRed(text);
    return tips != nullptr;
}
inline bool TipsNormalText(std::string_view text) {
    TipsController* tips = Tips();
    if (tips) tips->TipsNormal(text);
    return tips != nullptr;
}

// A red tip of a localisation key, looked up only when there is a tips line to show it; false
// without one.
inline bool TipsRed(std::string_view key) {
    TipsController* tips = Tips();
    if (tips) tips->TipsRed(Corvane::UILocalize::Get(key));
    return tips != nullptr;
}

// The count of an item the player holds; 0 without the item manager.
inline int32_t Held(int32_t itemId) { return ItemSystem::Instance ? ItemSystem::Instance->GetItemCount(itemId) : 0; }
inline int32_t Held(ItemId itemId) { return Held(static_cast<int32_t>(itemId)); }

// The museum's level, which is the account's level; 0 without the museum manager or its record.
inline int64_t MuseumLevel() { return MuseumSystem::Instance ? MuseumSystem::Instance->Level() : 0; }

// The server of the device record; 0 without the save manager.
inline int32_t ServerId() { return SaveManager::Instance ? SaveManager::Instance->m_device.ServerId : 0; }

// The loading panel's log-in groups, as the panel offered them to the account manager; nullptr
// without the manager or the panel.
inline AccountLoginView* LoginView() {
    return AccountSystem::Instance ? AccountSystem::Instance->loginView() : nullptr;
}

// The request sent to the game server; dropped without the network manager.
template <class R>
void Send(const R& request) {
    if (NetManager::Instance) NetManager::Instance->Send(request);
}

}  // namespace accessors
