#pragma once
// A light as data: headless nothing is lit; scenes set its colour and strength and are tested on
// the numbers.
#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2 };

class Light : public MonoBehaviour {
public:
    Light() = default;
    Light(const Light&) = default;
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
};

}  // namespace engine
