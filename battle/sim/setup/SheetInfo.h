#pragma once
// One wave of a map: its groups of monsters (row, first spawn, spawns, interval, door), its growth
// factors and its timing. The map parser fills the waves, the battle's map set-up scales them, and
// the wave spawner reads them; it lives below both.
#include <cstdint>
#include <vector>

#include "base/Fix64.h"

class SheetInfo {
public:
    Fix64 TotalWaveTime;
    int32_t MapId = 0;
    int32_t WaveId = 0;
    Fix64 IntervalWave;
    int32_t RewardPerSecond = 0;
    std::vector<int32_t> MonsterID;
    std::vector<Fix64> TimeToAppear;
    std::vector<int32_t> MonsterNumber;
    std::vector<Fix64> IntervalMonster;
    std::vector<int32_t> DoorID;
    Fix64 HpGrowUp;
    Fix64 GoldGrowUp;
    int32_t InitResourceNum = 0;

    // Value copy: every list is a new list with the same elements.
    SheetInfo Clone() const { return *this; }
};
