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
    // ---- stand-ins until the runes' feature ----
    // The rune ids in battle use: the list kept here (empty until set).
    std::vector<int32_t> AllUsedRuneInBattle() const { return m_runes_in_battle; }
    std::vector<int32_t> m_runes_in_battle;
    // The loaded player's rune of that id, or nullptr (for 0 too).
    const RuneItemInfo* GetRuneById(int32_t runeId) const {
        PlayerSystem* players = PlayerSystem::Instance;
        if (runeId == 0 || !players || !players->m_player) return nullptr;
        const auto& runes = players->m_player->m_rune_info;
        const auto it = runes.find(runeId);
        return it == runes.end() ? nullptr : &it->second;
    }
};
