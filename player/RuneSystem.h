#pragma once
// The runes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include <cstdint>
#include <vector>

#include "net/BoundManager.h"
#include "net/dispatch/RuneSystemHandlers.h"
#include "player/PlayerSystem.h"
#include "player/RuneItemInfo.h"

class RuneSystem : public BoundManager<RuneSystem, netdispatch::RuneSystemHandlers> {
public:
    // ---- stand-ins until the runes land: what the PvE start requests read ----
    // The rune ids in use for a battle: none until the rune weapons are built.
    std::vector<int32_t> AllUsedRuneInBattle() { return {}; }
    // The owned rune of the loaded player model; nullptr for 0 or a rune not owned.
    RuneItemInfo* GetRuneById(int32_t runeId) const {
        PlayerModel* player = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
        if (!player || runeId == 0) return nullptr;
        auto it = player->m_rune_info.find(runeId);
        return it == player->m_rune_info.end() ? nullptr : &it.value();
    }
};
