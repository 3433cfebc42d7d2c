#pragma once
// The tower techs of the player. So far it holds its place in the application root's creation order
// (GameApp), its incoming messages, as the empty defaults of its generated handler set, and the
// forge counter the player load writes; its feature fills them in here.
#include <cstdint>
#include <string>

#include "net/BoundManager.h"
#include "net/dispatch/TechSystemHandlers.h"
#include "player/TechModel.h"
#include "services/ChannelSdks.h"

class TechSystem : public BoundManager<TechSystem, netdispatch::TechSystemHandlers> {
public:
    // Weapon forges made, from the player's task counters at the load.
    int32_t ForgeWeaponCount = 0;
    // The load's write, one line of the stand-ins' trace (SdkTrace).
    void SetForgeWeaponCount(int32_t count) {
        ForgeWeaponCount = count;
        SdkTrace::Add("TechSystem.ForgeWeaponCount = " + std::to_string(count));
    }

    // ---- stand-in until the tech manager lands (the tutorial's skip conditions ask it) ----
    // The player's tech of that type; none so far.
    const TechModel* GetTechByType(int32_t type) const {
        (void)type;
        return nullptr;
    }
};
