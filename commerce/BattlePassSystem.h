#pragma once
// The battle pass. So far it holds its place in the application root's creation order
// (GameApp) and records the requests other managers make of it; its feature fills it in here.
#include "core/ManagerComponent.h"

class BattlePassSystem : public ManagerComponent<BattlePassSystem> {
public:
    // Asks for the battle pass state (tag 1420, whose message its feature adds); so far one line
    // of the stand-ins' trace (SdkTrace), "BattlePassSystem.On_CSGetBattlePass()".
    void On_CSGetBattlePass();
};
