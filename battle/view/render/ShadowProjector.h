#pragma once
// The shadow of a map area, with only what loading sets so far: the area's centre and size.
#include "engine/Component.h"
#include "engine/Vector2.h"

class ShadowProjector : public engine::MonoBehaviour {
public:
    ShadowProjector() = default;
    ShadowProjector(const ShadowProjector&) = default;

    engine::Vector2 center;
    float sizeX = 0;
    float sizeY = 0;
    bool initialised = false;

    void Init(engine::Vector2 c, float x, float y) {
        center = c;
        sizeX = x;
        sizeY = y;
        initialised = true;
    }
};
