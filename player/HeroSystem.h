#pragma once
// The heroes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include <cstdint>
#include <memory>

#include "net/BoundManager.h"
#include "net/dispatch/HeroSystemHandlers.h"
#include "player/HeroModel.h"
#include "player/PlayerSystem.h"

class HeroSystem : public BoundManager<HeroSystem, netdispatch::HeroSystemHandlers> {
public:
    // ---- stand-in until the hero manager lands: what the PvE start requests read ----
    // The owned hero model of the loaded player; nullptr when not owned.
    std::shared_ptr<HeroModel> GetHero(int32_t heroId) const {
        const PlayerModel* player = PlayerSystem::Instance ? PlayerSystem::Instance->m_player.get() : nullptr;
        if (!player) return nullptr;
        auto it = player->m_heroes.find(heroId);
        return it == player->m_heroes.end() ? nullptr : it->second;
    }
};
