#pragma once
// Battle statistics. So far it holds its place in the application root's creation order
// (GameApp); its feature fills it in here.
#include "core/ManagerComponent.h"
#include "protocol/battle/stat.h"

class StatSystem : public ManagerComponent<StatSystem> {
public:
    // ---- stand-in until the statistics' feature ----
    // Sends a report built by hand (StatBattleEnd, 400); no response is awaited.
    static void StatBattleEnd(const SprotoType::StatBattleEnd::request& record);
};
