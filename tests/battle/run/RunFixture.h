#pragma once
// Helpers of the facade tests: per-frame hashes of a run, and a map text with a few knobs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/run/BattleRun.h"
#include "battle/run/FixtureSide.h"

namespace runtest {

// The run's hash before the first step and after each of `frames` steps.
inline std::vector<uint64_t> Hashes(BattleRun& run, int32_t frames) {
    std::vector<uint64_t> hashes{run.StateHash()};
    for (int32_t i = 0; i < frames; ++i) {
        run.Step();
        hashes.push_back(run.StateHash());
    }
    return hashes;
}

inline std::unique_ptr<BattleRun> Fixture(const FixtureOptions& options, const BattleSystems& systems = {}) {
    auto run = FixtureSide::Make(options, systems);
    if (!run) throw std::runtime_error(run.Error());
    return std::move(*run);
}

}  // namespace runtest
