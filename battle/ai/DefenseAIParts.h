#pragma once
// What the files of DefenseAI share: the cell lists' tests and the wave count of a set-up.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/BattleGrid.h"

namespace defense_ai {

inline bool Contains(const std::vector<BattleGrid>& list, BattleGrid cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

inline void RemoveFirst(std::vector<BattleGrid>& list, BattleGrid cell) {
    auto it = std::find(list.begin(), list.end(), cell);
    if (it != list.end()) list.erase(it);
}

inline int32_t WaveCount(int32_t copyWaveCount) {
    // A set-up without copies would divide by zero; it plays as one copy.
    return copyWaveCount == 0 ? 1 : copyWaveCount;
}

}  // namespace defense_ai
