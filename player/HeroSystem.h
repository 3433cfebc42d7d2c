#pragma once
// The heroes of the player. So far it holds its place in the application root's creation order
// (GameApp) and its incoming messages, as the empty defaults of its generated handler set; its
// feature fills them in here.
#include <cstdint>
#include <memory>

#include "net/BoundManager.h"
#include "net/dispatch/HeroSystemHandlers.h"
#include "player/HeroModel.h"

class HeroSystem : public BoundManager<HeroSystem, netdispatch::HeroSystemHandlers> {
public:
    // ---- stand-ins for the item cells until the hero rules land ----
    // The owned model; none when not owned.
    std::shared_ptr<HeroModel> GetHero(int32_t heroId) const {
        (void)heroId;
        return nullptr;
    }
    // The display model of a hero not owned.
    std::shared_ptr<HeroModel> GetLockHero(int32_t heroId) const {
        (void)heroId;
        return nullptr;
    }
};
