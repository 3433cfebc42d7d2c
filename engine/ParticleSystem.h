#pragma once
// A particle system as data: how many particles it may hold, how fast it emits, the scale of the
// shape it emits from and whether it emits at all. Headless nothing is simulated or drawn; the
// views that size weather and effects set these numbers and are tested on them.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {

class ParticleSystem : public MonoBehaviour {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem&) = default;

    struct MainModule {
        int32_t maxParticles = 1000;
    };
    // The emission rate is the constant maximum of its curve, in particles per second.
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
    };
    struct ShapeModule {
        Vector3 scale{1, 1, 1};
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
};

}  // namespace engine
