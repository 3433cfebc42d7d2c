#pragma once
// The battle camera's controller, with only what loading sets so far: the bounds the look-at
// point stays in (cells, y unused), the look-at point, distance, tilt and rotation with their
// limits, smoothing and the dampening of zoom and rotation. The camera's input and motion come
// with the battle input.
#include "engine/Component.h"
#include "engine/Vector3.h"

class RtsCamera : public engine::MonoBehaviour {
public:
    RtsCamera() = default;
    RtsCamera(const RtsCamera&) = default;

    engine::Vector3 MinBounds;
    engine::Vector3 MaxBounds;
    bool BoundsWithEdge = true;
    engine::Vector3 LookAt;
    float Distance = 62;
    float Tilt = 80;
    float Rotation = 0;
    float MinRotaion = -45;
    float MaxRotation = 45;
    bool Smoothing = true;
    float ZoomDampening = 5;
    float RotationDampening = 5;
};
