#pragma once
// Hostile input logs for probing the battle's input checks: a played run's logs with inputs of
// every kind mixed in whose arguments name rows, units, cells and slots at the ends of the 32-bit
// range, beside the battle's own values. The same seed gives the same logs on every machine.
//
//   SavedLogs hostile = battlerun::MutateLogs(played->logs, seed);
//   PlaySetup(data, setup, options, &ReplayFrom{&hostile, nullptr}, file);  // must not crash
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/convert/RunFiles.h"

namespace battlerun {

// Hostile inputs added to each side's log per mutation.
constexpr int32_t kHostilePerSide = 12;

struct Mutation {
    SavedLogs logs;
    // How many hostile inputs of each kind (0 to 17, and 18 for a type outside them) were added.
    std::array<int32_t, 19> added{};
};

// `played`'s logs with kHostilePerSide inputs added to each side, at key frames (multiples of 3,
// which every kind of battle reads), cycling through every kind so that consecutive seeds cover
// them all.
Mutation MutateLogs(const SavedLogs& played, uint64_t seed);

}  // namespace battlerun
