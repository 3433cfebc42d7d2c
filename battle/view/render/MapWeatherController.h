#pragma once
// The weather of a map: one controller on each particle child of a weather object, sized from one
// weather group of the map's header (four whole numbers). It does no work per frame.
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class ParticleSystem;
}

class MapWeatherController : public engine::MonoBehaviour {
public:
    MapWeatherController() = default;
    MapWeatherController(const MapWeatherController&) = default;

    engine::ParticleSystem* Ps = nullptr;
    int32_t Para1 = 0;
    int32_t Para2 = 0;
    int32_t Para3 = 0;
    int32_t Para4 = 0;

    // The maximum count from Para1, the emission rate from Para2, the shape's x and y scale from
    // Para3 and Para4 (z kept); nothing without a particle system. The flag changes nothing.
    void UpdateInitInfo(bool flag);
};
