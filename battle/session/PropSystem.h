#pragma once
// The battle items. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include <cstdint>
#include <string>

#include <vector>

#include "core/ManagerComponent.h"
#include "engine/Event.h"
#include "player/PropItemInfo.h"
#include "services/ChannelSdks.h"

class PropSystem : public ManagerComponent<PropSystem> {
public:
    // ---- stand-ins until the battle items land ----
    // A battle-item upgrade job has ended; so far one line of the stand-ins' trace,
    // "PropSystem.OnFinishUpgradeProp(id)".
    void OnFinishUpgradeProp(int32_t id) {
        SdkTrace::Add("PropSystem.OnFinishUpgradeProp(" + std::to_string(id) + ")");
    }
    // ---- stand-in the item manager calls for every battle-item piece received; the battle
    // items' feature fills it ----
    // A battle item the player has not got yet is added at level 1; one line of the stand-ins'
    // trace, "PropSystem.UpdateProps(<prop id>)".
    void UpdateProps(int32_t propId) { SdkTrace::Add("PropSystem.UpdateProps(" + std::to_string(propId) + ")"); }

    // Items used in battles, on either side, since the battle-pass challenge last took the count
    // (the battle loader counts each use of both sides' item bars here).
    int32_t UsePropCount = 0;

    // ---- stand-ins the task manager reads until the battle items land ----
    // Raised when the battle items change.
    engine::Event<> EventPropChange;
    // The ids of the battle items the player has unlocked (none so far).
    std::vector<int32_t> PropUnLockList;
    // The player's battle item of that id; nothing so far.
    const PropItemInfo* GetPropById(int32_t) const { return nullptr; }

    // ---- stand-in the tech screen's item view calls until the battle items land ----
    // Starts the upgrade of an owned battle item (the view has checked pieces and workers); one
    // line of the stand-ins' trace, "PropSystem.UpgradeProp(<prop id>)".
    void UpgradeProp(int32_t prop_id) { SdkTrace::Add("PropSystem.UpgradeProp(" + std::to_string(prop_id) + ")"); }
};
