#pragma once
// The view slots of one battle side: what may be left silent. Nothing here may change the battle
// (a test-time check hashes the battle around every view call): the effects, sounds, music and
// engine switches (IBattleFx), the per-unit views (UnitView) and end-of-battle statistics. A side
// without views runs the same frames and gives the same state hash. The one exception is the
// tutorial's hooks: an idle guide changes nothing, but its direct hooks (gold, buffs, the spawn
// pause, a scripted boss, a cancelled cast) change the battle by design, outside the input log.
#include <cstdint>

#include "battle/sim/setup/BattleFx.h"
#include "battle/sim/setup/BattlePresentation.h"
#include "battle/sim/setup/StatBattleEnd.h"
#include "battle/sim/setup/UnitView.h"

// End-of-battle statistics (what the result screen and the server's statistics report): the
// record itself (battle/sim/setup/StatBattleEnd.h); the facade makes it with the side's events.
using IStatBattleEnd = StatBattleEnd;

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
    // The hero's cool-downs end at once: every active skill of trigger type CD or CDRandom and
    // the shared SkillCD (the tutorial's guide does it; the silent guide does nothing).
    virtual void ResetSkillCD() {}
};
