#pragma once
// The battle pass. So far it holds its place in the application root's creation order
// (GameApp) and records the requests other managers make of it; its feature fills it in here.
#include <cstdint>
#include <string>

#include "core/ManagerComponent.h"
#include "services/ChannelSdks.h"

class BattlePassSystem : public ManagerComponent<BattlePassSystem> {
public:
    // Asks for the battle pass state (tag 1420, whose message its feature adds); so far one line
    // of the stand-ins' trace (SdkTrace), "BattlePassSystem.On_CSGetBattlePass()".
    void On_CSGetBattlePass();

    // ---- stand-in; the battle pass's feature fills it ----
    // Progress of a battle-pass daily task (EnumBattlePassDailyTask); one line of the stand-ins'
    // trace, "BattlePassSystem.AddDailyTaskPoint(<task>, <amount>)".
    void AddDailyTaskPoint(int32_t task, int32_t amount) {
        SdkTrace::Add("BattlePassSystem.AddDailyTaskPoint(" + std::to_string(task) + ", " + std::to_string(amount) +
                      ")");
    }
};
