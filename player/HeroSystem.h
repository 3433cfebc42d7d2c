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
    // ---- stand-in until the heroes' feature ----
    // The loaded player's hero of that id, or nullptr.
    std::shared_ptr<HeroModel> GetHero(int32_t heroId) const {
        PlayerSystem* players = PlayerSystem::Instance;
        if (!players || !players->m_player) return nullptr;
        const auto& heroes = players->m_player->m_heroes;
        const auto it = heroes.find(heroId);
        return it == heroes.end() ? nullptr : it->second;
    }
};
