#pragma once
// The view slots of one battle side: what may be left silent. Nothing here may change the battle
// (a test-time check hashes the battle around every view call): the effects, sounds, music and
// engine switches (IBattleFx), the per-unit views (UnitView), end-of-battle statistics and the
// tutorial's hooks. A side without views runs the same frames and gives the same state hash.
#include <cstdint>

#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattlePresentation.h"
#include "battle/sim/setup/UnitView.h"

// End-of-battle statistics (what the result screen and the server's statistics report).
class IStatBattleEnd {
public:
    virtual ~IStatBattleEnd() = default;
    // A tower that started work, with its weapon level and value.
    virtual void AddTower(int32_t towerID, int32_t level, int32_t weaponLevel, int32_t weaponValue) {
        (void)towerID;
        (void)level;
        (void)weaponLevel;
        (void)weaponValue;
    }
    // How the battle ended for the statistics: 1 by default, 3 after the Quit input.
    int32_t end_type = 1;
};

// The tutorial's hooks into the battle; the guide subscribes to the battle's events itself.
class IBattleGuide {
public:
    virtual ~IBattleGuide() = default;
    // A guide that keeps the player's first builds to its cells forbids this one; the silent
    // guide forbids nothing.
    virtual bool BuildInForbidPosition(int32_t x, int32_t y) const {
        (void)x, (void)y;
        return false;
    }
};
