#pragma once
// The result counters of one battle side: what the simulation adds up for the end flow (gold
// gained and spent, the time bonus, the hero's walked cells and lost life). The end screens and
// the end requests read them.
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

    explicit BattleResult(Battle& battle) : battle(&battle) {}

    void AddGetGold(Fix64 gold) override { GetGold += gold; }
    void HeroDropHpPoint(int32_t life) override;
    void AddSpendGold(Fix64 gold) override { SpendGold += gold; }
    void AddKillTime(Fix64 time) override { KillTime += time; }
    void AddHeroMoveCount(int32_t cells) override;
    void WriteSyncState(BattleStateWriter& writer) const override;

    Battle* battle;
    Fix64 GetGold;
    Fix64 SpendGold;
    Fix64 KillTime;
    Statistics Stat;
};
