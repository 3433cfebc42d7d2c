#pragma once
// The tower techs of the player. So far it holds its place in the application root's creation order
// (GameApp), its messages of the network manager's tag table, as empty operations, and the forge
// counter the player load writes; its feature fills them in here.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/BoundManager.h"
#include "services/ChannelSdks.h"

class TechSystem : public BoundManager<TechSystem> {
public:
    static constexpr std::string_view kName = "TechSystem";
    static std::span<const NetManager::OperationOf<TechSystem>> Operations() {
        static const NetManager::OperationOf<TechSystem> kOperations[] = {
            {"SCForgeWeapon", &TechSystem::SCForgeWeapon},
            {"SCExchangeTowerPiece", &TechSystem::SCExchangeTowerPiece},
        };
        return kOperations;
    }

    // Its messages of the tag table; empty until its feature fills them.
    void SCForgeWeapon(const netconn::Incoming&) {}  // 139
    void SCExchangeTowerPiece(const netconn::Incoming&) {}  // 1506

    // Weapon forges made, from the player's task counters at the load.
    int32_t ForgeWeaponCount = 0;
    // The load's write, one line of the stand-ins' trace (SdkTrace).
    void SetForgeWeaponCount(int32_t count) {
        ForgeWeaponCount = count;
        SdkTrace::Add("TechSystem.ForgeWeaponCount = " + std::to_string(count));
    }
};
