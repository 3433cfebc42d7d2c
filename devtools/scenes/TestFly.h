#pragma once
// A projectile's flight on a parabola from `source` to `target` at `Speed` along the straight
// line, its launch slope the tangent of `angle` taken in fixed point (12 fraction bits, as the
// battle computes it), everything else in single floats. A flight that cannot be computed (source
// and target at one place, no speed, a slope beyond the fixed-point range) moves nothing.
#include "engine/Component.h"
#include "engine/Vector3.h"

namespace engine {
class Transform;
}

class TestFly : public engine::MonoBehaviour {
public:
    engine::Transform* BulletTr = nullptr;
    engine::Transform* source = nullptr;
    engine::Transform* target = nullptr;
    float angle = 40.0f;
    float Speed = 5.0f;
    float g = 0.0f;
    engine::Vector3 spd;
    float t0 = 0.0f;
    float t1 = 0.0f;
    engine::Vector3 targetPos;
    engine::Vector3 origPos;

    // Starts a flight from the source's and target's positions now.
    void Reset();

protected:
    void Start() override { Reset(); }
    void Update() override;

private:
    bool m_flying = false;
};
