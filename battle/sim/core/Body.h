#pragma once
// Positioned battle objects. `Body` is the base of every object with a place on the battle plane
// (unit properties, bullets): its current position, the position at the start of the logic frame
// and two rotations that views interpolate. The quad tree sees bodies only through IQuadTreeBody.
#include "base/FixVector3.h"

// What the quad tree reads of an object: its position; x and z are the plane coordinates.
class IQuadTreeBody {
public:
    virtual ~IQuadTreeBody() = default;
    virtual FixVector3 Pos() const = 0;
};

// An engine rotation (x, y, z, w); presentation data, never part of a battle rule.
struct BodyRotation {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

class Body : public IQuadTreeBody {
public:
    FixVector3 pos;
    // The position when the current logic frame began; the battle copies Pos into it before each
    // frame and views interpolate between the two.
    FixVector3 LastPos;
    BodyRotation LastRotation;
    BodyRotation Roation;

    FixVector3 Pos() const override { return pos; }
    virtual void Pos(const FixVector3& value) { pos = value; }
};
