#pragma once
// Frame time of the running engine (zero when there is none). The unscaled frame delta is the
// clock's step capped at maximumDeltaTime; the scaled delta is that times the time scale.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds summed over the frames so far.
    static double time();
    static double unscaledTime();
    // Real seconds since the engine started, read from its clock at the moment of the call
    // (uncapped, unscaled, running while paused).
    static double realtimeSinceStartup();
    static int64_t frameCount();

    static float timeScale();
    // Negative values are taken as 0.
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
