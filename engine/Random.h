#pragma once
// The engine's uniform random source, for decoration only (effect curves, loading tips). It is
// not the battle's generator and never reaches a battle: battle code cannot include the engine.
// One source per process, seeded from the system at first use unless InitState is called.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // [0, 1], both ends included, as the engine's value.
    static float value();
    // [min, max] for floats; max < min swaps them.
    static float Range(float min, float max);
    // [min, max) for integers; min when the range is empty.
    static int32_t Range(int32_t min, int32_t max);
};

}  // namespace engine
