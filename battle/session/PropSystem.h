#pragma once
// The battle items. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"
#include "services/ChannelSdks.h"

class PropSystem : public ManagerComponent<PropSystem> {
public:
    // ---- stand-ins until the battle items land ----
    // A battle-item upgrade job has ended; so far one line of the stand-ins' trace,
    // "PropSystem.OnFinishUpgradeProp(id)".
    void OnFinishUpgradeProp(int32_t id) { SdkTrace::Add("PropSystem.OnFinishUpgradeProp(" + std::to_string(id) + ")"); }
    // ---- stand-in the item manager calls for every battle-item piece received; the battle
    // items' feature fills it ----
    // A battle item the player has not got yet is added at level 1; one line of the stand-ins'
    // trace, "PropSystem.UpdateProps(<prop id>)".
    void UpdateProps(int32_t propId) { SdkTrace::Add("PropSystem.UpdateProps(" + std::to_string(propId) + ")"); }
};
