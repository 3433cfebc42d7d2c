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

    // Headless a play only marks the system playing (until Stop) and is counted.
    void Play() {
        m_playing = true;
        ++m_plays;
    }
    void Stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    int32_t playCount() const { return m_plays; }

private:
    bool m_playing = false;
    int32_t m_plays = 0;
};

// How a particle system's particles are drawn: stretched along their motion by lengthScale.
class ParticleSystemRenderer : public MonoBehaviour {
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer&) = default;
    float lengthScale = 1;
};

}  // namespace engine
