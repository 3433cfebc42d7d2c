#pragma once
// The result counters of one battle side: what the simulation adds up for the end flow (gold
// gained and spent, the time bonus, the hero's walked cells and lost life, the skills' counters),
// and the star rating. The end screens, the end requests and the statistics read them once the
// battle is over.
#include <cstdint>

#include "base/Fix64.h"
#include "battle/sim/setup/BattleRuleSlots.h"

class Battle;

class BattleResult final : public IBattleResult {
public:
    struct Statistics {
        int32_t HeroMoveCount = 0;
        int32_t HeroDropHpPoint = 0;
    };

    explicit BattleResult(Battle& battle);

    void AddGetGold(Fix64 gold) override { GetGold += gold; }
    void HeroDropHpPoint(int32_t life) override;
    void AddSpendGold(Fix64 gold) override { SpendGold += gold; }
    void AddKillTime(Fix64 time) override { KillTime += time; }
    void AddHeroMoveCount(int32_t cells) override;
    void WriteSyncState(BattleStateWriter& writer) const override;
    // 3 before the battle finished initialising; else by the main hero's life in percent of its
    // most (in Fix64): 0 at or below 0, 1 below 50, 2 below 100, else 3. A side without a hero
    // has no life to read: 3 when it won, 0 otherwise. A most of 0 divides as Fix64 does (0).
    int32_t Star() const override;

    Battle* battle;
    Fix64 GetGold;
    Fix64 SpendGold;
    Fix64 KillTime;
    Statistics Stat;
};
