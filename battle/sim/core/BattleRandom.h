#pragma once
// The random source of one battle side: one SRandom seeded from the set-up record, every draw
// written to the battle's debug log. Each call draws exactly one value, before its log line, and
// draws the same value whether the log is open or not.
#include <cstdint>

#include "base/Fix64.h"
#include "battle/sim/core/SRandom.h"

class BattleLog;

class BattleRandom {
public:
    // log is the battle's debug log (it knows the current logic frame); it may be null.
    BattleRandom(const BattleLog* log, uint32_t seed);

    // The generator itself; draws made through it leave no log line.
    SRandom& Random() { return random; }

    int32_t Next(int32_t maxValue);
    int32_t Next(int32_t minValue, int32_t maxValue);
    Fix64 Next(Fix64 minValue, Fix64 maxValue);
    // rate in whole percent: a draw in [0, 100) below rate.
    bool IsHit(int32_t rate);
    // rate in percent with a fraction: a draw in [0, 10000) below (int)(rate * 100).
    bool IsHit(Fix64 rate);

    SRandom random;

private:
    const BattleLog* m_log;
};
